/*
 * Tests the server-side list of share areas. They cover how TDataSentakuServerList inserts and
 * updates rows of SERVERDATALIST and CHILD_SERVERDATALIST by path and copies the lock into
 * DATALIST, builds a fresh list from the drive's folders and reads a saved one back, picks new
 * area folder names, and maps an area to its local folder. They also cover how the list controller
 * finds a data list row number from a folder in each list mode, that InstallDataModuleServices
 * wires in the real services, and how SplitDataPath picks the two folders after the data root. The
 * ShareDriveTest fixture supplies Area, Row, Single, Exec and the presenter that records shown
 * messages.
 */
#include "DataListStoreFixture.h"

#include "dataselect/DataListAccess.h"
#include "foundation/companydata/DataInfomationAccess.h"
#include "dataselect/DataSentakuListCtl.h"
#include "dataselect/DataSentakuServerList.h"
#include "foundation/files/DataPathSplit.h"
#include "platform/DateTime.h"
#include "platform/Registry.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using datalisttest::DataListStoreTest;
using datalisttest::Group;

// The label an empty share area carries; the tests expect it to survive in SERVERDATALIST even
// when a record's ENTTEXT is later changed.
const std::string FreeArea = "空き領域";

class ServerListTest : public datalisttest::ShareDriveTest {
protected:
    // REC is left at its default, so the first UpdateServerDataListRecord inserts the row and
    // writes the new number back into the record. NETDRIVE 1 marks the row as a share row; ENTTEXT
    // and SHOUGOU get the same label.
    TDataListRec SharedRow(const std::string& path, const std::string& name)
    {
        TDataListRec rec;
        rec.GROUPID = Group;
        rec.NETDRIVE = 1;
        rec.PASNAME = path;
        rec.ENTTEXT = name;
        rec.SHOUGOU = name;
        return rec;
    }
};

