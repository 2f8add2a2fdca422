// The data-selection screen's processing kind 5: the chosen data set saved
// into the parameters' backup folder, or a backup restored into the chosen
// place, over real company databases and real engine backups.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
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
#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/CutBackup.h"
#include "support/SystemDbStatements.h"
#include "support/WhenProgressShows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;
using dstest::Col;
using dstest::DataSentakuWorld;
using dstest::Hikari;

// The fixture adds nothing of its own, so every helper used below (DataRow, BlankRow, Open,
// Choose, StatusOf, Carry, Press, seen and the rest) resolves through
// dstest::MaintenanceScreenTest or the included support headers, and the tests depend on its setup
// and teardown.
class DataSentakuSaveRestoreTest : public dstest::MaintenanceScreenTest {};

// Two choices on one screen: the blank row is refused with a message and no chosen path, then row
// 1 is saved to Carry()/qhacc.fbk, whose appended summary is read back with TBackupTrailerValues.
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
    // The count stays at one because a successful save adds no message; if one appears, the
    // streamed Text names it.
    EXPECT_EQ(1u, presenter.shown.size()) << presenter.shown.back().Text;
    // A completed save leaves SystemDef.DataDir pointing at the folder of the row that was saved.
    EXPECT_EQ(Folder(1), SystemDef.DataDir);
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Carry() + "/qhacc.fbk", false));
    EXPECT_EQ(Aoba, trailer.SHOUGOU);
    EXPECT_EQ("2024/04/01", trailer.KISHU);
    EXPECT_EQ("2025/03/31", trailer.KIMATU);
    EXPECT_EQ(0, trailer.GASSAN);
    // Only the version's shape is checked: three dot-separated parts, e.g. "15.0.0" has two dots,
    // so 2 + 1 = 3, and it must not be the all-zero value.
    EXPECT_EQ(3u, std::count(trailer.DATAVARSION.begin(), trailer.DATAVARSION.end(), '.') + 1u) << trailer.DATAVARSION;
    EXPECT_NE("0.0.0", trailer.DATAVARSION);
    EXPECT_EQ(1, StatusOf(Folder(1))) << "the data is free again";
}

// Each case opens a fresh screen on a backup folder that cannot take the backup; the messages are
// cleared first so the single message counted belongs to that case.
TEST_F(DataSentakuSaveRestoreTest, ABackupFolderThatCannotTakeTheBackupIsRefused)
{
    DataRow(1, Aoba);
    struct Case {
        std::string folder;
        const char* message;
    };
    // The cases are the work folder itself, an empty folder name, and a path whose parent is a
    // plain file, so creating the folder has to fail.
    const std::vector<Case> cases = {
        {SystemDef.TempDir, "このフォルダは選択出来ません。他の場所を選んで下さい。"},
        {"", "保存先の場所が指定されていません。\r処理を中止します。"},
        // A file stands where the folder would be made.
        {(folder_ / "afile" / "below").string(), "バックアップフォルダの作成に失敗しました。"},
    };
    // The file is written before the loop because the third case needs it in place when its Choose
    // runs.
    std::ofstream(folder_ / "afile") << "x";
    for (const Case& c : cases) {
        presenter.shown.clear();
        TDataSentakuBox& f = Open("Backup", c.folder);
        EXPECT_EQ(0, Choose(1)) << c.folder;
        ASSERT_EQ(1u, presenter.shown.size()) << c.folder;
        EXPECT_EQ(c.message, presenter.shown[0].Text);
        EXPECT_EQ("", f.ChosenPath());
        // After every refusal the data is still free (status 1), so a refused save never leaves
        // the row held.
        EXPECT_EQ(1, StatusOf(Folder(1)));
    }
}

// SaveToCarry(1) first makes a backup of row 1 in Carry(); restoring it into blank row 2 must
// raise no message at all, so no comparison box is shown.
TEST_F(DataSentakuSaveRestoreTest, RestoreIntoABlankAreaRunsNoComparisonAndNamesTheRow)
{
    DataRow(1, Aoba);
    BlankRow(2);
    SaveToCarry(1);
    TDataSentakuBox& f = Open("Restore", Carry());

    EXPECT_EQ(1, Choose(2));
    // The streamed front() is evaluated only when the expectation fails, that is when the vector
    // is not empty, so it never reads past an empty list.
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(2)));
    EXPECT_EQ(QString::fromUtf8(Aoba), f.PerfectGrid1->CellText(RowOf(2), Col::colName));
    // RestoreSource reports the summary of the backup that was restored, here the company of row
    // 1.
    EXPECT_EQ(Aoba, f.RestoreSource().SHOUGOU);
    EXPECT_EQ(1, StatusOf(Folder(2)));
    // The restore's qhacc.rs_ file must not remain in the data folder, whether the restore
    // succeeds or, as in the tests below, fails.
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.rs_"));
}

