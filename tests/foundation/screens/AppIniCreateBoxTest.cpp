/*
 * Drives the server-settings dialog through its widgets inside the Firebird test fixture's folder
 * and checks what it writes to the settings file. The fixture points SystemDef at a settings file
 * in that folder, sets client/server mode (1) and a server data folder, and restores the mode and
 * folder in TearDown. Each test shows the box active, types or clicks as an operator would, then
 * reads the dialog result, the messages the recording presenter caught and the section written to
 * disk. A refused OK must leave the globals and the disk untouched.
 */
#include "foundation/screens/TAppIniCreateBox.h"

#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Tests that need stand-alone mode (0) or mode 2 set ConnectionMode themselves after SetUp.
class AppIniCreateBoxTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // SetUp writes no settings file itself, so the refusal test can expect none to exist after
        // its clicks.
        SystemDef.HomeDir = folder_.string();
        SystemDef.AppIniPath = (folder_ / "qhzaimu.ini").string();
        SystemDef.ProgramTitle = "Ledrix財務";
        SystemDef.USER = "LEDRIX";
        SystemDef.PASSWORD = "MiXed";
        AppInfo.Zaimu.ServerDir = "/Srv/LedrixZaimu/Data";
        ConnectionMode = 1;
    }
    void TearDown() override
    {
        // mode_ and serverDir_ were captured by their member initialisers when the fixture was
        // built, before SetUp changed the globals.
        ConnectionMode = mode_;
        AppInfo.Zaimu.ServerDir = serverDir_;
    }

    // Waiting for activation makes the key clicks sent afterwards reach the box, so its F12 and
    // Esc keys take effect.
    void ShowActive(TAppIniCreateBox& box)
    {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    // Opens the file afresh each time, so a test sees exactly what the box left on disk as
    // KEY=value lines.
    std::vector<std::string> Section(const std::string& name) const
    {
        return IniFile(SystemDef.AppIniPath).ReadSectionValues(name);
    }

    dbtest::SavedGlobals globals_;
    // The tests read what the box would have shown from its shown list; the on-screen test hands
    // the presenter back with SetMessagePresenter when it is done.
    RecordingMessagePresenter presenter;
    std::uint8_t mode_ = ConnectionMode;
    std::string serverDir_ = AppInfo.Zaimu.ServerDir;
};

TEST_F(AppIniCreateBoxTest, OkStoresTheServerTrimmedWithTheCaseOfPasswordAndFolder)
{
    // A file already present with an old host and a password: the box loads the host from it, yet
    // the password field stays hidden.
    std::ofstream(SystemDef.AppIniPath) << "[SERVER]\r\nHOSTNAME=old-host\r\nPASSWORD=MiXed\r\n";
    TAppIniCreateBox box;
    ShowActive(box);
    EXPECT_EQ(box.txtHostName->text(), QStringLiteral("old-host"));
    EXPECT_EQ(box.txtDataPath->text(), QStringLiteral("/Srv/LedrixZaimu/Data"));
    EXPECT_FALSE(box.txtPassWord->isVisible());
    // Blanks and upper case are typed on purpose: the host is stored trimmed and lower-cased, so "
    // DB-Server  " becomes db-server, while USER, PASSWORD and SYSDIR keep their case; F12 in the
    // host field confirms like OK.
    box.txtHostName->clear();
    QTest::keyClicks(box.txtHostName, QStringLiteral("  DB-Server  "));
    box.txtHostName->setFocus();
    QTest::keyClick(box.txtHostName, Qt::Key_F12);

    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(SystemDef.HOSTNAME, "db-server");
    EXPECT_EQ(Section("SERVER"),
              (std::vector<std::string>{"HOSTNAME=db-server", "GOGLOBAL=NO", "GROUP=NO", "SYSDIR=/Srv/LedrixZaimu/Data",
                                        "USER=LEDRIX", "PASSWORD=MiXed"}));
    // The file carries PASSWORD, and only its owner may read or write it: mode 0600 after masking
    // the other bits.
    EXPECT_EQ(fs::status(SystemDef.AppIniPath).permissions() & fs::perms::mask, fs::perms(0600));
}

