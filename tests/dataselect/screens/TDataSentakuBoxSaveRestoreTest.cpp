// The data-selection screen's processing kind 5: the chosen data set saved
// into the parameters' backup folder, or a backup restored into the chosen
// place, over real company databases and real engine backups.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"
#include "foundation/program/IniSections.h"
#include "foundation/files/BackupTrailer.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "DataSetProbes.h"
#include "ShownScreen.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::DataSentakuWorld;
using Col = TDataSentakuBox::Column;

constexpr const char* Aoba = "株式会社青葉商事";
constexpr const char* Hikari = "合同会社ひかり";

class DataSentakuSaveRestoreTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        world_ = std::make_unique<DataSentakuWorld>(folder_);
        SystemDef.TempDir = (folder_ / "home" / "temp").string();
        fs::create_directories(SystemDef.TempDir);
    }
    void TearDown() override
    {
        form_.reset();
        world_.reset();
    }

    std::string Folder(int rec) const { return world_->Folder(rec); }
    std::string Carry() const { return (folder_ / "carry").string(); }
    // A named row with real company data, or a blank area.
    void DataRow(int rec, const std::string& company, int gassan = 0)
    {
        world_->AddRow({rec, "C" + std::to_string(rec), company});
        DataSentakuWorld::PutCompanyData(Folder(rec), {company, "C" + std::to_string(rec), 1, 3, gassan});
    }
    void BlankRow(int rec) { world_->AddRow({rec, "", "", 0, 0, 0, 0, 1, false}); }

    // Kind 5 as the carry-out starts it, shown but not modal.
    TDataSentakuBox& Open(const std::string& what, const std::string& folder)
    {
        form_ = dstest::ShownScreen({"SyoriType=5", "OnlySA_Syori=" + what, "OnlySA_BackupPath=" + folder});
        return *form_;
    }
    // Kind 0, where the maintenance keys work, shown but not modal.
    TDataSentakuBox& OpenMaintenance()
    {
        SystemDef.IniDir = (folder_ / "ini").string();
        SystemDef.DocumentsDir = (folder_ / "documents").string();
        fs::create_directories(SystemDef.IniDir);
        form_ = dstest::ShownScreen({"SyoriType=0"});
        return *form_;
    }
    // The key pressed on the row.
    void Press(int rec, Qt::Key key)
    {
        // A modal dialog closed just before leaves no window active.
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        form_->PerfectGrid1->MoveCursor(RowOf(rec), 0);
        form_->PerfectGrid1->setFocus();
        QTest::keyClick(form_->PerfectGrid1, key);
    }
    // Answers the next location dialog with the folder (choice 1), or with
    // the default place when the folder is empty and the dialog offers it.
    void AnswerLocation(const std::string& folder, QStringList* offered = nullptr)
    {
        WhenModalShows([folder, offered](QWidget* window) {
            auto* box = qobject_cast<TFileOperationBox*>(window);
            ASSERT_NE(nullptr, box);
            if (offered)
                for (int i = 0; i < box->cmbFileSelect->count(); ++i)
                    offered->append(box->cmbFileSelect->itemText(i));
            if (auto* ex1 = qobject_cast<TFileOperationBoxEx1*>(box); ex1 && folder.empty())
                ex1->SetChoice(2);
            else
                box->SelectHistoryFolder(folder);
            box->btnOK->Click();
        });
    }
    std::string History() const { return ReadIniSection(SystemDef.IniDir + "/history.ini", "DataBackFolder"); }

    int RowOf(int rec) const { return dstest::GridRowOf(*form_, rec); }
    // F12 on the row; the screen's result (0 while it stays open).
    int Choose(int rec)
    {
        form_->setResult(0);
        form_->PerfectGrid1->MoveCursor(RowOf(rec), 0);
        form_->PerfectGrid1->setFocus();
        QTest::keyClick(form_->PerfectGrid1, Qt::Key_F12);
        return form_->result();
    }
    // A backup of the row's data in the carry folder, made by the screen.
    void SaveToCarry(int rec)
    {
        Open("Backup", Carry());
        ASSERT_EQ(1, Choose(rec));
        form_.reset();
    }
    static int StatusOf(const std::string& folder)
    {
        return IniFile(folder + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1);
    }

    RecordingMessagePresenter presenter;
    std::unique_ptr<TDataSentakuBox> form_;
    dstest::SeenBox seen;

