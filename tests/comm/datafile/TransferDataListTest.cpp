/*
 * Tests TTransferDataList reading and writing the operator's data-list rows on the system database
 * of the data module. GetDataListRecord fills Rows for one group. UpdateDataListRecord writes
 * Rows[0] to DATALIST, DATALIST_EX or CHILD_DATALIST, depending on the connection mode and the
 * path it is given. Rows are set up with the fixture's Row, Child and Exec helpers and read back
 * with Single. Several tests also check that DM->IBTransactionDEF is left without an open
 * transaction, and what reached the presenter or the error log.
 */
#include "dataselect/DataListStoreFixture.h"

#include "comm/datafile/TransferDataList.h"
#include "foundation/program/ProgramGlobals.h"
#include "comm/CommTestFiles.h"
#include "platform/db/FbError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class TransferDataListTest : public datalisttest::DataListStoreTest {
protected:
    void TearDown() override
    {
        // Commits a transaction that a failed test left open on the shared data module before the
        // base teardown runs, so it cannot carry into the next test.
        if (DM && DM->IBTransactionDEF.InTransaction())
            DM->IBTransactionDEF.Commit();
        DataListStoreTest::TearDown();
    }
    // The list with one row to write: its name "受信後", period 2025 and
    // version 15.0.0.
    TTransferDataList ListWithRow(const std::string& pasname)
    {
        TTransferDataList list;
        TDataListRec row;
        // PASNAME is the folder path; the update tests show the written row derived from it, so a
        // path ending sys/0012 writes REC=12.
        row.PASNAME = pasname;
        row.ENTTEXT = "受信後";
        row.NENDO = 2025;
        row.KISHU = StrToDate("2025/04/01");
        row.KIMATU = StrToDate("2026/03/31");
        row.VER_MAJOR = 15;
        row.VER_TEXT = "15.0.0";
        row.READ_ONLY = 1;
        list.Rows.push_back(row);
        return list;
    }
    // The operator's list on the system database of the data module.
    static TDataListPlace Place(db::ConnectionMode mode = db::ConnectionMode::StandAlone)
    {
        // StandAlone is the default mode; the server-mode test passes its own.
        return TDataListPlace{DM->IBDatabaseDEF, datalisttest::Group, mode};
    }
    std::string Name(const std::string& table, const std::string& where)
    {
        // Returns the ENTTEXT of the row the condition picks, which is the name the update tests
        // compare.
        return Single("SELECT ENTTEXT FROM " + table + " WHERE " + where);
    }
};

TEST_F(TransferDataListTest, LoadsTheGroupsRowsInOrderAndLeavesNoTransactionOpen)
{
    // Rows are inserted out of REC order, plus one of another group: the load must return only the
    // two of the fixture's group, ordered REC 1 then 3.
    Row(3, "三番", 7);
    Row(1, "一番", 5);
    Exec("INSERT INTO DATALIST(REC,GROUPID,ENTTEXT,PASNAME) VALUES(2,20000,'他グループ','x')");

    TTransferDataList list;
    ASSERT_EQ(2, list.GetDataListRecord(Place()));
    ASSERT_EQ(2u, list.Rows.size());
    EXPECT_EQ(1, list.Rows[0].REC);
    EXPECT_EQ("一番", list.Rows[0].ENTTEXT);
    EXPECT_EQ(5, list.Rows[0].NENDO);
    EXPECT_EQ(datalisttest::Group, list.Rows[0].GROUPID);
    // KIKANTEXT joins the period's start and end dates with "～".
    EXPECT_EQ("2024/04/01 ～ 2025/03/31", list.Rows[0].KIKANTEXT);
    // The last four characters of PASNAME must equal the fixture's Number(1).
    EXPECT_EQ(Number(1), list.Rows[0].PASNAME.substr(list.Rows[0].PASNAME.size() - 4));
    EXPECT_EQ(3, list.Rows[1].REC);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
}

TEST_F(TransferDataListTest, AGroupWithoutRowsLoadsNone)
{
    TTransferDataList list;
    EXPECT_EQ(0, list.GetDataListRecord(Place()));
    EXPECT_TRUE(list.Rows.empty());
}

TEST_F(TransferDataListTest, StandAloneWritesTheRowOfTheFolderNumber)
{
    Row(12, "前");
    // The neighbour row 13 shows that only the row numbered by the folder changes.
    Row(13, "隣");
    TTransferDataList list = ListWithRow((folder_ / "sys" / "0012").string());
    list.UpdateDataListRecord(Place(), 0, list.Rows[0].PASNAME, "0");
    EXPECT_EQ("受信後", Name("DATALIST", "REC=12"));
    EXPECT_EQ("2025", Single("SELECT NENDO FROM DATALIST WHERE REC=12"));
    EXPECT_EQ("1", Single("SELECT READ_ONLY FROM DATALIST WHERE REC=12"));
    EXPECT_EQ("隣", Name("DATALIST", "REC=13"));
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
}

