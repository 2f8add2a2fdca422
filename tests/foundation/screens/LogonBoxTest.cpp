/*
 * Drives the logon dialog against a copy of the system database in the Firebird test fixture's
 * folder, in stand-alone and client/server mode and for the program kinds that log on a fixed
 * operator. SetUp copies the master database, points SystemDef and the settings file at it, adds
 * operator 20 of group 10000 with password Pw1 and builds the data module DM, which TearDown
 * destroys. A separate Session attaches beside the program to seed rows, play another computer's
 * program and read LOGONUSERLIST. Each test logs on by typing and pressing F12, then checks the
 * result code, the SystemDef operator fields, the recorded messages and the logon rows.
 */
#include "foundation/screens/TLogonBox.h"

#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/TAppIniCreateBox.h"
#include "foundation/screens/TUpPasswordBox.h"
#include "platform/IniFile.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/DatabaseMasters.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

// The one message for an unknown code, an empty code and a wrong password alike.
const std::string kWrongCode = "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
const std::string kLoggedOnElsewhere =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";

// A session on the system database beside the program's: another computer's
// program, or the test looking at the tables.
class Session final {
public:
    // Attaches at construction to the given database file, with the fixture's user and password.
    explicit Session(const std::string& connection) { database_.Attach(connection, User, Password); }
    // Runs the query in its own transaction, committed at the end, and returns the first column of
    // each row as text; no rows give an empty vector.
    std::vector<std::string> Column(const std::string& sql)
    {
        db::Transaction transaction(database_);
        transaction.Start();
        db::Query query(database_, transaction, sql);
        query.Open();
        std::vector<std::string> values;
        for (; !query.Eof(); query.Next())
            values.push_back(query.FieldByIndex(0).AsString());
        query.Close();
        transaction.Commit();
        return values;
    }
    // Commits at once, so the program's own attachment sees the change.
    void Exec(const std::string& sql)
    {
        db::Transaction transaction(database_);
        transaction.Start();
        db::Query(database_, transaction, sql).ExecSQL();
        transaction.Commit();
    }

private:
    db::Database database_;
};

// Globals the logon reads and writes, put back afterwards.
class SavedModes final {
public:
    ~SavedModes()
    {
        ConnectionMode = mode_;
        EditionFlag = edition_;
        ProgramKind = kind_;
        AppInfo.Zaimu.ServerDir = serverDir_;
    }

private:
    // Captured when the fixture is constructed, before SetUp overwrites them.
    std::uint8_t mode_ = ConnectionMode, edition_ = EditionFlag, kind_ = ProgramKind;
    std::string serverDir_ = AppInfo.Zaimu.ServerDir;
};

class LogonBoxTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        sysDir_ = folder_ / "Sys";
        fs::create_directories(sysDir_);
        // Set before the copy, since SysDb builds its path from this name.
        SysDbFileName = "qhaccdef.fdb";
        CopyMasterFile(SystemMasterFile(), sysDir_ / SysDbFileName);
        ConnectionMode = 0;
        EditionFlag = 0;
        ProgramKind = 0;
        SystemDef.HomeDir = folder_.string();
        SystemDef.AppIniPath = (folder_ / "qhzaimu.ini").string();
        SystemDef.SYSDIR = sysDir_.string();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        SystemDef.ProgramTitle = "Ledrix財務";
        SystemDef.PCName = "PC1";
        SystemDef.GROUPID = 10000;
        SystemDef.OPCODE = 0;
        AppInfo.Zaimu.ServerDir = sysDir_.string();
        WriteAppIni(true);
        // Operator 20 with password Pw1, job level 5 and all three flags at 1; most tests log on
        // as this operator.
        Session(SysDb()).Exec(
            "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO, MYNUMBER_ADM, SHONIN)"
            " VALUES (10000, 20, '経理花子', 5, 'Pw1', 1, 1, 1)");
        // DM is built last, once the database file and the settings file exist.
        DM = std::make_unique<TDM>();
    }
    void TearDown() override { DM.reset(); }

    std::string SysDb() const { return (sysDir_ / SysDbFileName).string(); }

    void ShowActive(TLogonBox& box)
    {
        // Ready must already be true after construction, before the box is shown.
        ASSERT_TRUE(box.Ready);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    // Types the code and the password and presses F12 from the password.
    void LogOn(TLogonBox& box, const QString& code, const QString& password)
    {
        box.txtOpCode->clear();
        box.txtPassword->clear();
        QTest::keyClicks(box.txtOpCode, code);
        QTest::keyClicks(box.txtPassword, password);
        // Activation is checked again before F12, since a message box from an earlier attempt in
        // the same test may have been the active window.
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.txtPassword->setFocus();
        QTest::keyClick(box.txtPassword, Qt::Key_F12);
    }
    std::vector<std::string> LogonRows()
    {
        // Read through a separate attachment as OPCODE,OPERATORCODE,PCNAME, sorted, so only
        // committed rows appear.
        return Session(SysDb()).Column(
            "SELECT OPCODE || ',' || OPERATORCODE || ',' || PCNAME FROM LOGONUSERLIST ORDER BY OPCODE, PCNAME");
    }
    // The lines the rich message box shows when the next one opens; it is
    // closed afterwards.
    void CaptureRichBox(std::vector<std::string>& lines, std::string& caption)
    {
        WhenModalShows([&lines, &caption](QWidget* window) {
            auto* box = qobject_cast<TMessageBox2*>(window);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle().toStdString();
            // A line wider than the screen allows shows folded into rows;
            // what it says is the line as written.
            for (QLabel* label : box->Labels)
                if (!label->text().isEmpty())
                    lines.push_back(label->accessibleName().toStdString());
            // Rejecting closes the box, so the logon call that opened it can return.
            box->reject();
        });
    }

    // The folder holding the system database; the cash-book test repoints it, which moves SysDb
    // with it.
    fs::path sysDir_;
    // Members are destroyed in reverse order, so presenter goes first and then modes_ and globals_
    // restore their values.
    SavedGlobals globals_;
    SavedModes modes_;
    RecordingMessagePresenter presenter;
};

TEST_F(LogonBoxTest, StandAloneLogonFillsTheOperatorAndLogOffKeepsOtherComputers)
{
    TLogonBox box;
    ShowActive(box);
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Ledrix財務 を利用するには"));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("オペレータコードとパスワードを入力して下さい。"));
    EXPECT_FALSE(box.txtGroupID->isVisible());
    EXPECT_TRUE(box.btnSA->isChecked());
    EXPECT_FALSE(box.btnServerSettei->isEnabled());
    // The code field holds the focus when the box opens.
    EXPECT_EQ(QApplication::focusWidget(), box.txtOpCode);
    // Only digits go into the code.
    QTest::keyClicks(box.txtOpCode, QStringLiteral("2a-0"));
    EXPECT_EQ(box.txtOpCode->text(), QStringLiteral("20"));
    // Enter in the password moves to OK, which Enter then presses.
    QTest::keyClicks(box.txtPassword, QStringLiteral("Pw1"));
    box.txtPassword->setFocus();
    QTest::keyClick(box.txtPassword, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), box.OKBtn);
    QTest::keyClick(box.OKBtn, Qt::Key_Return);

    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(box.result(), mrOk);
    EXPECT_TRUE(DM->IBDatabaseDEF.Connected());
    // The expected OPCODE fits GROUPID × 10000 + code: 10000 × 10000 + 20 = 100000020, while
    // LOGINCODE keeps the typed 20.
    EXPECT_EQ(SystemDef.OPCODE, 100000020);
    EXPECT_EQ(SystemDef.LOGINCODE, 20);
    EXPECT_EQ(SystemDef.OPNAME, "経理花子");
    EXPECT_EQ(SystemDef.JOBLEVEL, 5);
    EXPECT_EQ(SystemDef.JIMUSHO, 1);
    EXPECT_EQ(SystemDef.MYNUMBER_ADM, 1);
    EXPECT_EQ(SystemDef.SHONIN, 1);
    // Stand-alone leaves ServerTempDir empty; the client/server test expects the server's temp
    // folder there.
    EXPECT_EQ(SystemDef.ServerTempDir, "");
    // The chosen mode is written to APPLICATION/CONNECT, which the next box reads at construction.
    EXPECT_EQ(IniFile(SystemDef.AppIniPath).ReadString("APPLICATION", "CONNECT", ""), "0");
    EXPECT_EQ(LogonRows(), std::vector<std::string>{"100000020,20,PC1"});

    // The same operator's row of another computer (say one that lost its
    // connection and is logging on again) is not this program's to remove.
    Session(SysDb()).Exec(
        "INSERT INTO LOGONUSERLIST (OPCODE, OPERATORCODE, GROUPID, PCNAME) VALUES (100000020, 20, 10000, 'PC2')");
    // Only PC1's row is removed.
    EXPECT_TRUE(DM->DeleteLogonInfo());
    EXPECT_EQ(LogonRows(), std::vector<std::string>{"100000020,20,PC2"});
}

