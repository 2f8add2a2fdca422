/*
 * Tests TDataSentakuListCtl, the store of the data list, against a copy of the system database set
 * up by DataListStoreTest. The tests cover how the list mode and data place choose the table, and
 * how each sort kind orders named rows and blank areas. They check loading with children, path
 * normalisation and the shared-row filter, and reading and writing one row by path or by number,
 * including rows whose columns are NULL. They also cover insert, delete and renumber around the
 * fixed areas, the columns left out for older system versions or editions, filling a row from an
 * information record, and the child-row helpers.
 */
#include "dataselect/DataSentakuListCtl.h"

#include "dataselect/DataListAccess.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/EraText.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/DateTime.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "DataListStoreFixture.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using datalisttest::DataListStoreTest;
using datalisttest::Group;

TEST_F(DataListStoreTest, DataPlaceChoosesTheTableByMode)
{
    TDataSentakuListCtl store;
    EXPECT_EQ("DATALIST", store.TableName);
    // While ListMode is 0 the place is ignored, and the store stays on DATALIST.
    store.SetDataPlace(3);
    EXPECT_EQ(0, store.DataPlaceRec);
    EXPECT_EQ("DATALIST", store.TableName);
    store.ListMode = 1;
    store.SetDataPlace(3);
    EXPECT_EQ(3, store.DataPlaceRec);
    EXPECT_EQ("DATALIST_EX", store.TableName);
    store.SetDataPlace(0);
    EXPECT_EQ("DATALIST", store.TableName);
    // Both flags are 1 here because the fixture's system version is 12.0.0. The test for older
    // system versions sees HasCloud 0 at 11.0.0.
    EXPECT_EQ(1, store.HasCloud);
    EXPECT_EQ(1, store.HasReadOnly);
}

TEST_F(DataListStoreTest, SortsPutBlankAreasAfterNamedOnesUnderColumnSorts)
{
    Row(1, "");
    Row(2, "B", 3);
    Row(3, "");
    Row(4, "A", 2);
    Row(5, "C", 1);
    struct Case {
        std::uint8_t kind;
        bool descending;
        std::vector<int> recs;
    };
    // The rows are: 1 and 3 blank, 2 "B" (year 3), 4 "A" (year 2), 5 "C" (year 1). Kind 2 orders
    // by name, so ascending gives 4, 2, 5 and descending 5, 2, 4, with the blanks last both times.
    // Kind 3 orders by year, giving 5, 4, 2, then the blanks. Kind 0 applies the clause passed in:
    // SHOUGOU DESC puts the empty names last, and REC DESC gives 3 before 1.
    const Case cases[] = {{1, false, {1, 2, 3, 4, 5}}, {1, true, {5, 4, 3, 2, 1}},  {2, false, {4, 2, 5, 1, 3}},
                          {2, true, {5, 2, 4, 3, 1}},  {3, false, {5, 4, 2, 1, 3}}, {0, false, {5, 2, 4, 3, 1}}};
    TDataSentakuListCtl store;
    for (const Case& c : cases) {
        store.Execute(0, c.kind, c.descending, c.kind == 0 ? "ORDER BY SHOUGOU DESC,REC DESC" : "");
        EXPECT_EQ(c.recs, Recs(store)) << int(c.kind) << (c.descending ? " desc" : "");
        // DataCount follows the number of rows loaded on each run.
        EXPECT_EQ(static_cast<int>(c.recs.size()), store.DataCount);
    }
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataListStoreTest, LoadAttachesChildrenNormalisesPathsAndHonoursTheSharedFilterInStandAloneOnly)
{
    // The parent row has GASSAN 1, and row 2 is shared (KYOYULOCK 1) with a backslash path.
    Row(1, "親", 1, {}, 0, 1);
    Row(2, "共有", 1, "\\srv\\share\\sv0001", 1);
    Child(1, 1, "01");
    Child(1, 2, "02");
    TDataSentakuListCtl store;
    store.Execute(1, 1, false, "");
    // With ListMode 0 the shared row is left out.
    ASSERT_EQ(std::vector<int>{1}, Recs(store));
    const TDataSentakuRec& parent = store.DataList[0];
    EXPECT_EQ(2, parent.ChildCount);
    ASSERT_EQ(2u, parent.Children.size());
    // Children carry their own columns, such as the GASSAN 10 that Child stores.
    EXPECT_EQ(10, parent.Children[1].GASSAN);
    EXPECT_EQ(2, store.ChildListCount);
    // For a row with NETDRIVE 0, the local path is the stored path itself.
    EXPECT_EQ(parent.Data.PASNAME, parent.Data.LOCALPATH);
    EXPECT_EQ(0, parent.Data.NETDRIVE);
    EXPECT_EQ(GetKikanText(EncodeDate(2024, 4, 1), EncodeDate(2025, 3, 31)), parent.Data.KIKANTEXT);

    store.ListMode = 1;
    store.Execute(1, 1, false, "");
    // In list mode 1 the shared row is listed too, and its stored path comes back in slash form.
    ASSERT_EQ((std::vector<int>{1, 2}), Recs(store));
    EXPECT_EQ("/srv/share/sv0001", store.DataList[1].Data.PASNAME);

    store.ServerList = 1;
    store.Execute(0, 1, false, "");
    // With ServerList set, this load brings back neither rows nor children.
    EXPECT_TRUE(store.DataList.empty());
    EXPECT_TRUE(store.ChildList.empty());
}