TEST_F(TransferDataListTest, ServerModesChooseTheTableByTheDataPlaceOfThePath)
{
    // The root path ends in data/0001, while the other lies under data01, and each is stored in a
    // different table. In both server modes, the two writes must reach DATALIST and DATALIST_EX.
    const std::string root = "/srv/ledrixzaimu/data/0001";
    const std::string other = "/srv/ledrixzaimu/data01/0001";
    Row(1, "元", 1, root);
    Exec("INSERT INTO DATALIST_EX(DATAPLACEREC,REC,GROUPID,ENTTEXT,PASNAME) VALUES(1,1," +
         std::to_string(datalisttest::Group) + ",'元','" + other + "')");
    for (const db::ConnectionMode mode : {db::ConnectionMode::ClientServer, db::ConnectionMode::ServerBased}) {
        for (const std::string& path : {root, other}) {
            TTransferDataList list = ListWithRow(path);
            // The mode number in the name proves that each table was written in the current pass
            // of the outer loop, not left over from the previous one.
            list.Rows[0].ENTTEXT = "受信後" + std::to_string(db::ModeNumber(mode));
            list.UpdateDataListRecord(Place(mode), 0, path, "0");
        }
        const std::string expected = "受信後" + std::to_string(db::ModeNumber(mode));
        EXPECT_EQ(expected, Name("DATALIST", "REC=1"));
        EXPECT_EQ(expected, Name("DATALIST_EX", "REC=1"));
    }
    // A data folder is recognised whatever the case of DATA and with a trailing slash; a bare
    // folder number is not.
    EXPECT_TRUE(IsDataRootPath("/srv/ledrixzaimu/DATA/0002/"));
    EXPECT_FALSE(IsDataRootPath("0001"));
}

TEST_F(TransferDataListTest, DistributedChildrenAreFoundByTheirParentAndFolderName)
{
    Row(12, "親");
    Child(12, 1, "05");
    // Children 1 and 2 of parent 12 are named "05" and "105"; a path ending 0012/05 or 0012/105
    // must find its child by that folder name.
    Child(12, 2, "105");
    for (const char* child : {"05", "105"}) {
        TTransferDataList list = ListWithRow((folder_ / "sys" / "0012" / child).string());
        list.Rows[0].ENTTEXT = std::string("子") + child;
        // The last argument is "10" for children, where the stand-alone parent writes used "0".
        list.UpdateDataListRecord(Place(), 0, list.Rows[0].PASNAME, "10");
    }
    EXPECT_EQ("子05", Name("CHILD_DATALIST", "REC=12 AND ROWNO=1"));
    EXPECT_EQ("子105", Name("CHILD_DATALIST", "REC=12 AND ROWNO=2"));
    EXPECT_EQ("親", Name("DATALIST", "REC=12"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferDataListTest, UnusableRowsAreRefusedWithoutAWrite)
{
    Row(12, "親");
    Child(12, 1, "05");
    struct Case {
        std::string path;
        const char* message;
    };
    const std::string parent = (folder_ / "sys" / "0012").string();
    // Folder 1005 and folder 07 match no child; each gives one message and no write, and the
    // number in parentheses tells the two refusals apart.
    for (const Case& c : {Case{parent + "/1005", "C_DATALISTが更新出来ません。(1)"},
                          Case{parent + "/07", "C_DATALISTが更新出来ません。(2)"}}) {
        presenter.shown.clear();
        TTransferDataList list = ListWithRow(c.path);
        list.UpdateDataListRecord(Place(), 0, c.path, "10");
        ASSERT_EQ(1u, presenter.shown.size()) << c.path;
        EXPECT_EQ(c.message, presenter.shown[0].Text);
    }
    // A PASNAME of only full-width and ASCII spaces, and one whose last folder is not a number,
    // throw std::runtime_error instead of showing a message.
    TTransferDataList blank = ListWithRow("　 　");
    EXPECT_THROW(blank.UpdateDataListRecord(Place(), 0, parent, "0"), std::runtime_error);
    TTransferDataList named = ListWithRow((folder_ / "sys" / "kaisya").string());
    EXPECT_THROW(named.UpdateDataListRecord(Place(), 0, parent, "0"), std::runtime_error);
    EXPECT_EQ("05", Name("CHILD_DATALIST", "REC=12"));
    EXPECT_EQ("親", Name("DATALIST", "REC=12"));
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
}

// A database error is logged with its place and left to the caller's
// message: no box of its own comes first.
TEST_F(TransferDataListTest, DatabaseErrorsAreLoggedWithTheirPlaceAndShowNothing)
{
    Row(12, "前");
    // A data list without a column both statements name.
    Exec("ALTER TABLE DATALIST DROP VER_TEXT");
    TTransferDataList list;
    // Both the load and the update throw db::FbError to the caller with the transaction closed,
    // and neither shows a message. Each appears in the log under its TDataSentakuBox method name.
    EXPECT_THROW(list.GetDataListRecord(Place()), db::FbError);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
    TTransferDataList row = ListWithRow((folder_ / "sys" / "0012").string());
    EXPECT_THROW(row.UpdateDataListRecord(Place(), 0, row.Rows[0].PASNAME, "0"), db::FbError);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
    EXPECT_TRUE(presenter.shown.empty());
    const std::string log = ReadFileBytes((folder_ / "log" / "ErrFbAccess.log").string());
    EXPECT_NE(std::string::npos, log.find("Error=TDataSentakuBox.GetDataListRecord ")) << log;
    EXPECT_NE(std::string::npos, log.find("Error=TDataSentakuBox.UpdateDataListRecord ")) << log;
}

}  // namespace