// Two rounds on one screen: declining the comparison box keeps row 3's company, status and an
// empty chosen path; agreeing replaces its company with the backup's.
TEST_F(DataSentakuSaveRestoreTest, RestoreOverOtherDataGoesOnOnlyWhenTheOperatorAgreesToTheDifferences)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    SaveToCarry(1);
    TDataSentakuBox& f = Open("Restore", Carry());

    // AnswerBox prepares the reply to the next box (false declines, true agrees) and records what
    // the box showed into seen.
    dstest::AnswerBox(false, seen);
    EXPECT_EQ(0, Choose(3));
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ(QStringLiteral("以下の項目に違いが検出されました。"), seen.text);
    EXPECT_EQ(QStringLiteral("データ復元処理の続行に同意します。"), seen.agree);
    // Only the beginning of the list is compared, so more differences after the company names may
    // follow without failing the test.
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
    // Only the agreed restore moves SystemDef.DataDir to the restored folder.
    EXPECT_EQ(Folder(3), SystemDef.DataDir);
    EXPECT_EQ(1, StatusOf(Folder(3)));
    EXPECT_FALSE(fs::exists(Folder(3) + "/qhacc.rs_"));
}

// Row 4 is merged data; although agreement is prepared, the box is a warning with no agree label,
// and the merged data keeps its company and status.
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

// The backup is 4096 'x' bytes with a plausible summary appended, so the summary checks pass and
// the engine restore itself fails; both a data row and a blank row are tried on the same screen.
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
        // rfind with position 0 yields 0 only when the text begins with the message, so this is a
        // prefix test that lets the engine's details follow.
        EXPECT_EQ(0u, presenter.shown.back().Text.rfind("データベースの復元に失敗しました。", 0))
            << presenter.shown.back().Text;
        EXPECT_EQ(TMsgDlgType::mtWarning, presenter.shown.back().Type);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ("", f.ChosenPath());
        EXPECT_FALSE(fs::exists(Folder(rec) + "/qhacc.rs_"));
    }
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(1, StatusOf(Folder(1)));
    // The failed restore into the blank area leaves no database behind, and its grid row stays
    // unnamed.
    EXPECT_FALSE(fs::exists(Folder(2) + "/qhacc.fdb")) << "no half-restored data is left";
    EXPECT_EQ(QString(), f.PerfectGrid1->CellText(RowOf(2), Col::colName));
}

// A backup cut short whose summary still names the data passes every check
// that reads the summary; the engine then ends its restore without an error
// of its own. The restore must fail all the same, and the place keep its
// data with every row.
TEST_F(DataSentakuSaveRestoreTest, ARestoreFromABackupCutShortKeepsThePlacesData)
{
    DataRow(1, Aoba);
    SaveToCarry(1);
    testsupport::CutBackupBody(Carry() + "/qhacc.fbk", 60);
    // The account count is read before the restore and compared after it; requiring it to be
    // non-zero makes sure the comparison can detect lost rows.
    const std::string accounts = dbtest::SingleFromCompanyDb(Folder(1), "SELECT COUNT(*) FROM KAMOKUMST");
    ASSERT_NE("0", accounts);
    TDataSentakuBox& f = Open("Restore", Carry());

    EXPECT_EQ(0, Choose(1));
    EXPECT_TRUE(presenter.Shows("データベースの復元に失敗しました。"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
    EXPECT_EQ(accounts, dbtest::SingleFromCompanyDb(Folder(1), "SELECT COUNT(*) FROM KAMOKUMST"));
    EXPECT_FALSE(fs::exists(Folder(1) + "/qhacc.rs_"));
    EXPECT_EQ(1, StatusOf(Folder(1)));
}

}  // namespace

namespace {

// The first F6 chooses the work folder in the dialog and is refused; AnswerLocation(Carry()) is
// set inside the handler before OK so the dialog, asked again, is answered with Carry() and the
// save completes.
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
    // The history holds the places offered in the dialog, written as "HISTn=path" lines ended by
    // "\r\n", with Carry() as the most recent.
    EXPECT_EQ("HIST1=" + Carry() + "\r\nHIST2=" + SystemDef.TempDir + "\r\n", History());

    // The next save offers the places used, newest first, and the documents
    // folder; a backup already there is replaced only when the operator
    // agrees.
    presenter.answers = {mrCancel};
    // offered collects the folders the dialog lists, compared below with the used places followed
    // by the documents folder.
    AnswerLocation(Carry(), &offered);
    Press(1, Qt::Key_F6);
    EXPECT_EQ((QStringList{QString::fromStdString(Carry()), QString::fromStdString(SystemDef.TempDir),
                           QString::fromStdString(SystemDef.DocumentsDir)}),
              offered);
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("この場所には、同じ名前のバックアップファイルが既に存在します。\r上書きしますか？",
              presenter.shown[1].Text);
    EXPECT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
}

// The first F7 restores over row 2's other data, so the comparison box is answered with agreement;
// the second gives an empty place, so the restore reads the backup copied into Folder(3).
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
    // The blank row now shows the code read from the restored data.
    EXPECT_EQ(QStringLiteral("C1"), form_->PerfectGrid1->CellText(RowOf(3), Col::colCode));
    // The restore from the data's own folder, answered with an empty place, adds nothing to the
    // history.
    EXPECT_EQ("HIST1=" + Carry() + "\r\n", History());
}