TEST_F(AppIniCreateBoxTest, StandAloneOkLeavesTheHostEmpty)
{
    // In stand-alone mode the typed host is dropped: LOCAL gets an empty HOSTNAME that is present,
    // which the <absent> default tells apart from a missing key.
    ConnectionMode = 0;
    TAppIniCreateBox box;
    ShowActive(box);
    QTest::keyClicks(box.txtHostName, QStringLiteral("dbserver"));
    QTest::mouseClick(box.btnOK, Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(IniFile(SystemDef.AppIniPath).ReadString("LOCAL", "HOSTNAME", "<absent>"), "");
    EXPECT_EQ(IniFile(SystemDef.AppIniPath).ReadString("LOCAL", "SYSDIR", ""), "/Srv/LedrixZaimu/Data");
}

TEST_F(AppIniCreateBoxTest, MissingEntriesAreRefusedWithYesAndChangeNothing)
{
    struct Case {
        std::uint8_t mode;
        const char* host;
        const char* user;
        const char* password;
        const char* message;
    };
    // Each case blanks one entry, by an empty text or by spaces only; in mode 2 the host message
    // has no second line.
    const Case cases[] = {
        {1, "   ", "LEDRIX", "pw", "コンピュータ名が指定されていません。\r入力してください。"},
        {2, "", "LEDRIX", "pw", "コンピュータ名が指定されていません。\r"},
        {1, "db", " ", "pw", "データベースのユーザーが指定されていません。\r入力してください。"},
        {0, "", "LEDRIX", "  ", "データベースのパスワードが指定されていません。\r入力してください。"},
    };
    for (const Case& c : cases) {
        ConnectionMode = c.mode;
        presenter.shown.clear();
        // A new box for each case, built after the mode is set.
        TAppIniCreateBox box;
        ShowActive(box);
        // Set after the box is shown, so the check below proves a refused OK did not touch the
        // global.
        SystemDef.HOSTNAME = "kept";
        box.txtHostName->setText(QString::fromUtf8(c.host));
        box.txtUserName->setText(QString::fromUtf8(c.user));
        box.txtPassWord->setText(QString::fromUtf8(c.password));
        QTest::mouseClick(box.btnOK, Qt::LeftButton);
        ASSERT_EQ(presenter.shown.size(), 1u) << c.message;
        EXPECT_EQ(presenter.shown[0].Text, c.message);
        EXPECT_EQ(presenter.shown[0].Type, TMsgDlgType::mtError);
        EXPECT_EQ(presenter.shown[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes});
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(SystemDef.HOSTNAME, "kept");
        // Nothing is written on refusal: the file was never created.
        EXPECT_FALSE(fs::exists(SystemDef.AppIniPath));
    }
}

TEST_F(AppIniCreateBoxTest, TheRefusalShowsOneYesButtonAndTheDataPathKeepsItsRoot)
{
    // On screen, as the operator meets it: the drive box holds the root
    // "/" of the data path, and closing the error box moves the focus away
    // from it and back.
    ScreenMessagePresenter screen;
    // Real message boxes for this test, so the modal driver can read their visible buttons.
    SetMessagePresenter(&screen);
    TAppIniCreateBox box;
    ShowActive(box);
    ASSERT_EQ(box.cmbDrive->currentText(), QStringLiteral("/"));
    box.txtHostName->clear();
    box.cmbDrive->setFocus();
    QStringList buttons;
    // The callback runs when the error box opens modally, inside the F12 key click below, records
    // the visible buttons and closes the box with its first one.
    WhenModalShows([&buttons](QWidget* window) {
        auto* message = qobject_cast<TMessageBox2*>(window);
        ASSERT_NE(message, nullptr);
        for (QPushButton* button : message->Buttons)
            if (button->isVisible())
                buttons << button->text();
        QTest::mouseClick(message->Buttons[0], Qt::LeftButton);
    });
    // F12 with the focus in the drive box; the cleared host causes the refusal.
    QTest::keyClick(box.cmbDrive, Qt::Key_F12);
    SetMessagePresenter(&presenter);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("はい(&Y)")});
    EXPECT_TRUE(box.isVisible());
    // Moving the focus after the error box closed must change neither the drive box's root nor the
    // data path.
    box.txtHostName->setFocus();
    EXPECT_EQ(box.cmbDrive->currentText(), QStringLiteral("/"));
    EXPECT_EQ(box.txtDataPath->text(), QStringLiteral("/Srv/LedrixZaimu/Data"));
}

TEST_F(AppIniCreateBoxTest, StandAloneUseWritesAMissingFileAndEscCancels)
{
    TAppIniCreateBox box;
    // Set before show: showing the box then writes the settings file when it is missing.
    box.StandAloneUse = true;
    ShowActive(box);
    EXPECT_TRUE(fs::exists(SystemDef.AppIniPath));
    box.txtHostName->setFocus();
    // Esc in a field rejects the dialog with no file check or message.
    QTest::keyClick(box.txtHostName, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Rejected);
}

}  // namespace
