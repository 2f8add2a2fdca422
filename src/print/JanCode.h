#pragma once
// JAN (EAN-13 and EAN-8) bar codes: the bars a text of digits stands for.
//
// A text of 12 or 7 digits gets its check digit added; one of 13 or 8 digits
// must end in the right check digit. Anything else is no code: the caller
// draws it as text. The modules are the bar pattern from the left guard to
// the right guard, true for a dark module.

#include <optional>
#include <string>
#include <vector>

namespace fol {

struct JanCode {
    std::string Digits;         // 13 or 8 digits, check digit last
    std::vector<bool> Modules;  // 95 (EAN-13) or 67 (EAN-8)
    // Modules of the guard bars (left, centre, right), drawn longer.
    std::vector<bool> Guard;
};

// The check digit of the digits before it (weights 3 and 1 from the right).
int JanCheckDigit(const std::string& digitsWithoutCheck);

// The code for the text, nothing when the text is no valid JAN code.
std::optional<JanCode> EncodeJan(const std::string& text);

}  // namespace fol