// Setting SystemDef.DataDir to row 2's folder makes row 2 the data last started, which F5 must
// refuse to delete.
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

    // F5 refuses the linked folder, and the folder it leads to keeps its contents.
    Press(3, Qt::Key_F5);
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("このフォルダはデータフォルダではないため削除は行えません。", presenter.shown[1].Text);
    EXPECT_TRUE(fs::exists(folder_ / "home" / "inner"));

    // Declining the confirmation keeps the files; the box lists the data name and the data folder.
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
    // After agreement the whole folder is gone and the row becomes blank, with no message beyond
    // the two refusals.
    EXPECT_FALSE(fs::exists(Folder(1)));
    EXPECT_EQ(QString(), form_->PerfectGrid1->CellText(RowOf(1), Col::colName));
    EXPECT_EQ(2u, presenter.shown.size()) << presenter.shown.back().Text;
}

}  // namespace

namespace {

// The confirmation F3 shows before adding a child; both F3 tests compare against it, including to
// prove it was never reached.
constexpr const char* AddChildQuestion = "分散入力用のデータを追加します。\rよろしいですか？";

// Reads one basic setting, chosen by ACODE, from a company database; the code is pasted into the
// SQL text as it stands.
std::string MergedSetting(const std::string& folder, const char* code)
{
    return dbtest::SingleFromCompanyDb(
        folder, std::string("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='") + code + "'");
}

// F3's caption is empty on ordinary row 1 and reads the add caption on merged row 4; declining
// makes no folder, while agreeing makes Folder(4)/001 with the merged company, merged kind 10 and
// a child count of 1 in the parent.
TEST_F(DataSentakuSaveRestoreTest, F3AddsAnEmptiedDistributedChildToMergedDataWhenTheOperatorAgrees)
{
    DataRow(1, Aoba);
    DataRow(4, "合算本社", 1);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=4");
    TDataSentakuBox& f = OpenMaintenance();
    f.PerfectGrid1->MoveCursor(RowOf(1), 0);
    EXPECT_EQ(QStringLiteral("F3:"), f.F3->CaptionA().Caption);
    f.PerfectGrid1->MoveCursor(RowOf(4), 0);
    EXPECT_EQ(QStringLiteral("F3:分散追加"), f.F3->CaptionA().Caption);
    // The row count is taken before F3 so the new child can be checked as exactly one more row.
    const int rows = f.PerfectGrid1->Rows();

    presenter.answers = {mrNo};
    Press(4, Qt::Key_F3);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(AddChildQuestion, presenter.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtConfirmation, presenter.shown[0].Type);
    EXPECT_FALSE(fs::exists(Folder(4) + "/001"));

    presenter.answers = {mrYes};
    Press(4, Qt::Key_F3);
    ASSERT_EQ(2u, presenter.shown.size()) << presenter.shown.back().Text;
    const std::string child = Folder(4) + "/001";
    ASSERT_TRUE(fs::exists(child + "/qhacc.fdb"));
    EXPECT_EQ("合算本社", dstest::CompanyOf(child));
    EXPECT_EQ("10", MergedSetting(child, "合算データ区分"));
    EXPECT_EQ("1", MergedSetting(Folder(4), "合算データ数"));
    EXPECT_EQ(rows + 1, f.PerfectGrid1->Rows()) << "the child is shown below its merged data";
    EXPECT_EQ("1", dbtest::SingleFromSystemDb("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=4 AND GASSAN=10"));
    EXPECT_EQ(1, StatusOf(Folder(4)));
}

// 99 children are inserted with ROWNO 1 to 99 and folders 001 to 099: to_string(1000 +
// child).substr(1) turns child 7 into "1007" and then "007".
TEST_F(DataSentakuSaveRestoreTest, F3RefusesAHundredthChildAndHeldDataAndCountsNoChildItCouldNotMake)
{
    DataRow(4, "合算本社", 1);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=4");
    for (int child = 1; child <= 99; ++child)
        dbtest::ExecOnSystemDb(
            "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
            "VALUES(4," +
            std::to_string(child) + ",10000,'子','子','" + Folder(4) + "/" + std::to_string(1000 + child).substr(1) +
            "',0,10)");
    OpenMaintenance();
    Press(4, Qt::Key_F3);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("これ以上の分散データの追加は行えません。(最大99件)\r", presenter.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtInformation, presenter.shown[0].Type);
    EXPECT_FALSE(fs::exists(Folder(4) + "/001"));

    // Data that another operator has open is not copied.
    dbtest::ExecOnSystemDb("DELETE FROM CHILD_DATALIST WHERE ROWNO>=99");
    IniFile ini(Folder(4) + "/qhacc.ini");
    ini.WriteInteger("DATASTS", "STATUS", 2);
    // The data is marked held by another operator, with a code and name; the status box names that
    // operator and F3 never asks its question.
    ini.WriteInteger("DATASTS", "OPCODE", dstest::Group * 10000 + 7);
    ini.WriteString("DATASTS", "OPERATOR", "佐藤");
    presenter.shown.clear();
    OpenMaintenance();
    dstest::AnswerBox(true, seen);
    Press(4, Qt::Key_F3);
    EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("佐藤"))) << seen.lines.toStdString();
    EXPECT_FALSE(presenter.Shows(AddChildQuestion));
    EXPECT_FALSE(fs::exists(Folder(4) + "/001"));

    // A child that cannot be made is told and not counted: past folder
    // 999, or where a file takes the new folder's name.
    ini.WriteInteger("DATASTS", "STATUS", 1);
    dbtest::ExecOnSystemDb("DELETE FROM CHILD_DATALIST");
    struct Case {
        std::string inTheWay;
        bool asFolder;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"999", true, "作成できるフォルダ名は[999]までです。"},
        {"001", false, "分散データのフォルダ[" + Folder(4) + "/001]の作成に失敗しました。"},
    };
    // Each case first removes Folder(4)/999; the first case makes folder 999 so the next name
    // would pass 999, the second puts a plain file where folder 001 would be made.
    for (const Case& c : cases) {
        fs::remove_all(Folder(4) + "/999");
        if (c.asFolder)
            fs::create_directories(Folder(4) + "/" + c.inTheWay);
        else
            std::ofstream(Folder(4) + "/" + c.inTheWay) << "x";
        presenter.shown.clear();
        Press(4, Qt::Key_F3);
        ASSERT_EQ(2u, presenter.shown.size()) << c.inTheWay;
        EXPECT_EQ(AddChildQuestion, presenter.shown[0].Text);
        EXPECT_EQ(c.message, presenter.shown[1].Text);
        EXPECT_EQ(TMsgDlgType::mtError, presenter.shown[1].Type);
        // After either failure the parent's child count stays "0", no child database exists and no
        // child row is stored.
        EXPECT_EQ("0", MergedSetting(Folder(4), "合算データ数"));
        EXPECT_FALSE(fs::exists(Folder(4) + "/001/qhacc.fdb"));
        EXPECT_EQ("0", dbtest::SingleFromSystemDb("SELECT COUNT(*) FROM CHILD_DATALIST"));
    }
}

}  // namespace