private:
    std::unique_ptr<DataSentakuWorld> world_;
};

TEST_F(DataSentakuSaveRestoreTest, BackupSavesTheRowsDataWithItsSummaryBehindIt)
{
    DataRow(1, Aoba);
    BlankRow(2);
    TDataSentakuBox& f = Open("Backup", Carry());

    // A blank area has nothing to save.
    EXPECT_EQ(0, Choose(2));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("この場所にはデータがありません。他の場所を選んで下さい。", presenter.shown[0].Text);
    EXPECT_EQ("", f.ChosenPath());

    EXPECT_EQ(1, Choose(1));
    EXPECT_EQ(1u, presenter.shown.size()) << presenter.shown.back().Text;
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Carry() + "/qhacc.fbk", false));
    EXPECT_EQ(Aoba, trailer.SHOUGOU);
    EXPECT_EQ("2024/04/01", trailer.KISHU);
    EXPECT_EQ("2025/03/31", trailer.KIMATU);
    EXPECT_EQ(0, trailer.GASSAN);
    EXPECT_EQ(3u, std::count(trailer.DATAVARSION.begin(), trailer.DATAVARSION.end(), '.') + 1u) << trailer.DATAVARSION;
    EXPECT_NE("0.0.0", trailer.DATAVARSION);
    EXPECT_EQ(1, StatusOf(Folder(1))) << "the data is free again";
}

TEST_F(DataSentakuSaveRestoreTest, ABackupFolderThatCannotTakeTheBackupIsRefused)
{
    DataRow(1, Aoba);
    struct Case {
        std::string folder;
        const char* message;
    };
    const std::vector<Case> cases = {
        {SystemDef.TempDir, "このフォルダは選択出来ません。他の場所を選んで下さい。"},
        {"", "保存先の場所が指定されていません。\r処理を中止します。"},
        // A file stands where the folder would be made.
        {(folder_ / "afile" / "below").string(), "バックアップフォルダの作成に失敗しました。"},
    };
    std::ofstream(folder_ / "afile") << "x";
    for (const Case& c : cases) {
        presenter.shown.clear();
        TDataSentakuBox& f = Open("Backup", c.folder);
        EXPECT_EQ(0, Choose(1)) << c.folder;
        ASSERT_EQ(1u, presenter.shown.size()) << c.folder;
        EXPECT_EQ(c.message, presenter.shown[0].Text);
        EXPECT_EQ("", f.ChosenPath());
        EXPECT_EQ(1, StatusOf(Folder(1)));
    }
}

TEST_F(DataSentakuSaveRestoreTest, RestoreIntoABlankAreaRunsNoComparisonAndNamesTheRow)
{
    DataRow(1, Aoba);
    BlankRow(2);
    SaveToCarry(1);
    TDataSentakuBox& f = Open("Restore", Carry());

    EXPECT_EQ(1, Choose(2));
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(2)));
    EXPECT_EQ(QString::fromUtf8(Aoba), f.PerfectGrid1->CellText(RowOf(2), Col::colName));
    EXPECT_EQ(Aoba, f.RestoreSource().SHOUGOU);
    EXPECT_EQ(1, StatusOf(Folder(2)));
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.rs_"));
}

TEST_F(DataSentakuSaveRestoreTest, RestoreOverOtherDataGoesOnOnlyWhenTheOperatorAgreesToTheDifferences)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    SaveToCarry(1);
    TDataSentakuBox& f = Open("Restore", Carry());

    dstest::AnswerBox(false, seen);
    EXPECT_EQ(0, Choose(3));
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ(QStringLiteral("以下の項目に違いが検出されました。"), seen.text);
    EXPECT_EQ(QStringLiteral("データ復元処理の続行に同意します。"), seen.agree);
    EXPECT_TRUE(
        seen.lines.startsWith(QStringLiteral("会社名に違いがありました。\n　【復元元】：株式会社青葉商事\n"
                                           "　【復元先】：合同会社ひかり")))
        << seen.lines.toStdString();
    EXPECT_EQ("", f.ChosenPath());
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(1, StatusOf(Folder(3)));

    dstest::AnswerBox(true, seen);
    EXPECT_EQ(1, Choose(3));
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(Folder(3), SystemDef.DataDir);
    EXPECT_EQ(1, StatusOf(Folder(3)));
    EXPECT_FALSE(fs::exists(Folder(3) + "/qhacc.rs_"));
}

