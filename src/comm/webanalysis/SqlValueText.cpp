/*
 * Turns single values into the text a MySQL INSERT statement needs: quoted and escaped strings,
 * dates clamped to the service's TIMESTAMP range, bare numbers, and platform colours as RGB
 * integers. The Append forms write into a caller's buffer, and FieldValueText and EscapeSqlText
 * wrap them to return a fresh string. ClampedDate is shared by both date paths, so column dates
 * and standalone dates end at the same bounds.
 */
#include "comm/webanalysis/SqlValueText.h"

#include "foundation/text/StringUtils.h"
#include "platform/AsciiText.h"
#include "platform/db/Field.h"

#include <array>

namespace webanalysis {

namespace {

// The service keeps dates in MySQL TIMESTAMP columns, which start after
// 1970-01-01 and end before 2038-01-19.
const TDateTime LowestDate = EncodeDate(1970, 1, 1);
// HighestDate is 2038-01-01 rather than the TIMESTAMP end, so any time on or after midnight of
// that day is clamped too.
const TDateTime HighestDate = EncodeDate(2038, 1, 1);

std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// The clamped text of a date-time, or nothing when it lies between the
// bounds; withTime picks the DATETIME form of the bounds.
std::optional<std::string> ClampedDate(TDateTime value, bool withTime)
{
    // Both bounds are inclusive: 1970-01-01 00:00 itself becomes 1970-01-02, while 2037-12-31
    // 23:59 is left for the caller to format normally.
    if (value <= LowestDate)
        return withTime ? "'1970-01-02 00:00:00'" : "'1970-01-02'";
    if (value >= HighestDate)
        return withTime ? "'2038-01-01 00:00:00'" : "'2038-01-01'";
    return std::nullopt;
}

// Default colours of the Windows system colour indices 0 to 30 (RGB).
constexpr std::array<std::uint32_t, 31> SystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

}  // namespace

// A NUL byte goes as "\0": the client refuses a script that holds one raw.
void AppendEscaped(std::string& out, std::string_view text)
{
    constexpr std::string_view Special("\\'\0", 3);
    if (text.find_first_of(Special) == std::string_view::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        if (c == '\0') {
            out += "\\0";
            continue;
        }
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
}

std::string EscapeSqlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    AppendEscaped(out, text);
    return out;
}

std::string DateValueText(std::string_view typeName, TDateTime value)
{
    const bool withTime = ascii::SameText(typeName, "DATETIME");
    if (!withTime && !ascii::SameText(typeName, "DATE"))
        return "'0000-00-00'";
    if (auto clamped = ClampedDate(value, withTime))
        return *clamped;
    return Quoted(FormatDateTime(withTime ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", value));
}

void AppendText(std::string& out, const db::Field& field, int width)
{
    if (field.IsNull()) {
        out += "null";
        return;
    }
    out += '\'';
    // The text is cut to width first and trimmed second, so whatever the cut leaves at its end is
    // trimmed as well.
    if (width > 0)
        AppendEscaped(out, TrimZen(FixLenStrL(field.AsString(), width)));
    else
        AppendEscaped(out, field.AsString());
    out += '\'';
}

void AppendDateTime(std::string& out, const db::Field& field, bool withTime)
{
    if (field.IsNull()) {
        // Unlike text and numbers, a NULL date becomes the zero date rather than null.
        out += withTime ? "'0000-00-00 00:00:00'" : "'0000-00-00'";
        return;
    }
    if (auto clamped = ClampedDate(field.AsDateTime(), withTime)) {
        out += *clamped;
        return;
    }
    out += '\'';
    // An in-range date keeps the field's own AsString text, not the yyyy-mm-dd form that
    // DateValueText formats.
    out += field.AsString();
    out += '\'';
}

void AppendNumber(std::string& out, const db::Field& field)
{
    if (field.IsNull())
        out += "null";
    else
        out += field.AsString();
}

std::string FieldValueText(const db::Field& field, std::string_view typeName, int width)
{
    std::string out;
    if (ascii::SameText(typeName, "STR"))
        AppendText(out, field, width);
    else if (ascii::SameText(typeName, "DATETIME") || ascii::SameText(typeName, "DATE"))
        AppendDateTime(out, field, ascii::SameText(typeName, "DATETIME"));
    else
        AppendNumber(out, field);
    return out;
}

std::string ColorToRgbValue(std::int32_t colour)
{
    std::uint32_t bgr = static_cast<std::uint32_t>(colour);
    // A negative value has its top bit set. Its low byte indexes the table, and an index past 30
    // gives 0. Example: 0x80000005 gives the entry at index 5.
    if (colour < 0) {
        const std::uint32_t index = bgr & 0xFF;
        const std::uint32_t rgb = index < SystemColours.size() ? SystemColours[index] : 0;
        return std::to_string(rgb);
    }
    // The bytes are swapped from BGR. Example: 0x0000FF, red in the low byte, gives 255 * 65536 =
    // 16711680.
    const std::uint32_t red = bgr & 0xFF, green = (bgr >> 8) & 0xFF, blue = (bgr >> 16) & 0xFF;
    return std::to_string(red * 65536 + green * 256 + blue);
}

}  // namespace webanalysis
