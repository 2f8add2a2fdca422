/*
 * Gives each data-list store test a fresh copy of a system master for a chosen edition and
 * version. SystemDef, ConnectionMode and AppInfo are saved when the fixture is constructed and
 * restored in TearDown. SetUp goes through UseSystemDatabase, which also runs the base
 * FirebirdTest setup, so a derived fixture picks another master by calling UseSystemDatabase from
 * its own SetUp instead of the default. Rows are inserted by plain SQL through Row and Child and
 * read back with Single. ShareDriveTest adds a registry entry that maps drive Z to a folder of the
 * test.
 */
#pragma once
// A copy of the system database in a test's SYSDIR, connected through the
// data module, for the tests of the data-list store.

#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"
#include "platform/Registry.h"
#include "dataselect/DataSentakuListCtl.h"

#include "support/SystemDbStatements.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datalisttest {

namespace fs = std::filesystem;

// The operator logged on in these tests is Group * 10000 + 1, that is, 100000001.
constexpr std::int32_t Group = 10000;

// A copy of the system database of an edition in SYSDIR, connected through
// the data module, with the logged-on operator of group 10000.
class DataListStoreTest : public dbtest::FirebirdTest {
protected:
    // Runs once per test, from SetUp. Calling DataListStoreTest::SetUp as well would repeat the
    // base setup.
    void UseSystemDatabase(std::uint8_t edition, const char* version, const std::string& masterVersion = {})
    {
        FirebirdTest::SetUp();
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.LogDir = (folder_ / "log").string();
        fs::create_directories(SystemDef.LogDir);
        SystemDef.GROUPID = Group;
        SystemDef.OPCODE = Group * 10000 + 1;
        int major = 0, minor1 = 0, minor2 = 0;
        // Parts missing from the version text stay 0: "12" gives {12, 0, 0} and "4.0.2" gives {4,
        // 0, 2}.
        std::sscanf(version, "%d.%d.%d", &major, &minor1, &minor2);
        SystemDef.SysDbVersion = {major, minor1, minor2};
        // With 120, the store tests see row 120 kept by a delete and rows above it removed.
        AppInfo.Zaimu.DataListCnt = 120;
        ConnectionMode = 0;
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(edition, masterVersion), folder_ / "sys" / "qhaccdef.fdb");
        DM = std::make_unique<TDM>();
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
    }
    void SetUp() override { UseSystemDatabase(0, "12.0.0"); }
    void TearDown() override
    {
        DM.reset();
        SystemDef = saved_;
        ConnectionMode = savedMode_;
        AppInfo = savedInfo_;
    }

    void Exec(const std::string& sql) { dbtest::ExecOnSystemDb(sql); }
    std::string Single(const std::string& sql) { return dbtest::SingleFromSystemDb(sql); }
    // A row of DATALIST; blank when name is empty.
    void Row(int rec, const std::string& name, int nendo = 1, const std::string& path = {}, int kyoyu = 0,
             int gassan = 0)
    {
        // By default a row's folder is SYSDIR plus the four-digit number, so rec 4 becomes
        // ".../sys/0004".
        const std::string pas = path.empty() ? (folder_ / "sys" / Number(rec)).string() : path;
        // The row is a local one (NETDRIVE 0) of type 1 for the fixed period 2024/04/01 to
        // 2025/03/31. The load test builds its expected KIKANTEXT from these same two dates.
        Exec(
            "INSERT INTO DATALIST(REC,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,"
            "KIMATU,KYOYULOCK,GASSAN) VALUES(" +
            std::to_string(rec) + "," + std::to_string(Group) + ",'" + name + "','" + name + "','" + pas + "',0,1,0," +
            std::to_string(nendo) + ",'2024/04/01','2025/03/31'," + std::to_string(kyoyu) + "," +
            std::to_string(gassan) + ")");
    }
    // A child's folder lies below its parent's folder, and every child row gets GASSAN 10.
    void Child(int rec, int rowno, const std::string& name)
    {
        Exec("INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(" +
             std::to_string(rec) + "," + std::to_string(rowno) + "," + std::to_string(Group) + ",'" + name + "','" +
             name + "','" + (folder_ / "sys" / Number(rec) / name).string() + "',0,10)");
    }
    static std::string Number(int rec)
    {
        char text[8];
        // "%.4d" pads to at least four digits: 7 becomes "0007", while 12345 stays as it is.
        std::snprintf(text, sizeof text, "%.4d", rec);
        return text;
    }
    // The REC of each loaded row in list order, so tests can compare sort results directly.
    static std::vector<int> Recs(const TDataSentakuListCtl& store)
    {
        std::vector<int> recs;
        for (const TDataSentakuRec& row : store.DataList)
            recs.push_back(row.Data.REC);
        return recs;
    }

    RecordingMessagePresenter presenter;

private:
    const TSystemDef saved_ = SystemDef;
    const std::uint8_t savedMode_ = ConnectionMode;
    const TAppInfoRec savedInfo_ = AppInfo;
};

// A share drive "Z" mapped to a folder of the test that holds the share
// folder "ledrixzaimu".
class ShareDriveTest : public DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        // The registry location is pointed into the test's folder before any key is opened.
        // registry_ is reset before the base TearDown runs.
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string());
        fs::create_directories(folder_ / "registry");
        fs::create_directories(folder_ / "share" / "ledrixzaimu");
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        // RemotePath holds the share root, so "Z:/ledrixzaimu/..." stands for
        // folder_/share/ledrixzaimu/....
        reg.WriteString("RemotePath", (folder_ / "share").string());
    }
    void TearDown() override
    {
        registry_.reset();
        DataListStoreTest::TearDown();
    }
    // A folder of the share drive, created when create.
    std::string Area(const std::string& name, bool create = true)
    {
        if (create)
            fs::create_directories(folder_ / "share" / "ledrixzaimu" / name);
        // For example, Area("a") creates folder_/share/ledrixzaimu/a and answers
        // "Z:/ledrixzaimu/a".
        return "Z:/ledrixzaimu/" + name;
    }

    std::optional<ScopedEnv> registry_;
};

}  // namespace datalisttest
