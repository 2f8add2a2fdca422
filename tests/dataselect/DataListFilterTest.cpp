/*
 * Tests the filters of the data list without a database. A fixed array of five rows goes through
 * FilterDataList with one TDataKensakuRec per case, and the answer is the list of row indices that
 * pass. The same rows, plus one older row, show which rows RowsOfOtherVersions picks out by
 * version alone. The file also checks when a row counts as newer than the version condition, and
 * which sort kind each grid column maps to.
 */
#include "dataselect/DataListFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Sets only the fields the filters read; everything else keeps its default.
TDataSentakuRec Row(int type, int code, const std::string& name, int major, int minor, const std::string& dataCode,
                    int tantou = 0)
{
    TDataSentakuRec row;
    row.Data.DATATYPE = type;
    row.Data.CODETYPE = code;
    row.Data.ENTTEXT = name;
    row.Data.VER_MAJOR = major;
    row.Data.VER_MINOR1 = minor;
    row.Data.DATACODE = dataCode;
    row.Data.TANTOU = tantou;
    return row;
}

// The indices below are the values the cases expect in shown. Row 1's name is in half-width kana
// and row 2's starts in lower case, so the name cases can check the widening and case folding.
const TDataSentakuRecArray Rows = {
    Row(1, 1, "青葉商事", 15, 0, "A100"),      // 0
    Row(2, 1, "山田ｶﾞｯｺｳ", 15, 2, "a105", 3),  // 1
    Row(2, 2, "abc不動産", 14, 9, "B200"),     // 2
    Row(3, 1, "さくら会", 15, 1, "A1"),        // 3
    Row(1, 2, "", 0, 0, ""),                   // 4 a blank area
};

// One parameter set: the condition fields, plus the indices of Rows expected to pass, in row
// order.
struct FilterCase {
    const char* what;
    int dataType;
    int codeType;
    std::string name;
    int tanto;
    std::string version;
    int versionMode;
    std::string code;
    std::vector<std::int32_t> shown;
};

// Lets gtest print the case's description when a parameterised case fails.
std::ostream& operator<<(std::ostream& out, const FilterCase& c)
{
    return out << c.what;
}

class FilterDataListTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterDataListTest, KeepsTheRowsThatPassEveryCondition)
{
    const FilterCase& c = GetParam();
    TDataKensakuRec conditions;
    conditions.DATATYPE = c.dataType;
    conditions.CODETYPE = c.codeType;
    conditions.DATANAME = c.name;
    conditions.TANTO = c.tanto;
    conditions.DATAVER = c.version;
    conditions.VERMODE = c.versionMode;
    conditions.DATACODE = c.code;
    EXPECT_EQ(c.shown, FilterDataList(Rows, conditions));
}

// Worked through the rows: -13 keeps types 1 and 3, so rows 0, 3 and 4 pass, while -5 keeps all
// rows. The name "ＡＢＣ" matches "abc不動産" only after both sides are widened and upper-cased. Version
// "15" in at-least mode reads as 15.0, so rows 15.0, 15.2 and 15.1 pass. In equal mode the same
// text matches no row, not even 15.0. The blank row 4 has version 0.0 and an empty code, so every
// version or code condition drops it.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FilterDataListTest,
    ::testing::Values(FilterCase{"none", 0, 0, "", 0, "", 0, "", {0, 1, 2, 3, 4}},
                      FilterCase{"kinds 1 and 3 (-13)", -13, 0, "", 0, "", 0, "", {0, 3, 4}},
                      FilterCase{"kind 2 any code kind", 2, 0, "", 0, "", 0, "", {1, 2}},
                      FilterCase{"kind 2 code kind 2", 2, 2, "", 0, "", 0, "", {2}},
                      FilterCase{"another negative kind keeps all", -5, 0, "", 0, "", 0, "", {0, 1, 2, 3, 4}},
                      FilterCase{"name widened and upper-cased", 0, 0, "ＡＢＣ", 0, "", 0, "", {2}},
                      FilterCase{"half-width kana name", 0, 0, "ガッ", 0, "", 0, "", {1}},
                      FilterCase{"person in charge", 0, 0, "", 3, "", 0, "", {1}},
                      FilterCase{"major only", 0, 0, "", 0, "15", VersionModeMajor, "", {0, 1, 3}},
                      FilterCase{"major and minor equal", 0, 0, "", 0, "15.1", VersionModeEqual, "", {3}},
                      FilterCase{"equal mode compares the whole text", 0, 0, "", 0, "15", VersionModeEqual, "", {}},
                      FilterCase{"a missing minor counts 0", 0, 0, "", 0, "15", VersionModeAtLeast, "", {0, 1, 3}},
                      FilterCase{"not older", 0, 0, "", 0, "15.1", VersionModeAtLeast, "", {1, 3}},
                      FilterCase{"code prefix without regard to case", 0, 0, "", 0, "", 0, "a1", {0, 1, 3}},
                      FilterCase{"code longer than the row's", 0, 0, "", 0, "", 0, "A1 0", {}},
                      FilterCase{"wizard's conditions", -13, 0, "", 0, "15", VersionModeMajor, "", {0, 3}}));