TEST_F(DataListStoreTest, ReadAndWriteOneRowByPathAndNumber)
{
    Row(4, "旧名");
    Child(4, 1, "01");
    TDataSentakuListCtl store;
    TDataListRec rec;
    const std::string path = (folder_ / "sys" / "0004").string();
    // Initialising sets the path lookup key together with the defaults checked below.
    store.InitDataListRecord(rec, path);
    EXPECT_EQ(1, rec.NENDO);
    EXPECT_EQ(Group, rec.GROUPID);
    // Mode 1 finds the row by its path; mode 0, used further down, finds it by REC.
    store.GetDataListRecord(1, rec, true);
    ASSERT_EQ(4, rec.REC);
    EXPECT_EQ("旧名", rec.ENTTEXT);

    TDataListRec other;
    store.InitDataListRecord(other, path + "X");
    store.GetDataListRecord(1, other, true);
    EXPECT_EQ(0, other.REC) << "an unregistered path stays as initialised";

    rec.ENTTEXT = "新名";
    rec.CLOUD = 1;
    rec.READ_ONLY = 1;
    rec.DATA_STATUS = 1;
    ASSERT_TRUE(store.UpdateDataListRecord(rec, 0, true));
    EXPECT_EQ("新名", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=4"));
    EXPECT_EQ("1", Single("SELECT CLOUD FROM DATALIST WHERE REC=4"));
    EXPECT_EQ("1", Single("SELECT DATA_STATUS FROM DATALIST WHERE REC=4"));
    // The child row survives an update as long as the row still holds data.
    EXPECT_EQ("1", Single("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=4"));

    TDataListRec byNumber;
    byNumber.REC = 4;
    store.GetDataListRecord(0, byNumber, true);
    EXPECT_EQ("新名", byNumber.ENTTEXT);
    EXPECT_EQ(1, byNumber.READ_ONLY);

    // A row cleared of its data loses its children.
    rec.SHOUGOU.clear();
    // With no name and no period, the row counts as cleared, and the update deletes its children.
    rec.KISHU = rec.KIMATU = 0;
    ASSERT_TRUE(store.UpdateDataListRecord(rec, 0, true));
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=4"));

    TDataListRec blank = rec;
    blank.PASNAME = "  ";
    // A path of blanks and a REC of 0 are both refused, without showing a message.
    EXPECT_FALSE(store.UpdateDataListRecord(blank, 0, true));
    blank = rec;
    blank.REC = 0;
    EXPECT_FALSE(store.UpdateDataListRecord(blank, 0, true));
    EXPECT_TRUE(presenter.shown.empty());
}

// The data places' procedure creates fixed areas with their keys and path
// alone: every other column is NULL and must read as a blank area's 0 or
// "", by list and by number, and an update stores those values.
TEST_F(DataListStoreTest, AreasCreatedWithKeysAloneReadAsBlankAndWriteBack)
{
    const std::string path = (folder_ / "sys" / "0002").string();
    // Rec 2 gets only its keys and path; rec 3 adds values wider than a byte, plus CLOUD 1.
    Exec("INSERT INTO DATALIST(REC,GROUPID,PASNAME) VALUES(2," + std::to_string(Group) + ",'" + path + "')");
    Exec("INSERT INTO DATALIST(REC,GROUPID,PASNAME,GASSAN,DATA_STATUS,CLOUD) VALUES(3," + std::to_string(Group) + ",'" +
         path + "X',257,258,1)");
    TDataSentakuListCtl store;
    store.Execute(0, 1, false, "");
    ASSERT_EQ((std::vector<int>{2, 3}), Recs(store));
    EXPECT_TRUE(presenter.shown.empty());
    const TDataListRec& listed = store.DataList[0].Data;
    TDataListRec byNumber;
    byNumber.REC = 2;
    // These stale values must all be overwritten by the read; none of them may survive.
    byNumber.ENTTEXT = byNumber.VER_TEXT = byNumber.YOBI1 = "stale";
    byNumber.NENDO = byNumber.TANTOU = byNumber.UPDATE_LOCK = 9;
    byNumber.KISHU = 1;
    store.GetDataListRecord(0, byNumber, true);
    for (const TDataListRec* rec : {&listed, &std::as_const(byNumber)}) {
        EXPECT_EQ(2, rec->REC);
        EXPECT_EQ(path, rec->PASNAME);
        EXPECT_EQ(path, rec->LOCALPATH);
        EXPECT_EQ("",
                  rec->ENTTEXT + rec->SHOUGOU + rec->DATACODE + rec->VER_TEXT + rec->YOBI1 + rec->YOBI2 + rec->YOBI3);
        EXPECT_EQ("", rec->DISPNAME);
        EXPECT_EQ(0, rec->NENDO + rec->NETDRIVE + rec->DATATYPE + rec->CODETYPE + rec->DATALOCK + rec->KYOYULOCK +
                         rec->TANTOU + rec->VER_MAJOR + rec->VER_MINOR1 + rec->VER_MINOR2 + rec->UPDATE_LOCK +
                         rec->GASSAN + rec->DATA_STATUS + rec->CLOUD + rec->READ_ONLY);
        EXPECT_EQ(0, rec->KISHU);
        EXPECT_EQ(0, rec->KIMATU);
        EXPECT_EQ(GetKikanText(0, 0), rec->KIKANTEXT);
    }
    // Byte fields keep the low byte of their column.
    const TDataListRec& wide = store.DataList[1].Data;
    // 257 and 258 keep their low bytes, 1 and 2.
    EXPECT_EQ(1, wide.GASSAN);
    EXPECT_EQ(2, wide.DATA_STATUS);
    EXPECT_EQ(1, wide.CLOUD);

    ASSERT_TRUE(store.UpdateDataListRecord(byNumber, 0, true));
    // In Firebird, concatenation with NULL yields NULL. A result of "0|0||" therefore shows each
    // column was written as 0 or an empty string.
    EXPECT_EQ("0|0||", Single("SELECT NENDO||'|'||KYOYULOCK||'|'||ENTTEXT||'|'||YOBI3 FROM DATALIST WHERE REC=2"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataListStoreTest, InsertDeleteAndRenumberKeepTheFixedAreas)
{
    TDataSentakuListCtl store;
    TDataListRec rec;
    store.InitDataListRecord(rec, "/srv/new");
    EXPECT_EQ(1, store.GetDataFolderName(1));
    ASSERT_TRUE(store.InsertDataListRecord(rec, true));
    // Insert reports success while ListMode is 0 but writes no row.
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM DATALIST")) << "stand-alone inserts nothing";

    store.ListMode = 1;
    ASSERT_TRUE(store.InsertDataListRecord(rec, true));
    EXPECT_EQ(1, rec.REC);
    for (int r = 120; r <= 125; ++r)
        Row(r, "N" + std::to_string(r), 1, "/srv/p" + std::to_string(r));
    TDataListRec fixed;
    fixed.PASNAME = "/srv/p120";
    fixed.REC = 120;
    // With a count of 120, row 120 is a fixed area: the delete succeeds and the row stays.
    ASSERT_TRUE(store.DeleteDataListRecord(fixed, true));
    EXPECT_EQ("1", Single("SELECT COUNT(*) FROM DATALIST WHERE REC=120"));
    for (const int r : {121, 123}) {
        TDataListRec added;
        added.PASNAME = "/srv/p" + std::to_string(r);
        added.REC = r;
        ASSERT_TRUE(store.DeleteDataListRecord(added, true));
    }
    // Renumbering closes the gaps above 120: 122 becomes 121, 124 becomes 122 and 125 becomes 123.
    store.RenumberDataList();
    store.Execute(0, 1, false, "");
    std::vector<std::string> paths;
    for (const TDataSentakuRec& row : store.DataList)
        if (row.Data.REC > 120)
            paths.push_back(std::to_string(row.Data.REC) + row.Data.PASNAME);
    EXPECT_EQ((std::vector<std::string>{"121/srv/p122", "122/srv/p124", "123/srv/p125"}), paths);
    // After renumbering, the next folder name is 124, one past the highest row.
    EXPECT_EQ(124, store.GetDataFolderName(1));
    EXPECT_TRUE(store.IsDataPathToroku("/srv/p124"));
    // Path lookups are case-sensitive.
    EXPECT_FALSE(store.IsDataPathToroku("/SRV/P124"));
    EXPECT_EQ(122, store.GetDataListRecByPath("/srv/p124"));
    EXPECT_FALSE(store.IsDataListEmpty());
}

TEST_F(DataListStoreTest, OlderSystemVersionsNeverNameTheGatedColumns)
{
    Row(1, "A");
    Exec("UPDATE DATALIST SET CLOUD=1, READ_ONLY=1 WHERE REC=1");
    // At 11.0.0 the CLOUD and READ_ONLY columns are gated off.
    SystemDef.SysDbVersion = {11, 0, 0};
    TDataSentakuListCtl store;
    EXPECT_EQ(0, store.HasCloud);
    store.Execute(0, 1, false, "");
    ASSERT_EQ(1u, store.DataList.size());
    EXPECT_EQ(0, store.DataList[0].Data.CLOUD);
    EXPECT_EQ(0, store.DataList[0].Data.READ_ONLY);
    TDataListRec rec = store.DataList[0].Data;
    rec.CLOUD = 0;
    rec.READ_ONLY = 0;
    // Neither column is written either, so the stored 1s stay.
    ASSERT_TRUE(store.UpdateDataListRecord(rec, 0, true));
    EXPECT_EQ("1", Single("SELECT CLOUD FROM DATALIST WHERE REC=1"));
    EXPECT_EQ("1", Single("SELECT READ_ONLY FROM DATALIST WHERE REC=1"));
}

class DataListEditionTest : public DataListStoreTest {
protected:
    // An edition 1 master at 4.0.2, whose DATALIST has no DATA_STATUS column.
    void SetUp() override { UseSystemDatabase(1, "4.0.2", "4.0.2"); }
};

TEST_F(DataListEditionTest, ListsWithoutStatusColumnsReadAndWrite)
{
    // The test first confirms the master really lacks the column, so the reads and writes below
    // run without it.
    ASSERT_EQ("0", Single("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='DATALIST' AND "
                          "RDB$FIELD_NAME='DATA_STATUS'"));
    Row(1, "A");
    Child(1, 1, "01");
    TDataSentakuListCtl store;
    store.Execute(0, 2, false, "");
    ASSERT_EQ(1u, store.DataList.size());
    EXPECT_EQ(0, store.DataList[0].Data.DATA_STATUS);
    EXPECT_EQ(1, store.DataList[0].ChildCount);
    TDataListRec rec = store.DataList[0].Data;
    rec.ENTTEXT = "B";
    ASSERT_TRUE(store.UpdateDataListRecord(rec, 0, true));
    EXPECT_EQ("B", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
    TDataListRec child = store.DataList[0].Children[0];
    child.ENTTEXT = "子";
    // Passing a child row sends the update to CHILD_DATALIST.
    ASSERT_TRUE(store.UpdateDataListRecord(child, 0, true));
    EXPECT_EQ("子", Single("SELECT ENTTEXT FROM CHILD_DATALIST WHERE REC=1"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataListStoreTest, InformationRecordFillsTheRow)
{
    TDataSentakuListCtl store;
    TDataListRec rec;
    store.InitDataListRecord(rec, "/d/0003");
    rec.REC = 3;
    TDataInfomationRec info;
    info.STATUS = DataStatusLocked;
    info.OPCODE = Group * 10000 + 7;
    info.SHARE_STATUS = 2;
    info.SHARE_OPCODE = SystemDef.OPCODE;
    info.SHOUGOU = "株式会社";
    info.CODE = "C1";
    info.KISHU = "2024/04/01";
    info.KIMATU = "not a date";
    info.VERSION1 = {15, 0, 2};
    info.CLOUD_SHARE = 1;
    store.SetDataListRecordFromInfo(info, rec);
    // The operator code 100000007 minus Group * 10000 gives 7.
    EXPECT_EQ(7, rec.DATALOCK);
    // The share status of 2, held by this operator, is expected to give KYOYULOCK 1.
    EXPECT_EQ(1, rec.KYOYULOCK);
    EXPECT_EQ("株式会社", rec.ENTTEXT) << "an empty name takes the company name";
    EXPECT_EQ("C1", rec.DATACODE);
    EXPECT_EQ(EncodeDate(2024, 4, 1), rec.KISHU);
    // An unparsable date gives 0; the row keeps its own REC.
    EXPECT_EQ(0, rec.KIMATU);
    EXPECT_EQ(15, rec.VER_MAJOR);
    EXPECT_EQ(2, rec.VER_MINOR2);
    EXPECT_EQ(1, rec.CLOUD);
    EXPECT_EQ(3, rec.REC);
}

TEST(DataListRows, ChildNamesAreNumberedAndRemovalKeepsTheCount)
{
    TDataSentakuRec rec;
    rec.Children.resize(3);
    rec.Children[0].ENTTEXT = "a";
    rec.Children[1].ENTTEXT = "b";
    rec.Children[2].ENTTEXT = "c";
    rec.ChildCount = 3;
    TDataSentakuListCtl::NumberChildNames(rec);
    // Each child's display name is its one-based position as two digits, then a space and the
    // name: the second child becomes "02 b".
    EXPECT_EQ("02 b", rec.Children[1].DISPNAME);
    TDataSentakuListCtl::RemoveChildRow(rec, 0);
    EXPECT_EQ(2, rec.ChildCount);
    EXPECT_EQ("b", rec.Children[0].ENTTEXT);
    // An index past the end changes nothing.
    TDataSentakuListCtl::RemoveChildRow(rec, 5);
    EXPECT_EQ(2, rec.ChildCount);
}

}  // namespace