TEST_F(DataSentakuSaveRestoreTest, NormalDataIsNeverRestoredOverMergedData)
{
    DataRow(1, Aoba);
    DataRow(4, "合算本社", 1);
    SaveToCarry(1);
    TDataSentakuBox& f = Open("Restore", Carry());

    dstest::AnswerBox(true, seen);
    EXPECT_EQ(0, Choose(4));
    EXPECT_EQ(QStringLiteral("警告"), seen.caption);
    EXPECT_EQ(
        QStringLiteral("復元先の合算データ区分が妥当ではありません。\nデータリストの空行を選んで処理を行って下さい。"),
        seen.text.replace('\r', '\n'));
    EXPECT_TRUE(
        seen.lines.startsWith(QStringLiteral("以下のパターンの復元（貼付）は禁止されています。\n"
                                           " ①通常データ       を 合算データ（合算本支店データ） へ")))
        << seen.lines.toStdString();
    EXPECT_EQ(QString(), seen.agree);
    EXPECT_EQ("", f.ChosenPath());
    EXPECT_EQ("合算本社", dstest::CompanyOf(Folder(4)));
    EXPECT_EQ(1, StatusOf(Folder(4)));
}

TEST_F(DataSentakuSaveRestoreTest, AFailingRestoreKeepsWhatThePlaceHeldAndTheScreenOpen)
{
    DataRow(1, Aoba);
    BlankRow(2);
    // A backup whose summary matches the data but whose body is no backup.
    fs::create_directories(Carry());
    std::ofstream(Carry() + "/qhacc.fbk", std::ios::binary) << std::string(4096, 'x');
    TBackupTrailerValues trailer;
    trailer.SHOUGOU = Aoba;
    trailer.KISHU = "2024/04/01";
    trailer.KIMATU = "2025/03/31";
    trailer.DATAVARSION = "15.0.0";
    trailer.AppendBackupTrailer(Carry() + "/qhacc.fbk");
    TDataSentakuBox& f = Open("Restore", Carry());

    for (int rec : {1, 2}) {
        presenter.shown.clear();
        EXPECT_EQ(0, Choose(rec)) << rec;
        ASSERT_FALSE(presenter.shown.empty()) << rec;
        EXPECT_EQ(0u, presenter.shown.back().Text.rfind("データベースの復元に失敗しました。", 0))
            << presenter.shown.back().Text;
        EXPECT_EQ(TMsgDlgType::mtWarning, presenter.shown.back().Type);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ("", f.ChosenPath());
        EXPECT_FALSE(fs::exists(Folder(rec) + "/qhacc.rs_"));
    }
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.fdb")) << "no half-restored data is left";
    EXPECT_EQ(QString(), f.PerfectGrid1->CellText(RowOf(2), Col::colName));
}

}  // namespace

