#include "print/TextFit.h"

#include "platform/Cp932.h"

namespace fol {
namespace {

// Spaces for widths the fitting pads to; wider fields are left as they are.
constexpr int MaxPaddedWidth = 126;

}  // namespace

std::string FitText(std::string sjis, const std::string& upperAlignment, int byteWidth)
{
    // A line end inside a text would end the record, and a following "E;"
    // the page: each CR, LF or CR LF becomes one space.
    std::string clean;
    clean.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const std::size_t len = cp932::CharLength(sjis, i);
        if (len == 2) {
            clean.append(sjis, i, 2);
            ++i;
            continue;
        }
        char c = sjis[i];
        if (c == ';')
            c = ':';
        if (c == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n')
            ++i;
        if (c == '\r' || c == '\n')
            c = ' ';
        clean += c;
    }
    if (byteWidth <= 0 || upperAlignment == "CENTER")
        return clean;
    const auto n = static_cast<std::size_t>(byteWidth);
    if (upperAlignment == "RIGHT") {
        if (clean.size() < n)
            return byteWidth <= MaxPaddedWidth ? std::string(n - clean.size(), ' ') + clean : clean;
        // Keep the last n bytes; where they begin with the second half of a
        // double-byte character, a space stands in for that half, so the
        // file never holds a lone trail byte and the width still holds.
        std::size_t start = 0;
        const std::size_t from = clean.size() - n;
        while (start < from)
            start += cp932::CharLength(clean, start);
        std::string kept = clean.substr(start);
        if (start > from)
            kept.insert(0, start - from, ' ');
        return kept;
    }
    if (clean.size() < n)
        return byteWidth <= MaxPaddedWidth ? clean + std::string(n - clean.size(), ' ') : clean;
    std::size_t end = 0;
    while (end < n) {
        const std::size_t len = cp932::CharLength(clean, end);
        if (end + len > n)
            break;
        end += len;
    }
    return clean.substr(0, end);
}

}  // namespace fol
