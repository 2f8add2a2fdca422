// The communication screen offscreen: its grid per kind from the server
// information, the keys of the cloud-share area list, the area choice and
// the release of an area left in use through the tests' relay server.

#include "app/program/ProgramHooks.h"
#include "comm/relay/RelayAreaRows.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/screens/OpenCompanyFacts.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "comm/support/DataTusinWidgets.h"
#include "comm/support/CommServersTest.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace comm;

namespace {

// One server area record with fixed dates and password pw12AB. In the area list, status "2" shows
// as 使用中 and "1" as 未使用. The default version "1101" is labelled 19消改版.
TRelayAreaRecord Area(const std::string& name, const std::string& status, const std::string& version = "1101")
{
    TRelayAreaRecord r;
    r.DataName = name;
    r.FiscalYear = "2024";
    r.PeriodStartText = "2024/04/01 00:00";
    r.PeriodEndText = "2025/03/31 00:00";
    r.SentAtText = "2024/05/06 07:08";
    r.ReceivedAtText = "2024/05/07 10:11";
    // Equal to AccInf.PASWORD from SetUp, so a choice passes the password check unless a case
    // changes it.
    r.Password = "pw12AB";
    r.Version = version;
    r.AreaStatus = status;
    return r;
}

class TfmDataTusinTest : public CommServersTest {
protected:
    // CLOUD_LINE 3 makes the area list start on row index 2. The operator code and name are what
    // the relay commands report for this screen's user.
    void SetUp() override
    {
        AccInf.PASWORD = "pw12AB";
        AccInf.CLOUD_LINE = 3;
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = "経理 太郎";
    }

    // A screen for the kind on the test servers, with the communication ID and two areas: slot 0
    // in use, and slot 2 free with version 0500.
    std::unique_ptr<TfmDataTusin> Screen(int kind)
    {
        auto screen = std::make_unique<TfmDataTusin>(nullptr, servers_->Settings());
        screen->SetParams({"SyoriType=" + std::to_string(kind)});
        screen->Relay().CommId = kServersCommId;
        screen->Relay().ServerInfo.Areas[0] = Area("使用中の会社", "2");
        screen->Relay().ServerInfo.Areas[2] = Area("共有の会社", "1", "0500");
        return screen;
    }

    // The area list of kind 25 shown with the cursor on the first area.
    static void ShowAreaList(TfmDataTusin& screen)
    {
        screen.PrepareSyoriType();
        screen.FillAreaGrid();
        screen.show();
        // Row 0 is the in-use area, so a following F4 releases it.
        commtest::Grid(screen)->MoveCursor(0, 1);
    }

    // Answers the release's password confirmation with the box ticked.
    static void ConfirmRelease(const QString& password)
    {
        // Armed before F4. It ticks the box, types the password and presses OK in the modal titled
        // 解除.
        WhenModalShows([password](QWidget* modal) {
            auto* dialog = qobject_cast<TfmTusinSettiPas*>(modal);
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QStringLiteral("解除"), dialog->windowTitle());
            dialog->CheckBox1->setChecked(true);
            dialog->txtConPasswd->setFocus();
            QTest::keyClicks(dialog->txtConPasswd, password);
            dialog->btnOK->Click();
        });
    }

    // Text of the grid cell at the row and column.
    QString Cell(TfmDataTusin& s, int row, int col) const { return commtest::Grid(s)->CellText(row, col); }

    RecordingMessagePresenter messages;
};