TEST_F(LogonBoxTest, RefusedAttemptsLeaveTheDialogOpen)
{
    struct Case {
        const char* code;
        const char* password;
        std::string message;
        bool connects;
    };
    const Case cases[] = {
        {"9", "Pw1", kWrongCode, false},  // refused before any database call
        {"", "Pw1", kWrongCode, false},
        {"20", "pw1", kWrongCode, true},  // the password's case counts
        {"21", "Pw1", kWrongCode, true},
    };
    TLogonBox box;
    ShowActive(box);
    for (const Case& c : cases) {
        presenter.shown.clear();
        // Detaching before each attempt makes Connected() report only what that attempt did.
        DM->IBDatabaseDEF.Detach();
        LogOn(box, QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        ASSERT_EQ(presenter.shown.size(), 1u) << c.code;
        EXPECT_EQ(presenter.shown[0].Text, c.message) << c.code;
        EXPECT_EQ(DM->IBDatabaseDEF.Connected(), c.connects) << c.code;
        EXPECT_TRUE(box.isVisible());
        // After every refusal the box stays open and the focus goes back to the code field.
        EXPECT_EQ(QApplication::focusWidget(), box.txtOpCode);
    }
    // No refused attempt leaves a logon row.
    EXPECT_TRUE(LogonRows().empty());
}

TEST_F(LogonBoxTest, OperatorLoggedOnElsewhereIsRefusedUntilThatProgramEnds)
{
    auto other = std::make_unique<Session>(SysDb());
    // The other session logs operator 20 on from PC2 through the LOGONUSERTEST procedure, whose
    // NUM the test expects to be 0.
    EXPECT_EQ(other->Column("SELECT NUM FROM LOGONUSERTEST('PC2', 10000, 20, 2, 'Pw1')"),
              std::vector<std::string>{"0"});
    TLogonBox box;
    ShowActive(box);
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, kLoggedOnElsewhere);
    EXPECT_TRUE(box.isVisible());

    // The other program ends without logging off: its row is left over and
    // no longer in the way.
    other.reset();
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    // Still one message: the second attempt succeeds, and the leftover PC2 row is gone, leaving
    // only PC1's.
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(box.result(), mrOk);
    EXPECT_EQ(LogonRows(), std::vector<std::string>{"100000020,20,PC1"});
}

TEST_F(LogonBoxTest, EditionTwoHidesTheConnectionChoiceAndDropsTheJobLevel)
{
    EditionFlag = 2;
    // CONNECT says client/server, yet edition 2 forces stand-alone mode and hides the choice.
    WriteConnectMode(1);
    TLogonBox box;
    ShowActive(box);
    EXPECT_FALSE(box.GroupBox1->isVisible());
    EXPECT_TRUE(box.btnSA->isChecked());
    EXPECT_EQ(ConnectionMode, 0);
    // Hiding the group box makes the box shorter.
    EXPECT_LT(box.height(), 72 + 250);
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    EXPECT_EQ(box.result(), mrOk);
    // Job level and JIMUSHO come back as 0 in this edition, though operator 20 has 5 and 1.
    EXPECT_EQ(SystemDef.JOBLEVEL, 0);
    EXPECT_EQ(SystemDef.JIMUSHO, 0);
}

