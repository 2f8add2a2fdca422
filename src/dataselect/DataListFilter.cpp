/*
 * Decides which loaded data-list rows pass an operator's search conditions, splitting the version
 * test from every other test. FilterDataList keeps the rows that pass both. RowsOfOtherVersions
 * keeps the versioned rows that pass everything but the version. IsNewerThanListVersion and
 * SortKindOfColumn are standalone helpers for the screen. The name key is built once per call and
 * handed to each row test, so only the row side is converted per row.
 */
#include "dataselect/DataListFilter.h"

#include "foundation/text/LCMapStr.h"
#include "foundation/text/StringUtils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string TwoNumbers(std::int32_t a, std::int32_t b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%d", a, b);
    return text;
}

std::string VersionText(std::int32_t major, std::int32_t minor)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", major, minor);
    return text;
}

// The name as the name condition compares it.
std::string NameKey(const std::string& text)
{
    return ZenUpperCase(LCMapStr(LCMAP_FULLWIDTH, text));
}

bool KindPasses(const TDataListRec& row, const TDataKensakuRec& c)
{
    if (c.DATATYPE > 0) {
        if (c.CODETYPE == 0)
            return TwoNumbers(c.DATATYPE, 0) == TwoNumbers(row.DATATYPE, 0);
        return TwoNumbers(c.DATATYPE, c.CODETYPE) == TwoNumbers(row.DATATYPE, row.CODETYPE);
    }
    // Non-positive kinds other than -13 set no kind condition.
    if (c.DATATYPE == -13)
        return row.DATATYPE == 1 || row.DATATYPE == 3;
    return true;
}

struct TListVersion {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
};

// The condition's "major.minor", a missing part 0.
TListVersion ListVersionOf(const TDataKensakuRec& c)
{
    const auto dot = c.DATAVER.find('.');
    // atoi reads each part up to its first non-digit. For example, "3.2" gives 3 and 2, and "3"
    // gives 3 and 0.
    return {std::atoi(c.DATAVER.substr(0, dot).c_str()),
            dot == std::string::npos ? 0 : std::atoi(c.DATAVER.substr(dot + 1).c_str())};
}

bool VersionPasses(const TDataListRec& row, const TDataKensakuRec& c)
{
    if (c.DATAVER.empty())
        return true;
    const auto [major, minor] = ListVersionOf(c);
    switch (c.VERMODE) {
    case VersionModeMajor:
        return row.VER_MAJOR == major;
    case VersionModeAtLeast:
        return row.VER_MAJOR > major || (row.VER_MAJOR == major && row.VER_MINOR1 >= minor);
    default:
        // Equal mode compares text, not numbers: a row at 3.2 prints "3.2" and matches DATAVER
        // only when DATAVER is exactly that text.
        return VersionText(row.VER_MAJOR, row.VER_MINOR1) == c.DATAVER;
    }
}

bool CodePasses(const TDataListRec& row, const TDataKensakuRec& c)
{
    const std::string code = TrimZen(c.DATACODE);
    if (code.empty())
        return true;
    // The row's code is cut to the condition's length, so the condition acts as a case-insensitive
    // prefix; for example, "ab" matches a row coded "AB123".
    return AsciiUpper(code) == AsciiUpper(FixLenStrL(row.DATACODE, static_cast<int>(code.size())));
}

}  // namespace

namespace {

bool PassesAllButVersion(const TDataListRec& row, const TDataKensakuRec& conditions, const std::string& nameKey)
{
    if (!KindPasses(row, conditions))
        return false;
    // The name test is skipped when the condition has no name. Otherwise the condition must be a
    // substring of the converted row name.
    if (!nameKey.empty() && NameKey(row.ENTTEXT).find(nameKey) == std::string::npos)
        return false;
    if (conditions.TANTO != 0 && row.TANTOU != conditions.TANTO)
        return false;
    return CodePasses(row, conditions);
}

std::string NameKeyOf(const TDataKensakuRec& conditions)
{
    return conditions.DATANAME.empty() ? std::string() : NameKey(conditions.DATANAME);
}

}  // namespace

std::vector<std::int32_t> FilterDataList(const TDataSentakuRecArray& rows, const TDataKensakuRec& conditions)
{
    const std::string nameKey = NameKeyOf(conditions);
    std::vector<std::int32_t> shown;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TDataListRec& row = rows[i].Data;
        if (PassesAllButVersion(row, conditions, nameKey) && VersionPasses(row, conditions))
            shown.push_back(static_cast<std::int32_t>(i));
    }
    return shown;
}

std::vector<std::int32_t> RowsOfOtherVersions(const TDataSentakuRecArray& rows, const TDataKensakuRec& conditions)
{
    const std::string nameKey = NameKeyOf(conditions);
    std::vector<std::int32_t> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TDataListRec& row = rows[i].Data;
        // Rows with VER_MAJOR 0 are left out, so rows without a version never count as another
        // version's data.
        if (row.VER_MAJOR != 0 && PassesAllButVersion(row, conditions, nameKey) && !VersionPasses(row, conditions))
            kept.push_back(static_cast<std::int32_t>(i));
    }
    return kept;
}

bool IsNewerThanListVersion(const TDataListRec& row, const TDataKensakuRec& conditions)
{
    if (conditions.DATAVER.empty() || conditions.VERMODE == VersionModeAtLeast)
        return false;
    const auto [major, minor] = ListVersionOf(conditions);
    // Example with DATAVER "3.2" in equal mode: a row at 4.0 differs in major and is newer, while
    // a row at 3.4 falls through to the next line and is newer by minor.
    if (row.VER_MAJOR != major || conditions.VERMODE == VersionModeMajor)
        return row.VER_MAJOR > major;
    return row.VER_MINOR1 > minor;
}

std::uint8_t SortKindOfColumn(std::int32_t column)
{
    switch (column) {
    case 1:
        return 7;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    case 7:
        return 6;
    default:
        // Any column not listed, including the 0 from an unmapped sort code, gets kind 1.
        return 1;
    }
}
