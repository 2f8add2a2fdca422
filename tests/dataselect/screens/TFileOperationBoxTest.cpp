/*
 * Tests of the file operation dialog and its Ex1 variant, run in a temporary folder that holds the
 * history file and the default folder. Prepare fills in a box and calls Setup(1), which lists the
 * history's folders and then the default folder in the location combo. Each test registers a
 * WhenModalShows callback before exec() so the callback drives the open dialog. Afterwards the
 * test checks exec's result (1 after OK, 2 after cancel), ResultPath or Choice, and the history
 * section as rewritten.
 */
#include "dataselect/screens/TFileOperationBox.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"

#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/program/IniSections.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Saves a picture of the window only when LEDRIX_SCREENSHOT_DIR is set; otherwise nothing is
// written.
void Picture(QWidget* window, const char* name)
{
    if (const char* dir = std::getenv("LEDRIX_SCREENSHOT_DIR"))
        window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/") + QString::fromLatin1(name));
}

// Collects the combo's entries in order, so the whole list can be compared with a QStringList at
// once.
QStringList Items(const TxComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class TFileOperationBoxTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: dir must stay above ini, because ini is built
    // from dir.path().
    QTemporaryDir dir;
    std::string ini = dir.path().toStdString();
    std::string history = ini + "/history.ini";
    std::string defaultFolder = ini + "/default";
    RecordingMessagePresenter messages;

    void SetUp() override { QDir().mkpath(QString::fromStdString(defaultFolder)); }

    // Every field is set before Setup(1). In these tests kind 1 is the save that asks for a file
    // name, and kind 2 takes only a location.
    void Prepare(TFileOperationBox& box, std::int32_t kind)
    {
        box.OperationKind = kind;
        box.UseHistory = 1;
        box.IniFolder = ini;
        box.IniFileName = "history.ini";
        box.IniSection = "DataBackFolder";
        box.DialogCaption = "データのバックアップ";
        box.MainMessage = "バックアップ先の場所を指定して下さい。";
        box.MainMessageColor = Qt::red;
        box.LocationCaption = "保存先の場所:";
        box.DefaultFolder = defaultFolder;
        box.Setup(1);
    }
    // Reads the section's raw text, one key=value line per entry, each ending in \r\n.
    std::string Section() const { return ReadIniSection(history, "DataBackFolder"); }
};

TEST_F(TFileOperationBoxTest, SavingAFileAsksForANameThenRemembersTheLocation)
{
    // One remembered folder, so the combo lists it first and the default folder second.
    WriteIniSection(history, "DataBackFolder", {"HIST1=" + ini + "/older"});
    TFileOperationBox box;
    Prepare(box, 1);
    EXPECT_EQ((QStringList{QString::fromStdString(ini + "/older"), QString::fromStdString(defaultFolder)}),
              Items(box.cmbFileSelect));
    WhenModalShows([&](QWidget*) {
        Picture(&box, "TFileOperationBox.png");
        box.btnOK->Click();
        // OK with no file name is refused with one message, and the dialog stays open.
        ASSERT_EQ(1u, messages.shown.size());
        EXPECT_EQ("ファイル名を入力または[参照]ボタンより選択して下さい。\r", messages.shown[0].Text);
        EXPECT_TRUE(box.isVisible());
        box.cmbFileSelect->SetItemIndex(1);
        // The padded name comes back trimmed, as "qhacc.fbk" joined to the chosen default folder.
        QTest::keyClicks(box.txtFileName, "  qhacc.fbk ");
        box.btnOK->Click();
    });
    EXPECT_EQ(1, box.exec());
    EXPECT_EQ(defaultFolder + "/qhacc.fbk", box.ResultPath);
    // The folder used moves to HIST1 and pushes the older one down to HIST2.
    EXPECT_EQ("HIST1=" + defaultFolder + "\r\nHIST2=" + ini + "/older\r\n", Section());
}