// The box opens centred over the window it was opened from (the wizard),
// not at the screen's corner.
TEST_F(LogonBoxTest, TheBoxOpensCentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(300, 200, 800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TLogonBox box(&owner);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint offset = box.frameGeometry().center() - owner.frameGeometry().center();
    // The centres may differ by at most 4 pixels in x plus y.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    box.reject();
}

TEST_F(LogonBoxTest, MissingDatabaseGivesTheStandAloneDiagnostics)
{
    // Without the database file the stand-alone attempt shows the rich information box with two
    // possible reasons.
    fs::remove(SysDb());
    TLogonBox box;
    ShowActive(box);
    std::vector<std::string> lines;
    std::string caption;
    // Registered before LogOn, so the box the logon opens modally is answered inside that call.
    CaptureRichBox(lines, caption);
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    EXPECT_EQ(caption, "情報");
    EXPECT_EQ(lines, (std::vector<std::string>{"ログイン処理に失敗しました。以下の理由が考えられます。",
                                               "１）データファイルが見つからない。",
                                               "２）別のプロセスがデータファイルを使用中。"}));
    EXPECT_TRUE(box.isVisible());
}

TEST_F(LogonBoxTest, ClientServerWithoutServerSettingsStopsBeforeConnecting)
{
    TLogonBox box;
    ShowActive(box);
    QTest::mouseClick(box.btnCS, Qt::LeftButton);
    EXPECT_EQ(ConnectionMode, 1);
    EXPECT_TRUE(box.btnServerSettei->isEnabled());
    // The settings file has no SERVER host yet, so the attempt stops with this message before any
    // connection.
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text,
              "データサーバーのコンピュータ名が設定されていません。\r"
              "[サーバー設定]ボタンを押して正しい情報を入力して下さい。");
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected());
    EXPECT_TRUE(box.isVisible());
}

// The password confirmation of the family's other programs.
TEST_F(LogonBoxTest, CashBookSetsItsPasswordFirstThenLogsOnTheFixedOperator)
{
    // Program kind 3 keeps its database in a folder of its own under the home folder, so the file
    // is moved there and sysDir_ follows it, which changes SysDb.
    ProgramKind = 3;
    const fs::path cashBook = folder_ / CashBookFolderName;
    fs::create_directories(cashBook);
    fs::rename(SysDb(), cashBook / SysDbFileName);
    sysDir_ = cashBook;
    TLogonBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("パスワードの確認"));
    EXPECT_EQ(box.height(), 250);
    EXPECT_FALSE(box.txtOpCode->isVisibleTo(&box));
    EXPECT_FALSE(box.GroupBox1->isVisibleTo(&box));
    EXPECT_TRUE(box.btnUpPassword->isVisibleTo(&box));
    // No password is stored for operator 2 yet: one must be set at once.
    WhenModalShows([](QWidget* window) {
        auto* password = qobject_cast<TUpPasswordBox*>(window);
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->windowTitle(), QStringLiteral("パスワードの設定"));
        QTest::keyClicks(password->txtPasswordNew1, QStringLiteral("Kasse1"));
        QTest::keyClicks(password->txtPasswordNew2, QStringLiteral("Kasse1"));
        QTest::mouseClick(password->btnOk, Qt::LeftButton);
    });
    ASSERT_TRUE(box.Ready);
    box.show();  // the password dialog takes the focus at once
    // Waits up to 5 seconds for the password dialog to finish and the new password to be stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.StoredPassword == "Kasse1"; }, 5000));
    EXPECT_TRUE(box.OKBtn->isEnabled());
    // Setting the password stores operator 2 as a system user with job level 9 and the new
    // password.
    EXPECT_EQ(Session(SysDb()).Column("SELECT OPNAME || ',' || JOBLEVEL || ',' || PASWORD FROM OPERATOR"
                                      " WHERE GROUPID = 10000 AND OPCODE = 2"),
              std::vector<std::string>{"システムユーザー,9,Kasse1"});

    // No code is typed: the fixed operator logs on with the new password, and the session takes
    // code 9999 (10000 × 10000 + 9999 = 100009999) while the logon row is written for operator 2.
    LogOn(box, QString(), QStringLiteral("Kasse1"));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(box.result(), mrOk);
    EXPECT_EQ(SystemDef.OPCODE, 100009999);
    EXPECT_EQ(SystemDef.LOGINCODE, 9999);
    EXPECT_EQ(SystemDef.OPNAME, "現金出納帳");
    EXPECT_EQ(SystemDef.MYNUMBER_ADM, 0);
    EXPECT_EQ(LogonRows(), std::vector<std::string>{"100000002,2,PC1"});
    // Logging off removes the operator 2 row again.
    EXPECT_TRUE(DM->DeleteLogonInfo());
    EXPECT_TRUE(LogonRows().empty());
}

