// The data-selection screen's commands on cloud-shared data with the
// program's data communication installed, against the tests' relay and FTP
// servers: a save or copy first takes the area's newer copy and gives the
// area free again; when the area is held by another installation or the
// transfer fails, the command stops and the data stays as it was. Another
// installation (its own data folder, operator and computer) takes turns on
// the same area.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"

#include "app/main/CloudAreaTurns.h"
#include "app/main/CloudShareSettingInstall.h"
#include "comm/support/CommServers.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "dbupdate/SchemaTestSupport.h"
#include "platform/db/Query.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using cloudturns::Exec;
using cloudturns::JournalsOf;
using cloudturns::Value;
using dstest::Aoba;

const std::string kCommId = "DSCLOUD00003";
constexpr int kArea = 3;
// The location dialog of a save shows once the area's copy is received.
constexpr int kAfterTransfer = 60000;

class DataSelectCloudShareTest : public dstest::MaintenanceScreenTest {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        servers_ = std::make_unique<CommServers>(std::map<std::string, std::string>{{kCommId, "ftp-secret"}});
        cloudturns::UseRelay(servers_->Settings(), folder_ / "prog");
        saved_ = SetCloudShareSettingFactory({});
        InstallCloudShareSetting();
        InstallDataModuleServices(*DM);
        SystemDef.JOBLEVEL = 9;
        SystemDef.WinTempDir = (folder_ / "tmp").string();

        // Row 1 and the other installation's data are one company data set
        // shared through area 3.
        DataRow(1, Aoba);
        Exec(Folder(1), "UPDATE ACCDEF1 SET ENTTEXT='" + std::string(Aoba) + "',PASWORD='pw12AB',WEB_HOLDER='" +
                            kCommId + "',CLOUD_LINE=" + std::to_string(kArea) + ",CLOUD_TIME=NULL WHERE REC=1");
        IniFile(Folder(1) + "/qhacc.ini").WriteInteger("DATAINFO", "CLOUD_SHARE", 1);
        {
            db::Transaction tr(DM->IBDatabaseDEF);
            tr.Start();
            db::Query(DM->IBDatabaseDEF, tr, "UPDATE DATALIST SET CLOUD=1 WHERE REC=1").ExecSQL();
            tr.Commit();
        }
        other_ = folder_ / "other" / "0001";
        fs::create_directories(other_);
        fs::copy_file(Folder(1) + "/qhacc.fdb", other_ / "qhacc.fdb");
    }
    void TearDown() override
    {
        form_.reset();
        SetCloudShareSettingFactory(saved_);
        comm::LoadProgramRelaySettings("");
        servers_.reset();
        MaintenanceScreenTest::TearDown();
    }

    static std::string StampOf(const std::string& folder)
    {
        return Value(folder, "SELECT CLOUD_TIME FROM ACCDEF1 WHERE REC=1");
    }

    // The other installation runs a cloud-share operation on its data.
    std::int32_t AtOther(const cloudturns::TOperation& operation)
    {
        return cloudturns::AtOtherInstallation(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string(),
                                               operation);
    }
    bool OtherSendsNewerData()
    {
        return cloudturns::SendsNewerData(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string());
    }
    bool OtherHoldsTheArea()
    {
        return cloudturns::HoldsTheArea(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string());
    }
    // "1" free, "2" in use.
    std::string AreaStatus() { return cloudturns::AreaOf(servers_->Settings(), kCommId, kArea).AreaStatus; }
    bool PanelsEnabled() const { return form_->pnlBottom->isEnabled() && form_->PerfectGrid1->isEnabled(); }
    static std::string Caption(const TxPlButton* key) { return key->CaptionA().Caption.toStdString(); }

    std::unique_ptr<CommServers> servers_;
    fs::path other_;

private:
    TCloudShareSettingFactory saved_;
};

TEST_F(DataSelectCloudShareTest, ASaveTakesTheAreasNewerCopyFirstAndGivesTheAreaFreeAgain)
{
    ASSERT_TRUE(OtherSendsNewerData());
    const std::string journals = JournalsOf(other_.string());
    ASSERT_NE(journals, JournalsOf(Folder(1)));

    OpenMaintenance();
    ASSERT_EQ(QStringLiteral("1"), form_->PerfectGrid1->CellText(RowOf(1), TDataSentakuBox::colCloudFlag));
    AnswerLocation(Carry(), nullptr, kAfterTransfer);
    Press(1, Qt::Key_F6);

    EXPECT_EQ(journals, JournalsOf(Folder(1))) << "the newer copy was taken before the save";
    EXPECT_NE("(null)", StampOf(Folder(1)));
    EXPECT_EQ("1", AreaStatus()) << "the area is free again";
    EXPECT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_TRUE(PanelsEnabled());
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
}