TEST_F(TFileOperationBoxTest, TheDefaultChoiceClosesWithoutLookingAtTheLocation)
{
    TFileOperationBoxEx1 box;
    Prepare(box, 2);
    box.cmbFileSelect->clear();  // nothing to choose: the location is not looked at
    // Choice 2 disables the location combo and hides the file name field.
    box.SetChoice(2);
    EXPECT_FALSE(box.cmbFileSelect->isEnabled());
    EXPECT_FALSE(box.txtFileName->isVisibleTo(&box));
    WhenModalShows([&](QWidget*) {
        Picture(&box, "TFileOperationBoxEx1.png");
        box.btnOK->Click();
    });
    EXPECT_EQ(1, box.exec());
    EXPECT_EQ(2, box.Choice);
    EXPECT_TRUE(messages.shown.empty());
    // With the default choice nothing is written to the history section.
    EXPECT_EQ("", Section());
}

TEST_F(TFileOperationBoxTest, TheChosenLocationOfTheRestoreDialogIsItsResult)
{
    WriteIniSection(history, "DataBackFolder", {"HIST1=" + ini + "/a", "HIST2=" + ini + "/b"});
    TFileOperationBoxEx1 box;
    Prepare(box, 2);
    box.SetChoice(1);
    EXPECT_TRUE(box.cmbFileSelect->isEnabled());
    WhenModalShows([&](QWidget*) {
        box.cmbFileSelect->SetItemIndex(1);
        box.btnOK->Click();
    });
    EXPECT_EQ(1, box.exec());
    EXPECT_EQ(1, box.Choice);
    EXPECT_EQ(ini + "/b", box.ResultPath);
    // The chosen folder b becomes HIST1 and a moves to HIST2, each still listed once.
    EXPECT_EQ("HIST1=" + ini + "/b\r\nHIST2=" + ini + "/a\r\n", Section());
}

TEST_F(TFileOperationBoxTest, DeletingTheHistoryKeepsTheCurrentLocationEvenOnCancel)
{
    WriteIniSection(history, "DataBackFolder", {"HIST1=" + ini + "/a", "HIST2=" + ini + "/b", "HIST3=" + ini + "/c"});
    TFileOperationBox box;
    Prepare(box, 2);
    WhenModalShows([&](QWidget*) {
        box.cmbFileSelect->SetItemIndex(1);
        // The confirmation's handler is registered before the delete is clicked, because the click
        // opens that confirmation modally.
        WhenModalShows([](QWidget* window) {
            auto* confirm = qobject_cast<TMessageBox2*>(window);
            ASSERT_NE(nullptr, confirm);
            EXPECT_EQ(QStringLiteral("履歴を削除します。よろしいですか？"), confirm->Labels[0]->text());
            confirm->Buttons[0]->click();
        });
        box.btnHistDelete->Click();
        // After the deletion only the folder being shown, b, is left in the combo.
        EXPECT_EQ(QStringList{QString::fromStdString(ini + "/b")}, Items(box.cmbFileSelect));
        box.btnCancel->Click();
    });
    EXPECT_EQ(2, box.exec());
    // The cancelled dialog has still rewritten the history, with b alone left in it.
    EXPECT_EQ("HIST1=" + ini + "/b\r\n", Section());
}

TEST_F(TFileOperationBoxTest, DecliningTheHistoryDeletionLeavesEverything)
{
    WriteIniSection(history, "DataBackFolder", {"HIST1=" + ini + "/a", "HIST2=" + ini + "/b"});
    TFileOperationBox box;
    Prepare(box, 2);
    WhenModalShows([&](QWidget*) {
        // Rejecting the confirmation keeps all three entries: a, b and the default folder.
        WhenModalShows([](QWidget* window) { qobject_cast<TMessageBox2*>(window)->reject(); });
        box.btnHistDelete->Click();
        EXPECT_EQ(3, box.cmbFileSelect->count());
        box.btnCancel->Click();
    });
    EXPECT_EQ(2, box.exec());
    EXPECT_EQ("HIST1=" + ini + "/a\r\nHIST2=" + ini + "/b\r\n", Section());
}

}  // namespace
