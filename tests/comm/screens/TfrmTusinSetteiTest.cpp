// The communication settings dialog offscreen over real company data: the
// cloud-share setting of a data folder with the area chosen from the tests'
// relay server, the release of an area, the ID field's rules, and the
// plain settings kind with its web-analysis switch.

#include "app/program/ProgramHooks.h"
#include "comm/support/DataTusinWidgets.h"
#include "comm/support/CommServers.h"
#include "comm/support/CompanyDataFixture.h"

#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxMaskEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTest>

namespace {

// The communication ID registered with the test relay servers; its 12 characters fill the ID
// field's three groups of four.
const std::string kCommId = "ABCD12345678";

class TfrmTusinSetteiTest : public commtest::CompanyDataTest {
protected:
    // One set of relay servers serves every test in the suite, with kCommId as the one registered
    // ID.
    static void SetUpTestSuite() { servers_ = new CommServers({{kCommId, "ftp-secret"}}); }
    static void TearDownTestSuite()
    {
        delete servers_;
        servers_ = nullptr;
    }
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        // An administrator has the right to every facility.
        SystemDef.JOBLEVEL = 9;
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = "経理 太郎";
        Row(1, "東京商事", 1, Data().string());
        // A new dialog per test, pointed at the test relay servers; the area screen it opens gets
        // a step pause of 0 so its steps run without waiting.
        dialog = std::make_unique<TfrmTusinSettei>();
        dialog->RelaySettings = servers_->Settings();
        dialog->PrepareAreaScreen = [](TfmDataTusin& screen) { screen.SetStepPause(0); };
    }
    void TearDown() override
    {
        // The dialog goes before the company data fixture is torn down.
        dialog.reset();
        CompanyDataTest::TearDown();
    }

    // Runs SQL on the data folder's company database.
    std::string OnData(const std::string& sql)
    {
        // OnData connects only when nothing is connected and disconnects only what it connected,
        // so a connection a test opened stays open. A SELECT gives the first column of its first
        // row, or "(none)" when there are no rows; other SQL gives an empty string. Each call
        // commits its own transaction.
        const bool connected = DM->IBDatabaseDAT.Connected();
        if (!connected) {
            EXPECT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        }
        std::string value;
        {
            db::Transaction tr(DM->IBDatabaseDAT);
            tr.Start();
            db::Query q(DM->IBDatabaseDAT, tr, sql);
            if (sql.starts_with("SELECT")) {
                q.Open();
                value = q.Eof() ? "(none)" : q.FieldByIndex(0).AsString();
            } else {
                q.ExecSQL();
            }
            tr.Commit();
        }
        if (!connected)
            DM->fnAccDatDisConnected(Data().string(), false, false);
        return value;
    }

    // A key as the user presses it: on the control that has the focus.
    static void Press(QWidget* form, Qt::Key key)
    {
        // Falls back to the form when the focus is outside it or nowhere.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == form ? target : form, key);
    }
    static void TypeId(TfrmTusinSettei& d, const QString& id)
    {
        d.txtConID->setFocus();
        // Select-all and Delete empty the masked field; home then puts the cursor at its first
        // place, so typing fills the groups from the start and the mask adds the dashes,
        // "abcd12345678" showing as "abcd-1234-5678".
        d.txtConID->selectAll();
        QTest::keyClick(d.txtConID, Qt::Key_Delete);
        d.txtConID->home(false);
        QTest::keyClicks(d.txtConID, id);
    }
    static void TypePassword(TfrmTusinSettei& d, const QString& password)
    {
        d.txtConPasswd->setFocus();
        d.txtConPasswd->clear();
        QTest::keyClicks(d.txtConPasswd, password);
    }

    static inline CommServers* servers_ = nullptr;
    RecordingMessagePresenter messages;
    std::unique_ptr<TfrmTusinSettei> dialog;
};

TEST_F(TfrmTusinSetteiTest, AnEmptyFolderShowsNothingAndAfterACancelledRunAnswersNine)
{
    // An empty folder answers 1 here, with no handler yet waiting for a dialog.
    EXPECT_EQ(1, dialog->ShowCloudShareSetting(""));
    // The handler runs on the next modal window: the cloud-share dialog for this folder, with
    // sharing off and no area, left by Esc.
    WhenModalShows([](QWidget* modal) {
        auto* d = qobject_cast<TfrmTusinSettei*>(modal);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("クラウドシェア設定"), d->windowTitle());
        EXPECT_TRUE(d->RadioButton2->isChecked());
        EXPECT_EQ(QStringLiteral("領域選択：　　 No. --"), d->Label5->text());
        Press(d, Qt::Key_Escape);
    });
    // Esc answers 9; an empty folder asked afterwards also answers 9, not the 1 of the first call,
    // and the company database is left disconnected.
    EXPECT_EQ(9, dialog->ShowCloudShareSetting(Data().string()));
    EXPECT_EQ(9, dialog->ShowCloudShareSetting(""));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

