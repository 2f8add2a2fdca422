/*
 * Drives the data-selection screen TDataSentakuBox through its modal loop, first in stand-alone
 * mode and then on a server data root, and checks what it lists, which rows it refuses and with
 * what words, what it writes back to SystemDef and the system database, and what Execute returns
 * (1 after a choice, 2 after Esc, 3 after quitting by the close box). Each test builds data-list
 * rows and folders in a fresh DataSentakuWorld, makes the form with Create from parameter lines,
 * and uses Run to queue its actions through WhenModalShows before Execute blocks.
 * RecordingMessagePresenter records every message and answers prompts from its queue. The server
 * fixtures move the world onto a server root and add places and named rows; the refresh fixture
 * adds rows whose list entry is older than their data.
 */
#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataFolderStatus.h"
#include "controls/dialogs/TInputDlgBox.h"
#include "dataselect/DataPlaces.h"
#include "dataselect/screens/TDataPlaceBox.h"
#include "dataselect/screens/TDataListKensakuBox.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/SystemDef.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DataSentakuServer.h"
#include "dataselect/screens/LaunchedDataSentaku.h"
#include "foundation/program/AppInfo.h"
#include "foundation/FileProcModule.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QScopeGuard>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/SystemDbStatements.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::ListRow;

// Start parameters shared by the wizard-style tests. The first test shows what they give: kind 3,
// conditions in use, and version mode "major" at "15", so only rows of major version 15 and data
// kinds 1 and 3 are listed.
const std::vector<std::string> WizardLines = {"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0",
                                              "DataVerMajor=15"};

