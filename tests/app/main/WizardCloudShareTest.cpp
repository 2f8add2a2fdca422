// The wizard on cloud-shared data with the program's data communication
// installed, against the tests' relay and FTP servers: the newer copy is
// received before the data is opened and sent back at close; a receive the
// area's holder refuses ends the wizard with its message and result 2 and
// leaves the data as it was. Another installation (its own data folder,
// operator and computer) takes turns on the same area.

#include "app/wizard/WizardTestSupport.h"

#include "app/main/CloudAreaTurns.h"
#include "app/main/CloudShareInstall.h"
#include "app/wizard/CloudShareTransferFactory.h"
#include "comm/cloud/AreaUse.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/support/CommServers.h"
#include "dataselect/DataListAccess.h"

#include <QTableWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using namespace wizardtest;

const std::string kCommId = "WIZARD000003";

class WizardCloudShareTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The relay host, port, CA file and a 5-second timeout are written to the program folder's
        // AppInfo.ini; LoadProgramRelaySettings then reads them from programPath_.
        servers_ = std::make_unique<CommServers>(std::map<std::string, std::string>{{kCommId, "ftp-secret"}});
        const comm::TRelaySettings relay = servers_->Settings();
        IniFile ini((folder_ / "prog" / "AppInfo.ini").string());
        ini.WriteString("Relay", "Host", relay.Host);
        ini.WriteInteger("Relay", "Port", relay.Port);
        ini.WriteString("Relay", "CAFile", relay.CaFile);
        ini.WriteInteger("Relay", "TimeOut", 5);
        comm::LoadProgramRelaySettings(programPath_);
        // previous_ keeps the factory in place before the test; TearDown puts it back after
        // InstallCloudShareTransfer replaced it.
        previous_ = SetCloudShareTransferFactory({});
        InstallCloudShareTransfer();

        SystemDef.WinTempDir = (folder_ / "tmp").string();
        SystemDef.TempDir = (folder_ / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        // CLOUD_LINE=3 and kCommId tie the data to relay area 3, the area Area() reads; CLOUD_TIME
        // starts NULL.
        Exec("UPDATE ACCDEF1 SET ENTTEXT='東京商事',PASWORD='pw12AB',WEB_HOLDER='" + kCommId +
             "',CLOUD_LINE=3,CLOUD_TIME=NULL WHERE REC=1");
        // Data folders are numbered, as in a data root.
        local_ = folder_ / "DATA" / "0001";
        other_ = folder_ / "other" / "0001";
        for (const fs::path& folder : {local_, other_}) {
            fs::create_directories(folder);
            fs::copy_file(dataDir_ / "qhacc.fdb", folder / "qhacc.fdb");
        }
        schematest::Session sys((sysDir_ / SysDbFileName).string());
        // Rows 1 and 2 of the system database's DATALIST name local_ and other_, both in group
        // 10000 under the same company.
        for (const auto& [rec, path] : {std::pair{1, local_.string()}, std::pair{2, other_.string()}})
            sys.Exec(
                "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, KYOYULOCK, NENDO,"
                " DATATYPE, CODETYPE, GASSAN) VALUES (" +
                std::to_string(rec) + ", 10000, '東京商事', '東京商事', '" + path + "', 0, 0, 1, 1, 0, 0)");
    }
    void TearDown() override
    {
        // The form goes first, then the factory, the relay settings and the servers, before the
        // base class's TearDown.
        form_.reset();
        SetCloudShareTransferFactory(previous_);
        comm::LoadProgramRelaySettings("");
        servers_.reset();
        WizardTest::TearDown();
    }

    // The other installation runs a cloud-share operation on its data, as
    // the data-selection screen does there.
    std::int32_t AtOther(const cloudturns::TOperation& operation)
    {
        // The other side's operation needs a connected data module, so one is made when none
        // exists, and its services are installed before connecting.
        if (!DM)
            DM = std::make_unique<TDM>();
        InstallDataModuleServices(*DM);
        EXPECT_TRUE(DM->fnAccDefConnected("", true));
        // Returns the operation's result; the tests require 0 before going on.
        return cloudturns::AtOtherInstallation(servers_->Settings(), (folder_ / "other-tmp").string(), other_.string(),
                                               operation);
    }

    comm::TRelayAreaRecord Area() { return cloudturns::AreaOf(servers_->Settings(), kCommId, 3); }
    std::string ValueOf(const fs::path& folder, const std::string& sql)
    {
        // Returns "(null)" when the query gives no value, so a missing value compares as a string.
        return schematest::Session((folder / "qhacc.fdb").string()).Value(sql).value_or("(null)");
    }
    // Journal count as text; one posted journal makes it differ between the two copies.
    std::string JournalsOf(const fs::path& folder) { return ValueOf(folder, "SELECT COUNT(*) FROM SIWAKE"); }
    std::string StampOf(const fs::path& folder)
    {
        return ValueOf(folder, "SELECT CLOUD_TIME FROM ACCDEF1 WHERE REC=1");
    }

    // The data page with the data chosen through the selection screen; a
    // selection opened again is cancelled.
    void ChooseData()
    {
        int runs = 0;
        // runs is captured by value in a mutable lambda, so the count lives in the hook itself:
        // the first launch sets DataDir to local_ and returns 1, and any later launch returns 2.
        ProcessLauncherHook = [this, runs](const std::string&, std::int32_t,
                                           const std::string&) mutable -> std::int32_t {
            if (++runs > 1)
                return 2;
            SystemDef.DataDir = local_.string();
            return 1;
        };
        // The selection button is on page2, so the wizard must reach it before the click.
        Next();
        ASSERT_EQ(form_->CurrentPageName(), "page2");
        QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    }

    std::unique_ptr<CommServers> servers_;
    TCloudShareTransferFactory previous_;
    fs::path local_, other_;
};