namespace {

TEST_F(DataSentakuSaveRestoreTest, F6SavesWhereTheOperatorChoosesAndRemembersThePlace)
{
    DataRow(1, Aoba);
    OpenMaintenance();
    QStringList offered;
    // The work folder is refused and the dialog asked again.
    WhenModalShows([this](QWidget* window) {
        auto* box = qobject_cast<TFileOperationBox*>(window);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(QStringLiteral("データの保存"), box->windowTitle());
        EXPECT_EQ(QStringLiteral("選択中のデータを保存します。"), box->lblMain->text());
        EXPECT_FALSE(box->txtFileName->isVisibleTo(box));
        AnswerLocation(Carry());
        box->SelectHistoryFolder(SystemDef.TempDir);
        box->btnOK->Click();
    });
    Press(1, Qt::Key_F6);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("このフォルダは選択出来ません。他の場所を選んで下さい。", presenter.shown[0].Text);
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Carry() + "/qhacc.fbk", false));
    EXPECT_EQ(Aoba, trailer.SHOUGOU);
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_EQ("HIST1=" + Carry() + "\r\nHIST2=" + SystemDef.TempDir + "\r\n", History());

    // The next save offers the places used, newest first, and the documents
    // folder; a backup already there is replaced only when the operator
    // agrees.
    presenter.answers = {mrCancel};
    AnswerLocation(Carry(), &offered);
    Press(1, Qt::Key_F6);
    EXPECT_EQ((QStringList{QString::fromStdString(Carry()), QString::fromStdString(SystemDef.TempDir),
                           QString::fromStdString(SystemDef.DocumentsDir)}),
              offered);
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("この場所には、同じ名前のバックアップファイルが既に存在します。\r上書きしますか？", presenter.shown[1].Text);
    EXPECT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
}

TEST_F(DataSentakuSaveRestoreTest, F7RestoresFromTheChosenPlaceOrFromTheDatasOwnFolder)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    BlankRow(3);
    OpenMaintenance();
    AnswerLocation(Carry());
    Press(1, Qt::Key_F6);
    ASSERT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));

    // Over other data the comparison box asks first.
    AnswerLocation(Carry());
    dstest::AnswerBox(true, seen);
    Press(2, Qt::Key_F7);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ(QStringLiteral("データ復元処理の続行に同意します。"), seen.agree);
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(2)));
    EXPECT_EQ(1, StatusOf(Folder(2)));

    // The program's default place is the data's own folder.
    fs::copy_file(Carry() + "/qhacc.fbk", Folder(3) + "/qhacc.fbk");
    AnswerLocation("");
    Press(3, Qt::Key_F7);
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(QStringLiteral("C1"), form_->PerfectGrid1->CellText(RowOf(3), Col::colCode));
    EXPECT_EQ("HIST1=" + Carry() + "\r\n", History());
}

TEST_F(DataSentakuSaveRestoreTest, F5DeletesOnlyAfterTheOperatorAgreesAndRefusesTheDataInUse)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    DataRow(3, "合同会社みなと");
    SystemDef.DataDir = Folder(2);
    // A data folder that leads into the program's own folders.
    fs::remove_all(Folder(3));
    fs::create_directories(folder_ / "home" / "inner");
    fs::create_directory_symlink(folder_ / "home", Folder(3));
    DataSentakuWorld::PutCompanyData(Folder(3), {"合同会社みなと", "C3", 1, 3, 0});
    IniFile(Folder(3) + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
    OpenMaintenance();

    Press(2, Qt::Key_F5);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("このデータは前回起動データのため削除は行えません。", presenter.shown[0].Text);
    EXPECT_TRUE(fs::exists(Folder(2) + "/qhacc.fdb"));

    Press(3, Qt::Key_F5);
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("このフォルダはデータフォルダではないため削除は行えません。", presenter.shown[1].Text);
    EXPECT_TRUE(fs::exists(folder_ / "home" / "inner"));

    dstest::AnswerBox(false, seen);
    Press(1, Qt::Key_F5);
    EXPECT_EQ(QStringLiteral("データの削除"), seen.caption);
    EXPECT_EQ(QStringLiteral("選択したデータを削除します。"), seen.text);
    EXPECT_TRUE(seen.lines.startsWith(QStringLiteral("【データ名】\n　") + QString::fromUtf8(Aoba)))
        << seen.lines.toStdString();
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("【データフォルダ】"))) << seen.lines.toStdString();
    EXPECT_EQ(QStringLiteral("データの削除に同意します"), seen.agree);
    EXPECT_TRUE(fs::exists(Folder(1) + "/qhacc.fdb"));

    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F5);
    EXPECT_FALSE(fs::exists(Folder(1)));
    EXPECT_EQ(QString(), form_->PerfectGrid1->CellText(RowOf(1), Col::colName));
    EXPECT_EQ(2u, presenter.shown.size()) << presenter.shown.back().Text;
}

}  // namespace
