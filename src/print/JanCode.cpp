/*
 * Turns a text of digits into EAN-13 or EAN-8 bar modules. It adds or checks the check digit, then
 * appends the start guard, the left half, the centre guard, the right half and the end guard, one
 * module per pattern character, with a parallel flag marking the guard modules.
 */
#include "print/JanCode.h"

#include <algorithm>

namespace fol {
namespace {

// Left-hand odd (L) and even (G) sets and the right-hand set (R), seven
// modules a digit, written as the bars read from the left.
constexpr const char* OddSet[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* EvenSet[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                     "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* RightSet[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                      "1001110", "1010000", "1000100", "1001000", "1110100"};
// An EAN-13's first digit is not drawn as bars: it chooses which of the
// left half's digits take the even set.
constexpr const char* FirstDigitParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                              "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

void Append(JanCode& code, const char* pattern, bool guard)
{
    for (const char* p = pattern; *p; ++p) {
        // A '1' in a pattern is a dark module.
        code.Modules.push_back(*p == '1');
        code.Guard.push_back(guard);
    }
}

}  // namespace

int JanCheckDigit(const std::string& digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // Example: "1234567" weighs 7·3 + 6 + 5·3 + 4 + 3·3 + 2 + 1·3 = 60, so the check digit is 0;
    // the outer % 10 turns 10 into 0.
    return (10 - sum % 10) % 10;
}

std::optional<JanCode> EncodeJan(const std::string& text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    JanCode code;
    const std::size_t n = text.size();
    if (n == 12 || n == 7) {
        code.Digits = text + static_cast<char>('0' + JanCheckDigit(text));
    } else if (n == 13 || n == 8) {
        // A 13- or 8-digit text whose last digit disagrees is rejected as no code, not corrected.
        if (JanCheckDigit(text.substr(0, n - 1)) != text.back() - '0')
            return std::nullopt;
        code.Digits = text;
    } else {
        return std::nullopt;
    }
    const std::string& d = code.Digits;
    const bool ean13 = d.size() == 13;
    const std::size_t half = ean13 ? 6 : 4;
    // An EAN-13's first digit has no bars of its own, so its bars start with the second digit.
    const std::size_t first = ean13 ? 1 : 0;
    Append(code, "101", true);
    for (std::size_t i = 0; i < half; ++i) {
        const int digit = d[first + i] - '0';
        // An EAN-8 uses the odd set for its whole left half.
        const bool even = ean13 && FirstDigitParity[d[0] - '0'][i] == 'G';
        Append(code, even ? EvenSet[digit] : OddSet[digit], false);
    }
    Append(code, "01010", true);
    for (std::size_t i = 0; i < half; ++i)
        Append(code, RightSet[d[first + half + i] - '0'], false);
    // Module totals: 3 + 42 + 5 + 42 + 3 = 95 for an EAN-13, and 3 + 28 + 5 + 28 + 3 = 67 for an
    // EAN-8.
    Append(code, "101", true);
    return code;
}

}  // namespace fol