TEST_F(WizardCloudShareTest, TheNewerCopyIsReceivedBeforeUseAndSentBackAtClose)
{
    // The other installation posts a journal and sends its copy first.
    schematest::Session((other_ / "qhacc.fdb").string())
        .Exec(
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH, NUK,"
            " ZEI) VALUES (9001, 4501, 4501, 0, 0, ' ', '111', ' ', ' ', 4, 0, 12345, 0)");
    // The other installation's send must succeed (0), so that the relay holds a copy newer than
    // local_.
    ASSERT_EQ(0, AtOther([](TfmDataTusin& s, const std::string& path) { return s.SendCloudShareData(path, "", 0); }));
    const std::string journals = JournalsOf(other_);
    ASSERT_NE(journals, JournalsOf(local_));

    Start({});
    ChooseData();
    EXPECT_EQ(form_->listDataInfo->rowCount(), 4);
    // After the data is chosen, local_ holds the other's journals: the receive took place before
    // the data was used.
    EXPECT_EQ(journals, JournalsOf(local_));
    const comm::TRelayAreaRecord taken = Area();
    // Taking the data holds the area ("2") under this installation's operator.
    EXPECT_EQ("2", taken.AreaStatus);
    EXPECT_NE(std::string::npos, taken.AreaUser.find("20経理花子")) << taken.AreaUser;

    // Closing the form sends the data back: the area is free again ("1") with a new send time.
    form_->close();
    const comm::TRelayAreaRecord sent = Area();
    EXPECT_EQ("1", sent.AreaStatus);
    EXPECT_NE(taken.SentAtFull, sent.SentAtFull);
    // The first 10 characters of the relay's send time match local_'s CLOUD_TIME.
    EXPECT_EQ(sent.SentAtFull.substr(0, 10), StampOf(local_).substr(0, 10));
    for (const std::string& entry : FolderEntries((folder_ / "tmp").string()))
        EXPECT_NE(0u, entry.rfind("ComS-", 0)) << entry;
}

TEST_F(WizardCloudShareTest, AReceiveTheAreasHolderRefusesEndsTheWizardWithResultTwo)
{
    ASSERT_EQ(0, AtOther([](TfmDataTusin& s, const std::string& path) {
                  const std::int32_t sent = s.SendCloudShareData(path, "", 0);
                  // Sending and then receiving leaves the other installation holding the area
                  // ("2"); a failed send is returned without the receive.
                  return sent != 0 ? sent : s.ReceiveCloudShareData(path, 0, 0);
              }));
    ASSERT_EQ("2", Area().AreaStatus);
    const std::string journals = JournalsOf(local_);
    const std::string stamp = StampOf(local_);

    Start({CallerArgument(3, (folder_ / "ug.xml").string())});
    ChooseData();
    EXPECT_TRUE(
        messages_.Shows("現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]\r\n"
                        "オペレータ名:     [ 営業 花子 ]\r\nコンピュータ名:   [ PC-B ]"));
    // The caller with handle 3 gets the failed result, and local_'s journals, its stamp and the
    // area's hold stay as they were.
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
    EXPECT_EQ(journals, JournalsOf(local_));
    EXPECT_EQ(stamp, StampOf(local_));
    EXPECT_EQ("2", Area().AreaStatus);
}

}  // namespace