// Every test gets a fresh world of list rows and data folders under folder_, so no rows, stored
// sort orders or search conditions carry over from another test.
class DataSentakuBoxTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, because the world is built under folder_.
        FirebirdTest::SetUp();
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
    }
    void TearDown() override { world_.reset(); }

    void AddRow(const ListRow& row) { world_->AddRow(row); }
    std::string Folder(int rec) const { return world_->Folder(rec); }
    std::string Single(const std::string& sql) { return dbtest::SingleFromSystemDb(sql, "<none>"); }

    // Returns a form that has not been run yet. A test that never runs it deletes it itself, as
    // the parameter test does. A form that is run and not kept frees itself on close.
    static TDataSentakuBox* Create(std::vector<std::string> lines)
    {
        return dstest::LaunchedDataSentaku(std::move(lines));
    }
    // WhenModalShows queues act to run once the form's modal window is up. Execute(true) then
    // blocks in the modal loop until act, or something act triggers, closes the form, and its
    // result is returned. If act never closes the form, the call never returns, which is why some
    // tests close it from a guard or a destructor.
    int Run(TDataSentakuBox* form, std::function<void(TDataSentakuBox&)> act)
    {
        WhenModalShows([form, act](QWidget*) { act(*form); });
        return form->Execute(true);
    }

    // A linear scan on the colNo text, because sorting and filtering break any link between a
    // record number and its grid row. Returns -1 when the record is not listed, for example when
    // it is filtered out.
    static int RowOf(const TDataSentakuBox& form, int rec)
    {
        for (int r = 0; r < form.PerfectGrid1->Rows(); ++r)
            if (form.PerfectGrid1->CellText(r, TDataSentakuBox::colNo) == QString::number(rec))
                return r;
        return -1;
    }
    // Record numbers in display order. Tests compare them to check filtering, sorting and
    // renumbering; a cell that is not a number reads as 0 through toInt.
    static std::vector<int> Recs(const TDataSentakuBox& form)
    {
        std::vector<int> recs;
        for (int r = 0; r < form.PerfectGrid1->Rows(); ++r)
            recs.push_back(form.PerfectGrid1->CellText(r, TDataSentakuBox::colNo).toInt());
        return recs;
    }
    // Moves the cursor to the record's row, gives the grid focus and sends the key. F12 is the
    // default; Return and F4 are also used. If the record is not listed, ASSERT_GE returns only
    // from this helper, so the caller's lambda carries on.
    static void Choose(TDataSentakuBox& form, int rec, Qt::Key key = Qt::Key_F12)
    {
        const int row = RowOf(form, rec);
        ASSERT_GE(row, 0) << rec;
        form.PerfectGrid1->MoveCursor(row, 0);
        form.PerfectGrid1->setFocus();
        QTest::keyClick(form.PerfectGrid1, key);
    }
    // A caption that is just "F3:" with nothing after the colon is how these tests tell that a key
    // has no function for the current row.
    static QString Caption(const TxPlButton* button) { return button->CaptionA().Caption; }
    // The grid's view sections are one past the form's column constants, as the item(row, 1 + col)
    // calls elsewhere show. So col + 1 is the section, and x is its left edge plus half its width:
    // the middle of that header cell.
    static void ClickHeader(TDataSentakuBox& form, int col)
    {
        QHeaderView* header = form.PerfectGrid1->horizontalHeader();
        const int x = header->sectionViewportPosition(col + 1) + header->sectionSize(col + 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    // The active presenter for all tests. One test swaps in a ScreenMessagePresenter and then
    // installs this one again.
    RecordingMessagePresenter presenter;

private:
    // Released in TearDown, so each test's folders and rows go with it.
    std::unique_ptr<dstest::DataSentakuWorld> world_;
};

TEST_F(DataSentakuBoxTest, WizardStartListsKindsOneAndThreeAtMajorFifteenAndChoosesByF12)
{
    // Fields run record, code, name, kind, major version, then minor version. Only records 1, 3
    // and 6 are kind 1 or 3 at major 15: 2 is kind 2, 4 is major 14 and 5 is an empty area. The
    // expected list is therefore {1, 3, 6}.
    AddRow({1, "A100", "法人十五", 1, 15});
    AddRow({2, "B200", "個人十五", 2, 15});
    AddRow({3, "C300", "医療十五", 3, 15, 2});
    AddRow({4, "D400", "法人十四", 1, 14});
    AddRow({5, "", "", 0, 0});
    AddRow({6, "A150", "法人十五の二", 1, 15, 1});

    // A QPointer, so that after Execute the test can see the form deleted itself.
    QPointer<TDataSentakuBox> form = Create(WizardLines);
    EXPECT_EQ(3, form->SyoriType());
    EXPECT_EQ(VersionModeMajor, form->ParameterConditions().VERMODE);
    EXPECT_EQ("15", form->ParameterConditions().DATAVER);
    const int result = Run(form, [this](TDataSentakuBox& f) {
        TPerfectGrid* grid = f.PerfectGrid1;
        EXPECT_EQ((std::vector<int>{1, 3, 6}), Recs(f));
        EXPECT_EQ(TDataSentakuBox::ColumnCount, grid->Cols());
        EXPECT_EQ(QStringLiteral("データ名  "), grid->HeaderText(TDataSentakuBox::colName));
        EXPECT_EQ(QStringLiteral("No▲"), grid->HeaderText(TDataSentakuBox::colNo));
        EXPECT_EQ(QStringLiteral("共有"), grid->HeaderText(TDataSentakuBox::colSharePic));
        EXPECT_EQ(QStringLiteral("参照専用ﾞ"), grid->HeaderText(TDataSentakuBox::colReadOnly));
        // In stand-alone mode the cloud and lock-picture columns are hidden at width 0 and the
        // share picture is 32 wide. The server fixture expects the reverse for the lock and share
        // pictures.
        EXPECT_EQ(0, grid->ColWidth(TDataSentakuBox::colCloud));
        EXPECT_EQ(32, grid->ColWidth(TDataSentakuBox::colSharePic));
        EXPECT_EQ(0, grid->ColWidth(TDataSentakuBox::colLockPic));
        EXPECT_EQ(248, grid->ColWidth(TDataSentakuBox::colName));
        // Every column from colLock on is hidden but still holds values the form reads. A later
        // test checks colUpdateLock through CellText although its width is 0.
        for (int col = TDataSentakuBox::colLock; col < TDataSentakuBox::ColumnCount; ++col)
            EXPECT_EQ(0, grid->ColWidth(col)) << col;
        const int row = RowOf(f, 3);
        EXPECT_EQ(QStringLiteral("C300"), grid->CellText(row, TDataSentakuBox::colCode));
        EXPECT_EQ(QStringLiteral("医療十五"), grid->CellText(row, TDataSentakuBox::colName));
        EXPECT_EQ(QStringLiteral("5 期"), grid->CellText(row, TDataSentakuBox::colNendo));
        EXPECT_EQ(QStringLiteral("~/data/0003"), grid->CellText(row, TDataSentakuBox::colFolder));
        // Row 3 was added with minor version 2, which shows up here as "15.2.0".
        EXPECT_EQ(QStringLiteral("15.2.0"), grid->CellText(row, TDataSentakuBox::colVersionText));
        EXPECT_EQ(3, grid->CellValue(row, -1).toInt());
        EXPECT_FALSE(f.btnCloudShare->isVisible());
        EXPECT_FALSE(f.btnSearch->isEnabled());
        EXPECT_FALSE(f.btnSearchCancel->isEnabled());

        // Choosing only: Esc and F12 are the only keys with a function.
        EXPECT_EQ(QStringLiteral("ESC:ｷｬﾝｾﾙ"), Caption(f.ESC));
        // F1 to F8 have empty captions when only choosing is possible, and each one is disabled as
        // well, so a click does nothing.
        for (TxPlButton* key : {f.F1, f.F2, f.F3, f.F4, f.F5, f.F6, f.F7, f.F8}) {
            EXPECT_TRUE(Caption(key).endsWith(QLatin1Char(':'))) << Caption(key).toStdString();
            EXPECT_FALSE(key->isEnabled()) << "a key without a caption is disabled";
        }
        EXPECT_TRUE(f.ESC->isEnabled());
        EXPECT_TRUE(f.F12->isEnabled());
        EXPECT_EQ(QStringLiteral("F12:選択"), Caption(f.F12));
        EXPECT_TRUE(
            f.HintArea->toPlainText().startsWith(QStringLiteral("［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。")));
        Choose(f, 3);
    });
    // A choice sets both DataDir and DataPathRegistered to the row's folder.
    EXPECT_EQ(1, result);
    EXPECT_EQ(Folder(3), SystemDef.DataDir);
    EXPECT_EQ(Folder(3), SystemDef.DataPathRegistered);
    // The form's deletion is deferred, so the DeferredDelete events have to be flushed before the
    // QPointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the form frees itself on close";
    EXPECT_TRUE(presenter.shown.empty());
}

// Data the wizard's list keeps out for its version is named in the hint;
// only older data is sent to the update, newer data is said to be beyond
// this program.
TEST_F(DataSentakuBoxTest, TheHintSendsOnlyOlderDataToTheUpdate)
{
    const QString update = QStringLiteral("古いﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀは「ﾃﾞｰﾀの更新」を行うと選択できます。");
    const QString newer = QStringLiteral("このﾌﾟﾛｸﾞﾗﾑより新しいﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀは、このﾌﾟﾛｸﾞﾗﾑでは使用できません。");
    AddRow({1, "A100", "法人十五", 1, 15});
    AddRow({2, "A160", "法人十六", 1, 16});
    // A record number of 0 in added means the case adds no row.
    const struct {
        ListRow added;  // Rec 0: none
        bool sentToUpdate;
    } cases[] = {{{0, "", ""}, false}, {{3, "A140", "法人十四", 1, 14}, true}};
    // Rows accumulate across the cases. The first case has only record 2 (major 16) kept out, so
    // the hint mentions hidden and newer data but no update. The second adds record 3 at major 14,
    // which is older, so the update sentence appears as well.
    for (const auto& c : cases) {
        if (c.added.Rec != 0)
            AddRow(c.added);
        QString hint;
        Run(Create(WizardLines), [&hint](TDataSentakuBox& f) {
            hint = f.HintArea->toPlainText();
            QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
        });
        EXPECT_TRUE(hint.contains(QStringLiteral("ﾊﾞｰｼﾞｮﾝが異なるため表示していないﾃﾞｰﾀが"))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(newer)) << hint.toStdString();
        EXPECT_EQ(c.sentToUpdate, hint.contains(update)) << hint.toStdString();
    }
}

TEST_F(DataSentakuBoxTest, ParametersSetTheKindTheConditionsAndTheKeepOnCloseFlag)
{
    // One parameter set with the kind, condition flag, version text, version mode and
    // keep-on-close flag the form should derive from it.
    struct Case {
        std::vector<std::string> lines;
        int kind;
        int jyokenUse;
        std::string dataVer;
        int verMode;
        bool keep;
    };
    // How the cases are traced. Both -2 and "abc" give kind 0, and "abc" also ignores ManualFree.
    // A lower-case key is still read. A bare "JyokenSet" turns conditions on. DataVerMajor=15 wins
    // over DataVer=14.1 and gives the major mode. DataVerMore=12.3 wins over DataVer and gives the
    // at-least mode. ManualFree=1 beside kind 4 sets the keep flag.
    const Case cases[] = {
        {{"SyoriType=-2"}, 0, 0, "", 0, false},
        {{"SyoriType=abc", "ManualFree=1"}, 0, 0, "", 0, false},
        {{"syoritype=1", "JyokenSet", "DataVerMajor=15", "DataVer=14.1"}, 1, 1, "15", VersionModeMajor, false},
        {{"SyoriType=4", "JyokenSet=1", "DataVer=14.1", "DataVerMore=12.3", "ManualFree=1"},
         4,
         1,
         "12.3",
         VersionModeAtLeast,
         true},
    };
    for (const Case& c : cases) {
        TDataSentakuBox* form = Create(c.lines);
        EXPECT_EQ(c.kind, form->SyoriType());
        EXPECT_EQ(c.jyokenUse, form->ParameterConditions().JYOKENUSE);
        EXPECT_EQ(c.dataVer, form->ParameterConditions().DATAVER);
        EXPECT_EQ(c.verMode, form->ParameterConditions().VERMODE);
        EXPECT_EQ(c.keep, form->KeepOnClose);
        // These forms are never run, so they never free themselves.
        delete form;
    }

    // With kind 5 and a restore through OnlySA, the form takes carry mode 1 and the given backup
    // folder.
    TDataSentakuBox* form = Create({"SyoriType=5", "OnlySA_Syori=Restore", "OnlySA_BackupPath=/media/usb"});
    EXPECT_EQ(1, form->CarryMode());
    EXPECT_EQ("/media/usb", form->BackupFolder());
    // A kind out of range given through SetParams throws with the program's message and leaves the
    // earlier kind 5 in place, as the check after the catch shows.
    try {
        form->SetParams({"SyoriType=9"});
        ADD_FAILURE() << "kind 9 accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ("処理タイプに範囲外の値が設定されました。", error.what());
    }
    EXPECT_EQ(5, form->SyoriType());
    delete form;
}

TEST_F(DataSentakuBoxTest, HeaderClicksSortAndTheOrderIsStoredOnClose)
{
    // The eleventh field is the value the colNendo column sorts on: 3 for record 1, 1 for record 2
    // and 2 for record 3. Ascending order is therefore {2, 3, 1} and descending order {1, 3, 2}.
    AddRow({1, "A1", "甲", 1, 15, 0, 0, 1, true, 0, 3});
    AddRow({2, "B1", "乙", 1, 15, 0, 0, 1, true, 0, 1});
    AddRow({3, "C1", "丙", 1, 15, 0, 0, 1, true, 0, 2});

    const int result = Run(Create({"SyoriType=3"}), [](TDataSentakuBox& f) {
        ClickHeader(f, TDataSentakuBox::colNendo);
        EXPECT_EQ((std::vector<int>{2, 3, 1}), Recs(f));
        // The sort mark moves from "No" to the clicked header. A second click on the same header
        // flips ▲ to ▼.
        EXPECT_EQ(QStringLiteral("会計年度▲"), f.PerfectGrid1->HeaderText(TDataSentakuBox::colNendo));
        EXPECT_EQ(QStringLiteral("No"), f.PerfectGrid1->HeaderText(TDataSentakuBox::colNo));
        ClickHeader(f, TDataSentakuBox::colNendo);
        EXPECT_EQ((std::vector<int>{1, 3, 2}), Recs(f));
        EXPECT_EQ(QStringLiteral("会計年度▼"), f.PerfectGrid1->HeaderText(TDataSentakuBox::colNendo));
        // Columns without a sort of their own do nothing.
        ClickHeader(f, TDataSentakuBox::colSharePic);
        EXPECT_EQ((std::vector<int>{1, 3, 2}), Recs(f));
        EXPECT_TRUE(f.SortDescending());
        QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
    });
    // Esc returns 2. The sort column and direction are written to KENSAKUJYOKEN when the form
    // closes, and the next start reads them back.
    EXPECT_EQ(2, result);
    EXPECT_EQ("2", Single("SELECT SORTCOL FROM KENSAKUJYOKEN WHERE OPCODE=100000001 AND LISTTYPE=0"));
    EXPECT_EQ("1", Single("SELECT SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE=100000001 AND LISTTYPE=0"));

    // The next start takes the stored order.
    Run(Create({"SyoriType=3"}), [](TDataSentakuBox& f) {
        EXPECT_EQ(TDataSentakuBox::colNendo, f.SortColumn());
        EXPECT_EQ((std::vector<int>{1, 3, 2}), Recs(f));
        f.ESCClick();
    });
}

TEST_F(DataSentakuBoxTest, RowChecksOfChoosingOnlyRefuseWithTheirMessagesAndKeepTheScreenOpen)
{
    // The eighth field is the row's use state: 2 for in use, 1 for free, 0 for unknown. The ninth
    // says whether the folder holds data, and the tenth marks shared data that has not been taken
    // yet.
    AddRow({1, "A1", "使用中データ", 1, 15, 0, 0, 2});
    AddRow({2, "A2", "データなし", 1, 15, 0, 0, 1, false});
    AddRow({3, "A3", "状態不明", 1, 15, 0, 0, 0});
    AddRow({4, "A4", "共有データ", 1, 15, 0, 0, 1, true, 1});
    // A refused row is read again from its data.
    for (int rec : {1, 3})
        dstest::DataSentakuWorld::PutCompanyData(Folder(rec),
                                                 {"会社" + std::to_string(rec), "N" + std::to_string(rec)});

    // Each refusal below keeps the screen open. Counting presenter.shown after each choice shows
    // which refusals speak through the presenter: only the no-data warning adds an entry.
    const int result = Run(Create(WizardLines), [this](TDataSentakuBox& f) {
        // In use by another operator: the state box with the holder.
        WhenModalShows([](QWidget* box) {
            auto* messageBox = qobject_cast<TMessageBox*>(box);
            ASSERT_NE(nullptr, messageBox);
            EXPECT_EQ(QStringLiteral("選択データの状態"), box->windowTitle());
            EXPECT_EQ(QStringLiteral("このデータは使用中のため処理が行えません。\n"
                                     "前回、異常終了した場合は情報ボタンを押してデータの状態を回復して下さい。"),
                      messageBox->lblMain->text().replace(QLatin1Char('\r'), QLatin1Char('\n')));
            const QString lines = messageBox->MessageArea->toPlainText();
            EXPECT_TRUE(lines.contains(QStringLiteral("【オペレータ】\n　7"))) << lines.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("【オペレータ名】\n　佐藤"))) << lines.toStdString();
            messageBox->btnOK->Click();
        });
        Choose(f, 1);
        EXPECT_TRUE(f.isVisible());
        // Record 1 was listed with code A1 but its data says N1, so this code is the sign that the
        // refused row was read again.
        EXPECT_EQ(QStringLiteral("N1"), f.PerfectGrid1->CellText(RowOf(f, 1), TDataSentakuBox::colCode));

        Choose(f, 2);
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("このフォルダには財務データがありません。\r", presenter.shown[0].Text);
        EXPECT_EQ(TMsgDlgType::mtWarning, presenter.shown[0].Type);

        // A state 0 is refused without a word.
        Choose(f, 3);
        // The count is unchanged from the no-data warning, so state 0 adds no message at all.
        EXPECT_EQ(1u, presenter.shown.size());

        // Shared data not taken, automatic sharing off: no choosing at all.
        f.PerfectGrid1->MoveCursor(RowOf(f, 4), 0);
        EXPECT_EQ(QStringLiteral("F12:"), Caption(f.F12));
        QTest::keyClick(f.PerfectGrid1, Qt::Key_F12);
        EXPECT_EQ(1u, presenter.shown.size());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ("", SystemDef.DataDir);
        QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
    });
    EXPECT_EQ(2, result);
    EXPECT_EQ("", SystemDef.DataDir);
}