TEST_F(ServerListTest, ServerRowsAreUpsertedByPathAndMirrorTheLockIntoTheDataList)
{
    TDataSentakuListCtl store;
    TDataSentakuServerList servers(store);
    TDataListRec area = SharedRow(Area("sv0001"), FreeArea);
    // New rows are numbered in insert order, so the first area gets REC 1 and the second REC 2.
    ASSERT_TRUE(servers.UpdateServerDataListRecord(area, 1, true));
    EXPECT_EQ(1, area.REC);
    TDataListRec second = SharedRow(Area("sv0002"), FreeArea);
    ASSERT_TRUE(servers.UpdateServerDataListRecord(second, 1, true));
    EXPECT_EQ(2, second.REC);

    // The data list row registered under the area's path gets its lock.
    Row(7, "Shared", 1, area.PASNAME);
    area.ENTTEXT = "会社A";
    area.KISHU = EncodeDate(2024, 4, 1);
    area.KIMATU = EncodeDate(2025, 3, 31);
    area.DATALOCK = 3;
    // REC is cleared to show that the row is found again by PASNAME: the update returns REC 1
    // rather than inserting a third row.
    area.REC = 0;
    // A second argument of 0 leaves the stored name alone, which is why ENTTEXT stays the
    // free-area label below while DATALOCK 3 is written both to the server row and to data list
    // row 7 registered under the same path.
    ASSERT_TRUE(servers.UpdateServerDataListRecord(area, 0, true));
    EXPECT_EQ(1, area.REC);
    EXPECT_EQ(FreeArea, Single("SELECT ENTTEXT FROM SERVERDATALIST WHERE REC=1"));  // names only with WithNames 1
    EXPECT_EQ("3", Single("SELECT DATALOCK FROM SERVERDATALIST WHERE REC=1"));
    EXPECT_EQ("3", Single("SELECT DATALOCK FROM DATALIST WHERE REC=7"));
    // The drive letter is stored from the area path, which Area places on drive Z.
    EXPECT_EQ("Z", Single("SELECT DRIVELETTER FROM SERVERDATALIST WHERE REC=1"));

    // A folder that is gone is not registered; a row with neither data nor
    // area label is removed again.
    TDataListRec gone = SharedRow(Area("sv0009", false), FreeArea);
    ASSERT_TRUE(servers.UpdateServerDataListRecord(gone, 1, true));
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM SERVERDATALIST WHERE PASNAME='" + gone.PASNAME + "'"));
    // A label other than the free-area one, on a folder holding no data, makes the update delete
    // row 2 instead of keeping it.
    second.ENTTEXT = "名前だけ";
    ASSERT_TRUE(servers.UpdateServerDataListRecord(second, 1, true));
    EXPECT_EQ("0", Single("SELECT COUNT(*) FROM SERVERDATALIST WHERE REC=2"));

    // A local row writes nothing on the share side.
    TDataListRec local = SharedRow(Area("sv0003"), FreeArea);
    local.NETDRIVE = 0;
    // The call still reports success, and only row 1 remains in the table; no message is shown for
    // any of these cases.
    EXPECT_TRUE(servers.UpdateServerDataListRecord(local, 1, true));
    EXPECT_EQ("1", Single("SELECT COUNT(*) FROM SERVERDATALIST"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ServerListTest, FreshListFromTheDriveFoldersIsSavedAndLoadedBack)
{
    // The backup folder is not counted as an area: of the three top folders only sv0001 and sv0002
    // end up in the list.
    Area("LEDRIXZAIMU_BACKUP");
    Area("sv0001/01");
    Area("sv0001/02");
    Area("sv0002");
    TDataSentakuListCtl store;
    TDataSentakuServerList servers(store);
    store.ServerList = 1;
    // With ServerList set to 1 and a first argument of 1, the list is built from the folders on
    // the drive: sv0001 gets two children, and child folder 02 becomes ROWNO 2 with GASSAN 10.
    servers.ServerExecute(1, "Z:/ledrixzaimu", 0, false, "");
    ASSERT_EQ(2, store.DataCount);
    ASSERT_EQ(2, store.ChildListCount);
    EXPECT_EQ("Z:/ledrixzaimu/sv0001", store.DataList[0].Data.PASNAME);
    EXPECT_EQ(FreeArea, store.DataList[0].Data.ENTTEXT);
    ASSERT_EQ(2, store.DataList[0].ChildCount);
    EXPECT_EQ(2, store.DataList[0].Children[1].ROWNO);
    EXPECT_EQ(10, store.DataList[0].Children[1].GASSAN);
    EXPECT_EQ("Z:/ledrixzaimu/sv0001/02", store.DataList[0].Children[1].PASNAME);

    for (TDataSentakuRec& area : store.DataList) {
        ASSERT_TRUE(servers.UpdateServerDataListRecord(area.Data, 1, true));
        for (TDataListRec& child : area.Children)
            ASSERT_TRUE(servers.UpdateServerDataListRecord(child, 1, true));
    }
    // Reading the saved list back gives the same two areas, but in a different order (sv0002
    // first), each marked as a network row; each child carries its parent's REC.
    servers.ServerExecute(0, "Z:/ledrixzaimu", 5, true, "");
    ASSERT_EQ(2, store.DataCount);
    EXPECT_EQ("Z:/ledrixzaimu/sv0002", store.DataList[0].Data.PASNAME);
    EXPECT_EQ(1, store.DataList[0].Data.NETDRIVE);
    ASSERT_EQ(2, store.DataList[1].ChildCount);
    EXPECT_EQ(1, store.DataList[1].Children[0].ROWNO);
    EXPECT_EQ(store.DataList[1].Data.REC, store.DataList[1].Children[0].REC);

    std::string name;
    // The next name follows the highest area already on the drive (sv0001, sv0002 give sv0003); a
    // drive with no areas starts at sv0001.
    servers.GetNewServerFolderName("Z:/ledrixzaimu", 1, name);
    EXPECT_EQ("sv0003", name);
    servers.GetNewServerFolderName("Y:/ledrixzaimu", 1, name);
    EXPECT_EQ("sv0001", name);

    // Deleting the children of the one area leaves the other's.
    TDataListRec child = store.DataList[1].Children[0];
    ASSERT_TRUE(servers.DeleteServerDataListChildRecord(child, true));
    EXPECT_EQ("1", Single("SELECT COUNT(*) FROM CHILD_SERVERDATALIST"));

    // The stored list is kept apart from the data-list operations.
    store.Execute(0, 1, false, "");
    EXPECT_TRUE(store.DataList.empty());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ServerListTest, ClearingASharedRowsChildrenStaysInsideItsArea)
{
    TDataSentakuListCtl store;
    TDataSentakuServerList servers(store);
    // The two names differ only where '_' stands, which a SQL LIKE pattern would match as any
    // single character; the test expects clearing a_1's children to leave aX1's row in place.
    for (const char* name : {"a_1", "aX1"}) {
        TDataListRec area = SharedRow(Area(name), FreeArea);
        ASSERT_TRUE(servers.UpdateServerDataListRecord(area, 1, true));
        TDataListRec child = SharedRow(Area(std::string(name) + "/01"), FreeArea);
        child.ROWNO = 1;
        child.GASSAN = 10;
        ASSERT_TRUE(servers.UpdateServerDataListRecord(child, 1, true));
    }
    ASSERT_EQ("2", Single("SELECT COUNT(*) FROM CHILD_SERVERDATALIST"));
    Row(5, "Shared", 1, "Z:/ledrixzaimu/a_1");
    TDataListRec row = SharedRow("Z:/ledrixzaimu/a_1", "Shared");
    row.REC = 5;
    // The delete goes through the data list controller, with data list row 5 registered at the a_1
    // area path.
    ASSERT_TRUE(store.DeleteDataListChildRecord(row, true));
    EXPECT_EQ("Z:/ledrixzaimu/aX1/01", Single("SELECT PASNAME FROM CHILD_SERVERDATALIST"));
}

TEST_F(ServerListTest, LocalFolderOfARegisteredArea)
{
    Row(7, "Shared", 1, "Z:/ledrixzaimu/sv0001");
    TDataSentakuListCtl store;
    TDataSentakuServerList servers(store);
    std::string folder;
    // The local folder is SYSDIR plus the four-digit REC of the data list row registered at the
    // area path, so row 7 gives /0007.
    servers.GetServerLocalFolder("Z:/ledrixzaimu/sv0001", 0, folder);
    EXPECT_EQ(SystemDef.SYSDIR + "/0007", folder);
    // With 10 as the second argument, a child path adds its own folder under the area's local
    // folder: sv0001/02 gives /0007/02.
    servers.GetServerLocalFolder("Z:/ledrixzaimu/sv0001/02", 10, folder);
    EXPECT_EQ(SystemDef.SYSDIR + "/0007/02", folder);
    servers.GetServerLocalFolder("Z:/ledrixzaimu/sv0099", 0, folder);
    EXPECT_EQ("", folder);
}

TEST_F(DataListStoreTest, RowNumberOfADataFolderByMode)
{
    TDataSentakuListCtl store;
    // In the default mode the number comes from the first folder after the data root: 0012 gives
    // 12. A path with no data root, or a blank one, gives 0.
    EXPECT_EQ(12, store.GetDataListRecNo("/srv/ledrixzaimu/data/0012/3"));
    EXPECT_EQ(0, store.GetDataListRecNo("/srv/ledrixzaimu/other/0012"));
    EXPECT_EQ(0, store.GetDataListRecNo("  "));

    const std::string path = (folder_ / "Server" / "Data01").string();
    Row(130, "Named", 1, path);
    // In mode 1 the path is looked up among the registered rows instead, with letter case compared
    // exactly; mode 3 finds nothing even for the registered path.
    store.ListMode = 1;
    EXPECT_EQ(130, store.GetDataListRecNo(path));
    EXPECT_EQ(0, store.GetDataListRecNo((folder_ / "server" / "data01").string()));  // case is kept
    store.ListMode = 3;
    EXPECT_EQ(0, store.GetDataListRecNo(path));
}

TEST_F(DataListStoreTest, InstalledServicesAreTheRealOnes)
{
    InstallDataModuleServices(*DM);
    ASSERT_NE(nullptr, DM->DataListAccess);
    ASSERT_NE(nullptr, DM->ServerFiles);
    const std::string system = SystemDef.SYSDIR + "/qhaccdef.fdb";
    EXPECT_TRUE(DM->ServerFiles->FileExists(system, 0));
    EXPECT_FALSE(DM->ServerFiles->FileExists(system + ".missing", 0));
    // With 3 as the second argument, FileExists reports false even for the file that exists.
    EXPECT_FALSE(DM->ServerFiles->FileExists(system, 3));
    EXPECT_NE(nullptr, dynamic_cast<TDataSentakuListCtl*>(DM->DataListAccess->CreateDataListController().get()));
    EXPECT_NE(nullptr, dynamic_cast<TDataInfomationAccess*>(DM->DataFolderState));
}

// One path with the two folders expected after its data root; an empty string means the folder is
// missing.
struct SplitCase {
    const char* path;
    const char* first;
    const char* second;
};

class SplitDataPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitDataPathTest, FindsTheFoldersAfterTheDataRoot)
{
    // Both outputs start non-empty so that each case also checks they are overwritten, including
    // with an empty string.
    std::string first = "x", second = "y";
    SplitDataPath(GetParam().path, first, second);
    EXPECT_EQ(GetParam().first, first);
    EXPECT_EQ(GetParam().second, second);
}

// The data root is found regardless of letter case, with a CB_ prefix, with backslash separators,
// and with a half- or full-width space inside or before its name; folders beyond the second are
// ignored. A folder that only starts with "data", or a path that ends at the root, yields two
// empty strings.
INSTANTIATE_TEST_SUITE_P(Paths, SplitDataPathTest,
                         ::testing::Values(SplitCase{"/srv/ledrixzaimu/data/0012/3", "0012", "3"},
                                           SplitCase{"/srv/ledrixzaimu/Data/0012", "0012", ""},
                                           SplitCase{"/srv/x/CB_DATA/0004/01/extra", "0004", "01"},
                                           SplitCase{"C:\\ledrixzaimu\\DATA\\0007", "0007", ""},
                                           SplitCase{"/srv/da ta/0012", "0012", ""},
                                           SplitCase{"/srv/ledrixzaimu/　data/0005", "0005", ""},
                                           SplitCase{"/srv/database/0012", "", ""},
                                           SplitCase{"/srv/ledrixzaimu/data", "", ""}));

}  // namespace