// The rows the version condition alone keeps out: data of another version
// that passes every other condition; a blank area has no version to tell.
TEST(RowsOfOtherVersionsTest, AreTheDataKeptOutForTheirVersionAlone)
{
    TDataKensakuRec wizard;
    wizard.DATATYPE = -13;
    wizard.DATAVER = "15";
    wizard.VERMODE = VersionModeMajor;
    TDataSentakuRecArray rows = Rows;
    // An extra type-1 row at version 14.0 passes every condition except the version.
    rows.push_back(Row(1, 1, "旧商事", 14, 0, "C300"));  // 5
    EXPECT_EQ(RowsOfOtherVersions(rows, wizard), std::vector<std::int32_t>{5});
    TDataKensakuRec newer = wizard;
    newer.DATAVER = "15.1";
    newer.VERMODE = VersionModeAtLeast;
    // Under "not older than 15.1", row 0 (15.0) also fails on version alone. Row 3 (15.1) passes,
    // and row 2 fails on its type anyway.
    EXPECT_EQ(RowsOfOtherVersions(rows, newer), (std::vector<std::int32_t>{0, 5}));
    newer.DATACODE = "C";
    // Row 0's code A100 now fails the code prefix too, so its version is no longer the only reason
    // it is kept out.
    EXPECT_EQ(RowsOfOtherVersions(rows, newer), std::vector<std::int32_t>{5});
    EXPECT_TRUE(RowsOfOtherVersions(rows, TDataKensakuRec{}).empty());
}

// Newer than the condition asks for: by major alone where it compares the
// major, by major and minor1 where it compares both; "not older than" and
// no condition find nothing too new.
TEST(IsNewerThanListVersionTest, ComparesWhatTheConditionCompares)
{
    // Each case gives the condition, the mode, the row's version and whether that row counts as
    // newer. For example, under equal mode with "15.1", a row at 15.2 is newer and one at 15.0 is
    // not. Under at-least mode, even 16.0 is not newer.
    const struct {
        const char* condition;
        std::int32_t mode;
        int major, minor;
        bool newer;
    } cases[] = {
        {"15", VersionModeMajor, 16, 0, true},    {"15", VersionModeMajor, 15, 3, false},
        {"15", VersionModeMajor, 14, 9, false},   {"15.1", VersionModeEqual, 15, 2, true},
        {"15.1", VersionModeEqual, 16, 0, true},  {"15.1", VersionModeEqual, 15, 0, false},
        {"15.1", VersionModeEqual, 14, 5, false}, {"15.1", VersionModeAtLeast, 16, 0, false},
        {"", VersionModeMajor, 16, 0, false},
    };
    for (const auto& c : cases) {
        TDataKensakuRec conditions;
        conditions.DATAVER = c.condition;
        conditions.VERMODE = c.mode;
        EXPECT_EQ(c.newer, IsNewerThanListVersion(Row(1, 1, "x", c.major, c.minor, "A1").Data, conditions))
            << c.condition << " mode " << c.mode << " row " << c.major << "." << c.minor;
    }
}

TEST(SortKindOfColumnTest, MapsTheSortableColumnsAndFallsBackToTheRowNumber)
{
    // Column 1 maps to kind 7 and columns 3 to 7 map to kinds 2 to 6. Every other column,
    // including 2, falls back to kind 1, the row number.
    const std::pair<int, int> cases[] = {{1, 7}, {3, 2}, {4, 3},  {5, 4}, {6, 5},
                                         {7, 6}, {0, 1}, {-1, 1}, {2, 1}, {8, 1}};
    for (const auto& [column, kind] : cases)
        EXPECT_EQ(kind, SortKindOfColumn(column)) << column;
}

}  // namespace
