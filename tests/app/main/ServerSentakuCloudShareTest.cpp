// The shared-data screen's copy and paste of a cloud-shared area with the
// program's data communication installed, against the tests' relay and FTP
// servers: the copy takes the cloud area's newest copy (through the copy of
// the area this computer took) and gives the cloud area free again; the
// paste puts that copy, no longer tied to the cloud area, into the target.
// Another installation (its own data folder, operator and computer) takes
// turns on the same cloud area. Nothing is pasted into or deleted from a
// cloud-shared area.

#include "dataselect/screens/TServerSentakuBox.h"

#include "app/main/CloudAreaTurns.h"
#include "app/main/CloudShareSettingInstall.h"
#include "comm/support/CommServers.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DataSetProbes.h"
#include "dataselect/screens/ShareAreas.h"
#include "dbupdate/SchemaTestSupport.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/NetworkDrive.h"
#include "platform/db/Query.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using cloudturns::Exec;
using cloudturns::JournalsOf;
using cloudturns::Value;
using dstest::DataSentakuWorld;
using Col = TServerSentakuBox::Column;

// The communication ID written into each cloud area's WEB_HOLDER and given to CommServers with its
// FTP password; AreaStatus looks the relay's area up by it together with kArea.
const std::string kCommId = "SVCLOUD00003";
// Written as CLOUD_LINE by CloudData; the paste test expects "0" there in the pasted copy while
// the source keeps "3".
constexpr int kArea = 3;
constexpr const char* Aoba = "株式会社青葉商事";
// REC of the DATALIST row LocalRow inserts for the copy of sv0001 that this computer took into
// SYSDIR/0007.
constexpr int kLocalRec = 7;

class ServerSentakuCloudShareTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string().c_str());
        fs::create_directories(folder_ / "registry");
        root_ = folder_ / "share" / "ledrixzaimu";
        fs::create_directories(root_);
        // Maps Z: to folder_/share, so LocalRow's 'Z:/ledrixzaimu/sv0001' and the box's
        // DriveLetter "Z" both reach the areas under root_.
        netdrive::MapDrive('Z', (folder_ / "share").string());
        world_ = std::make_unique<DataSentakuWorld>(folder_);
        SystemDef.TempDir = (folder_ / "home" / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        SystemDef.WinTempDir = (folder_ / "tmp").string();
        SystemDef.JOBLEVEL = 9;

        // One FTP account for the tests' servers; UseRelay points the program folder's relay
        // settings at them before the cloud-share setting is installed.
        servers_ = std::make_unique<CommServers>(std::map<std::string, std::string>{{kCommId, "ftp-secret"}});
        cloudturns::UseRelay(servers_->Settings(), folder_ / "prog");
        // The factory in place before the test is kept in saved_ and put back in TearDown, since
        // InstallCloudShareSetting replaces it for this test.
        saved_ = SetCloudShareSettingFactory({});
        InstallCloudShareSetting();
        InstallDataModuleServices(*DM);

        // Area sv0001 holds the data set shared through cloud area 3; this
        // computer took it into its own folder, the other installation
        // works on a copy of its own.
        CloudData(Area("sv0001"), Aoba);
        Information("sv0001", Aoba, true);
        local_ = SystemDef.SYSDIR + "/0007";
        fs::create_directories(local_);
        // The local copy and other_ start from the same qhacc.fdb as sv0001, so their journals
        // match until OtherSendsNewerData has the other side send newer data.
        fs::copy_file(Area("sv0001") + "/qhacc.fdb", local_ + "/qhacc.fdb");
        other_ = folder_ / "other" / "0001";
        fs::create_directories(other_);
        fs::copy_file(Area("sv0001") + "/qhacc.fdb", other_ / "qhacc.fdb");
        LocalRow();
        // sv0002 is plain company data with no cloud line and no cloud flag in its information:
        // the tests' paste target.
        DataSentakuWorld::PutCompanyData(Area("sv0002"), {"株式会社みどり", "M01", 1, 3});
        Information("sv0002", "株式会社みどり", false);
        CloudData(Area("sv0003"), "株式会社やまと");
        Information("sv0003", "株式会社やまと", true);
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the box goes first, then the factory, the relay
        // settings, the servers, the world and the registry variable.
        box_.reset();
        SetCloudShareSettingFactory(saved_);
        comm::LoadProgramRelaySettings("");
        servers_.reset();
        world_.reset();
        registry_.reset();
    }

    // Folder of a named area under root_, e.g. Area("sv0001") gives
    // folder_/share/ledrixzaimu/sv0001.
    std::string Area(const std::string& name) const { return (root_ / name).string(); }
    static std::string CloudLineOf(const std::string& folder)
    {
        // Row 1 of ACCDEF1 as text: "3" for an area tied to kArea, "0" for a copy that no longer
        // claims it.
        return Value(folder, "SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1");
    }
    // Company data shared through the cloud area.
    static void CloudData(const std::string& folder, const std::string& company)
    {
        DataSentakuWorld::PutCompanyData(folder, {company, "A01", 1, 3});
        // Row 1 of ACCDEF1 carries the company name, password, communication ID and area number
        // that tie the data to cloud area kArea; CLOUD_TIME starts NULL, with no send recorded
        // yet.
        Exec(folder, "UPDATE ACCDEF1 SET ENTTEXT='" + company + "',PASWORD='pw12AB',WEB_HOLDER='" + kCommId +
                         "',CLOUD_LINE=" + std::to_string(kArea) + ",CLOUD_TIME=NULL WHERE REC=1");
    }
    void Information(const std::string& name, const std::string& company, bool cloud)
    {
        // The information's last field is the cloud flag: 1 for sv0001 and sv0003, 0 for sv0002.
        dstest::WriteAreaInformation(Area(name), {company, "A01", "2024/04/01", 1, cloud ? 1 : 0});
    }
    // This computer's data-list row of the area it took.
    void LocalRow()
    {
        // The row goes into DM's DEF database under its own transaction and is committed before
        // the box is opened.
        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        db::Query q(DM->IBDatabaseDEF, tr,
                    "INSERT INTO DATALIST(REC,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,"
                    "KISHU,KIMATU,KYOYULOCK,GASSAN,DATACODE,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,"
                    "CLOUD) VALUES(:REC,:GROUPID,:NAME,:NAME,'Z:/ledrixzaimu/sv0001',1,1,1,3,'2024/04/01',"
                    "'2025/03/31',1,0,'A01',15,0,0,'15版',0,1)");
        // PASNAME points the row at Z:/ledrixzaimu/sv0001, and CLOUD=1 marks it cloud-shared.
        q.ParamByName("REC").SetInteger(kLocalRec);
        q.ParamByName("GROUPID").SetInteger(dstest::Group);
        q.ParamByName("NAME").SetString(Aoba);
        q.ExecSQL();
        tr.Commit();
    }

    bool OtherSendsNewerData()
    {
        // The other installation works through its own temp folder, other-tmp, so its files never
        // mix with this computer's temp folders.
        return cloudturns::SendsNewerData(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string());
    }
    // Relay status of area kArea as text; the tests read "1" as free and "2" as held.
    std::string AreaStatus() { return cloudturns::AreaOf(servers_->Settings(), kCommId, kArea).AreaStatus; }

    TServerSentakuBox& Open()
    {
        // Each call builds a fresh box and drops the one before it; show() is needed for the key
        // clicks to reach the grid.
        box_ = std::make_unique<TServerSentakuBox>();
        box_->DriveLetter = "Z";
        box_->SetServerSentakuMode(1);
        box_->show();
        return *box_;
    }
    int RowOf(const std::string& name) const { return dstest::AreaRowOf(*box_, name); }
    void Press(const std::string& name, Qt::Key key)
    {
        box_->PerfectGrid1->setFocus();
        // The cursor goes to the row's name column, and the function keys are updated before the
        // key is sent, so F2 and F5 act on that row; F2 copies, or pastes while a copy is pending.
        box_->PerfectGrid1->MoveCursor(RowOf(name), Col::colName);
        box_->UpdateFunctionKeys();
        QTest::keyClick(box_->PerfectGrid1, key);
    }
    int Status(const std::string& name) const
    {
        // DATASTS/STATUS of the area's qhacc.ini, -1 when it is missing; the tests see 6 while a
        // copy is pending and 1 otherwise.
        return IniFile(Area(name) + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1);
    }
    bool PanelsEnabled() const { return box_->pnlClient->isEnabled() && box_->pnlBottom->isEnabled(); }

    // Records each message the screen shows; Shows checks for one by its text.
    RecordingMessagePresenter presenter;
    std::optional<ScopedEnv> registry_;
    std::unique_ptr<DataSentakuWorld> world_;
    std::unique_ptr<CommServers> servers_;
    std::unique_ptr<TServerSentakuBox> box_;
    fs::path root_;
    std::string local_;
    fs::path other_;
    // Filled by AnswerBox with the caption of the box it answered.
    dstest::SeenBox seen;

private:
    TCloudShareSettingFactory saved_;
};

