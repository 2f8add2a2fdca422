/*
 * Checks how the accounting update turns old job-control rights, kept by menu position, into rows
 * that name a program. A parameterized table calls accupdate::DataMenuProgram with a data type,
 * edition, page and menu, and compares the program id and option it returns; an empty id means the
 * position has no program. The run tests choose a company database from before 8.0.2 and fill its
 * old JOBCONTROL table. They then run the updates to 8.0.2 and read JOBCONTROL2 ordered by program
 * id.
 */
#include "LaterUnitTestSupport.h"

#include "dbupdate/accounting/DataJobControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace laterunittest;

struct MenuCase {
    int dataType, edition, page, menu;
    const char* procId;
    const char* option;
};

class DataMenuPrograms : public ::testing::TestWithParam<MenuCase> {};

TEST_P(DataMenuPrograms, NameThePositionsProgram)
{
    const MenuCase& c = GetParam();
    const accupdate::TDataMenuProgram program = accupdate::DataMenuProgram(c.dataType, c.edition, c.page, c.menu);
    EXPECT_EQ(program.ProcId, c.procId);
    // The option is checked only when a program is named; for an empty id the expected option is
    // empty, whatever the case holds.
    EXPECT_EQ(program.Option, program.ProcId.empty() ? std::string() : std::string(c.option));
}

// The same position can differ by data type and edition: page 2 menu 19 names QvKobetuMotocho in
// edition 1, QvKobetuIchiranhyo at menu 17 in edition 2, and nothing in edition 0. Page 5 names no
// program.
INSTANTIATE_TEST_SUITE_P(
    Table, DataMenuPrograms,
    ::testing::Values(MenuCase{1, 0, 0, 0, "QvNavigore1", ""}, MenuCase{1, 0, 0, 2, "", ""},
                      MenuCase{1, 0, 0, 19, "QvTusinSettei", ""}, MenuCase{1, 0, 1, 12, "QvSitenHikakuBL", ""},
                      MenuCase{1, 0, 2, 0, "QvSiwake", "SyoriType=0"}, MenuCase{1, 0, 2, 1, "QvMonitor", ""},
                      MenuCase{1, 0, 2, 2, "QvMotocho", "SyoriType=0"}, MenuCase{1, 0, 3, 4, "", ""},
                      MenuCase{1, 0, 3, 5, "QvKojinKessansyo", ""}, MenuCase{3, 0, 3, 4, "QvMBHokukuKansa", ""},
                      MenuCase{3, 0, 3, 14, "", ""}, MenuCase{3, 0, 3, 0, "QvMBKessansyo", ""},
                      MenuCase{3, 0, 2, 0, "QvSiwake", "SyoriType=0"}, MenuCase{1, 0, 4, 0, "QvUtiwake01", ""},
                      MenuCase{1, 0, 4, 16, "QvUtiwake17", ""}, MenuCase{1, 0, 4, 17, "", ""},
                      MenuCase{1, 0, 4, 19, "QvUtiwakeAll", ""}, MenuCase{1, 1, 2, 19, "QvKobetuMotocho", ""},
                      MenuCase{1, 2, 2, 17, "QvKobetuIchiranhyo", ""}, MenuCase{1, 0, 2, 19, "", ""},
                      MenuCase{1, 0, 5, 0, "", ""}));

class DataJobControlRunTest : public LaterUnitDbTest {
protected:
    // Each row is {LEVELNO, PAGENO, MENUNO} and needs at least three values. REC counts up from 1
    // in the order given.
    void InsertOldRights(const std::vector<std::vector<int>>& rows)
    {
        auto data = Data();
        int rec = 1;
        for (const std::vector<int>& row : rows)
            data.Exec("INSERT INTO JOBCONTROL (REC, LEVELNO, PAGENO, MENUNO) VALUES (" + std::to_string(rec++) + "," +
                      std::to_string(row[0]) + "," + std::to_string(row[1]) + "," + std::to_string(row[2]) + ")");
    }
};

TEST_F(DataJobControlRunTest, CorporationLevel200RowsBecomeProgramRows)
{
    UseDataBefore802(DataKind::Corporation);
    // Only {200,2,2} and {200,0,0} match table entries with a program (QvMotocho and QvNavigore1).
    // {200,0,2} and {200,2,19} name nothing in edition 0, and the 1200 row adds no row here.
    InsertOldRights({{200, 2, 2}, {200, 0, 2}, {200, 0, 0}, {1200, 3, 0}, {200, 2, 19}});
    ASSERT_TRUE(RunTo({8, 0, 2}).Succeeded());
    EXPECT_EQ(Data().Lines("SELECT LEVELNO,PROC_ID,PROC_OPTION FROM JOBCONTROL2 ORDER BY PROC_ID"),
              (std::vector<std::string>{"200|QvMotocho|SyoriType=0", "200|QvNavigore1|"}));
    // The conversion leaves all five old rows in JOBCONTROL.
    EXPECT_EQ(Data().Count("SELECT COUNT(*) FROM JOBCONTROL"), 5);
}

TEST_F(DataJobControlRunTest, MedicalLevel1200RowsAreWrittenUnderLevel200)
{
    UseDataBefore802(DataKind::Medical);
    // Edition 1 makes page 2 menu 19 name QvKobetuMotocho.
    EditionFlag = 1;
    // The expected rows match the table's data type 3 cases: 3/4 names a program and 3/14 names
    // none. The level 200 row adds nothing, and the level 1200 rows come out under level 200.
    InsertOldRights({{1200, 3, 4}, {1200, 3, 14}, {1200, 2, 19}, {200, 0, 0}});
    ASSERT_TRUE(RunTo({8, 0, 2}).Succeeded());
    EXPECT_EQ(Data().Lines("SELECT LEVELNO,PROC_ID,PROC_OPTION FROM JOBCONTROL2 ORDER BY PROC_ID"),
              (std::vector<std::string>{"200|QvKobetuMotocho|", "200|QvMBHokukuKansa|"}));
}

}  // namespace