// A refused or failed receive stops the save before anything is written,
// and the data keeps its journals and its stamp.
TEST_F(DataSelectCloudShareTest, ASaveWhoseReceiveIsRefusedOrFailsStopsAndLeavesTheDataAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"held by another installation", [this] { ASSERT_TRUE(OtherHoldsTheArea()); },
         "現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]\r\nオペレータ名:     [ 営業 花子 ]\r\n"
         "コンピュータ名:   [ PC-B ]"},
        {"FTP server gone",
         [this] {
             // The other installation sends its work back: the area is free
             // and newer, but its file cannot be fetched.
             ASSERT_EQ(0, AtOther([](TfmDataTusin& s, const std::string& path) {
                           return s.SendCloudShareData(path, "", 0);
                       }));
             servers_->StopFtp();
         },
         ""},
    };
    ASSERT_TRUE(OtherSendsNewerData());
    OpenMaintenance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const std::string journals = JournalsOf(Folder(1));
        const std::string stamp = StampOf(Folder(1));
        presenter.shown.clear();
        Press(1, Qt::Key_F6);
        EXPECT_FALSE(presenter.shown.empty());
        if (*c.message) {
            EXPECT_TRUE(presenter.Shows(c.message)) << presenter.shown.back().Text;
        }
        EXPECT_EQ(journals, JournalsOf(Folder(1)));
        EXPECT_EQ(stamp, StampOf(Folder(1)));
        EXPECT_FALSE(fs::exists(Carry() + "/qhacc.fbk"));
        EXPECT_EQ(1, StatusOf(Folder(1)));
        EXPECT_TRUE(PanelsEnabled());
    }
}

TEST_F(DataSelectCloudShareTest, ACopyTakesTheAreasNewerCopyAndARefusedOneLeavesCopyModeOff)
{
    ASSERT_TRUE(OtherSendsNewerData());
    ASSERT_TRUE(OtherHoldsTheArea());
    TDataSentakuBox& f = OpenMaintenance();
    const std::string journals = JournalsOf(Folder(1));

    Press(1, Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows("現在使用中のため選択できません。"));
    EXPECT_EQ("F2:コピー", Caption(f.F2)) << "copy mode is off";
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_EQ(journals, JournalsOf(Folder(1)));
    EXPECT_TRUE(PanelsEnabled());

    // Once the other installation has sent its work back, the copy takes it.
    ASSERT_EQ(0, AtOther([](TfmDataTusin& s, const std::string& path) { return s.SendCloudShareData(path, "", 0); }));
    Press(1, Qt::Key_F2);
    EXPECT_EQ("F2:貼り付け", Caption(f.F2));
    EXPECT_EQ(JournalsOf(other_.string()), JournalsOf(Folder(1)));
    EXPECT_EQ("1", AreaStatus());
    EXPECT_EQ(6, StatusOf(Folder(1))) << "the copy source is marked as being copied";
    QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
    EXPECT_EQ(1, StatusOf(Folder(1)));
}

// A restore that keeps the data's cloud area sends the restored data up at
// once; when the send fails the operator is told and the area stays free.
TEST_F(DataSelectCloudShareTest, ARestoreThatKeepsTheCloudAreaSendsTheRestoredDataUp)
{
    ASSERT_TRUE(OtherSendsNewerData());
    TDataSentakuBox& f = OpenMaintenance();
    AnswerLocation(Carry(), nullptr, kAfterTransfer);
    Press(1, Qt::Key_F6);
    ASSERT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
    const comm::TRelayAreaRecord saved = cloudturns::AreaOf(servers_->Settings(), kCommId, kArea);

    f.PerfectGrid1->MoveCursor(RowOf(1), 0);
    EXPECT_EQ(TRestoreResult::Restored, TDataSetRestore(f.Context()).Run(Carry(), true));
    const comm::TRelayAreaRecord sent = cloudturns::AreaOf(servers_->Settings(), kCommId, kArea);
    EXPECT_NE(saved.SentAtFull, sent.SentAtFull) << "the restored data went up";
    EXPECT_EQ("1", sent.AreaStatus);
    EXPECT_EQ(sent.SentAtFull.substr(0, 10), StampOf(Folder(1)).substr(0, 10));
    EXPECT_EQ(QStringLiteral("1"), f.PerfectGrid1->CellText(RowOf(1), TDataSentakuBox::colCloudFlag));
    EXPECT_TRUE(PanelsEnabled());

    servers_->StopFtp();
    presenter.shown.clear();
    f.PerfectGrid1->MoveCursor(RowOf(1), 0);
    EXPECT_EQ(TRestoreResult::Restored, TDataSetRestore(f.Context()).Run(Carry(), true));
    EXPECT_FALSE(presenter.shown.empty()) << "the failed send was told";
    EXPECT_EQ("1", AreaStatus()) << "the area can be taken again";
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_TRUE(PanelsEnabled());
}

TEST_F(DataSelectCloudShareTest, CloudSharedDataIsNotCarriedOut)
{
    Open("Backup", Carry());
    EXPECT_EQ(0, Choose(1));
    EXPECT_TRUE(presenter.Shows("クラウドシェアデータのため選択できません。他の場所を選んで下さい。"));
    EXPECT_FALSE(fs::exists(Carry() + "/qhacc.fbk"));
}

}  // namespace