TEST_F(LogonBoxTest, NavigoreChecksThePasswordAndTakesTheOfficeChord)
{
    ProgramKind = 2;
    // Program kind 2 checks the password of operator 1, read when the box is built.
    Session(SysDb()).Exec("UPDATE OPERATOR SET PASWORD = '1' WHERE GROUPID = 10000 AND OPCODE = 1");
    TLogonBox box;
    ShowActive(box);
    EXPECT_EQ(box.StoredPassword, "1");
    EXPECT_TRUE(box.OKBtn->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box.txtPassword);
    // A wrong password brings its own message, not the code-or-password one.
    LogOn(box, QString(), QStringLiteral("2"));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, "パスワードが違います。\r正しいパスワードを入力して下さい。");

    box.txtPassword->setFocus();
    // Ctrl+M pressed while Ctrl+J is held turns the office switch on, which swaps Image1 for
    // Image2.
    QTest::keyPress(box.txtPassword, Qt::Key_J, Qt::ControlModifier);
    QTest::keyPress(box.txtPassword, Qt::Key_M, Qt::ControlModifier);
    QTest::keyRelease(box.txtPassword, Qt::Key_M, Qt::ControlModifier);
    QTest::keyRelease(box.txtPassword, Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(box.OfficeSwitch);
    EXPECT_TRUE(box.Image2->isVisible());
    EXPECT_FALSE(box.Image1->isVisible());
    LogOn(box, QString(), QStringLiteral("1"));
    // With the switch on, the right password gives JIMUSHO and MYNUMBER_ADM 1 and SHONIN 0.
    EXPECT_EQ(box.result(), mrOk);
    EXPECT_EQ(SystemDef.OPNAME, "経営Navigore");
    EXPECT_EQ(SystemDef.JIMUSHO, 1);
    EXPECT_EQ(SystemDef.MYNUMBER_ADM, 1);
    EXPECT_EQ(SystemDef.SHONIN, 0);
}

TEST_F(LogonBoxTest, ResetChordClearsThePasswordUntilANewOneIsSet)
{
    ProgramKind = 2;
    Session(SysDb()).Exec("UPDATE OPERATOR SET PASWORD = '1' WHERE GROUPID = 10000 AND OPCODE = 1");
    TLogonBox box;
    ShowActive(box);
    ASSERT_TRUE(box.OKBtn->isEnabled());
    bool asked = false;
    // Rejects whatever modal window opens; asked records whether it was the password-setting box.
    WhenModalShows([&asked](QWidget* window) {
        asked = qobject_cast<TUpPasswordBox*>(window) != nullptr;
        static_cast<QDialog*>(window)->reject();
    });
    box.txtPassword->setFocus();
    // R then P pressed while Ctrl+Alt is held clears the password, in the database too, and asks
    // for a new one.
    const auto chord = Qt::ControlModifier | Qt::AltModifier;
    QTest::keyPress(box.txtPassword, Qt::Key_R, chord);
    QTest::keyPress(box.txtPassword, Qt::Key_P, chord);
    QTest::keyRelease(box.txtPassword, Qt::Key_P, chord);
    QTest::keyRelease(box.txtPassword, Qt::Key_R, chord);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
    // Cancelling the new password leaves OK disabled and the stored password empty.
    EXPECT_FALSE(box.OKBtn->isEnabled());
    EXPECT_EQ(box.StoredPassword, "");
    EXPECT_EQ(Session(SysDb()).Column("SELECT PASWORD FROM OPERATOR WHERE GROUPID = 10000 AND OPCODE = 1"),
              std::vector<std::string>{""});
}

class LogonBoxServerTest : public LogonBoxTest {
protected:
    void SetUp() override
    {
        LogonBoxTest::SetUp();
        // A running server lets the tests in this fixture log on over TCP.
        TestFirebird::Get().StartServer();
    }
};