namespace {

// A backup without its summary is read back into the work folder to learn
// what it holds; one that tells nothing is refused as a source. The window's
// close button pressed while that read runs leaves the screen to it; the
// screen goes on with a restore that follows and closes cleanly after both.
TEST_F(DataSentakuSaveRestoreTest, F7AfterASourceRefusedForItsBlankSummaryRestoresAndTheScreenGoesCleanly)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    TDataSentakuBox& f = OpenMaintenance();
    // As the program runs it: the screen frees itself once closed.
    f.KeepOnClose = false;
    // With KeepOnClose false the screen frees itself on close; the QPointer turns null if that
    // happens, which the checks below use to detect deletion.
    const QPointer<TDataSentakuBox> alive(&f);
    AnswerLocation(Carry());
    Press(1, Qt::Key_F6);
    ASSERT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
    TBackupTrailerValues trailer;
    // The summary is read here and kept in trailer, so AppendBackupTrailer can put it back before
    // the final restore.
    ASSERT_TRUE(trailer.GetBackupFileInfo(Carry() + "/qhacc.fbk", true));

    // The refusal comes up as the program shows it, over the progress
    // window, and is answered with Return.
    {
        // ScreenMessagePresenter shows real boxes, so the handler can catch the TMessageBox2 and
        // answer it with Return; the recording presenter is set back afterwards.
        ScreenMessagePresenter screenBoxes;
        SetMessagePresenter(&screenBoxes);
        QString refusal;
        AnswerLocation(Carry());
        // copied starts as unknown, so the permission check fails if the handler never runs.
        fs::perms copied = fs::perms::unknown;
        WhenModalShows([&refusal, &copied](QWidget* window) {
            // The work copies of the books stand while the step runs.
            std::error_code ec;
            // The error_code keeps a missing copy from throwing; a missing file reports unknown
            // permissions, which makes the check below fail.
            copied = fs::status(SystemDef.TempDir + "/qhacc.fbk", ec).permissions() |
                     fs::status(SystemDef.TempDir + "/qhacc.fdb", ec).permissions();
            auto* box = qobject_cast<TMessageBox2*>(window);
            ASSERT_NE(nullptr, box);
            refusal = box->Labels[0]->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // WhenProgressShows runs the close while the progress window is up; Acted reports whether
        // it ran.
        const WhenProgressShows closeMeanwhile([&f] { f.close(); });
        Press(2, Qt::Key_F7);
        // The work copy of the books was the user's alone while it existed.
        EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, copied);
        SetMessagePresenter(&presenter);
        ASSERT_TRUE(closeMeanwhile.Acted());
        ASSERT_TRUE(alive) << "the screen deleted itself while the restore ran";
        EXPECT_EQ(QStringLiteral("復元処理元のデータ情報が不正です。"), refusal);
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(2)));

