// The data details dialog: what it shows of a data set's information, and
// F7's rebuild of the database on a data server whose data folder this
// computer's file system cannot reach.

#include "dataselect/screens/TDataSyosaiInfoBox.h"

#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuServerFixture.h"
#include "dataselect/screens/FolderOutOfReach.h"
#include "support/SystemDbStatements.h"

#include <QLabel>
#include <QTest>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;

// One data set's information as its information file records it, and what
// the dialog shows of it.
struct ShownInfo {
    // status goes to the data set's list row; the kind, period, bumon and siten values and their
    // counts go to the information file; facilityRightsOff goes to SystemDef. The text fields are
    // the expected label texts, and seigenShown is the expected visibility of the restriction
    // message and its image.
    const char* name;
    int status;
    int dataKind, codeKind;
    const char* kishu;
    const char* kimatu;
    int bumon, bumonCount, siten, sitenCount;
    int facilityRightsOff;
    const char* kindText;
    const char* periodText;
    const char* kanaText;
    const char* bumonText;
    const char* sitenText;
    const char* siwakeText;
    bool seigenShown;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const ShownInfo& c)
{
    return out << c.name;
}

// Worked cases: bumon 1 with 3 gives "損益のみに3部門設定", bumon 2 with 5 gives "全科目に5部門設定". siten 1 with
// 2 gives "2支店設定", while siten 0 gives "設定なし" even with a count of 4. An empty start or end gives
// the period "設定なし". Status 3 turns kana, bumon, siten and the entry count into dashes, yet kind
// and period still show.
const ShownInfo ShownInfos[] = {
    {"Corporation", 1, 1, 1, "2024/04/01", "2025/03/31", 1, 3, 1, 2, 0, "法人", "2024/04/01 ～ 2025/03/31",
     "アオバショウジ", "損益のみに3部門設定", "2支店設定", "42件", false},
    {"PersonRealEstate", 1, 2, 2, "2024/01/01", "2024/12/31", 2, 5, 0, 4, 0, "個人(不動産)", "2024/01/01 ～ 2024/12/31",
     "アオバショウジ", "全科目に5部門設定", "設定なし", "42件", false},
    {"MedicalNoPeriodEnd", 1, 3, 1, "2024/04/01", "", 0, 0, 1, 0, 0, "医療法人", "設定なし", "アオバショウジ",
     "設定なし", "0支店設定", "42件", false},
    {"PersonClinic", 1, 2, 3, "2024/04/01", "2025/03/31", 0, 0, 0, 0, 0, "個人(クリニック)", "2024/04/01 ～ 2025/03/31",
     "アオバショウジ", "設定なし", "設定なし", "42件", false},
    {"PersonFarmNoPeriodStart", 1, 2, 4, "", "2025/03/31", 0, 0, 0, 0, 0, "個人(農業)", "設定なし", "アオバショウジ",
     "設定なし", "設定なし", "42件", false},
    {"UnknownKind", 1, 3, 2, "2024/04/01", "2025/03/31", 0, 0, 0, 0, 0, "設定なし", "2024/04/01 ～ 2025/03/31",
     "アオバショウジ", "設定なし", "設定なし", "42件", false},
    {"LockedShowsDashes", 3, 1, 1, "2024/04/01", "2025/03/31", 1, 3, 1, 2, 0, "法人", "2024/04/01 ～ 2025/03/31", "-",
     "-", "-", "-件", false},
    {"FacilityRightsOff", 1, 2, 1, "2024/04/01", "2025/03/31", 0, 0, 0, 0, 1, "個人(一般)", "2024/04/01 ～ 2025/03/31",
     "アオバショウジ", "設定なし", "設定なし", "42件", true},
};

class DataSyosaiInfoShownTest : public dstest::MaintenanceScreenTest,
                                public ::testing::WithParamInterface<ShownInfo> {};