TEST_F(ServerSentakuCloudShareTest, ACloudAreaIsCopiedFromTheCloudsNewestCopyAndTheCopyLeavesTheCloudArea)
{
    ASSERT_TRUE(OtherSendsNewerData());
    const std::string journals = JournalsOf(other_.string());
    const std::string areaJournals = JournalsOf(Area("sv0001"));
    // The journals must differ here, so that the paste below can prove which copy it received.
    ASSERT_NE(journals, areaJournals);
    Open();
    // The cloud column is 40 wide and the name column 208.
    EXPECT_EQ(box_->PerfectGrid1->ColWidth(Col::colCloud), 40);
    EXPECT_EQ(box_->PerfectGrid1->ColWidth(Col::colName), 208);
    ASSERT_EQ(box_->PerfectGrid1->CellValue(RowOf("sv0001"), Col::colCloudValue).toInt(), 1);

    // F2 on the cloud area starts a copy: it is left pending, the relay area is freed again ("1"),
    // and the source's status is 6 until the paste.
    Press("sv0001", Qt::Key_F2);
    ASSERT_TRUE(box_->CopyState().Pending);
    EXPECT_EQ("1", AreaStatus()) << "the cloud area is free again";
    EXPECT_EQ(Status("sv0001"), 6);
    EXPECT_TRUE(PanelsEnabled());

    // The next box is answered yes and its caption recorded; that box is the data check shown
    // during the paste.
    dstest::AnswerBox(true, seen);
    Press("sv0002", Qt::Key_F2);
    EXPECT_EQ(seen.caption, QStringLiteral("データ照合チェックの結果"));
    EXPECT_EQ(journals, JournalsOf(Area("sv0002"))) << "the cloud's newest copy was pasted";
    EXPECT_EQ("0", CloudLineOf(Area("sv0002"))) << "the copy does not claim the cloud area";
    EXPECT_EQ(box_->PerfectGrid1->CellValue(RowOf("sv0002"), Col::colCloudValue).toInt(), 0);
    EXPECT_EQ(Status("sv0002"), 1);
    EXPECT_EQ(Status("sv0001"), 1);
    // The source area keeps its own journals and its cloud line, because the pasted data came from
    // the cloud's newest copy, not from sv0001.
    EXPECT_EQ(areaJournals, JournalsOf(Area("sv0001"))) << "the source area stays as it was";
    EXPECT_EQ(std::to_string(kArea), CloudLineOf(Area("sv0001")));
    EXPECT_EQ("1", AreaStatus());
}

TEST_F(ServerSentakuCloudShareTest, ACopyWhoseCloudAreaIsHeldElsewhereIsRefused)
{
    ASSERT_TRUE(OtherSendsNewerData());
    // With the area held by the other installation, the copy must stop before anything is taken.
    ASSERT_TRUE(cloudturns::HoldsTheArea(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string()));
    Open();
    Press("sv0001", Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows("現在使用中のため選択できません。"));
    EXPECT_FALSE(box_->CopyState().Pending);
    // F2 still reads as copy, not paste, and the source's status stays 1.
    EXPECT_EQ(box_->F2->CaptionA().Caption, QStringLiteral("F2:コピー"));
    EXPECT_EQ(Status("sv0001"), 1);
    EXPECT_EQ("2", AreaStatus()) << "still held by the other installation";
    EXPECT_TRUE(PanelsEnabled());
}

TEST_F(ServerSentakuCloudShareTest, NothingIsPastedIntoOrDeletedFromACloudArea)
{
    Open();
    const std::string journals = JournalsOf(Area("sv0003"));
    // A pending copy from the plain area sv0002 is set up first, so that F2 on sv0003 means a
    // paste.
    Press("sv0002", Qt::Key_F2);
    ASSERT_TRUE(box_->CopyState().Pending);
    Press("sv0003", Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows("クラウドシェアデータのため貼り付け処理は行えません。"));
    EXPECT_EQ(journals, JournalsOf(Area("sv0003")));
    EXPECT_EQ(Status("sv0003"), 1);
    EXPECT_EQ(Status("sv0002"), 1);
    // The refused paste also ends the pending copy.
    EXPECT_FALSE(box_->CopyState().Pending);

    // F5 on a cloud area is refused, and its database file stays in place.
    Press("sv0003", Qt::Key_F5);
    EXPECT_TRUE(presenter.Shows("クラウドシェアデータのため削除処理は行えません。"));
    EXPECT_TRUE(fs::exists(Area("sv0003") + "/qhacc.fdb"));
}

}  // namespace
