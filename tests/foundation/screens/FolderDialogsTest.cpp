/*
 * Tests the folder, save-file and computer pickers by answering each modal dialog from a callback
 * registered with WhenModalShows before the call that opens it. The fixture makes a fresh
 * temporary folder holding docs and data/company, points the documents folder and the registry
 * directory into it through environment variables, and removes it after each test. Messages go to
 * a recording presenter whose queued answers play the operator's replies to the questions asked. A
 * nested WhenModalShows inside a callback answers a browser that opens a second time.
 */
#include "foundation/screens/FolderDialogs.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTreeView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <stdlib.h>

#include "foundation/program/SystemFolders.h"
#include "foundation/files/WriteGuard.h"
#include "foundation/screens/TSelectComputerForm.h"
#include "platform/Registry.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

// Types the path into the file dialog and confirms it, as a user would.
void Choose(QWidget* modal, const std::string& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // findChild finds this edit only in Qt's own widget file dialog, not in a native one.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(path));
    // Return accepts the dialog, as its confirm button would.
    QTest::keyClick(edit, Qt::Key_Return);
}

class FolderDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so tmpl holds the created folder's name
        // afterwards.
        std::string tmpl = (fs::temp_directory_path() / "folderdialogs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // canonical resolves links in the temporary path, so paths compared with what the dialog
        // reports match exactly.
        root = fs::canonical(tmpl);
        fs::create_directories(root / "docs");
        fs::create_directories(root / "data" / "company");
        env.emplace_back("LEDRIX_DOCUMENTS", (root / "docs").string() + "/");
        env.emplace_back("LEDRIX_REGISTRY_DIR", (root / "reg").string() + "/");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes the UAC policy value in the redirected registry; with 1 the pickers treat the root
    // "/" as a folder without write access.
    void SetUac(std::int32_t value)
    {
        Registry reg(RootKey::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(UacPolicyKey, true));
        reg.WriteInteger(UacPolicyValue, value);
    }

    fs::path root;
    std::list<ScopedEnv> env;
    RecordingMessagePresenter messages;
};

TEST_F(FolderDialogsTest, SelectFolderTakesTheChosenFolderOrNothingOnCancel)
{
    const std::string company = (root / "data" / "company").string();
    std::string folder = (root / "data").string();
    // The browser opens at the folder passed in, and the empty caption gives the default title.
    WhenModalShows([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("フォルダを選択して下さい"));
        EXPECT_EQ(qobject_cast<QFileDialog*>(modal)->directory().absolutePath(),
                  QString::fromStdString((root / "data").string()));
        Choose(modal, company);
    });
    EXPECT_TRUE(SelectFolderDlg("", folder));
    EXPECT_EQ(folder, company);

    // Cancel returns false, keeps the folder as it was and shows no message.
    WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(SelectFolderDlg("保存先", folder));
    EXPECT_EQ(folder, company);
    EXPECT_TRUE(messages.shown.empty());
}

// The detail view speaks the program's language, not the system's: a folder
// is 「フォルダ」 and its date is written without English month names.
TEST_F(FolderDialogsTest, TheFolderDialogShowsKindsAndDatesInJapanese)
{
    std::string folder = (root / "data").string();
    QStringList shown;
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // The file model reads the folder in the background.
        QDeadlineTimer deadline(10000);
        // Polls every 20 ms for up to 10 seconds until the single subfolder, company, appears.
        while (view && view->model()->rowCount(view->rootIndex()) == 0 && !deadline.hasExpired())
            QTest::qWait(20);
        // Columns are read only when exactly one row came up; otherwise shown stays short and the
        // size assertion fails.
        if (view && view->model()->rowCount(view->rootIndex()) == 1)
            for (int column = 0; column < 4; ++column)
                shown << view->model()->index(0, column, view->rootIndex()).data().toString();
        dialog->reject();
    });
    EXPECT_FALSE(SelectFolderDlg("", folder));
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], QStringLiteral("company"));
    EXPECT_EQ(shown[2], QStringLiteral("フォルダ"));
    EXPECT_FALSE(shown[3].isEmpty());
    // Any Latin letter in the date column fails the test, so English month names or AM/PM are
    // caught.
    EXPECT_FALSE(shown[3].contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown[3].toStdString();
}

TEST_F(FolderDialogsTest, SelectFolderRefusesAPathLongerThan255Bytes)
{
    // A name of 180 bytes under one of 46 double-byte characters: over 255
    // CP932 bytes in all, though each name is of a legal length.
    const fs::path deep = root / std::string(60 * 3, 'a') /
                          fs::path(
                              u8"フォルダ名前空間が長すぎるときのためのテストです"
                              u8"フォルダ名前空間が長すぎるときのためのテストです");
    // Creating the folder first lets the dialog accept the path as an existing folder.
    fs::create_directories(deep);
    std::string folder = "unchanged";
    WhenModalShows([&](QWidget* modal) { Choose(modal, deep.string()); });
    EXPECT_FALSE(SelectFolderDlg("", folder));
    // A refusal leaves the folder as given and shows exactly one error message.
    EXPECT_EQ(folder, "unchanged");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, FolderPathTooLongMessage);
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtError);
}