TEST_F(LogonBoxServerTest, ClientServerLogonThroughTheServerSettings)
{
    // What the installation sets up on the server.
    TestFirebird::Get().SetUpServerLogin();
    {
        TLogonBox box;
        ShowActive(box);
        QTest::mouseClick(box.btnCS, Qt::LeftButton);
        // The settings box opened by the server-settings button gets a host with spaces around it,
        // which is stored trimmed.
        WhenModalShows([](QWidget* window) {
            auto* settings = qobject_cast<TAppIniCreateBox*>(window);
            ASSERT_NE(settings, nullptr);
            QTest::keyClicks(settings->txtHostName, QStringLiteral(" 127.0.0.1 "));
            QTest::mouseClick(settings->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(box.btnServerSettei, Qt::LeftButton);
        EXPECT_EQ(IniFile(SystemDef.AppIniPath).ReadString("SERVER", "HOSTNAME", ""), "127.0.0.1");
        LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
        EXPECT_TRUE(presenter.shown.empty());
        ASSERT_EQ(box.result(), mrOk);
    }
    EXPECT_EQ(SystemDef.OPCODE, 100000020);
    // A client/server logon takes the server's temp folder.
    EXPECT_EQ(SystemDef.ServerTempDir, AppInfo.Zaimu.ServerTempDir);
    EXPECT_EQ(IniFile(SystemDef.AppIniPath).ReadString("APPLICATION", "CONNECT", ""), "1");
    {
        db::Transaction transaction(DM->IBDatabaseDEF);
        transaction.Start();
        // MON$REMOTE_PROTOCOL reads TCPv4 only for an attachment made over the network, so this
        // proves the logon went through the server.
        db::Query query(DM->IBDatabaseDEF, transaction,
                        "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        query.Open();
        EXPECT_EQ(query.FieldByIndex(0).AsString(), "TCPv4");
    }
    // The in-use check reads the server's attachment list with the rights
    // the set-up gave.
    EXPECT_TRUE(DM->AccDatInConnection(0, "", SystemDef.SYSDIR, true));
    EXPECT_TRUE(presenter.shown.empty());

    // The next start offers client/server again.
    ConnectionMode = 0;
    TLogonBox next;
    // Constructing the box reads CONNECT=1 back and sets the mode before it is shown.
    EXPECT_TRUE(next.btnCS->isChecked());
    EXPECT_EQ(ConnectionMode, 1);
}

TEST_F(LogonBoxServerTest, StoppedServerGivesTheServerDiagnostics)
{
    {
        // The block ends the IniFile's life before the box is built.
        IniFile ini(SystemDef.AppIniPath);
        ini.WriteString("SERVER", "HOSTNAME", "127.0.0.1");
        ini.WriteString("SERVER", "SYSDIR", SystemDef.SYSDIR);
    }
    TestFirebird::Get().StopServer();
    // The failed connection is logged to ErrFbAccess.log in this folder.
    SystemDef.LogDir = (folder_ / "log").string();
    fs::create_directories(SystemDef.LogDir);
    TLogonBox box;
    ShowActive(box);
    QTest::mouseClick(box.btnCS, Qt::LeftButton);
    std::vector<std::string> lines;
    std::string caption;
    CaptureRichBox(lines, caption);
    LogOn(box, QStringLiteral("20"), QStringLiteral("Pw1"));
    // The box cannot say which it was; the log says what was tried, where
    // the settings came from, and the engine's cause.
    const std::string log = ReadWholeFile(folder_ / "log" / "ErrFbAccess.log");
    EXPECT_NE(log.find(",Connect=TDM.fnAccDefConnected,Target=127.0.0.1:" + SysDb() +
                       ",User=LEDRIX,Settings=" + SystemDef.AppIniPath + ",Cause="),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("127.0.0.1"), log.rfind("127.0.0.1")) << "the cause names the host: " << log;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ログイン処理に失敗しました。以下の理由が考えられます。",
                         "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
                         "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
                         "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
                         "このアプリケーションがサーバーと通信できる状態か確認して下さい。"}));
    EXPECT_TRUE(box.isVisible());
    // The diagnostics go only to the rich box, never through the presenter.
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(LogonBoxTest, EscFromAFieldEndsTheLogonAsItsCancelDoes)
{
    TLogonBox box;
    ShowActive(box);
    box.txtPassword->setFocus();
    // Esc in the password field closes the box with mrCancel.
    QTest::keyClick(box.txtPassword, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), mrCancel);
}

}  // namespace
