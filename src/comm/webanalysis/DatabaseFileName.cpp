/*
 * Counts how many bytes a name takes once the database server encodes it as a file name. An ASCII
 * digit, letter or underscore costs one byte, a character inside one of the sorted ranges of
 * ShortFormLetters costs three, and any other character costs five.
 */
#include "comm/webanalysis/DatabaseFileName.h"

#include <algorithm>
#include <array>

namespace webanalysis {
namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// The characters the server writes as "@" and two more bytes, read off
// the server itself (CONVERT(... USING filename) over the whole plane);
// every other character but [0-9A-Za-z_] takes "@" and four hex digits.
constexpr std::array<CodeRange, 50> ShortFormLetters{{
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x012F}, {0x0131, 0x01BE}, {0x01C4, 0x01C4}, {0x01C6, 0x01C7},
    {0x01C9, 0x01CA}, {0x01CC, 0x01F1}, {0x01F3, 0x01F6}, {0x01F8, 0x0241}, {0x0250, 0x02AF}, {0x0386, 0x0386},
    {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03CE}, {0x03D0, 0x03D7}, {0x03D9, 0x03F3},
    {0x03F5, 0x03F6}, {0x03F8, 0x03F8}, {0x03FB, 0x0481}, {0x048A, 0x04CE}, {0x04D0, 0x04F9}, {0x0500, 0x050F},
    {0x0531, 0x0555}, {0x0561, 0x0585}, {0x1E00, 0x1E9B}, {0x1EA0, 0x1EF9}, {0x1F00, 0x1F15}, {0x1F18, 0x1F1D},
    {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57}, {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D},
    {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4}, {0x1FB6, 0x1FBC}, {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3},
    {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF3}, {0x1FF6, 0x1FFC}, {0x2160, 0x217F}, {0x24B6, 0x24E9},
    {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
}};

// upper_bound finds the first range that starts above c, so the range just before it is the only
// one that can contain c. For c = 0x00E9 that range is {0x00D8, 0x00F6}, giving 3 bytes. 0x00D7
// lies just past {0x00C0, 0x00D6} and costs 5.
std::size_t EncodedBytes(char32_t c)
{
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_')
        return 1;
    const auto range = std::upper_bound(ShortFormLetters.begin(), ShortFormLetters.end(), c,
                                        [](char32_t code, const CodeRange& r) { return code < r.first; });
    if (range != ShortFormLetters.begin() && c <= std::prev(range)->last)
        return 3;
    return 5;
}

}  // namespace

// A plain sum over the characters; for example, U"a_é" costs 1 + 1 + 3 = 5 bytes.
std::size_t DatabaseFileNameBytes(std::u32string_view characters)
{
    std::size_t bytes = 0;
    for (const char32_t c : characters)
        bytes += EncodedBytes(c);
    return bytes;
}

}  // namespace webanalysis
