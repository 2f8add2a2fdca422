// The communication screen's own transfers between two installations: a
// send into relay folder 10 (kind 1) and its receive at the other data
// (kind 2) with F12, and the deletion of server data with F5 on the folder
// list and on the cloud-share area list (with the area's password).

#include "comm/cloud/CloudShareFixture.h"
#include "comm/support/DataTusinWidgets.h"

#include "calctables/FiscalDates.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/companydata/AccInfoReader.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace cloudtest;

namespace {

class ServerFolderTransferTest : public CloudShareTest {
protected:
    // The screen of the kind over the installation's data in use, its list
    // filled from the server and the cursor on the row.
    std::int32_t OnList(const TInstallation& i, int kind, int row, const std::function<void(TfmDataTusin&)>& act)
    {
        return Run(i, [&](TfmDataTusin& s) {
            EXPECT_TRUE(DM->fnAccDatConnected("", DataOf(i), true));
            EXPECT_TRUE(fnGetAccInfo());
            s.SetParams({"SyoriType=" + std::to_string(kind)});
            s.Relay().CommId = kCommId;
            EXPECT_EQ(1, s.Relay().QueryServerInfo());
            s.PrepareSyoriType();
            s.FillAreaGrid();
            s.show();
            commtest::Grid(s)->MoveCursor(row, 1);
            act(s);
            if (DM->IBDatabaseDAT.Connected())
                DM->fnAccDatDisConnected(DataOf(i), false, false);
            return 0;
        });
    }
    static QString Cell(TfmDataTusin& s, int row, int col) { return commtest::Grid(s)->CellText(row, col); }
    std::string RelayFile() const { return servers_->FtpRoot() + "/" + kCommId + "/10/qhacc.wen"; }
};

TEST_F(ServerFolderTransferTest, AFolderSentWithF12IsReceivedAtTheOtherData)
{
    PostJournal(A);
    OnList(A, 1, 9, [&](TfmDataTusin& s) {
        QTest::keyClick(&s, Qt::Key_F12);
        EXPECT_EQ(QStringLiteral("東京商事"), Cell(s, 9, 1));
        EXPECT_EQ(QStringLiteral("1期"), Cell(s, 9, 2));
        EXPECT_EQ(QStringLiteral("-"), Cell(s, 9, 5));
        EXPECT_FALSE(s.isVisible());  // closed after the send
    });
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ("　\r\n中継サーバーの No.10 フォルダに、現在利用中のデータを送信します。実行しますか？\r\n ",
              presenter.shown.front().Text);
    EXPECT_EQ("　\r\nデータ送信処理が終了しました。\r\n ", presenter.shown.back().Text);
    EXPECT_TRUE(fs::exists(RelayFile()));
    EXPECT_TRUE(Is(Requests().back(), 1820));
    EXPECT_NE(std::string::npos, Requests().back().find("&fSname=10&"));

    presenter.shown.clear();
    OnList(B, 2, 9, [&](TfmDataTusin& s) {
        QTest::keyClick(&s, Qt::Key_F12);
        EXPECT_NE(QStringLiteral("-"), Cell(s, 9, 5));  // the receive time
    });
    EXPECT_EQ("　\r\nデータ受信処理が終了しました。\r\n ", presenter.shown.back().Text);
    EXPECT_EQ(1, JournalsOf(B));
    EXPECT_TRUE(Is(Requests().back(), 1830));
}

// The folder's row after a send names the data's period in the operator's
// date form: Western, or in the era.
TEST_F(ServerFolderTransferTest, TheSentFolderShowsThePeriodInTheOperatorsDateForm)
{
    ExecOn(A, "UPDATE ACCDEF1 SET KISHU='2024-04-01',KIMATU='2025-03-31' WHERE REC=1");
    BuildGengoTable();
    const std::int32_t savedDisplay = SystemDef.EraDisplay;
    for (const auto& [display, period] : {std::pair{0, "2024/04/01 ～ 2025/03/31"}, {1, "R 06/04/01 ～ R 07/03/31"}}) {
        SCOPED_TRACE(display);
        SystemDef.EraDisplay = display;
        OnList(A, 1, 9, [&](TfmDataTusin& s) {
            QTest::keyClick(&s, Qt::Key_F12);
            EXPECT_EQ(QString::fromUtf8(period), Cell(s, 9, 3));
        });
        EXPECT_EQ("　\r\nデータ送信処理が終了しました。\r\n ", presenter.shown.back().Text);
    }
    SystemDef.EraDisplay = savedDisplay;
}

// The period follows the era display the send is handed, whatever the
// operator's setting of the moment says.
TEST(SentPeriodText, FollowsTheEraDisplayTheSendIsHanded)
{
    BuildGengoTable();
    const std::int32_t savedDisplay = SystemDef.EraDisplay;
    const TDateTime kishu = EncodeDate(2019, 4, 1);
    const TDateTime kimatu = EncodeDate(2020, 3, 31);
    SystemDef.EraDisplay = 1;
    EXPECT_EQ("2019/04/01 ～ 2020/03/31", comm::SentPeriodText(kishu, kimatu, false));
    SystemDef.EraDisplay = 0;
    EXPECT_EQ("H 31/04/01 ～ R 02/03/31", comm::SentPeriodText(kishu, kimatu, true));
    SystemDef.EraDisplay = savedDisplay;
}

TEST_F(ServerFolderTransferTest, F5DeletesAFolderAfterTheQuestionAndAnAreaAfterItsPassword)
{
    OnList(A, 1, 9, [&](TfmDataTusin& s) { QTest::keyClick(&s, Qt::Key_F12); });
    ASSERT_EQ(0, Run(A, [&](TfmDataTusin& s) { return s.SendCloudShareData(DataOf(A), "", 0); }));

    presenter.shown.clear();
    OnList(A, 1, 9, [&](TfmDataTusin& s) {
        QTest::keyClick(&s, Qt::Key_F5);
        EXPECT_EQ(QString(), Cell(s, 9, 1));
    });
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("　\r\n選択した中継サーバーのデータを削除します。実行しますか？\r\n ", presenter.shown[0].Text);
    EXPECT_EQ("　\r\n中継サーバーのデータを削除しました。\r\n ", presenter.shown[1].Text);
    EXPECT_TRUE(Is(Requests().back(), 1750));
    EXPECT_FALSE(fs::exists(RelayFile()));

    // The area held by B cannot be deleted: its delete key is off.
    ASSERT_EQ(0, Run(B, [&](TfmDataTusin& s) { return s.ReceiveCloudShareData(DataOf(B), 0, 0); }));
    presenter.shown.clear();
    const std::size_t sent = Requests().size();
    OnList(A, 25, kArea - 1, [&](TfmDataTusin& s) {
        EXPECT_FALSE(commtest::Key(s, "F5")->isEnabled());
        QTest::keyClick(&s, Qt::Key_F5);
    });
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(sent + 1, Requests().size());  // the list's information only

    // Free again, it is deleted once the password is confirmed; the data's
    // own area is then no longer chosen.
    ASSERT_EQ(0, Run(B, [&](TfmDataTusin& s) { return s.ReleaseCloudShareArea(DataOf(B)); }));
    presenter.shown.clear();
    OnList(A, 25, kArea - 1, [&](TfmDataTusin& s) {
        EXPECT_EQ("東京商事", s.AreaChoice().DataName);
        WhenModalShows([](QWidget* modal) {
            auto* dialog = qobject_cast<TfmTusinSettiPas*>(modal);
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QStringLiteral("削除"), dialog->windowTitle());
            dialog->CheckBox1->setChecked(true);
            dialog->txtConPasswd->setFocus();
            QTest::keyClicks(dialog->txtConPasswd, QString::fromStdString(kCommPassword));
            dialog->btnOK->Click();
        });
        QTest::keyClick(&s, Qt::Key_F5);
        EXPECT_EQ(QString(), Cell(s, kArea - 1, 2));
        EXPECT_EQ("", s.AreaChoice().DataName);
        EXPECT_FALSE(commtest::Key(s, "F5")->isEnabled());
    });
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("　\r\nクラウドシェアのデータを削除しました。\r\n ", presenter.shown[0].Text);
    EXPECT_TRUE(Is(Requests().back(), 1753));
    EXPECT_FALSE(fs::exists(RemoteFile()));
    EXPECT_EQ("", Area().DataName);
}

}  // namespace
