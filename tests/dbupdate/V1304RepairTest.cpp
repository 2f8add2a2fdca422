/*
 * Tests of the repair that the 14.0.0 accounting update applies to 13.0.3 history rows: the V1304
 * marker check on a memo, the memo rewrite that adds the marker, and full runs to 14.0.0 on copied
 * company masters. MemoHasV1304Marker decides whether a row is already marked, and
 * MemoWithV1304Marker builds the new memo. ApplyV1304Repair adds the repair statements to a
 * TUpdateScript and answers the way a unit run does. The run tests seed extra 13.0.3 rows, then
 * read memos, the version row, the trigger state and one column through Data().
 */
#include "LaterUnitTestSupport.h"

#include "dbupdate/accounting/AccountingLaterUnitList.h"
#include "dbupdate/accounting/V1304Repair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace laterunittest;
using namespace updtest;

struct MarkerCase {
    const char* memo;
    bool marked;
};

class V1304Marker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(V1304Marker, IsTheValueOneOfTheNameV1304)
{
    // A memo is marked when one of its lines is exactly name=1. The name ignores case, so
    // "v1304=1" counts, but it must be V1304 itself, and the value must be 1 alone: "11", "0" and
    // an empty value do not count.
    EXPECT_EQ(accupdate::MemoHasV1304Marker(GetParam().memo), GetParam().marked) << GetParam().memo;
}

INSTANTIATE_TEST_SUITE_P(Memos, V1304Marker,
                         ::testing::Values(MarkerCase{"V1304=1", true}, MarkerCase{"a=b\r\nV1304=1\r\n", true},
                                           MarkerCase{"V1304=0", false}, MarkerCase{"V1304=", false},
                                           MarkerCase{"V1304=11", false}, MarkerCase{"", false},
                                           MarkerCase{"2020/01/01 10:00:00,7,経理,PC01", false},
                                           MarkerCase{"V13040=1", false}, MarkerCase{"v1304=1", true}));

TEST(V1304MarkedMemo, KeepsTheRowsLinesAndReplacesAnOldMarker)
{
    // The marker is put on its own line after the existing text, joined with CR LF. An old marker
    // line is removed wherever it stood, and an empty memo becomes the marker alone.
    EXPECT_EQ(accupdate::MemoWithV1304Marker("a,b"), "a,b\r\nV1304=1");
    EXPECT_EQ(accupdate::MemoWithV1304Marker("x\r\nV1304=0\r\ny"), "x\r\ny\r\nV1304=1");
    EXPECT_EQ(accupdate::MemoWithV1304Marker(""), "V1304=1");
    // With a limit of 254, 300 z's are cut to 247, and the marker follows them directly with no CR
    // LF: 247 + 7 = 254.
    const std::string marked = accupdate::MemoWithV1304Marker(std::string(300, 'z'), 254);
    EXPECT_EQ(marked.size(), 254u);
    EXPECT_TRUE(marked.ends_with("zV1304=1"));
}

class V1304RepairRunTest : public LaterUnitDbTest {
protected:
    // Data of 13.0.3 whose history holds three rows of 13.0.3: the one the
    // update left, one with an apostrophe in its operator's name and one
    // that carries the marker already.
    void UseData1303(DataKind kind)
    {
        // Copies the 13.0.3 company master of the given kind into DataDir before the extra rows
        // are added.
        companytest::CopyCompanyMaster(companytest::CompanyMaster("13.0.3", kind), SystemDef.DataDir);
        auto data = Data();
        // Row 900 puts a quote inside a memo; row 901 is already marked and must not get a second
        // marker.
        data.Exec(
            "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2,MEMO) VALUES (900,13,0,3,'2021/05/01 09:00:00,3,"
            "O''Brien,PC02')");
        data.Exec(
            "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2,MEMO) VALUES (901,13,0,3,'first'||ASCII_CHAR(13)||"
            "ASCII_CHAR(10)||'V1304=1')");
    }
    // The 13.0.3 history rows, line ends shown.
    std::vector<std::string> Memos()
    {
        // Line ends are made visible as <CR> and <LF>, so the line structure compares as plain
        // text. Only history rows (REC above 1) with MAJOR 13 and MINOR2 3 are listed.
        return Data().Lines(
            "SELECT REC||':'||REPLACE(REPLACE(MEMO,ASCII_CHAR(13),'<CR>'),ASCII_CHAR(10),'<LF>') FROM "
            "ACCVERSION WHERE REC>1 AND MAJOR=13 AND MINOR2=3 ORDER BY REC");
    }
    int ColumnCount()
    {
        // 1 when MEISAI_JYOKEN_RULE has FTEKIYOA_TIKAN_FIELD7, otherwise 0, read from the system
        // tables.
        return Data().Count(
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='MEISAI_JYOKEN_RULE' "
            "AND RDB$FIELD_NAME='FTEKIYOA_TIKAN_FIELD7'");
    }
};