TEST_F(TfrmTusinSetteiTest, AFreeAreaPickedFromTheServerIsSavedWithTheIdAndReportedEmpty)
{
    WhenModalShows([this](QWidget* modal) {
        auto* d = qobject_cast<TfrmTusinSettei*>(modal);
        ASSERT_NE(nullptr, d);
        // RadioButton1 turns sharing on.
        d->RadioButton1->setChecked(true);
        // A lower-case ID is shown as typed, grouped by the mask; the registered ID then replaces
        // it.
        TypeId(*d, QStringLiteral("abcd12345678"));
        EXPECT_EQ("abcd-1234-5678", d->IdFieldText());
        TypeId(*d, QString::fromStdString(kCommId));
        TypePassword(*d, QStringLiteral("pw12AB"));
        // btnKyouyu opens the area list, a second modal window filled from the relay server and
        // handled by this inner handler.
        WhenModalShows([](QWidget* list) {
            auto* screen = qobject_cast<TfmDataTusin*>(list);
            ASSERT_NE(nullptr, screen);
            EXPECT_EQ(QStringLiteral("クラウドシェア領域を選択"), screen->windowTitle());
            ASSERT_EQ(10, commtest::Grid(*screen)->Rows());
            // Row 4 of the ten is picked with F12 and comes back as area 5, saved as CLOUD_LINE 5
            // together with the ID and password.
            commtest::Grid(*screen)->MoveCursor(4, 1);
            QTest::keyClick(screen, Qt::Key_F12);
        });
        d->btnKyouyu->Click();
    });
    EXPECT_EQ(0, dialog->ShowCloudShareSetting(Data().string()));
    EXPECT_EQ(5, dialog->ResultArea);
    // AreaEmpty reports the chosen area as free, and the upload notice is shown.
    EXPECT_TRUE(dialog->AreaEmpty);
    EXPECT_TRUE(messages.Shows("お手元のデータをアップロードしてクラウドシェアを開始します。"));
    EXPECT_EQ("5", OnData("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ(kCommId, OnData("SELECT WEB_HOLDER FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("pw12AB", OnData("SELECT PASWORD FROM ACCDEF1 WHERE REC=1"));
}

TEST_F(TfrmTusinSetteiTest, ReleasingTheAreaIsConfirmedAndSavesNoArea)
{
    // The data starts shared on area 3, so the dialog opens with sharing on and No. 3.
    OnData("UPDATE ACCDEF1 SET CLOUD_LINE=3,WEB_HOLDER='ABCD12345678',PASWORD='pw12AB' WHERE REC=1");
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "refused");
        // The single queued answer goes to the release confirmation.
        messages.answers = {agree ? mrYes : mrNo};
        WhenModalShows([agree](QWidget* modal) {
            auto* d = qobject_cast<TfrmTusinSettei*>(modal);
            ASSERT_NE(nullptr, d);
            EXPECT_TRUE(d->RadioButton1->isChecked());
            EXPECT_EQ(QStringLiteral("領域選択：　　 No. 3"), d->Label5->text());
            d->RadioButton2->setChecked(true);
            // F12 with sharing turned off asks before releasing.
            Press(d, Qt::Key_F12);
            // Refused, the dialog stays; ESC then leaves it unsaved.
            EXPECT_EQ(!agree, d->isVisible());
            if (!agree)
                Press(d, Qt::Key_Escape);
        });
        // Agreed, the dialog saves and answers 0 with CLOUD_LINE 0; refused, Esc closes it with 9
        // and area 3 stays.
        EXPECT_EQ(agree ? 0 : 9, dialog->ShowCloudShareSetting(Data().string()));
        EXPECT_EQ("クラウドシェアを解除します。よろしいですか？", messages.shown.at(0).Text);
        EXPECT_EQ(agree ? "0" : "3", OnData("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
        messages.shown.clear();
    }
    // ResultArea is read after the agreed run, the last in the loop.
    EXPECT_EQ(0, dialog->ResultArea);
}

TEST_F(TfrmTusinSetteiTest, AnotherIdLosesTheAreaAndAnIncompleteIdIsSavedWithItsBlanks)
{
    OnData("UPDATE ACCDEF1 SET CLOUD_LINE=3,WEB_HOLDER='ABCD12345678',PASWORD='pw12AB' WHERE REC=1");
    // Closing with an incomplete ID asks; No keeps the dialog, the save is made.
    messages.answers = {mrNo, mrYes};
    WhenModalShows([](QWidget* modal) {
        auto* d = qobject_cast<TfrmTusinSettei*>(modal);
        ASSERT_NE(nullptr, d);
        TypeId(*d, QStringLiteral("wxyz98"));
        // Leaving the ID field with a different ID clears the chosen area.
        d->txtConPasswd->setFocus();
        EXPECT_EQ(QStringLiteral("領域選択：　　 No. --"), d->Label5->text());
        // Unfilled places stay blank in the field and are saved as blanks, padding the six typed
        // characters to a 12-character ID.
        EXPECT_EQ("wxyz-98  -    ", d->IdFieldText());
        Press(d, Qt::Key_F12);
        EXPECT_TRUE(d->isVisible());
        Press(d, Qt::Key_F12);
    });
    EXPECT_EQ(0, dialog->ShowCloudShareSetting(Data().string()));
    EXPECT_EQ(0, dialog->ResultArea);
    EXPECT_EQ("wxyz98      ", OnData("SELECT WEB_HOLDER FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("0", OnData("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    // The question that took the queued answers is the one asking to end the settings.
    EXPECT_TRUE(messages.Shows("通信設定を終了しますか？"));
}

TEST_F(TfrmTusinSetteiTest, ThePlainKindLocksCloudDataRestoresOnEscAndStoresTheWebSwitch)
{
    // Area 3 in both the database and AccInf, with the data connected, is the state in which the
    // plain kind locks the ID and password.
    OnData("UPDATE ACCDEF1 SET CLOUD_LINE=3,WEB_HOLDER='ABCD12345678',PASWORD='pw12AB' WHERE REC=1");
    ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
    AccInf.CLOUD_LINE = 3;
    dialog->SetParams({"SyoriType=1"});
    WhenModalShows([](QWidget* modal) {
        auto* d = qobject_cast<TfrmTusinSettei*>(modal);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(QStringLiteral("通信設定"), d->windowTitle());
        EXPECT_FALSE(d->txtConID->isEnabled());
        EXPECT_FALSE(d->txtConPasswd->isEnabled());
        EXPECT_FALSE(d->CheckBox1->isChecked());
        // Esc puts back the password read from the data and keeps the dialog open.
        d->txtConPasswd->setText(QStringLiteral("zz"));
        Press(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QStringLiteral("pw12AB"), d->txtConPasswd->text());
        // Ticking CheckBox1 and pressing F12 stores the web-analysis switch as "1" in ACCREG under
        // the communication settings group, while the dialog still answers mrCancel.
        d->CheckBox1->setChecked(true);
        Press(d, Qt::Key_F12);
    });
    EXPECT_EQ(mrCancel, dialog->Execute(true));
    ASSERT_FALSE(messages.shown.empty());
    // The first message explains that the ID and password are locked.
    EXPECT_EQ("クラウドシェアデータでは、通信ID及びパスワードは変更できません。", messages.shown[0].Text);
    EXPECT_EQ("1", OnData("SELECT ATEXT FROM ACCREG WHERE AGROUP='通信設定' AND ACODE='クラウド区分'"));
    EXPECT_EQ("pw12AB", OnData("SELECT PASWORD FROM ACCDEF1 WHERE REC=1"));
}

}  // namespace

namespace {

// The process interface's run of the relay kinds over the same data and
// servers: the kind's checks first, then the folder list read from the
// relay server when it opens.
TEST_F(TfrmTusinSetteiTest, TheRelaySendListReadsTheServerWhenItOpensAfterTheChecks)
{
    // The relay kinds read AccInf, set here directly: an empty ID makes the send kind stop at its
    // checks with -1 and one message, before any list opens.
    ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
    AccInf.WEB_HOLDER = "";
    AccInf.PASWORD = "pw12AB";
    AccInf.CLOUD_LINE = 0;
    TfmDataTusin screen(nullptr, servers_->Settings());
    screen.KeepOnClose = true;
    screen.SetStepPause(0);
    screen.SetParams({"SyoriType=1"});
    EXPECT_EQ(-1, screen.Execute(true));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ", messages.shown[0].Text);

    AccInf.WEB_HOLDER = kCommId;
    WhenModalShows([](QWidget* modal) {
        auto* list = qobject_cast<TfmDataTusin*>(modal);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(QStringLiteral("データ送信"), list->windowTitle());
        // The server is read once the list has opened.
        const QDeadlineTimer deadline(60000);
        while (commtest::Grid(*list)->Rows() == 0 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(10, commtest::Grid(*list)->Rows());
        EXPECT_TRUE(commtest::Key(*list, "F12")->isEnabled());
        list->ESCClick();
    });
    // ESC on the list ends the run with 0, and no message is added to the first one.
    EXPECT_EQ(0, screen.Execute(true));
    EXPECT_EQ(1u, messages.shown.size());
}

// Data that holds an approved journal entry is refused by the cash-book
// work, in its settings and in its processing kinds, before anything else
// is asked; the same data without the approval is not.
TEST_F(TfrmTusinSetteiTest, CashBookWorkIsRefusedOnDataWithAnApprovedJournal)
{
    // The warning both cash-book kinds give on approved data.
    const std::string refusal = "現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。";
    // One journal entry, record 9001, whose approval the loop turns off and then on.
    OnData(
        "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, NUK) "
        "VALUES (9001, 4501, 4501, 0, 1, ' ', '111', ' ', ' ', 4, 12345)");
    ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
    for (const bool approved : {false, true}) {
        SCOPED_TRACE(approved ? "approved" : "not approved");
        // A nonzero SHONIN_OPCODE marks the entry approved.
        OnData(std::string("UPDATE SIWAKE SET SHONIN_OPCODE=") + (approved ? "100020" : "0") + " WHERE REC=9001");
        messages.shown.clear();

        // SyoriType=2 is the cash-book settings kind: without approval its dialog opens and is
        // closed with mrCancel; with it, Execute answers -1 and no dialog opens.
        TfrmTusinSettei settings;
        settings.SetParams({"SyoriType=2"});
        bool opened = false;
        if (!approved) {
            WhenModalShows([&](QWidget* modal) {
                opened = modal->windowTitle() == QStringLiteral("現金出納帳通信設定");
                static_cast<TfrmTusinSettei*>(modal)->done(mrCancel);
            });
        }
        EXPECT_EQ(approved ? -1 : mrCancel, settings.Execute(true));
        EXPECT_EQ(!approved, opened);

        // The cash-book send asks before it sends, after the checks.
        AccInf.CommHolders[1] = kCommId;
        AccInf.CommPasswords[1] = "pw12AB";
        TfmDataTusin screen(nullptr, servers_->Settings());
        screen.KeepOnClose = true;
        screen.SetStepPause(0);
        screen.SetParams({"SyoriType=3"});
        // The send question, when asked, is refused, so the run ends with -1 either way.
        messages.answers = {mrNo};
        EXPECT_EQ(-1, screen.Execute(true));
        // said lists every message for the failure output.
        std::string said;
        for (const TUserMessage& m : messages.shown)
            said += m.Text + " / ";
        EXPECT_EQ(!approved, messages.Shows("中継サーバーにデータを送信します。")) << said;

        int refusals = 0;
        for (const TUserMessage& m : messages.shown)
            if (m.Text == refusal) {
                ++refusals;
                EXPECT_EQ(TMsgDlgType::mtWarning, m.Type);
            }
        // Approved data is refused twice, once by the settings kind and once by the send kind,
        // each time as a warning; without approval, never.
        EXPECT_EQ(approved ? 2 : 0, refusals);
    }
}

}  // namespace

namespace {

// Started by a launcher before any data is open, every kind shows its
// dialog with empty fields that take nothing (there is no data to store
// them in), says nothing of a database and asks nothing, and Esc closes it.
TEST_F(TfrmTusinSetteiTest, WithoutOpenDataEveryKindOpensEmptyAndEscClosesIt)
{
    ASSERT_FALSE(DM->IBDatabaseDAT.Connected());
    // With no data folder and nothing connected, the dialog has no data to read.
    SystemDef.DataDir.clear();
    // What the records keep of data opened before says nothing of now.
    AccInf.CLOUD_LINE = 3;
    for (const int kind : {0, 1, 2, 3, 4, 6}) {
        QString caption;
        bool editable = true;
        // Only the caption and whether any field takes input are kept, to be checked after the
        // run.
        WhenModalShows([&caption, &editable](QWidget* modal) {
            auto* d = qobject_cast<TfrmTusinSettei*>(modal);
            ASSERT_NE(nullptr, d);
            caption = d->windowTitle();
            editable = d->txtConID->isEnabled() || d->txtConPasswd->isEnabled() || d->CheckBox1->isEnabled();
            EXPECT_EQ(QString(), d->txtConPasswd->text());
            Press(d, Qt::Key_Escape);
        });
        // ExecuteProcess starts the dialog by its process name, with the kind as its parameter.
        EXPECT_EQ(mrCancel, ExecuteProcess("QvTusinSettei", 1, "SyoriType=" + std::to_string(kind))) << kind;
        // Kind 2 carries the cash-book caption and kind 6 the cloud-share one; the other kinds
        // share the plain caption.
        EXPECT_EQ(kind == 2   ? "現金出納帳通信設定"
                  : kind == 6 ? "クラウドシェア設定"
                              : "通信設定",
                  caption.toStdString())
            << kind;
        EXPECT_FALSE(editable) << kind;
        // The streamed text is built only when the expectation fails, so front() is reached only
        // with a message in the list.
        EXPECT_TRUE(messages.shown.empty()) << kind << ": " << messages.shown.front().Text;
        messages.shown.clear();
    }
}

}  // namespace
