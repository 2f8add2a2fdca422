/*
 * Checks the condition row that the store keeps for one operator in the system database. Before
 * each test, the fixture copies a system master into the test's folder, points SystemDef at it and
 * connects. Each test then drives TDataListKensakuRecords and reads the table back through its own
 * query, comparing against it. After the test, the connection is dropped and SystemDef is
 * restored. The last test covers the conversion between grid columns and stored sort codes, and
 * needs no database.
 */
#include "dataselect/DataKensakuRec.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DataKensakuRecTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // Every setting the connection reads is pointed at this test's folder and users, so
        // nothing from another run or the machine's own setup is used.
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.LogDir = (folder_ / "log").string();
        std::filesystem::create_directories(SystemDef.LogDir);
        SystemDef.GROUPID = 10000;
        // The operator code matches the OPCODE that Stored filters on and that the first read is
        // expected to put into the row.
        SystemDef.OPCODE = 100000002;
        // The master is in place under SYSDIR before DM is made, so the connection asserted below
        // has a database to open.
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(), folder_ / "sys" / "qhaccdef.fdb");
        DM = std::make_unique<TDM>();
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
    }
    void TearDown() override
    {
        // The connection goes before SystemDef comes back, so the next test starts from the
        // settings as they were before this one.
        DM.reset();
        SystemDef = saved_;
    }
    // Reads the given columns of the operator's list-type-0 rows in a transaction of its own. Each
    // value is followed by "|", NULL becomes "<null>", and each row ends in a newline. For
    // example, one row holding 1 and NULL gives "1|<null>|\n", and no row gives "".
    std::string Stored(const std::string& columns)
    {
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query q(DM->IBDatabaseDEF, tr,
                    "SELECT " + columns + " FROM KENSAKUJYOKEN WHERE OPCODE=100000002 AND LISTTYPE=0");
        std::string rows;
        for (q.Open(); !q.Eof(); q.Next()) {
            for (std::size_t i = 0; i < q.FieldCount(); ++i)
                rows += (q.FieldByIndex(i).IsNull() ? "<null>" : q.FieldByIndex(i).AsString()) + "|";
            rows += "\n";
        }
        q.Close();
        tr.Commit();
        return rows;
    }

    RecordingMessagePresenter presenter;

private:
    // Taken when the fixture is constructed, before SetUp changes SystemDef.
    const TSystemDef saved_ = SystemDef;
};

TEST_F(DataKensakuRecTest, FirstReadCreatesAnEmptyRowAndTheSortCodeMapsBothWays)
{
    TDataListKensakuRecords records(DM->IBDatabaseDEF);
    TDataKensakuRec rec;
    rec.DATACODE = "left over";
    // With no row stored yet, the read creates one and resets the record, so the leftover DATACODE
    // is cleared.
    ASSERT_TRUE(records.SelectRecord(rec));
    EXPECT_EQ(100000002, rec.OPCODE);
    EXPECT_EQ(0, rec.SORTCOL);
    EXPECT_EQ("", rec.DATACODE);
    // All eight columns are stored as values rather than NULL; the two text columns are empty
    // strings, so nothing appears between their bars.
    EXPECT_EQ("0|0|0||0||0|0|\n", Stored("JYOKENUSE,DATATYPE,CODETYPE,DATACODE,TANTO,DATAVER,SORTCOL,SORTTYPE"));

    rec.JYOKENUSE = 1;
    rec.DATATYPE = 3;
    rec.DATACODE = "A1";
    rec.DATANAME = "さくら";
    rec.SORTCOL = 1;  // the code column is stored as 6
    rec.SORTTYPE = 1;
    EXPECT_EQ(1, records.UpdateRecord(rec));
    EXPECT_EQ("1|3|A1|さくら|6|1|\n", Stored("JYOKENUSE,DATATYPE,DATACODE,DATANAME,SORTCOL,SORTTYPE"));

    // Only the sort order: the conditions stay as stored.
    TDataKensakuRec sortOnly = rec;
    sortOnly.DATACODE = "ZZ";
    sortOnly.SORTCOL = 5;
    sortOnly.SORTTYPE = 0;
    // The changed DATACODE must not reach the table; only SORTCOL and SORTTYPE are written, with
    // column 5 stored as code 3.
    EXPECT_EQ(1, records.UpdateRecordSortField(sortOnly));

    TDataKensakuRec read;
    ASSERT_TRUE(records.SelectRecord(read));
    EXPECT_EQ("A1", read.DATACODE);
    EXPECT_EQ("さくら", read.DATANAME);
    EXPECT_EQ(5, read.SORTCOL);
    EXPECT_EQ(0, read.SORTTYPE);
    EXPECT_EQ("1|3|A1|さくら|3|0|\n", Stored("JYOKENUSE,DATATYPE,DATACODE,DATANAME,SORTCOL,SORTTYPE"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataKensakuRecTest, AFailedWriteIsReportedAndAnswersZero)
{
    TDataListKensakuRecords records(DM->IBDatabaseDEF);
    TDataKensakuRec rec;
    ASSERT_TRUE(records.SelectRecord(rec));
    rec.DATACODE = std::string(11, 'X');  // one more than the column holds
    EXPECT_EQ(0, records.UpdateRecord(rec));
    ASSERT_EQ(1u, presenter.shown.size());
    // The presenter records the failure message instead of showing it.
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("検索条件レコードの更新に失敗しました。"));
    // The failed write leaves the stored row as it was.
    EXPECT_EQ("|\n", Stored("DATACODE"));
}

TEST(SortColumnCodeTest, GridColumnsAndStoredCodesMapBothWays)
{
    // Grid columns 3 to 7 map to codes 1 to 5 and column 1 to code 6. Anything else maps to 0 in
    // either direction, including column 2 and code 7.
    const std::pair<int, int> pairs[] = {{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {1, 6}};
    for (const auto& [column, code] : pairs) {
        EXPECT_EQ(code, SortColumnToCode(column)) << column;
        EXPECT_EQ(column, SortCodeToColumn(code)) << code;
    }
    for (int other : {-1, 0, 2, 8})
        EXPECT_EQ(0, SortColumnToCode(other)) << other;
    for (int other : {-1, 0, 7})
        EXPECT_EQ(0, SortCodeToColumn(other)) << other;
}

}  // namespace
