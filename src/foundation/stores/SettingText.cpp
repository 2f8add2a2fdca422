/*
 * Converts between a stored setting text and an AccRegValue by comparing the type name with each
 * known name in turn. SettingFromText picks the variant alternative by that name and falls back to
 * 0 when parsing fails. SettingToText reads back the alternative the name expects. Both handle
 * "実数" and "日時" only when their all-types flag is set.
 */
#include "foundation/stores/SettingText.h"

#include <algorithm>
#include <stdexcept>

AccRegValue SettingFromText(std::string text, const std::string& typeName, TSettingTypes types)
{
    // An empty "文字" therefore comes back as one blank, and the numeric parses fail on it and give
    // 0.
    if (text.empty())
        text = " ";
    if (typeName == "文字")
        return text;
    if (typeName == "論理") {
        if (types.ExactTrue)
            return text == "TRUE";
        std::string upper = text;
        // ASCII-only upper casing: bytes outside a–z, multibyte text included, stay as they are,
        // so "True" becomes "TRUE" and reads true.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
        return upper == "TRUE";
    }
    if (typeName == "日付") {
        // A failed parse gives 0, the same as a stored zero date, which SettingToText writes back
        // as an empty text.
        TDateTime date = 0;
        if (!TryStrToDate(text, date))
            date = 0;
        return AccRegDate{date};
    }
    if (typeName == "整数") {
        int value = 0;
        if (!TryStrToInt(text, value))
            value = 0;
        return static_cast<std::int32_t>(value);
    }
    if (typeName == "金額") {
        Currency value = 0;
        if (!TryStrToCurr(text, value))
            value = 0;
        return value;
    }
    if (types.All && typeName == "実数") {
        double value = 0;
        if (!TryStrToFloat(text, value))
            value = 0;
        return value;
    }
    if (types.All && typeName == "日時")
        return AccRegDate{StrToDateTime(text)};
    return std::string("Data Type Error");
}

bool SettingToText(const AccRegValue& value, const std::string& typeName, bool allTypes, std::string& text)
{
    // A text alternative passes through unchanged for any of the seven names, whatever allTypes
    // says, so a "実数" text is stored even when allTypes is false.
    if (const auto* s = std::get_if<std::string>(&value)) {
        // A caller may hand any type over in its text form already.
        if (typeName == "文字" || typeName == "論理" || typeName == "日付" || typeName == "整数" ||
            typeName == "金額" || typeName == "実数" || typeName == "日時") {
            text = *s;
            return true;
        }
        return false;
    }
    // Only bool and int32 convert here: true gives "TRUE", 42 gives "42".
    if (typeName == "文字") {
        if (const auto* b = std::get_if<bool>(&value))
            text = *b ? "TRUE" : "FALSE";
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            text = std::to_string(*i);
        else
            throw std::invalid_argument("AccReg: value does not fit 文字");
        return true;
    }
    if (typeName == "論理") {
        text = std::get<bool>(value) ? "TRUE" : "FALSE";
        return true;
    }
    if (typeName == "日付") {
        const TDateTime date = std::get<AccRegDate>(value).value;
        // Round trip of a zero date: it is written as "", which SettingFromText turns into " ",
        // which fails TryStrToDate and reads as 0 again.
        text = date == 0 ? std::string() : FormatDateTime("yyyy/mm/dd", date);
        return true;
    }
    if (typeName == "整数") {
        text = std::to_string(std::get<std::int32_t>(value));
        return true;
    }
    if (typeName == "金額") {
        text = CurrToStr(std::get<Currency>(value));
        return true;
    }
    if (allTypes && typeName == "実数") {
        text = FloatToStr(std::get<double>(value));
        return true;
    }
    if (allTypes && typeName == "日時") {
        text = FormatDateTime("yyyy/mm/dd hh:nn:ss", std::get<AccRegDate>(value).value);
        return true;
    }
    // Reached for unknown names, and for "実数" or "日時" when allTypes is false.
    return false;
}