TEST_F(FolderDialogsTest, TheSystemDriveRootOffersTheDocumentsFolderWhileUacIsOn)
{
    SetUac(1);
    const std::string company = (root / "data" / "company").string();
    std::string folder;
    // No: the browser opens again, and the next choice is taken.
    messages.answers = {mrNo};
    // The inner registration is made before "/" is chosen, so it is in place to answer the browser
    // that reopens after the No.
    WhenModalShows([&](QWidget* modal) {
        WhenModalShows([&](QWidget* again) { Choose(again, company); });
        Choose(modal, "/");
    });
    EXPECT_TRUE(SelectFolderDlg("", folder));
    EXPECT_EQ(folder, company);
    // The one message is the no-write-access question; the second browse took the company folder.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, NoWriteAccessMessage);

    // Yes: the documents folder.
    messages.answers = {mrYes};
    WhenModalShows([&](QWidget* modal) { Choose(modal, "/"); });
    EXPECT_TRUE(SelectFolderDlg("", folder));
    // Yes swaps the root for the documents folder.
    EXPECT_EQ(folder, GetMyDocumentsDir());

    // Skipping the check takes the root as it is.
    WhenModalShows([&](QWidget* modal) { Choose(modal, "/"); });
    EXPECT_TRUE(SelectFolderDlg("", folder, true));
    EXPECT_EQ(folder, "/");
    // Still two messages: the third call asked nothing.
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(FolderDialogsTest, CheckSaveFileNameMovesAFileInTheRootToTheDocuments)
{
    SetUac(1);
    // A non-native save dialog, so Choose can find its file-name edit; CheckSaveFileName runs it
    // modally.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    std::string fileName;
    // Two answers in order: No reopens the dialog, and after the root is chosen again Yes moves
    // the file to the documents folder, giving two messages in all.
    messages.answers = {mrNo, mrYes};
    WhenModalShows([&](QWidget* modal) {
        WhenModalShows([&](QWidget* again) { Choose(again, "/ledrix-test-output.xml"); });
        Choose(modal, "/ledrix-test-output.xml");
    });
    EXPECT_TRUE(CheckSaveFileName(dialog, fileName));
    EXPECT_EQ(fileName, GetMyDocumentsDir() + "/ledrix-test-output.xml");
    EXPECT_EQ(messages.shown.size(), 2u);

    const std::string elsewhere = (root / "data" / "out.xml").string();
    // A file outside the root is taken without any question.
    WhenModalShows([&](QWidget* modal) { Choose(modal, elsewhere); });
    EXPECT_TRUE(CheckSaveFileName(dialog, fileName));
    EXPECT_EQ(fileName, elsewhere);
    // Cancel returns false and asks nothing, so the count stays at two.
    WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(CheckSaveFileName(dialog, fileName));
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(FolderDialogsTest, SelectComputerTakesTheConfirmedName)
{
    std::string name = "SERVER01";
    // The current name is offered in the combo box; clearing it disables OK until something is
    // typed.
    WhenModalShows([](QWidget* modal) {
        auto* form = qobject_cast<TSelectComputerForm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("コンピュータを選択して下さい"));
        EXPECT_EQ(form->cmbComputer->currentText(), QStringLiteral("SERVER01"));
        form->cmbComputer->lineEdit()->clear();
        EXPECT_FALSE(form->btnOK->isEnabled());
        QTest::keyClicks(form->cmbComputer->lineEdit(), QStringLiteral("accsrv"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(SelectComputerDlg("", name));
    EXPECT_EQ(name, "accsrv");

    // The instructions stand in the window too, whole: a window manager may
    // cut the title.
    const QString instructions = QStringLiteral("データベースサーバーとして使用するコンピュータを選択して下さい");
    WhenModalShows([&](QWidget* modal) {
        QLabel* shownLabel = nullptr;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == instructions)
                shownLabel = label;
        EXPECT_NE(shownLabel, nullptr);
        if (shownLabel) {
            // The label must be tall enough for its wrapped text at its width, so the whole
            // instruction shows.
            EXPECT_LE(shownLabel->heightForWidth(shownLabel->width()), shownLabel->height());
        }
        QTest::mouseClick(qobject_cast<TSelectComputerForm*>(modal)->btnCancel, Qt::LeftButton);
    });
    // Cancel returns false and keeps the name chosen before.
    EXPECT_FALSE(SelectComputerDlg(instructions.toStdString(), name));
    EXPECT_EQ(name, "accsrv");
}

TEST_F(FolderDialogsTest, KnownComputersAreThisOneAndTheHostsFileNames)
{
    const fs::path hosts = root / "hosts";
    // Loopback lines, a comment, a trailing comment, an IPv6 multicast line and a repeated accsrv
    // give the parser each case to handle.
    std::ofstream(hosts) << "127.0.0.1\tlocalhost\n::1 localhost ip6-localhost\n"
                            "# a comment\n192.168.1.10  accsrv accsrv.example.local # the server\n"
                            "192.168.1.11 pc-02\n192.168.1.12 accsrv\nff02::1 ip6-allnodes\n";
    const QStringList names = TSelectComputerForm::KnownComputers(QString::fromStdString(hosts.string()));
    // Names before the last three come from this computer and vary, so only the tail is compared:
    // accsrv only once, and no localhost or ip6-allnodes.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{QStringLiteral("accsrv"), QStringLiteral("accsrv.example.local"), QStringLiteral("pc-02")}));
    EXPECT_FALSE(names.contains(QStringLiteral("localhost")));
    EXPECT_FALSE(names.contains(QStringLiteral("ip6-allnodes")));
}

}  // namespace
