/*
 * Turns dates into text, in the wareki era form or the Western calendar, and parses date text back
 * under a fixed format. FormatWarekiDate (slash patterns) and FormatWarekiDateJ (kanji patterns)
 * both go through FormatDate. FormatDate looks the pattern up in its table and picks the era or
 * Western row by the era display setting, either from SystemDef or passed in. GetKikanText joins
 * two dates into a period text. TextToDateTime swaps the global FormatSettings for the length of
 * one parse.
 */
#include "foundation/program/EraText.h"

#include <cstddef>
#include <cstdio>
#include <exception>
#include <utility>

#include "calctables/FiscalDates.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"
#include "platform/AsciiText.h"

namespace {

bool EraDisplayOn()
{
    return SystemDef.EraDisplay == 1;
}

// The settings in force while a text is read, put back on every way out.
class ScopedFormatSettings {
public:
    // std::exchange installs the new settings and keeps the old ones in one step. The destructor
    // restores them even when the parse throws, and copying is deleted so the restore happens
    // exactly once.
    explicit ScopedFormatSettings(TFormatSettings settings) : saved_(std::exchange(FormatSettings, std::move(settings)))
    {}
    ~ScopedFormatSettings() { FormatSettings = std::move(saved_); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

// printf-style formatting for the fixed formats of the tables below. Era
// formats take (era text, year, month, day), Western ones (year, month, day);
// a format reads the leading arguments it names and ignores the rest.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class... Args>
std::string Printf(const char* format, Args... args)
{
    // The first call only measures. The buffer gets one extra byte for the terminating null, which
    // resize then drops. A negative length, meaning a format error, or an empty result gives an
    // empty string.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
#pragma GCC diagnostic pop

std::string FormatEra(const char* format, const std::string& era, int year, int month, int day)
{
    return Printf(format, era.c_str(), year, month, day);
}

std::string FormatWestern(const char* format, int year, int month, int day)
{
    return Printf(format, year, month, day);
}

// What a pattern becomes with the era display off.
enum class Western {
    Pattern,    // the pattern itself through FormatDateTime
    Other,      // another pattern (westernFormat) through FormatDateTime
    FullYear,   // westernFormat with the four-digit year, month and day
    ShortYear,  // westernFormat with the two-digit year, month and day
};

struct PatternRow {
    std::string_view pattern;
    const char* eraFormat;
    Western western;
    const char* westernFormat;
};

// Rows are matched by exact text. A pattern absent from the table gives empty text with the era
// display on, and plain FormatDateTime with it off. With it off, "yy/m/d" for 5 March 2024 prints
// 24, 3, 5 through "%2d/%2d/%2d", giving "24/ 3/ 5".
constexpr PatternRow SlashPatterns[]{
    {"yyyy/mm/dd", "%s %.2d/%.2d/%.2d", Western::Pattern, nullptr},
    {"yy/mm/dd", "%s %.2d/%.2d/%.2d", Western::Pattern, nullptr},
    {"yyyy/mm", "%s %.2d/%.2d", Western::Pattern, nullptr},
    {"yy/mm", "%s %.2d/%.2d", Western::Pattern, nullptr},
    {"yyyy", "%s %.2d", Western::Pattern, nullptr},
    {"yy", "%s %.2d", Western::Pattern, nullptr},
    {"yyyy/m/d", "%s %2d/%2d/%2d", Western::FullYear, "%4d/%2d/%2d"},
    {"yy/m/d", "%s %2d/%2d/%2d", Western::ShortYear, "%2d/%2d/%2d"},
    {"y/m/d", "%s %2d/%2d/%2d", Western::ShortYear, "%2d/%2d/%2d"},
    {"yyyy/m", "%s %2d/%2d", Western::FullYear, "%4d/%2d"},
    {"yy/m", "%s %2d/%2d", Western::ShortYear, "%2d/%2d"},
    {"y/m", "%s %2d/%2d", Western::ShortYear, "%2d/%2d"},
    {"y", "%s %2d", Western::Pattern, nullptr},
    {"yy2/mm/dd", "%s%.2d/%.2d/%.2d", Western::Other, "yy/mm/dd"},
};

// Some patterns, such as "y", also appear in the slash table with a different result; each
// formatter searches only its own table.
constexpr PatternRow KanjiPatterns[]{
    {"yyyy年mm月dd日", "%s %.2d年%.2d月%.2d日", Western::Pattern, nullptr},
    {"yy年mm月dd日", "%s %.2d年%.2d月%.2d日", Western::Pattern, nullptr},
    {"yyyy年mm月", "%s %.2d年%.2d月", Western::Pattern, nullptr},
    {"yy年mm月", "%s %.2d年%.2d月", Western::Pattern, nullptr},
    {"yyyy年", "%s %.2d年", Western::Pattern, nullptr},
    {"yy年", "%s %.2d年", Western::Pattern, nullptr},
    {"yyyy年m月d日", "%s %2d年%2d月%2d日", Western::FullYear, "%4d年%2d月%2d日"},
    {"yy年m月d日", "%s %2d年%2d月%2d日", Western::ShortYear, "%2d年%2d月%2d日"},
    {"y年m月d日", "%s %2d年%2d月%2d日", Western::ShortYear, "%2d年%2d月%2d日"},
    {"yyyy年m月", "%s %2d年%2d月", Western::FullYear, "%4d年%2d月"},
    {"yy年m月", "%s %2d年%2d月", Western::ShortYear, "%.2d年%2d月"},
    {"y年m月", "%s %2d年%2d月", Western::ShortYear, "%.2d年%2d月"},
    {"y年", "%s %d年", Western::FullYear, "%4d年"},
    {"y", "%s %d年", Western::FullYear, "%4d年"},
    {"yyyy年 m月 d日", "%s %2d年 %d月 %d日", Western::FullYear, "%4d年 %d月 %d日"},
    {"yy年 m月 d日", "%s %2d年 %d月 %d日", Western::ShortYear, "%.2d年 %d月 %d日"},
    {"y年 m月 d日", "%s %2d年 %d月 %d日", Western::ShortYear, "%.2d年 %d月 %d日"},
    {"yyyy年 m月", "%s %2d年 %d月", Western::FullYear, "%4d年 %d月"},
    {"yy年 m月", "%s %2d年 %d月", Western::ShortYear, "%.2d年 %d月"},
    {"y年 m月", "%s %2d年 %d月", Western::ShortYear, "%.2d年 %d月"},
    {"yyyy年 mm月 dd日", "%s %.2d年 %.2d月 %.2d日", Western::Pattern, nullptr},
    {"yy年 mm月 dd日", "%s %.2d年 %.2d月 %.2d日", Western::Pattern, nullptr},
    {"yyyy年 mm月", "%s %.2d年 %.2d月", Western::Pattern, nullptr},
    {"yy年 mm月", "%s %.2d年 %.2d月", Western::Pattern, nullptr},
};

template <std::size_t N>
const PatternRow* FindRow(const PatternRow (&rows)[N], std::string_view pattern)
{
    for (const PatternRow& row : rows)
        if (row.pattern == pattern)
            return &row;
    return nullptr;
}

std::string EraTextOf(const TWarekiRec& wareki, int eraKind, bool signForKind3)
{
    // Kind 0 gives no era text and kind 2 the sign. Kind 3 gives the sign for the slash formatter
    // and the name for kanji; 1 and every other value give the name.
    switch (eraKind) {
    case 0:
        return {};
    case 2:
        return wareki.GengoSign;
    case 3:
        return signForKind3 ? wareki.GengoSign : wareki.GengoName;
    default:
        return wareki.GengoName;
    }
}

// The common body of both formatters; kanji selects the table and the rules
// that differ between them.
std::string FormatDate(std::string_view pattern, int eraKind, TDateTime date, bool kanji, bool eraDisplay)
{
    const PatternRow* row = kanji ? FindRow(KanjiPatterns, pattern) : FindRow(SlashPatterns, pattern);

    if (eraDisplay) {
        if (row == nullptr)
            return {};
        TWarekiRec wareki;
        DateToWareki(wareki, date);
        std::string text =
            FormatEra(row->eraFormat, EraTextOf(wareki, eraKind, !kanji), wareki.Year, wareki.Month, wareki.Day);
        // Most era formats start with "%s ", so an empty era text leaves a leading blank: "
        // 06/03/05" is trimmed to "06/03/05".
        if (eraKind == 0)
            return std::string(ascii::TrimBlanksAndControls(text));
        // Kind 3 in the slash form passes its sign-based text through DelSpaceAll.
        if (eraKind == 3 && !kanji)
            return DelSpaceAll(text);
        return text;
    }

    if (row == nullptr)
        return FormatDateTime(pattern, date);
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    switch (row->western) {
    case Western::Pattern:
        return FormatDateTime(pattern, date);
    case Western::Other:
        return FormatDateTime(row->westernFormat, date);
    case Western::FullYear:
        return FormatWestern(row->westernFormat, year, month, day);
    case Western::ShortYear:
        // ShortYear keeps the last two digits: 2005 becomes 5, which "%2d" shows as " 5" and
        // "%.2d" as "05".
        return FormatWestern(row->westernFormat, year % 100, month, day);
    }
    return {};
}

}  // namespace

TDateTime TextToDateTime(std::string_view text)
{
    // Fixed separators and formats make the parse independent of whatever FormatSettings holds
    // elsewhere.
    TFormatSettings fixed;
    fixed.DateSeparator = '/';
    fixed.TimeSeparator = ':';
    fixed.ShortDateFormat = "yyyy/MM/dd";
    fixed.LongDateFormat = "yyyy年MM月dd日";
    fixed.ShortTimeFormat = "hh:mm";
    fixed.LongTimeFormat = "hh:mm:ss";
    const ScopedFormatSettings scope(std::move(fixed));
    TDateTime result = 0;
    // A text that does not parse gives 0.
    return TryStrToDateTime(text, result) ? result : 0;
}

std::string GetKikanText(TDateTime from, TDateTime to)
{
    auto dateText = [](TDateTime date) {
        // Each end checks the era setting itself. With it on, it always uses the era sign and the
        // zero-padded slash form, since this function takes no eraKind.
        if (!EraDisplayOn())
            return FormatDateTime("yyyy/mm/dd", date);
        TWarekiRec wareki;
        DateToWareki(wareki, date);
        return FormatEra("%s %.2d/%.2d/%.2d", wareki.GengoSign, wareki.Year, wareki.Month, wareki.Day);
    };
    return dateText(from) + " ～ " + dateText(to);
}

void FormatWarekiDate(std::string_view pattern, int eraKind, std::string& result, TDateTime date)
{
    // Reads SystemDef.EraDisplay on every call, so a change of that setting applies to the next
    // date.
    FormatWarekiDate(pattern, eraKind, result, date, EraDisplayOn());
}

void FormatWarekiDate(std::string_view pattern, int eraKind, std::string& result, TDateTime date, bool eraDisplay)
{
    // Only std::exception is caught. The result then falls back to the Western "yyyy/mm/dd" form
    // instead of staying unchanged.
    try {
        result = FormatDate(pattern, eraKind, date, false, eraDisplay);
    } catch (const std::exception&) {
        result = FormatDateTime("yyyy/mm/dd", date);
    }
}

void FormatWarekiDateJ(std::string_view pattern, int eraKind, std::string& result, TDateTime date)
{
    // The kanji formatter always uses the current era setting, and on an exception falls back to
    // the kanji Western form.
    try {
        result = FormatDate(pattern, eraKind, date, true, EraDisplayOn());
    } catch (const std::exception&) {
        result = FormatDateTime("yyyy年mm月dd日", date);
    }
}
