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
    if (value <= LowestDate)
        return withTime ? "'1970-01-02 00:00:00'" : "'1970-01-02'";
    if (value >= HighestDate)
        return withTime ? "'2038-01-01 00:00:00'" : "'2038-01-01'";
    return std::nullopt;
}

// Default colours of the Windows system colour indices 0 to 30 (RGB).
constexpr std::array<std::uint32_t, 31> SystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

}  // namespace

std::string EscapeSqlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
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

std::string FieldValueText(const db::Field& field, std::string_view typeName, int width)
{
    if (ascii::SameText(typeName, "STR")) {
        if (field.IsNull())
            return "null";
        std::string text = field.AsString();
        if (width > 0)
            text = TrimZen(FixLenStrL(text, width));
        return Quoted(EscapeSqlText(text));
    }
    const bool withTime = ascii::SameText(typeName, "DATETIME");
    if (withTime || ascii::SameText(typeName, "DATE")) {
        if (field.IsNull())
            return withTime ? "'0000-00-00 00:00:00'" : "'0000-00-00'";
        if (auto clamped = ClampedDate(field.AsDateTime(), withTime))
            return *clamped;
        return Quoted(field.AsString());
    }
    return field.IsNull() ? "null" : field.AsString();
}

std::string ColorToRgbValue(std::int32_t colour)
{
    std::uint32_t bgr = static_cast<std::uint32_t>(colour);
    if (colour < 0) {
        const std::uint32_t index = bgr & 0xFF;
        const std::uint32_t rgb = index < SystemColours.size() ? SystemColours[index] : 0;
        return std::to_string(rgb);
    }
    const std::uint32_t red = bgr & 0xFF, green = (bgr >> 8) & 0xFF, blue = (bgr >> 16) & 0xFF;
    return std::to_string(red * 65536 + green * 256 + blue);
}

}  // namespace webanalysis