    // The backup with its summary again: the restore goes over the data.
    trailer.AppendBackupTrailer(Carry() + "/qhacc.fbk");
    AnswerLocation(Carry());
    dstest::AnswerBox(true, seen);
    Press(2, Qt::Key_F7);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(2)));
    EXPECT_EQ(1, StatusOf(Folder(2)));
    // The step's work copies of the books went with it.
    for (const char* name : {"qhacc.fbk", "qhacc.fdb", "qhacc.ini"})
        EXPECT_FALSE(fs::exists(SystemDef.TempDir + "/" + name)) << name;
    // Flushing deferred deletes shows the screen queued no deletion of itself; form_.reset() then
    // ends it from the test side.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    form_.reset();
}

}  // namespace

namespace {

// While a save runs its screen is disabled under the progress window: a key
// released there, or the window's close button, neither chooses the row nor
// closes or deletes the screen under the running step, which ends with its
// data saved.
TEST_F(DataSentakuSaveRestoreTest, WhileAStepRunsTheScreenNeitherChoosesNorCloses)
{
    // Each act is tried on a fresh screen during an F6 save, with the old backup removed first so
    // its presence afterwards proves the save finished.
    DataRow(1, Aoba);
    const std::pair<const char*, std::function<void(TDataSentakuBox&)>> acts[] = {
        {"F12", [](TDataSentakuBox& f) { QTest::keyClick(f.PerfectGrid1, Qt::Key_F12); }},
        {"Esc", [](TDataSentakuBox& f) { QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape); }},
        {"close button", [](TDataSentakuBox& f) { f.close(); }},
    };
    for (const auto& [name, act] : acts) {
        SCOPED_TRACE(name);
        fs::remove(Carry() + "/qhacc.fbk");
        TDataSentakuBox& f = OpenMaintenance();
        f.KeepOnClose = false;
        const QPointer<TDataSentakuBox> alive(&f);
        {
            const WhenProgressShows duringStep([&f, &act] { act(f); });
            AnswerLocation(Carry());
            Press(1, Qt::Key_F6);
            ASSERT_TRUE(duringStep.Acted());
        }
        ASSERT_TRUE(alive) << "the screen deleted itself while the step ran";
        EXPECT_TRUE(f.isVisible());
        // result() 0 shows that neither F12 nor Esc nor the close chose the row or ended the
        // screen with a result.
        EXPECT_EQ(0, f.result());
        EXPECT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
        // Deferred deletes are flushed so a deletion queued during the step would show as a null
        // pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(alive) << "the screen was left to delete itself";
    }
}

}  // namespace