TEST_F(DataSentakuBoxTest, DataThatForbidsItsPendingUpdateIsGreyChosenOnlyInKindThree)
{
    // A version the registered updates go beyond.
    AddRow({1, "A1", "更新禁止", 1, 1, 0, 1});
    AddRow({2, "A2", "普通", 1, 1, 0, 0});
    // Record 3 carries the same mark, but at version 9999 no update is pending. Its colUpdateLock
    // reads "0" and it is not drawn grey.
    AddRow({3, "A3", "更新禁止最新", 1, 9999, 0, 1});
    const QColor grey(128, 128, 128);

    int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        TPerfectGrid* grid = f.PerfectGrid1;
        // The cursor is put on record 2, so records 1 and 3 are read as rows that are not current.
        grid->MoveCursor(RowOf(f, 2), 0);
        // The grid's item columns are one past the form's constants, hence 1 + colName.
        EXPECT_EQ(grey, grid->item(RowOf(f, 1), 1 + TDataSentakuBox::colName)->foreground().color());
        EXPECT_NE(grey, grid->item(RowOf(f, 3), 1 + TDataSentakuBox::colName)->foreground().color());
        EXPECT_EQ(QStringLiteral("0"), grid->CellText(RowOf(f, 3), TDataSentakuBox::colUpdateLock));
        WhenModalShows([](QWidget* box) {
            auto* messageBox = qobject_cast<TMessageBox2*>(box);
            ASSERT_NE(nullptr, messageBox);
            bool found = false;
            for (QLabel* label : box->findChildren<QLabel*>())
                found = found || label->text() ==
                                     QStringLiteral("このデータは「データの更新」処理を行うことが禁止されています。");
            EXPECT_TRUE(found);
            // Rejecting the box leaves the form open with no data chosen. In kind 3, below, the
            // same row is chosen without any box.
            messageBox->reject();
        });
        Choose(f, 1, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ("", SystemDef.DataDir);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    EXPECT_EQ(2, result);

    result = Run(Create({"SyoriType=3"}), [&](TDataSentakuBox& f) {
        EXPECT_EQ(grey, f.PerfectGrid1->item(RowOf(f, 1), 1 + TDataSentakuBox::colName)->foreground().color());
        Choose(f, 1, Qt::Key_Return);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
}

TEST_F(DataSentakuBoxTest, CancelKeepsThePreviousDataWhenItIsStillThere)
{
    AddRow({1, "A1", "前回", 1, 15});
    // DataPathRegistered holds a value that Esc is expected to clear, while DataDir keeps the
    // earlier folder because it still holds data.
    SystemDef.DataDir = Folder(1);
    SystemDef.DataPathRegistered = "registered";
    const int result = Run(Create(WizardLines), [](TDataSentakuBox& f) {
        // The cursor starts on the data chosen before.
        EXPECT_EQ(RowOf(f, 1), f.PerfectGrid1->CurRow());
        f.ESC->Click();
    });
    EXPECT_EQ(2, result);
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    EXPECT_EQ("", SystemDef.DataPathRegistered);
}

// A form the caller keeps and runs again: each call starts on the data
// chosen last, wherever the operator left the cursor before.
TEST_F(DataSentakuBoxTest, EachCallOfAKeptFormStartsOnTheDataChosenLast)
{
    AddRow({1, "A1", "一", 1, 15});
    AddRow({2, "A2", "二", 1, 15});
    AddRow({3, "A3", "三", 1, 15});
    SystemDef.DataDir = Folder(2);
    QPointer<TDataSentakuBox> form = Create({"SyoriType=0"});
    // With KeepOnClose the form survives Execute and can be run again. The test deletes it at the
    // end because nothing else will.
    form->KeepOnClose = true;
    for (int call = 1; call <= 2; ++call) {
        const int result = Run(form, [call](TDataSentakuBox& f) {
            TPerfectGrid* grid = f.PerfectGrid1;
            // The cursor is moved down to record 3 before Esc in every call, yet the next call
            // still starts on record 2, the folder in DataDir.
            EXPECT_EQ(RowOf(f, 2), grid->CurRow()) << "call " << call;
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            EXPECT_EQ(RowOf(f, 3), grid->CurRow());
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        EXPECT_EQ(2, result);
        ASSERT_TRUE(form) << "a kept form stays after its call";
    }
    delete form;
}

TEST_F(DataSentakuBoxTest, IncrementalSearchFindsTheCodeTypedAndShowsAtMostEightCharacters)
{
    AddRow({1, "B100", "一"});
    AddRow({2, "A100", "二"});
    AddRow({3, "A123", "三"});
    Run(Create({"SyoriType=3"}), [](TDataSentakuBox& f) {
        TPerfectGrid* grid = f.PerfectGrid1;
        // Starting on A100 means that reaching A123 proves a jump. B100 in record 1 has to be
        // passed over.
        grid->MoveCursor(RowOf(f, 2), 0);
        // Typed letters come out upper-case in the search box.
        QTest::keyClicks(grid, "a12");
        EXPECT_EQ(QStringLiteral("A12"), f.txtIncSerch->text());
        EXPECT_TRUE(f.txtIncSerch->isVisible());
        // The jump happens some time after typing, so the test polls with a 60-second limit
        // instead of checking at once.
        QDeadlineTimer deadline(60000);
        while (grid->CurRow() != RowOf(f, 3) && !deadline.hasExpired())
            QTest::qWait(20);
        EXPECT_EQ(RowOf(f, 3), grid->CurRow());
        EXPECT_FALSE(f.txtIncSerch->isVisible());

        QTest::keyClicks(grid, "ABCDEFGHI");
        // Only the first eight of the nine letters are kept.
        EXPECT_EQ(QStringLiteral("ABCDEFGH"), f.txtIncSerch->text());
        deadline = QDeadlineTimer(60000);
        while (f.txtIncSerch->isVisible() && !deadline.hasExpired())
            QTest::qWait(20);
        // Once the box hides and nothing matches, the cursor stays where the earlier search left
        // it.
        EXPECT_EQ(RowOf(f, 3), grid->CurRow()) << "nothing starts with the nine characters";
        f.ESCClick();
    });
}

TEST_F(DataSentakuBoxTest, ChoosingAnEmptyPlaceRefusesDataAndReturnsBothPaths)
{
    AddRow({1, "A1", "あり"});
    AddRow({2, "", "", 0, 0, 0, 0, 1, false});
    // Kind 2 turns automatic sharing off while the screen is open and restores the caller's value
    // afterwards, as the check after Execute shows.
    SystemDef.AutoShareData = 1;
    const int result = Run(Create({"SyoriType=2"}), [this](TDataSentakuBox& f) {
        EXPECT_EQ(0, SystemDef.AutoShareData);
        EXPECT_EQ(QStringLiteral("F3:"), Caption(f.F3));
        Choose(f, 1);
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("選択したパスには既にデータが存在します。\r他の場所を選んで下さい。", presenter.shown[0].Text);
        // Choosing the empty area returns 1, and DataSelectResult then gives its folder as both
        // PATH1 and PATH2 joined by "\r".
        Choose(f, 2);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ("PATH1=" + Folder(2) + "\rPATH2=" + Folder(2), SystemDef.DataSelectResult);
    EXPECT_EQ(1, SystemDef.AutoShareData);
}

// The refusal's box closes back onto the list: the keys go on moving its
// rows.
TEST_F(DataSentakuBoxTest, AfterARefusalTheKeysStillMoveTheRow)
{
    AddRow({1, "A1", "あり"});
    AddRow({2, "A2", "ほか"});
    AddRow({3, "", "", 0, 0, 0, 0, 1, false});
    // With record 1 as the data already chosen, choosing it again is refused as the current data.
    SystemDef.DataDir = Folder(1);
    SystemDef.DataPathRegistered = Folder(1);
    // A real message box is needed here, so that its closing hands the focus back, which the
    // recording presenter cannot show.
    ScreenMessagePresenter boxes;
    SetMessagePresenter(&boxes);
    QString refusal;
    int moved = -1;
    // Different start values (-1 and -2) make sure an action that never ran cannot pass the
    // equality check.
    int from = -1;
    int first = -2;
    Run(Create({"SyoriType=2"}), [&](TDataSentakuBox& f) {
        first = RowOf(f, 1);
        WhenModalShows([&](QWidget* window) {
            auto* box = qobject_cast<TMessageBox2*>(window);
            ASSERT_NE(box, nullptr);
            refusal = box->Labels[0]->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        Choose(f, 1, Qt::Key_Return);
        from = f.PerfectGrid1->CurRow();
        // The box's closing returns the focus asynchronously, so the test waits for the grid to
        // get it before sending Down.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return QApplication::focusWidget() == f.PerfectGrid1; }));
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Down);
        moved = f.PerfectGrid1->CurRow();
        // Nothing to open again when the screen closes.
        SystemDef.DataDir.clear();
        // The local ScreenMessagePresenter is about to go out of scope, so the fixture's presenter
        // has to be installed again before the form closes.
        SetMessagePresenter(&presenter);
        f.ESCClick();
    });
    EXPECT_EQ(refusal, QStringLiteral("このデータは現在選択中のデータです。"));
    // The refusal leaves the cursor on record 1, and one Down moves it exactly one row.
    EXPECT_EQ(from, first);
    EXPECT_EQ(moved, from + 1);
}

TEST_F(DataSentakuBoxTest, SharedDataNotTakenYetIsHandedOverWithAutomaticSharingAndKeepsItsRow)
{
    AddRow({4, "A4", "共有データ", 1, 15, 0, 0, 1, true, 1});
    // With automatic sharing on, a shared row that has not been taken can be chosen. With it off,
    // F12 is empty, as the row checks test shows.
    SystemDef.AutoShareData = 1;
    const int result = Run(Create(WizardLines), [](TDataSentakuBox& f) {
        f.PerfectGrid1->MoveCursor(RowOf(f, 4), 0);
        EXPECT_EQ(QStringLiteral("F12:選択"), Caption(f.F12));
        Choose(f, 4);
    });
    // The caller takes the data into its local folder, which has no copy
    // yet; the row stays as it was, not taken.
    EXPECT_EQ(1, result);
    // The chosen folder is the program's own SYSDIR plus the record number padded to four digits,
    // 0004. It is not the row's listed path.
    EXPECT_EQ(SystemDef.SYSDIR + "/0004", SystemDef.DataDir);
    EXPECT_FALSE(std::filesystem::exists(SystemDef.DataDir));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ("共有データ", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=4"));
    EXPECT_EQ("0", Single("SELECT KYOYULOCK FROM DATALIST WHERE REC=4"));
    EXPECT_EQ(SystemDef.DataPathRegistered, Single("SELECT PASNAME FROM DATALIST WHERE REC=4"));
}

TEST_F(DataSentakuBoxTest, SearchConditionsFilterTheListAreStoredAndAreCleared)
{
    AddRow({1, "A100", "甲商事"});
    AddRow({2, "B100", "乙商事"});
    AddRow({3, "A200", "丙医院", 3});
    const int result = Run(Create({"SyoriType=0"}), [this](TDataSentakuBox& f) {
        // In kind 0 the search button works; in the wizard kind of the first test it is disabled.
        EXPECT_TRUE(f.btnSearch->isEnabled());
        EXPECT_FALSE(f.btnSearchCancel->isEnabled());
        TDataListKensakuBox* box = f.DataListKensakuBox;
        WhenModalShows([box](QWidget* shown) {
            EXPECT_EQ(box, shown);
            QTest::keyClicks(box->txtCode, "a");
            // Code "a" removes B100. Data-kind index 1 then removes record 3, which was added as
            // kind 3, so only record 1 is left.
            box->cmbDataKbn->setCurrentIndex(1);
            box->btnOK->Click();
        });
        f.btnSearch->Click();
        EXPECT_EQ((std::vector<int>{1}), Recs(f));
        EXPECT_TRUE(f.btnSearchCancel->isEnabled());

        // Cancel in the dialog leaves the search as it is.
        WhenModalShows([box](QWidget*) { box->btnCancel->Click(); });
        f.btnSearch->Click();
        EXPECT_EQ((std::vector<int>{1}), Recs(f));

        // Clearing the search brings back every row and disables the clear button again.
        f.btnSearchCancel->Click();
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Recs(f));
        EXPECT_FALSE(f.btnSearchCancel->isEnabled());
        f.ESCClick();
    });
    EXPECT_EQ(2, result);
    // What is stored is the last conditions with JYOKENUSE 0: the clear keeps the conditions but
    // marks them unused.
    EXPECT_EQ("a", Single("SELECT DATACODE FROM KENSAKUJYOKEN WHERE OPCODE=100000001 AND LISTTYPE=0"));
    EXPECT_EQ("1", Single("SELECT DATATYPE FROM KENSAKUJYOKEN WHERE OPCODE=100000001 AND LISTTYPE=0"));
    EXPECT_EQ("0", Single("SELECT JYOKENUSE FROM KENSAKUJYOKEN WHERE OPCODE=100000001 AND LISTTYPE=0"));
}

TEST_F(DataSentakuBoxTest, AnEmptyFolderOffersNewDataAndIsChosenOnlyWhenDataWasMade)
{
    AddRow({1, "", "", 0, 0, 0, 0, 1, false});
    std::vector<std::string> launched;
    int answer = 2;
    // Records each launch, checks that the folder is held at status 9 while the creation runs, and
    // writes a data file only when the answer is 1, which counts as a successful creation.
    ProcessLauncherHook = [&](const std::string& name, std::int32_t, const std::string& lines) {
        launched.push_back(name + "|" + lines);
        // The folder is held while the data is made.
        EXPECT_EQ(9, ReadDataFolderStatus(Folder(1)).STATUS);
        if (answer == 1)
            std::ofstream(Folder(1) + "/qhacc.fdb") << "data";
        return answer;
    };
    // The hook is a global, so this destructor clears it on every exit from the test, failed
    // assertions included.
    struct Restore {
        ~Restore() { ProcessLauncherHook = nullptr; }
    } restore;

    // No: nothing is made; a creation that is cancelled: the screen stays.
    presenter.answers = {mrNo, mrYes};
    int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        Choose(f, 1);
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("選択したパスにはデータが存在しません。\r新規にデータを作成しますか？", presenter.shown[0].Text);
        EXPECT_TRUE(launched.empty());
        Choose(f, 1);
        ASSERT_EQ(1u, launched.size());
        // The wizard is launched with the folder, the list record and a handle as "\r"-separated
        // lines.
        EXPECT_EQ(0u, launched[0].find("QvKihonWiz|DataPath=" + Folder(1) + "\rDataListRec=1\rPHandle="));
        EXPECT_TRUE(f.isVisible());
        // The creation answered 2 (cancelled), so the hold on the folder is lifted again and the
        // screen stays open.
        EXPECT_EQ(1, ReadDataFolderStatus(Folder(1)).STATUS);
        f.ESCClick();
    });
    EXPECT_EQ(2, result);
    EXPECT_EQ("", SystemDef.DataDir);

    answer = 1;
    presenter.answers = {mrYes};
    // This time the hook writes qhacc.fdb and answers 1, so the same choice succeeds and the
    // folder's status returns to 1.
    result = Run(Create({"SyoriType=1"}), [](TDataSentakuBox& f) { Choose(f, 1); });
    EXPECT_EQ(1, result);
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    EXPECT_EQ(1, ReadDataFolderStatus(Folder(1)).STATUS);
}

TEST_F(DataSentakuBoxTest, TheCurrentRowKeepsTheGridsFontAndItsPeriodOnOneLine)
{
    AddRow({1, "A1", "法人", 1, 15});
    AddRow({2, "B2", "個人", 2, 15});
    // Esc goes back to the data chosen before without asking.
    SystemDef.DataDir = Folder(1);
    const int result = Run(Create({"SyoriType=1"}), [](TDataSentakuBox& f) {
        TPerfectGrid* grid = f.PerfectGrid1;
        const int row = RowOf(f, 2);
        grid->setFocus();
        // Down and Up move the current-row styling away and back, then MoveCursor places it on
        // record 2. processEvents lets the styling be applied before any fonts are read.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Up);
        grid->MoveCursor(row, 0);
        QApplication::processEvents();
        for (int col = 0; col < grid->columnCount(); ++col) {
            if (QTableWidgetItem* item = grid->item(row, col)) {
                EXPECT_EQ(grid->font(), item->font()) << col;
            }
        }
        // The view column is one past colKikan. The text's drawn width must fit within the column,
        // so that the period is not wrapped or cut.
        const int period = TDataSentakuBox::colKikan + 1;
        const QString text = grid->item(row, period)->text();
        EXPECT_LE(QFontMetrics(grid->item(row, period)->font()).horizontalAdvance(text), grid->columnWidth(period))
            << text.toStdString();
        f.ESCClick();
    });
    EXPECT_EQ(2, result);
}

// A mouse click on a key button moves the focus to the button; the keys and
// the hint box still speak of the grid's current row. A key with nothing to
// do for the row (F3, F4 of a local row with data) and F8, whose print
// dialog is closed again, are clicked.
TEST_F(DataSentakuBoxTest, ClickingAKeyButtonKeepsTheKeysAndTheHintOfTheCurrentRow)
{
    AddRow({1, "A1", "法人", 1, 15});
    // Esc goes back to the data chosen before without asking.
    SystemDef.DataDir = Folder(1);
    const int result = Run(Create({"SyoriType=1"}), [](TDataSentakuBox& f) {
        f.PerfectGrid1->MoveCursor(RowOf(f, 1), 0);
        f.PerfectGrid1->setFocus();
        QApplication::processEvents();
        // The captions and the hint are taken while the grid has the focus, and serve as the
        // reference for every click below.
        const std::vector<TxPlButton*> rowKeys = {f.F2, f.F5, f.F6, f.F7};
        std::vector<QString> captions;
        for (const TxPlButton* key : rowKeys)
            captions.push_back(Caption(key));
        const QString hint = f.HintArea->toPlainText();
        ASSERT_FALSE(hint.isEmpty());
        ASSERT_EQ(QStringLiteral("F2:コピー"), captions[0]);
        for (TxPlButton* clicked : {f.F3, f.F4, f.F8}) {
            SCOPED_TRACE(clicked->objectName().toStdString());
            // F8 opens a print dialog. Closing it from the modal hook lets the click return.
            if (clicked == f.F8)
                WhenModalShows([](QWidget* dialog) { dialog->close(); });
            QTest::mouseClick(clicked, Qt::LeftButton);
            // Processing events lets the focus move to the clicked button before the captions are
            // compared.
            QApplication::processEvents();
            for (std::size_t k = 0; k < rowKeys.size(); ++k)
                EXPECT_EQ(captions[k], Caption(rowKeys[k])) << rowKeys[k]->objectName().toStdString();
            EXPECT_EQ(hint, f.HintArea->toPlainText());
        }
        f.ESCClick();
    });
    EXPECT_EQ(2, result);
}

TEST_F(DataSentakuBoxTest, KindOneAsksBeforeQuittingByTheCloseBoxAndKeepsOnlyDataThatIsStillThere)
{
    AddRow({1, "A1", "前回", 1, 15});
    SystemDef.DataDir = Folder(1);
    SystemDef.ProgramTitle = "Ledrix財務";
    // Queues an answer to the quit question: button 1 cancels and button 0 confirms, as the
    // expectations that follow show. The message is built from ProgramTitle.
    const auto answerQuit = [](int button) {
        WhenModalShows([button](QWidget* box) {
            auto* messageBox = qobject_cast<TMessageBox2*>(box);
            ASSERT_NE(nullptr, messageBox);
            bool found = false;
            for (QLabel* label : box->findChildren<QLabel*>())
                found = found || label->text() == QStringLiteral("Ledrix財務を終了します。よろしいですか？");
            EXPECT_TRUE(found);
            messageBox->Buttons[static_cast<std::size_t>(button)]->click();
        });
    };
    int result = Run(Create({"SyoriType=1"}), [&](TDataSentakuBox& f) {
        answerQuit(1);
        f.close();
        EXPECT_TRUE(f.isVisible()) << "Cancel keeps the screen";
        answerQuit(0);
        f.close();
    });
    // Confirming the quit returns 3, which differs from Esc's 2.
    EXPECT_EQ(3, result);

    // Esc goes back to the data chosen before, unless it has gone.
    result = Run(Create({"SyoriType=1"}), [](TDataSentakuBox& f) { f.ESCClick(); });
    EXPECT_EQ(2, result);
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    // Once the earlier data file is gone, Esc warns and keeps the screen open; the only way out
    // left is to quit.
    fs::remove(Folder(1) + "/qhacc.fdb");
    result = Run(Create({"SyoriType=1"}), [&](TDataSentakuBox& f) {
        f.ESCClick();
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("前回、選択したデータは削除されています。\r", presenter.shown[0].Text);
        EXPECT_TRUE(f.isVisible());
        // The focus goes back to the grid after the warning, before the close box is used.
        f.PerfectGrid1->setFocus();
        answerQuit(0);
        f.close();
    });
    EXPECT_EQ(3, result);
}

// Client/server mode: the system database "qhaccdef.fdb" of the data root
// "srv/data" on the test's private server with its file procedures, real
// company databases in the data folders, and the places seeded afresh for
// that root (those of the master name the folder it was built in).
class DataSentakuBoxServerTest : public DataSentakuBoxTest {
protected:
    void SetUp() override
    {
        DataSentakuBoxTest::SetUp();
        if (HasFatalFailure())
            return;
        // Built while the program is still in stand-alone mode: the master
        // builder runs the updates on the local engine.
        companyMaster_ = dbtest::CompanyMasterFile("");
        dstest::MoveWorldOntoServer(folder_, Root());
        // The list size. Each named place gets this many rows, which is why place 3 lists records
        // 1 to 3 and a new place counts 3 rows.
        AppInfo.Zaimu.DataListCnt = 3;
        // Places are cleared, so each test names only the places it needs.
        Exec("DELETE FROM DATAPLACEMAN");
    }

    // Place n's folder is this root with "0n" added to its name (place 3 is ".../srv/data03"), not
    // a subfolder of it.
    fs::path Root() const { return folder_ / "srv" / "data"; }
    void Exec(const std::string& sql) { dbtest::ExecOnSystemDb(sql); }
    // A named row of the place's list, with a company database when
    // withData.
    void NameRow(int place, int rec, const std::string& name, bool withData)
    {
        char number[8];
        // "%.4d" pads the record number to four digits, so record 2 becomes "0002", well within
        // the eight-byte buffer.
        std::snprintf(number, sizeof number, "%.4d", rec);
        const std::string folder =
            (place == 0 ? Root().string() : Root().string() + "0" + std::to_string(place)) + "/" + number;
        const std::string set = "SET ENTTEXT='" + name + "',SHOUGOU='" + name +
                                "',DATATYPE=1,VER_MAJOR=15,VER_TEXT='15版',NENDO=3,KISHU='2024/04/01',"
                                "KIMATU='2025/03/31' ";
        // A row of place 0 lives in DATALIST and is inserted or updated on REC. Rows of other
        // places already exist in DATALIST_EX once NamePlace has filled the place's list, so they
        // are only updated on REC and DATAPLACEREC.
        if (place == 0)
            Exec("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME) VALUES(" + std::to_string(rec) + ",10000,'" +
                 folder + "') MATCHING (REC)");
        Exec("UPDATE " + std::string(place == 0 ? "DATALIST " : "DATALIST_EX ") + set +
             "WHERE REC=" + std::to_string(rec) + (place == 0 ? "" : " AND DATAPLACEREC=" + std::to_string(place)));
        fs::create_directories(folder);
        if (withData)
            dbtest::CopyMasterFile(companyMaster_, fs::path(folder) / "qhacc.fdb");
    }
    // Names a place as its dialog does, which fills its list.
    static void NamePlace(int place, const std::string& name) { dstest::NameDataPlace(place, name); }
    static void ClickCell(TDataSentakuBox& form, int row, int col)
    {
        TPerfectGrid* grid = form.PerfectGrid1;
        // The same one-column offset as ClickHeader. The click goes to the centre of the cell's
        // rectangle in the viewport.
        const QRect cell = grid->visualItemRect(grid->item(row, col + 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private:
    // The company database built before the move onto the server. NameRow copies it into each
    // folder that should hold data.
    fs::path companyMaster_;
};

TEST_F(DataSentakuBoxServerTest, ThePlaceChosenDecidesTheListAndItsFoldersAreCheckedOnTheServer)
{
    NamePlace(3, "第三");
    NameRow(0, 1, "本社", false);
    NameRow(3, 2, "支店", true);
    // The place chosen last is preset, so the screen has to open on place 3's list.
    SystemDef.DataPlaceNo = 3;

    const int result = Run(Create({"SyoriType=3"}), [this](TDataSentakuBox& f) {
        EXPECT_EQ(QStringLiteral("データ選択（サーバー）"), f.windowTitle());
        EXPECT_TRUE(f.pnlDataMan->isVisible());
        EXPECT_FALSE(f.cboxKyoyuDataAuto->isVisible());
        ASSERT_EQ(2, f.cmbDataMan->count());
        // The test's data root is longer than a place name may be.
        EXPECT_EQ(QStringLiteral("標準の場所"), f.cmbDataMan->itemText(0));
        EXPECT_EQ(QStringLiteral("第三"), f.cmbDataMan->currentText());
        EXPECT_EQ(3, f.DataPlaceNo());
        EXPECT_EQ(Root().string() + "03", f.DataPlacePath());
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Recs(f));
        // On the server the lock picture column is shown and the share picture is hidden, the
        // reverse of stand-alone mode.
        EXPECT_EQ(QStringLiteral("鍵"), f.PerfectGrid1->HeaderText(TDataSentakuBox::colLockPic));
        EXPECT_EQ(32, f.PerfectGrid1->ColWidth(TDataSentakuBox::colLockPic));
        EXPECT_EQ(0, f.PerfectGrid1->ColWidth(TDataSentakuBox::colSharePic));

        // While another place is being chosen nothing can be chosen from the
        // list; leaving the combo shows the place's list.
        f.cmbDataMan->setFocus();
        // Up in the combo selects place 0, but the list changes only when the focus leaves. Until
        // then the grid is disabled and F12 is empty.
        QTest::keyClick(f.cmbDataMan, Qt::Key_Up);
        EXPECT_FALSE(f.PerfectGrid1->isEnabled());
        EXPECT_EQ(QStringLiteral("F12:"), Caption(f.F12));
        QTest::keyClick(f.cmbDataMan, Qt::Key_Tab);
        EXPECT_FALSE(f.cmbDataMan->hasFocus());
        EXPECT_TRUE(f.PerfectGrid1->isEnabled());
        EXPECT_EQ(0, f.DataPlaceNo());
        // Place 0 holds only the row that NameRow gave it.
        EXPECT_EQ((std::vector<int>{1}), Recs(f));
        EXPECT_EQ(QStringLiteral("本社"), f.PerfectGrid1->CellText(0, TDataSentakuBox::colName));

        f.cmbDataMan->setFocus();
        QTest::keyClick(f.cmbDataMan, Qt::Key_Down);
        QTest::keyClick(f.cmbDataMan, Qt::Key_Tab);
        EXPECT_EQ(3, f.DataPlaceNo());
        ASSERT_EQ((std::vector<int>{1, 2, 3}), Recs(f));

        // The server finds no data file in the folder of row 1.
        Choose(f, 1);
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("このフォルダには財務データがありません。\r", presenter.shown[0].Text);
        EXPECT_TRUE(f.isVisible());
        // Record 2 of place 3 has data, so it is chosen and the place number is kept in SystemDef.
        Choose(f, 2);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(Root().string() + "03/0002", SystemDef.DataDir);
    EXPECT_EQ(3, SystemDef.DataPlaceNo);
}

// Whether the folder holds data cannot be asked when the server's file
// procedures are not declared, or their module has no data root or another
// one (it refuses the folder): that says nothing of the data, which keeps
// its row.
TEST_F(DataSentakuBoxServerTest, AFolderCheckTheServerCannotRunLeavesTheRowAndItsDataAsTheyWere)
{
    NameRow(0, 1, "本社", true);
    // Joining the row's fields into one string lets a single comparison show that nothing in the
    // row changed.
    const std::string row =
        "SELECT ENTTEXT || '|' || SHOUGOU || '|' || VER_TEXT || '|' || CAST(KISHU AS DATE) || '|' || CAST(KIMATU AS DATE)"
        " FROM DATALIST WHERE REC=1";
    const std::string before = Single(row);
    ASSERT_EQ("本社|本社|15版|2024-04-01|2025-03-31", before);
    // The configuration file of the file-procedure module inside the test's engine root. Removing
    // it is one of the three breaks.
    const fs::path setting = dbtest::TestFirebird::Get().Root() / "plugins" / "udr" / "ledrix_fileproc.conf";
    const fs::path otherRoot = folder_ / "other" / "data";
    fs::create_directories(otherRoot);

    struct Case {
        const char* name;
        std::function<void()> breakServer;
    };
    const std::vector<Case> cases{
        {"the module has no setting", [&] { fs::remove(setting); }},
        {"the module's root is another folder",
         [&] { db::SetFileProceduresSystemDatabase(dbtest::TestFirebird::Get().Root(), otherRoot / "qhaccdef.fdb"); }},
        {"the procedures are not declared", [&] { Exec("DROP PROCEDURE FILEOPERATION"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The module is installed again before each case, so each break is tested alone and not on
        // top of the previous one.
        dbtest::InstallFileProcModule(Root() / "qhaccdef.fdb");
        c.breakServer();
        presenter.shown.clear();
        Run(Create({"SyoriType=3"}), [&](TDataSentakuBox& f) {
            // Closed on every way out: a failed check ends the case instead
            // of leaving the screen waiting for ever.
            const auto close = qScopeGuard([&f] { f.ESCClick(); });
            Choose(f, 1);
            ASSERT_FALSE(presenter.shown.empty());
            // The message has to start with the FEXIST failure. The loop that follows makes sure
            // no message claims the folder has no data.
            EXPECT_EQ(0u, presenter.shown[0].Text.find("サーバーへのファイル操作(FEXIST)に失敗しました。"))
                << presenter.shown[0].Text;
            for (const TUserMessage& shown : presenter.shown)
                EXPECT_EQ(std::string::npos, shown.Text.find("財務データがありません")) << shown.Text;
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(QStringLiteral("本社"), f.PerfectGrid1->CellText(RowOf(f, 1), TDataSentakuBox::colName));
        });
        // Neither the list row nor the data file was touched by the failed check.
        EXPECT_EQ(before, Single(row));
        EXPECT_TRUE(fs::exists(Root() / "0001" / "qhacc.fdb"));
    }
}

TEST_F(DataSentakuBoxServerTest, TheLockColumnLocksForThisOperatorAndOnlyHeFreesIt)
{
    NameRow(0, 1, "本社", true);
    NameRow(0, 2, "他人のロック", true);
    // Record 2 is locked by operator 10, so this operator can neither free it nor choose it.
    Exec("UPDATE DATALIST SET DATALOCK=10 WHERE REC=2");
    const auto lock = [this](int rec) {
        return Single("SELECT DATALOCK FROM DATALIST WHERE REC=" + std::to_string(rec));
    };

    const int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        const int own = RowOf(f, 1);
        // The first click locks the row in the database and in the hidden colLock column. The
        // second click frees it again.
        ClickCell(f, own, TDataSentakuBox::colLockPic);
        EXPECT_EQ("1", lock(1));
        EXPECT_EQ(QStringLiteral("1"), f.PerfectGrid1->CellText(own, TDataSentakuBox::colLock));
        ClickCell(f, own, TDataSentakuBox::colLockPic);
        EXPECT_EQ("0", lock(1));

        // Another operator's lock stays, with the holder named.
        QString lines;
        QString text;
        // Queues a handler for the next box. It checks the caption and copies the box's text and
        // lines into the captured variables before pressing OK.
        const auto readBox = [&](const char* caption) {
            WhenModalShows([&, caption](QWidget* box) {
                auto* messageBox = qobject_cast<TMessageBox*>(box);
                ASSERT_NE(nullptr, messageBox);
                EXPECT_EQ(QString::fromUtf8(caption), box->windowTitle());
                lines = messageBox->MessageArea->toPlainText();
                text = messageBox->lblMain->text();
                messageBox->btnOK->Click();
            });
        };
        readBox("ロックデータの状態");
        ClickCell(f, RowOf(f, 2), TDataSentakuBox::colLockPic);
        EXPECT_EQ("10", lock(2));
        // The holder lines of this box and of the selection box below give different numbers for
        // the same lock. The tests only compare each one with what it shows.
        EXPECT_EQ(QStringLiteral("このデータは違うオペレータによりロックされているため解除は行えません。"), text);
        EXPECT_TRUE(lines.contains(QStringLiteral("【オペレータ】\n　100000010\n【オペレータ名】\n　管理者")))
            << lines.toStdString();

        // Locked data cannot be chosen; free data can.
        readBox("選択データの状態");
        Choose(f, 2);
        EXPECT_EQ(QStringLiteral("このデータはデータロック中のため処理が行えません。"), text);
        EXPECT_TRUE(lines.contains(QStringLiteral("【オペレータ】\n　10\n"))) << lines.toStdString();
        EXPECT_TRUE(f.isVisible());
        Choose(f, 1);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(Root().string() + "/0001", SystemDef.DataDir);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataSentakuBoxServerTest, F4AddsAnAreaOnlyUnderAFreshFolderNameOfThePlace)
{
    NameRow(0, 1, "本社", true);
    // The folder exists on the server without a list row, so 0007 is refused for its folder and
    // not for a list entry.
    fs::create_directories(Root() / "0007");
    QString offered;
    const auto typeName = [&offered](const QString& name) {
        WhenModalShows([&offered, name](QWidget* window) {
            auto* input = qobject_cast<TInputDlgBox*>(window);
            ASSERT_NE(nullptr, input);
            EXPECT_EQ(QStringLiteral("新しく作成するフォルダ名を入力して下さい。"), input->lblMain->text());
            offered = input->txtInput->text();
            input->txtInput->setText(name);
            input->btnOK->Click();
        });
    };
    const std::string root = Root().string();
    const int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        EXPECT_EQ(QStringLiteral("F4:領域追加"), Caption(f.F4));
        struct Case {
            QString name;
            std::string message;
        };
        // Three refusals in turn: a name already in the list, a folder that already exists on the
        // server, and a name with forbidden characters.
        const std::vector<Case> refused = {
            {"0001", "\"" + root + "/0001\"は既にデータリスト上に作成されています。\r"},
            {"0007", "\"" + root + "/0007\"に会計データが作成されています。\r"},
            {"..", "フォルダ名に使用できない文字が含まれています。\r"},
        };
        for (const Case& c : refused) {
            presenter.shown.clear();
            typeName(c.name);
            Choose(f, 1, Qt::Key_F4);
            ASSERT_EQ(1u, presenter.shown.size()) << c.name.toStdString();
            EXPECT_EQ(c.message, presenter.shown[0].Text);
        }
        // offered is overwritten at every prompt, so it shows that the last offer was 0002, the
        // next number after the listed record.
        EXPECT_EQ(QStringLiteral("0002"), offered);
        presenter.shown.clear();
        typeName("0009");
        Choose(f, 1, Qt::Key_F4);
        EXPECT_TRUE(presenter.shown.empty());
        // The accepted name gets a new DATALIST row with its full path, and it appears as record 2
        // in the grid.
        EXPECT_EQ("1", Single("SELECT COUNT(*) FROM DATALIST WHERE PASNAME='" + root + "/0009'"));
        EXPECT_EQ((std::vector<int>{1, 2}), Recs(f));
        Choose(f, 1);
    });
    EXPECT_EQ(1, result);
}

TEST_F(DataSentakuBoxServerTest, ThePlacesDialogNamesOrdersAndDeletesAndTheComboFollows)
{
    NamePlace(3, "第三");
    NameRow(3, 2, "支店", true);
    SystemDef.DataPlaceNo = 3;
    const auto single = [this](const std::string& sql) { return Single(sql); };

    const int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        WhenModalShows([&](QWidget* shown) {
            auto* box = qobject_cast<TDataPlaceBox*>(shown);
            ASSERT_EQ(f.DataPlaceBox, box);
            TPerfectGrid* grid = box->PerfectGrid1;
            // The dialog always lists 100 places and starts on the place currently shown, 3.
            ASSERT_EQ(100, grid->Rows());
            EXPECT_EQ(3, grid->CurRow());
            EXPECT_EQ(QStringLiteral("F2:"), Caption(box->F2));
            EXPECT_EQ(QStringLiteral("F5:削除"), Caption(box->F5));

            // A place with data cannot be deleted.
            QTest::keyClick(grid, Qt::Key_F5);
            ASSERT_EQ(1u, presenter.shown.size());
            EXPECT_EQ(0u, presenter.shown[0].Text.find(
                              "このフォルダ配下には会計データが存在しているため削除することが出来ません。"));
            EXPECT_EQ("第三", single("SELECT NAME FROM DATAPLACEMAN WHERE REC=3"));

            // Naming place 5 makes its folder on the server and its list.
            grid->MoveCursor(5, 0);
            EXPECT_EQ(QStringLiteral("F2:新規作成"), Caption(box->F2));
            EXPECT_EQ(QStringLiteral("F5:"), Caption(box->F5));
            WhenModalShows([](QWidget* input) {
                auto* dialog = qobject_cast<TInputDlgBox*>(input);
                ASSERT_NE(nullptr, dialog);
                EXPECT_EQ(QStringLiteral("新規作成"), dialog->windowTitle());
                // The name is stored trimmed of its full-width leading space and its trailing
                // space.
                dialog->txtInput->setText(QStringLiteral("　第五 "));
                dialog->btnOK->Click();
            });
            QTest::keyClick(grid, Qt::Key_F2);
            EXPECT_TRUE(fs::is_directory(Root().string() + "05"));
            EXPECT_EQ("第五", single("SELECT NAME FROM DATAPLACEMAN WHERE REC=5"));
            // A new place makes its server folder and a list of DataListCnt rows, here 3.
            EXPECT_EQ("3", single("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC=5"));
            EXPECT_EQ(QStringLiteral("F3:名称変更"), Caption(box->F3));

            // Up: the two places swap their positions.
            box->F6->Click();
            EXPECT_EQ(4, grid->CurRow());
            EXPECT_EQ(QStringLiteral("第五"), grid->CellText(4, 1));
            // Moving up swaps the two places' ORDERKBN values, and the cursor follows the moved
            // place to row 4.
            EXPECT_EQ("5", single("SELECT ORDERKBN FROM DATAPLACEMAN WHERE REC=5"));
            EXPECT_EQ("6", single("SELECT ORDERKBN FROM DATAPLACEMAN WHERE REC=4"));
            // Esc keeps what was done.
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        f.btnDataMan->Click();
        // After the dialog the combo lists the places in their new order, and the current place is
        // kept.
        ASSERT_EQ(3, f.cmbDataMan->count());
        EXPECT_EQ(QStringLiteral("第三"), f.cmbDataMan->itemText(1));
        EXPECT_EQ(QStringLiteral("第五"), f.cmbDataMan->itemText(2));
        EXPECT_EQ(QStringLiteral("第三"), f.cmbDataMan->currentText());

        // Once its data has gone, the place shown can be deleted: the list
        // of place 0 takes its place.
        fs::remove_all(Root().string() + "03");
        presenter.answers = {mrOk};
        WhenModalShows([&](QWidget* shown) {
            auto* box = qobject_cast<TDataPlaceBox*>(shown);
            ASSERT_NE(nullptr, box);
            box->F5->Click();
            // shown[0] is still the earlier refusal, so the confirmation is shown[1]. Its answer
            // comes from presenter.answers.
            ASSERT_EQ(2u, presenter.shown.size());
            EXPECT_EQ("[第三]を削除します。よろしいですか？", presenter.shown[1].Text);
            box->btnOK->Click();
        });
        f.btnDataMan->Click();
        EXPECT_EQ("0", single("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC=3"));
        ASSERT_EQ(2, f.cmbDataMan->count());
        EXPECT_EQ(0, f.DataPlaceNo());
        // Place 0 has no named rows in this test, so its list is empty.
        EXPECT_TRUE(Recs(f).empty());
        f.ESCClick();
    });
    EXPECT_EQ(2, result);
}

// The list update in the server modes: the list's numbers are closed up,
// then every row is read again through the server; the update's cancel
// stops it between rows.
class DataSentakuBoxServerRefreshTest : public DataSentakuBoxServerTest {
protected:
    // Esc at the end of the checks, whether they all ran or not.
    struct CloseWithEsc {
        TDataSentakuBox& form;
        // Esc in the destructor closes the form even when an ASSERT leaves the lambda early, so
        // Execute cannot block for ever.
        ~CloseWithEsc() { QTest::keyClick(form.PerfectGrid1, Qt::Key_Escape); }
    };
    // A named row whose data-list entry tells an older story than its data.
    void StaleRow(int rec, const std::string& name)
    {
        // The row is named without data; the data put into the folder next has the company name
        // FromData and code A01. The list is then given older values, so a reread shows up as
        // SHOUGOU becoming FromData.
        NameRow(0, rec, name, false);
        char number[8];
        std::snprintf(number, sizeof number, "%.4d", rec);
        dstest::DataSentakuWorld::PutCompanyData(Root().string() + "/" + number, {FromData, "A01", 1, 3});
        Exec("UPDATE DATALIST SET SHOUGOU='古い商号',DATACODE='OLD' WHERE REC=" + std::to_string(rec));
    }
    std::string Shougou(int rec) { return Single("SELECT SHOUGOU FROM DATALIST WHERE REC=" + std::to_string(rec)); }

    static constexpr const char* FromData = "株式会社青葉商事";
};

TEST_F(DataSentakuBoxServerRefreshTest, TheUpdateRereadsEveryRowOnTheServerAndClosesTheGapsInTheList)
{
    StaleRow(1, "本社");
    NameRow(0, 2, "消えたデータ", false);
    StaleRow(6, "追加分");
    const std::string fromData = FromData;

    const int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        const CloseWithEsc close{f};
        EXPECT_EQ((std::vector<int>{1, 2, 6}), Recs(f));
        // Choosing the row whose data is gone refreshes that row alone.
        Choose(f, 2);
        // Choosing record 2 refreshed only that row: its name is emptied, while record 1 still
        // holds the old trade name.
        EXPECT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("このフォルダには財務データがありません。\r", presenter.shown.front().Text);
        EXPECT_EQ("", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=2"));
        EXPECT_EQ(QString(), f.PerfectGrid1->CellText(RowOf(f, 2), TDataSentakuBox::colName));
        EXPECT_EQ("古い商号", Shougou(1));

        // The update asks first. The Yes answer is its confirmation, which makes shown reach 2
        // together with the earlier warning.
        presenter.answers = {mrYes};
        f.PerfectGrid1->MoveCursor(RowOf(f, 2), 0);
        f.btnListUpdate->Click();
        EXPECT_EQ(2u, presenter.shown.size()) << presenter.shown.back().Text;
        // Record 6's entry now shows as record 4, and its PASNAME still points to folder 0006, as
        // checked below.
        EXPECT_EQ((std::vector<int>{1, 2, 4}), Recs(f));
        EXPECT_EQ(RowOf(f, 2), f.PerfectGrid1->CurRow()) << "the cursor stays on the same data";
        EXPECT_EQ(fromData, Shougou(1));
        EXPECT_EQ(fromData, Shougou(4));
        EXPECT_EQ("追加分", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=4"));
        EXPECT_EQ(Root().string() + "/0006", Single("SELECT PASNAME FROM DATALIST WHERE REC=4"));
        EXPECT_EQ(QStringLiteral("本社"), f.PerfectGrid1->CellText(RowOf(f, 1), TDataSentakuBox::colName));
    });
    EXPECT_EQ(2, result);
}

TEST_F(DataSentakuBoxServerRefreshTest, CancellingTheUpdateKeepsTheRowsAlreadyReadAndLeavesTheRest)
{
    StaleRow(1, "一");
    StaleRow(2, "二");
    StaleRow(3, "三");
    StaleRow(5, "五");
    const std::string fromData = FromData;

    const int result = Run(Create({"SyoriType=0"}), [&](TDataSentakuBox& f) {
        const CloseWithEsc close{f};
        // The operator presses the progress window's cancel once he sees the
        // first row read again (the update lets the screens work after
        // each row).
        QTimer watcher;
        // Set once the cancel is pressed. The early return keeps the cancel from being pressed a
        // second time.
        int pressedAt = -1;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // Row 0 is record 1. Its code becomes A01 only once the update has read it again from
            // its data.
            if (pressedAt >= 0 || f.PerfectGrid1->CellText(0, TDataSentakuBox::colCode) != QStringLiteral("A01"))
                return;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* cancel = window->isVisible() ? window->findChild<QPushButton*>("CancelButton") : nullptr;
                if (cancel && cancel->isVisible()) {
                    pressedAt = 0;
                    cancel->click();
                }
            }
        });
        // A zero interval runs the check on every pass of the event loop that the update gives
        // between rows.
        watcher.start(0);
        presenter.answers = {mrYes};
        f.btnListUpdate->Click();
        watcher.stop();
        EXPECT_EQ(0, pressedAt);
        // The list was closed up before the rows were read.
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Recs(f));
        EXPECT_EQ(fromData, Shougou(1)) << "the row read before the cancel keeps what it read";
        for (int rec : {2, 3, 4})
            EXPECT_EQ("古い商号", Shougou(rec)) << rec;
        EXPECT_TRUE(f.isEnabled());
        // After the cancel the form is enabled again and its progress dialog is gone.
        EXPECT_EQ(nullptr, f.xAnimeProgressDialog1);
    });
    EXPECT_EQ(2, result);
}

}  // namespace