TEST_F(TfmDataTusinTest, ParamsKeepTheKindOnlyForValidNumbersAndSetTheFormStyle)
{
    auto screen = Screen(25);
    // A negative kind is ignored and 25 stays.
    screen->SetParams({"SyoriType=-5"});
    EXPECT_EQ(25, screen->SyoriType());
    EXPECT_FALSE(screen->windowFlags() & Qt::WindowStaysOnTopHint);
    // FormStyle 7 sets stay-on-top without changing the kind.
    screen->SetParams({"FormStyle=7"});
    EXPECT_EQ(25, screen->SyoriType());
    EXPECT_TRUE(screen->windowFlags() & Qt::WindowStaysOnTopHint);
    // A missing style is the default (a plain window here), not the last one.
    screen->SetParams({"SyoriType=1"});
    EXPECT_FALSE(screen->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(TfmDataTusinTest, TheLauncherRunsTheScreenByItsProcessNameWithTheCallersKind)
{
    // Without the IDs each kind stops at its own check, which tells that the
    // screen's run had the kind of the caller's lines.
    AccInf.CLOUD_LINE = 0;
    AccInf.WEB_HOLDER.clear();
    // Both spellings of the process name run the screen, so the name is matched regardless of
    // case.
    EXPECT_EQ(-1, ExecuteProcess("QvDataTusin", 1, "SyoriType=1"));
    AccInf.WEB_HOLDER = kServersCommId;
    AccInf.PASWORD.clear();
    // With an ID but no password, kind 2 stops at the password check with a warning.
    EXPECT_EQ(-1, ExecuteProcess("qvdatatusin", 1, "SyoriType=2"));
    ASSERT_EQ(2u, messages.shown.size());
    EXPECT_EQ("　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ", messages.shown[0].Text);
    EXPECT_EQ("　\r\nパスワードが設定されてません。通信設定で設定して下さい。\r\n ", messages.shown[1].Text);
    EXPECT_EQ(TMsgDlgType::mtWarning, messages.shown[1].Type);
}

TEST_F(TfmDataTusinTest, TheRelayFolderListShowsEachFolder)
{
    auto screen = Screen(1);
    screen->PrepareSyoriType();
    screen->FillAreaGrid();
    EXPECT_EQ(QStringLiteral("データ送信"), screen->windowTitle());
    // Ten rows, one per relay folder; row 1 is blank because only slots 0 and 2 have data.
    ASSERT_EQ(10, commtest::Grid(*screen)->Rows());
    EXPECT_EQ(QStringLiteral("1"), Cell(*screen, 0, 0));
    EXPECT_EQ(QStringLiteral("使用中の会社"), Cell(*screen, 0, 1));
    EXPECT_EQ(QStringLiteral("2024期"), Cell(*screen, 0, 2));
    EXPECT_EQ(QStringLiteral("2024/04/01 ～ 2025/03/31"), Cell(*screen, 0, 3));
    // Version 1101 is labelled 19消改版 and 0500 is labelled 13版, as the VersionLabels test lists.
    EXPECT_EQ(QStringLiteral("19消改版"), Cell(*screen, 0, 6));
    EXPECT_EQ(QStringLiteral("13版"), Cell(*screen, 2, 6));
    EXPECT_EQ(QStringLiteral(""), Cell(*screen, 1, 1));
    EXPECT_EQ(QStringLiteral("F12:実  行"), commtest::Key(*screen, "F12")->CaptionA().Caption);
}

// Only the receive, which replaces the open data, turns the host's show
// hook off and forgets the paths the last data selection chose.
TEST_F(TfmDataTusinTest, TheReceiveAloneTurnsTheShowHookOffAndForgetsTheChosenPaths)
{
    // Kind 2 alone clears CallMenuHook and DataSelectResult; kinds 1 and 8 keep both.
    for (const int kind : {1, 2, 8}) {
        auto screen = Screen(kind);
        screen->CallMenuHook = true;
        SystemDef.DataSelectResult = "PATH1=/data/0001\r\nPATH2=/data/0001";
        screen->PrepareSyoriType();
        EXPECT_EQ(kind != 2, screen->CallMenuHook) << kind;
        EXPECT_EQ(kind != 2, !SystemDef.DataSelectResult.empty()) << kind;
    }
    // Cleared so the global selection does not carry into later tests.
    SystemDef.DataSelectResult.clear();
}

TEST_F(TfmDataTusinTest, TheServerCheckHasThreeLabelledRowsAndNoF12)
{
    auto screen = Screen(8);
    screen->PrepareSyoriType();
    // Kind 8 has three fixed rows labelled in column 0, and no F12.
    ASSERT_EQ(3, commtest::Grid(*screen)->Rows());
    EXPECT_EQ(QStringLiteral("全送信"), Cell(*screen, 2, 0));
    EXPECT_EQ(QStringLiteral("処理"), commtest::Grid(*screen)->HeaderText(0));
    EXPECT_FALSE(commtest::Key(*screen, "F12")->isVisibleTo(screen.get()));
}

TEST_F(TfmDataTusinTest, TheAreaListStartsOnTheDataAreaAndSetsKeysPerRow)
{
    auto screen = Screen(25);
    screen->PrepareSyoriType();
    screen->FillAreaGrid();
    screen->show();
    EXPECT_EQ(2, commtest::Grid(*screen)->CurRow());  // CLOUD_LINE 3
    EXPECT_EQ("共有の会社", screen->AreaChoice().DataName);
    // In the area list, column 1 is the status. Column 5 shows the received time for an area in
    // use and "-" for a free one. Column 6 shows "-" for an area in use.
    EXPECT_EQ(QStringLiteral("使用中"), Cell(*screen, 0, 1));
    EXPECT_EQ(QStringLiteral("2024/05/07 10:11"), Cell(*screen, 0, 5));
    EXPECT_EQ(QStringLiteral("-"), Cell(*screen, 0, 6));
    EXPECT_EQ(QStringLiteral("未使用"), Cell(*screen, 2, 1));
    EXPECT_EQ(QStringLiteral("-"), Cell(*screen, 2, 5));
    EXPECT_EQ(QStringLiteral("F12: 選択"), commtest::Key(*screen, "F12")->CaptionA().Caption);

    // F4 is enabled only on an in-use row and F5 only on a free one.
    commtest::Grid(*screen)->MoveCursor(0, 1);
    EXPECT_TRUE(commtest::Key(*screen, "F4")->isEnabled());
    EXPECT_FALSE(commtest::Key(*screen, "F5")->isEnabled());
    commtest::Grid(*screen)->MoveCursor(2, 1);
    EXPECT_FALSE(commtest::Key(*screen, "F4")->isEnabled());
    EXPECT_TRUE(commtest::Key(*screen, "F5")->isEnabled());

    // F4 on a free area changes nothing.
    QTest::keyClick(screen.get(), Qt::Key_F4);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TfmDataTusinTest, ChoosingAnArea)
{
    struct TCase {
        const char* Name;
        int Kind;
        int Row;
        std::string Password;
        bool Chosen;
        std::string Message;
    };
    // Kind 25 accepts both rows, and on a free row tells the user an upload starts. Kind 26
    // accepts only a free row. A password different from the record's is refused.
    const TCase cases[] = {
        {"kind 25, data row", 25, 2, "pw12AB", true, ""},
        {"kind 25, free row", 25, 5, "pw12AB", true, "お手元のデータをアップロードしてクラウドシェアを開始します。"},
        {"other password", 25, 2, "other", false,
         "クラウド領域のデータと現在選択中のデータのパスワードが一致しません。"},
        {"kind 26, data row", 26, 2, "pw12AB", false, "翌年度更新処理中の場合は、空白行を選択してください。"},
        {"kind 26, free row", 26, 5, "pw12AB", true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.shown.clear();
        AccInf.PASWORD = c.Password;
        auto screen = Screen(c.Kind);
        screen->PrepareSyoriType();
        screen->FillAreaGrid();
        screen->show();
        commtest::Grid(*screen)->MoveCursor(c.Row, 1);
        QTest::keyClick(screen.get(), Qt::Key_F12);
        // A choice hides the screen. AreaNo is the row plus one whether or not the area was
        // chosen.
        EXPECT_EQ(c.Chosen, screen->AreaChoice().Chosen);
        EXPECT_EQ(c.Chosen, !screen->isVisible());
        EXPECT_EQ(c.Row + 1, screen->AreaChoice().AreaNo);
        if (c.Message.empty())
            EXPECT_TRUE(messages.shown.empty());
        else
            EXPECT_EQ(c.Message, messages.shown.at(0).Text);
    }
}

TEST_F(TfmDataTusinTest, ReleasingAnAreaInUseAsksThePasswordAndFreesItOnTheServer)
{
    auto screen = Screen(25);
    // A second relay client starts area 1 on the server, so the release has a real in-use area to
    // free.
    TRelayCommands holder(servers_->Settings(), comm::ProgramRelayOperator());
    holder.CommId = kServersCommId;
    ASSERT_TRUE(holder.PrepareOperatorNames());
    ASSERT_TRUE(holder.RunValueCommand(AreaStartCommand(kServersCommId, 1, holder.OperatorParam, holder.PcNameParam),
                                       kSendStartMessages));
    ShowAreaList(*screen);
    ConfirmRelease(QStringLiteral("pw12AB"));
    QTest::keyClick(screen.get(), Qt::Key_F4);
    // After the release, row 0 shows as free with "-" in column 5 and the send time in column 6,
    // and F4 and F5 swap.
    EXPECT_EQ(QStringLiteral("未使用"), Cell(*screen, 0, 1));
    EXPECT_EQ(QStringLiteral("-"), Cell(*screen, 0, 5));
    EXPECT_EQ(QStringLiteral("2024/05/06 07:08"), Cell(*screen, 0, 6));
    EXPECT_FALSE(commtest::Key(*screen, "F4")->isEnabled());
    EXPECT_TRUE(commtest::Key(*screen, "F5")->isEnabled());
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("使用中を解除しました。", messages.shown[0].Text);

    // Queried again as kind 25 to confirm the server no longer reports area 0 as in use.
    holder.SyoriType = 25;
    ASSERT_EQ(1, holder.QueryServerInfo());
    EXPECT_NE("2", holder.ServerInfo.Areas[0].AreaStatus);
}

TEST_F(TfmDataTusinTest, AReleaseWithTheServerGoneSaysSoAndKeepsTheScreen)
{
    TRelaySettings gone = servers_->Settings();
    // Nothing listens on port 1, so the release cannot connect.
    gone.Port = 1;
    auto screen = std::make_unique<TfmDataTusin>(nullptr, gone);
    screen->SetParams({"SyoriType=25"});
    screen->Relay().ServerInfo.Areas[0] = Area("使用中の会社", "2");
    ShowAreaList(*screen);
    ConfirmRelease(QStringLiteral("pw12AB"));
    QTest::keyClick(screen.get(), Qt::Key_F4);
    // The screen stays open and row 0 keeps its in-use status.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(QStringLiteral("使用中"), Cell(*screen, 0, 1));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("　\r\nサーバーに接続出来ません。\r\n ", messages.shown[0].Text);
}

TEST(RelayAreaRows, VersionLabels)
{
    // Each four-character version code and the label it gets; a blank code gives an empty label.
    EXPECT_EQ("", VersionLabelOf("    "));
    EXPECT_EQ("19消改版", VersionLabelOf("1101"));
    EXPECT_EQ("14消改版", VersionLabelOf("0601"));
    EXPECT_EQ("10版", VersionLabelOf("0200"));
    EXPECT_EQ("09版", VersionLabelOf("0100"));
    EXPECT_EQ("13版", VersionLabelOf("0500"));
    EXPECT_EQ("7.3", VersionLabelOf("0703"));
}

}  // namespace