TEST_P(DataSyosaiInfoShownTest, TheDialogShowsWhatTheInformationFileRecords)
{
    const ShownInfo& c = GetParam();
    // With EraDisplay 0 the expected period reads exactly as KISHU and KIMATU are written.
    SystemDef.EraDisplay = 0;
    SystemDef.FacilityRightsOff = c.facilityRightsOff;
    // The row's last field is the case's status, which decides whether the dialog shows dashes.
    World().AddRow({1, "A01", Aoba, 1, 15, 0, 0, c.status});
    IniFile ini(Folder(1) + "/qhacc.ini");
    ini.WriteInteger("DATASTS", "OPCODE", dstest::Group * 10000 + 7);
    ini.WriteString("DATAINFO", "SHOUGOU", Aoba);
    ini.WriteString("DATAINFO", "KANA", "アオバショウジ");
    ini.WriteInteger("DATAINFO", "DATAKBN", c.dataKind);
    ini.WriteInteger("DATAINFO", "CODEKBN", c.codeKind);
    ini.WriteString("DATAINFO", "KISHU", c.kishu);
    ini.WriteString("DATAINFO", "KIMATU", c.kimatu);
    ini.WriteInteger("DATAINFO", "BUMON", c.bumon);
    ini.WriteInteger("DATAINFO", "BUMONCNT", c.bumonCount);
    ini.WriteInteger("DATAINFO", "SITEN", c.siten);
    ini.WriteInteger("DATAINFO", "SITENCNT", c.sitenCount);
    // The same count of 42 for every case, so "42件" is expected unless the data is locked.
    ini.WriteInteger("DATAINFO", "SIWAKE", 42);

    TDataSyosaiInfoBox box;
    box.Row.REC = 1;
    box.Row.SHOUGOU = Aoba;
    box.DataPath = Folder(1);
    box.DisplayName = Aoba;
    box.SetDataSyosaiMode(1);
    box.show();
    // isVisible is false for any widget of an unshown window, so the visibility checks below need
    // the window exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(QString::fromUtf8(c.kindText), box.lblDataKbn->text());
    EXPECT_EQ(QString::fromUtf8(c.periodText), box.lblKikan->text());
    EXPECT_EQ(QString::fromUtf8(c.kanaText), box.lblKana->text());
    EXPECT_EQ(QString::fromUtf8(c.bumonText), box.lblBumonKanri->text());
    EXPECT_EQ(QString::fromUtf8(c.sitenText), box.lblSitenKanri->text());
    EXPECT_EQ(QString::fromUtf8(c.siwakeText), box.lblSiwakeKensu->text());
    EXPECT_EQ(c.seigenShown, box.lblDataSeigenMessage->isVisible());
    EXPECT_EQ(c.seigenShown, box.imgDataSeigen->isVisible());
    // The company's name is the locked data's too.
    EXPECT_EQ(QString::fromUtf8(Aoba), box.lblName->text());
}

// Each case's name becomes its test name, so the names must stay unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DataSyosaiInfoShownTest, ::testing::ValuesIn(ShownInfos),
                         [](const ::testing::TestParamInfo<ShownInfo>& info) { return std::string(info.param.name); });

// Client/server mode with the data server named as one elsewhere is named
// (not "127.0.0.1"): the server's file procedures and services do all the
// work on the data folder.
class DataSyosaiRebuildServerTest : public dstest::ServerMaintenanceTest {
protected:
    // After a fatal failure in the base setup, returning skips work on a server that was never
    // prepared.
    void SetUp() override
    {
        ServerMaintenanceTest::SetUp();
        if (HasFatalFailure())
            return;
        SystemDef.HOSTNAME = "localhost";
        ServerRow(1, Aoba);
    }
};

TEST_F(DataSyosaiRebuildServerTest, F7RebuildsTheDataOnTheServerThatThisComputerCannotSee)
{
    TDataSyosaiInfoBox box;
    box.Row.REC = 1;
    box.Row.SHOUGOU = Aoba;
    box.Row.ENTTEXT = Aoba;
    box.DataPath = ServerFolder(1);
    box.DisplayName = Aoba;
    {
        // While this guard lives, the server's folder is out of this computer's reach. The check
        // then fails with an error code rather than simply finding no file, which shows the folder
        // is unreachable and not merely empty. The dialog is opened and F7 pressed inside this
        // scope; the file checks further down run after it ends.
        const dstest::FolderOutOfReach hidden(Root());
        std::error_code ec;
        ASSERT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fdb", ec));
        ASSERT_TRUE(ec) << "this computer must not see the server's data";

        box.SetDataSyosaiMode(1);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ASSERT_EQ(QStringLiteral("F7:再構築"), box.F7->CaptionA().Caption);
        // The one queued answer accepts the rebuild's confirmation.
        presenter.answers = {mrOk};
        // The key goes to the focused widget if there is one, else to the box itself.
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_F7);
    }
    EXPECT_TRUE(presenter.Shows("データの再構築を行いますか？"));
    EXPECT_TRUE(presenter.Shows("データの再構築は適正に行われました。"));
    // No message shown during the rebuild may mention a failure.
    for (const TUserMessage& shown : presenter.shown)
        EXPECT_EQ(std::string::npos, shown.Text.find("失敗")) << shown.Text;
    EXPECT_EQ(1, box.Rebuilt);
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder(1)));
    EXPECT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fd_")) << "the copy aside goes";
    EXPECT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fb_")) << "the work file goes";
    // After the rebuild the data set's list row is no longer locked.
    EXPECT_EQ("0", dbtest::SingleFromSystemDb("SELECT DATALOCK FROM DATALIST WHERE REC=1"));
}

}  // namespace