TEST_F(V1304RepairRunTest, MarksEachUnmarkedRowKeepingItsOwnMemo)
{
    UseData1303(DataKind::Corporation);
    const std::vector<std::string> before = Memos();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(RunTo({14, 0, 0}).Succeeded());
    // Each unmarked row keeps its own memo plus CR LF and the marker; row 901, already marked,
    // stays as it was.
    EXPECT_EQ(Memos(), (std::vector<std::string>{before[0] + "<CR><LF>V1304=1",
                                                 "900:2021/05/01 09:00:00,3,O'Brien,PC02<CR><LF>V1304=1",
                                                 "901:first<CR><LF>V1304=1"}));
    auto data = Data();
    EXPECT_EQ(data.Line("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1"), "14|0|0");
    // The history still follows the stamps.
    EXPECT_EQ(data.Count("SELECT COUNT(*) FROM ACCVERSION WHERE REC>1 AND MAJOR=14"), 1);
    // The script switches this trigger off during the repair; after the run it must be active
    // again.
    EXPECT_EQ(
        data.Line("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME='ACCVERSION_AFTER_UPDATE'"),
        "0");

    // Repaired data, and data without any row of 13.0.3, get nothing more.
    TUpdateScript script(accupdate::LaterUnitShape(z5UserDbUpdate1400::Unit()));
    // With no unmarked 13.0.3 row left, the repair adds nothing and still answers 1.
    EXPECT_EQ(accupdate::ApplyV1304Repair(script, 0), 1);
    EXPECT_EQ(script.Text().find("ACCVERSION_AFTER_UPDATE"), std::string::npos);
}

TEST_F(V1304RepairRunTest, DataWithoutTheColumnGetsThe1300FilesOfItsChartAgain)
{
    UseData1303(DataKind::Medical);
    // Once the column is dropped, the repair adds the 1300 body files again, here only those of
    // the medical chart.
    Data().Exec(
        "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE MEISAI_JYOKEN_RULE DROP FTEKIYOA_TIKAN_FIELD7'; "
        "END");
    ASSERT_EQ(ColumnCount(), 0);
    TUpdateScript script(accupdate::LaterUnitShape(z5UserDbUpdate1400::Unit()));
    ASSERT_EQ(accupdate::ApplyV1304Repair(script, 1), 1);
    const std::string text = script.Text();
    EXPECT_NE(text.find("FTEKIYOA_TIKAN_FIELD7"), std::string::npos);
    EXPECT_NE(text.find("medical chart"), std::string::npos);
    EXPECT_EQ(text.find("general chart"), std::string::npos);
    // Those files come before the trigger is switched off.
    EXPECT_LT(text.find("FTEKIYOA_TIKAN_FIELD7"), text.find("ALTER TRIGGER ACCVERSION_AFTER_UPDATE INACTIVE;"));

    ASSERT_TRUE(RunTo({14, 0, 0}).Succeeded());
    EXPECT_EQ(ColumnCount(), 1);
    for (const std::string& memo : Memos())
        EXPECT_TRUE(memo.ends_with("<CR><LF>V1304=1")) << memo;
}

TEST_F(V1304RepairRunTest, MissingRepairFileAnswers18EvenWhenTheChartLeavesItOut)
{
    UseData1303(DataKind::Corporation);
    Data().Exec(
        "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE MEISAI_JYOKEN_RULE DROP FTEKIYOA_TIKAN_FIELD7'; "
        "END");
    const fs::path sql = folder_ / "sql";
    // Only these five files are copied into a folder of the test's own, so any other body file the
    // repair needs is absent.
    for (const char* file :
         {"1400/qhzup01.sql", "1400/qhzup02.sql", "1300/qhzup01.sql", "1300/qhzup02.sql", "1300/qhzup03.sql"})
        WriteFile(sql / file, ReadFile(fs::path(LEDRIX_SQL_DIR) / file));
    SystemDef.SqlDir = sql.string();
    const std::vector<std::string> before = Memos();
    // 18 answers a missing body file: no script is written, and neither the memos nor the version
    // row change.
    EXPECT_EQ(z5UserDbUpdate1400::DoUpdate(), 18);
    EXPECT_FALSE(fs::exists(ScriptPath()));
    EXPECT_EQ(Memos(), before);
    EXPECT_EQ(Data().Line("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1"), "13|0|3");
}

}  // namespace
