// Copying a data set onto another row of the data-selection screen (F2
// twice): the whole folder in stand-alone mode, a backup restored into the
// target on the private server in client/server mode, over real company
// databases; the checks before the target is touched, the consent, and
// what a paste leaves behind however it ends.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "dataselect/screens/DataSentakuServerFixture.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FileIdentity.h"
#include "foundation/files/FileTree.h"
#include "support/InterruptedSteps.h"
#include "support/SystemDbStatements.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;
using dstest::Col;
using dstest::Hikari;

constexpr const char* AobaCopy = "株式会社青葉商事～コピー";
constexpr const char* CopyFailed = "データのコピーに失敗しました。\r貼り付け処理を中止しました。";

// Files of the office's own that a target folder holds beside its data,
// with what they are now.
struct OwnFiles {
    explicit OwnFiles(const fs::path& folder)
    {
        fs::create_directories(folder / "領収書");
        std::ofstream(folder / "見積書-2025.txt") << "the office's quotation";
        std::ofstream(folder / "領収書" / "r-001.pdf") << "the office's receipt";
        for (const char* name : {"見積書-2025.txt", "領収書/r-001.pdf"})
            files.emplace_back((folder / name).string(), *FileIdentityOf((folder / name).string()));
    }
    void ExpectUnchanged() const
    {
        for (const auto& [file, before] : files)
            EXPECT_TRUE(StillFile(file, before)) << file;
    }
    std::vector<std::pair<std::string, TFileIdentity>> files;
};

class DataSentakuPasteTest : public dstest::MaintenanceScreenTest {
protected:
    QString Caption(const TxPlButton* button) const { return button->CaptionA().Caption; }
    QString NameShown(int rec) const { return form_->PerfectGrid1->CellText(RowOf(rec), Col::colName); }
    static std::string ListName(int rec)
    {
        return dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=" + std::to_string(rec));
    }
    // Whatever the paste did, copy mode is over, both folders are free and
    // nothing of the paste's own is left beside the target.
    void ExpectCopyModeOver(int source, int target)
    {
        EXPECT_EQ(QStringLiteral("F2:コピー"), Caption(form_->F2));
        EXPECT_EQ(1, StatusOf(Folder(source)));
        EXPECT_EQ(1, StatusOf(Folder(target)));
        for (const std::string_view head : {StagedHead, AsideHead})
            EXPECT_TRUE(steptest::Named(fs::path(Folder(target)).parent_path(), head).empty()) << head;
    }
};

TEST_F(DataSentakuPasteTest, F2TwiceCopiesTheWholeDataSetOntoABlankRowUnderTheCopysName)
{
    DataRow(1, Aoba);
    BlankRow(2);
    TDataSentakuBox& f = OpenMaintenance();

    Press(1, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("F2:貼り付け"), Caption(f.F2));
    EXPECT_EQ(6, StatusOf(Folder(1))) << "the source is marked while it is kept";
    EXPECT_TRUE(f.PerfectGrid1->toolTip().startsWith(QStringLiteral("貼り付け先を選択して［F2］を押します。")));

    std::ofstream(Folder(1) + "/memo.txt") << "the folder goes with the data";
    Press(2, Qt::Key_F2);
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(2)));
    EXPECT_TRUE(fs::exists(Folder(2) + "/memo.txt"));
    EXPECT_EQ(QString::fromUtf8(AobaCopy), NameShown(2));
    EXPECT_EQ(AobaCopy, ListName(2));
    EXPECT_EQ(AobaCopy, IniFile(Folder(2) + "/qhacc.ini").ReadString("DATAINFO", "DATALISTNAME", ""));
    EXPECT_EQ(QString::fromUtf8(Aoba), NameShown(1));
    ExpectCopyModeOver(1, 2);
}

// Merged data pasted onto a blank row brings the rows of its distributed
// children along, under the target's number and in the target's folder;
// the source keeps its own.
TEST_F(DataSentakuPasteTest, MergedDataPastedBringsItsChildRowsIntoTheTargetsFolder)
{
    DataRow(1, Aoba, 1);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=1");
    const char* const children[] = {"青葉商事 本店", "青葉商事 支店"};
    for (int n = 1; n <= 2; ++n) {
        const std::string child = Folder(1) + "/0" + std::to_string(n);
        dstest::DataSentakuWorld::PutCompanyData(child, {children[n - 1], "C1", 1, 3, 10});
        IniFile(child + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
        dbtest::ExecOnSystemDb(
            "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
            "VALUES(1," +
            std::to_string(n) + ",10000,'" + children[n - 1] + "','" + children[n - 1] + "','" + child + "',0,10)");
    }
    BlankRow(2);
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    Press(2, Qt::Key_F2);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    const auto child = [](int rec, int n) {
        return dbtest::SingleFromSystemDb("SELECT PASNAME || '|' || ENTTEXT FROM CHILD_DATALIST WHERE REC=" +
                                          std::to_string(rec) + " AND ROWNO=" + std::to_string(n));
    };
    EXPECT_EQ(Folder(2) + "/01|青葉商事 本店", child(2, 1));
    EXPECT_EQ(Folder(2) + "/02|青葉商事 支店", child(2, 2));
    EXPECT_EQ("2", dbtest::SingleFromSystemDb("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=2"));
    EXPECT_EQ("青葉商事 本店", dstest::CompanyOf(Folder(2) + "/01"));
    EXPECT_EQ(Folder(1) + "/01|青葉商事 本店", child(1, 1));
    EXPECT_EQ(Folder(1) + "/02|青葉商事 支店", child(1, 2));
}

// Sets or clears the folder's immutable flag (chattr +i); false where the
// file system has none.
bool SetImmutable(const std::string& folder, bool on)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return set;
}

// A target folder nothing can be written in (immutable) whose data came
// without its information file: the cause first in the program's words,
// then that the paste stopped, the system's reason last; the target keeps
// its data and the source is free again.
TEST_F(DataSentakuPasteTest, APasteThatCannotMarkItsTargetSaysItStopped)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    fs::remove(Folder(2) + "/qhacc.ini");
    if (!SetImmutable(Folder(2), true))
        GTEST_SKIP() << "the file system here has no immutable flag";
    OpenMaintenance();
    Press(1, Qt::Key_F2);
    Press(2, Qt::Key_F2);
    SetImmutable(Folder(2), false);
    ASSERT_EQ(1u, presenter.shown.size());
    const std::string& told = presenter.shown[0].Text;
    EXPECT_EQ(0u, told.rfind("ファイルまたはフォルダに書き込む権限がありません。\r", 0)) << told;
    const std::size_t stopped = told.find(CopyFailed);
    ASSERT_NE(std::string::npos, stopped) << told;
    EXPECT_LT(stopped, told.find("qhacc.ini")) << told;
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(2)));
    EXPECT_FALSE(form_->Context().Copy.Active) << "the copy mode is over";
    EXPECT_EQ(1, StatusOf(Folder(1)));
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(1)));
}

// The target folder also holds the office's own files, which the source
// does not: the paste copies into the folder and they stay as they were,
// in a folder the source holds as well too.
TEST_F(DataSentakuPasteTest, APasteOverOtherDataGoesOnOnlyWhenTheOperatorAgreesToTheDifferences)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const OwnFiles own(Folder(3));
    fs::create_directories(Folder(1) + "/領収書");
    std::ofstream(Folder(1) + "/領収書/r-002.pdf") << "the source's receipt";
    TDataSentakuBox& f = OpenMaintenance();

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(false, seen);
    Press(3, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ(QStringLiteral("データ貼り付け処理の続行に同意します。"), seen.agree);
    EXPECT_TRUE(
        seen.lines.startsWith(QStringLiteral("会社名に違いがありました。\n　【貼り付け元】：株式会社青葉商事\n"
                                             "　【貼り付け先】：合同会社ひかり")))
        << seen.lines.toStdString();
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(QString::fromUtf8(Hikari), NameShown(3));
    ExpectCopyModeOver(1, 3);

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F2);
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(QString::fromUtf8(AobaCopy), NameShown(3));
    EXPECT_EQ(QStringLiteral("C1"), f.PerfectGrid1->CellText(RowOf(3), Col::colCode));
    ExpectCopyModeOver(1, 3);
    own.ExpectUnchanged();
    EXPECT_TRUE(fs::exists(Folder(3) + "/領収書/r-002.pdf"));
}

TEST_F(DataSentakuPasteTest, TargetsThatCannotTakeThePasteAreRefusedBeforeTheyAreMarked)
{
    DataRow(1, Aoba);
    // A blank area inside the source's own folder: copying the folder into
    // it would copy the copy again.
    BlankRow(9);
    const std::string inner = Folder(1) + "/0009";
    fs::rename(Folder(9), inner);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET PASNAME='" + inner + "' WHERE REC=9");
    // Data another operator is using.
    World().AddRow({4, "C4", "使用中のデータ", 1, 15, 0, 0, 2});
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    Press(9, Qt::Key_F2);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("貼付先にコピー元のパスが含まれています。処理を中断します。", presenter.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtError, presenter.shown[0].Type);
    EXPECT_EQ(1, IniFile(inner + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1)) << "never marked pasting";
    EXPECT_FALSE(fs::exists(inner + "/qhacc.fdb"));
    EXPECT_EQ(1, StatusOf(Folder(1)));

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(4, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("選択データの状態"), seen.caption);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("使用中"))) << seen.text.toStdString();
    EXPECT_EQ(2, StatusOf(Folder(4)));
    EXPECT_EQ("data", [&] {
        std::ifstream in(Folder(4) + "/qhacc.fdb");
        std::string text;
        in >> text;
        return text;
    }());
    EXPECT_EQ(QStringLiteral("F2:コピー"), Caption(form_->F2));
    EXPECT_EQ(1, StatusOf(Folder(1)));
}

TEST_F(DataSentakuPasteTest, TheSourceItselfEscAndTheFormsCloseGiveTheCopyUp)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    TDataSentakuBox& f = OpenMaintenance();

    Press(1, Qt::Key_F2);
    Press(1, Qt::Key_F2);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(QStringLiteral("F2:コピー"), Caption(f.F2));
    EXPECT_EQ(1, StatusOf(Folder(1)));

    Press(1, Qt::Key_F2);
    Press(2, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "Esc gives up the copy, not the screen";
    ExpectCopyModeOver(1, 2);
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(2)));

    Press(1, Qt::Key_F2);
    f.done(2);
    EXPECT_EQ(1, StatusOf(Folder(1)));
}

TEST_F(DataSentakuPasteTest, ARefusedDeleteEndsCopyMode)
{
    DataRow(1, Aoba);
    DataRow(2, Hikari);
    SystemDef.DataDir = Folder(2);
    TDataSentakuBox& f = OpenMaintenance();

    Press(1, Qt::Key_F2);
    Press(2, Qt::Key_F5);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("このデータは前回起動データのため削除は行えません。", presenter.shown[0].Text);
    EXPECT_EQ(QStringLiteral("F2:コピー"), Caption(f.F2));
    EXPECT_EQ(1, StatusOf(Folder(1))) << "the source is not left marked copying";
}

TEST_F(DataSentakuPasteTest, ACopyThatFailsLeavesTheTargetAsItWasAndBothFree)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const OwnFiles own(Folder(3));
    // Something in the source's folder that cannot be copied.
    ASSERT_EQ(0, ::mkfifo((Folder(1) + "/pipe").c_str(), 0600));
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows(CopyFailed));
    EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(QString::fromUtf8(Hikari), NameShown(3));
    EXPECT_EQ(Hikari, ListName(3));
    EXPECT_EQ(0, form_->GetRowRecord(RowOf(3))->DATA_STATUS);
    ExpectCopyModeOver(1, 3);
    own.ExpectUnchanged();
}

// The copy's second entry cannot take its place (the file system refuses
// the rename): the first, already in place, goes back beside it, and what
// it had replaced comes back; the target is as it was, its own files too.
// Where what it replaced cannot come back at once either, it stays aside
// for the paste's journal to put back, never removed with the aside.
int RefuseTheCopysInformationFile(const char* from, const char* to)
{
    const fs::path source(from);
    if (source.filename() == "qhacc.ini" && source.parent_path().filename().string().starts_with(StagedHead)) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

int RefuseTheCopysInformationFileAndTheDatasPutBack(const char* from, const char* to)
{
    const fs::path source(from);
    if (source.filename() == "qhacc.fdb" && source.parent_path().filename().string().starts_with(AsideHead)) {
        errno = EIO;
        return -1;
    }
    return RefuseTheCopysInformationFile(from, to);
}

TEST_F(DataSentakuPasteTest, AnEntryThatCannotTakeItsPlacePutsTheTargetBackAsItWas)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const OwnFiles own(Folder(3));
    const ino_t data = steptest::InodeOf(Folder(3) + "/qhacc.fdb");
    OpenMaintenance();

    for (const filetree::RenameFunction refusal :
         {&RefuseTheCopysInformationFile, &RefuseTheCopysInformationFileAndTheDatasPutBack}) {
        SCOPED_TRACE(refusal == &RefuseTheCopysInformationFile ? "the copy's entry refused"
                                                               : "the data's put-back refused as well");
        presenter.shown.clear();
        Press(1, Qt::Key_F2);
        dstest::AnswerBox(true, seen);
        filetree::SetRename(refusal);
        Press(3, Qt::Key_F2);
        filetree::SetRename(nullptr);
        EXPECT_TRUE(presenter.Shows(CopyFailed));
        EXPECT_TRUE(presenter.Shows("貼り付けるデータを移せません。")) << presenter.shown.front().Text;
        EXPECT_EQ(data, steptest::InodeOf(Folder(3) + "/qhacc.fdb"));
        EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(3)));
        EXPECT_EQ(Hikari, ListName(3));
        ExpectCopyModeOver(1, 3);
        own.ExpectUnchanged();
        EXPECT_TRUE(steptest::StepJournalsIn(SystemDef.TempDir).empty());
    }
}

// A name the paste's journal cannot hold (a line break in it): the paste
// stops before that entry moves and the target is put back as it was.
TEST_F(DataSentakuPasteTest, ANameTheJournalCannotHoldStopsThePasteAndPutsTheTargetBack)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const OwnFiles own(Folder(3));
    std::ofstream(Folder(1) + "/two\nlines.txt") << "a name of two lines";
    const ino_t data = steptest::InodeOf(Folder(3) + "/qhacc.fdb");
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows(CopyFailed));
    EXPECT_TRUE(presenter.Shows("名前に改行などの制御文字が含まれているため記録できません。\rtwo\nlines.txt"));
    EXPECT_EQ(data, steptest::InodeOf(Folder(3) + "/qhacc.fdb"));
    EXPECT_FALSE(fs::exists(Folder(3) + "/two\nlines.txt"));
    EXPECT_EQ(Hikari, ListName(3));
    ExpectCopyModeOver(1, 3);
    own.ExpectUnchanged();
}

// What the source holds that the paste cannot put in the target whole: a
// file where the target holds a folder of the same name (the folder would
// go with all it holds), a folder where the target holds a file (the
// office's file would go), a symbolic link (no later start could know it).
// The paste stops before anything moved, and says why.
TEST_F(DataSentakuPasteTest, WhatThePasteCannotPutInWholeStopsItBeforeAnythingMovesAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& source, const fs::path& target)> lay;
        std::string (*why)(const fs::path& source, const fs::path& target);
    };
    const std::vector<Case> cases{
        {"a file of the source where the target holds a folder",
         [](const fs::path& source, const fs::path&) { std::ofstream(source / "領収書") << "the source's file"; },
         [](const fs::path&, const fs::path& target) {
             return "貼り付け先のフォルダと同じ名前のファイルが貼り付け元にあるため、フォルダを残して中止しました。\r" +
                    (target / "領収書").string();
         }},
        {"a folder of the source where the target holds a file",
         [](const fs::path& source, const fs::path& target) {
             std::ofstream(target / "notes") << "the office's notes";
             fs::create_directories(source / "notes");
             std::ofstream(source / "notes" / "a.txt") << "the source's notes";
         },
         [](const fs::path&, const fs::path& target) {
             return "貼り付け先のファイルと同じ名前のフォルダが貼り付け元にあるため、ファイルを残して中止しました。\r" +
                    (target / "notes").string();
         }},
        {"a link in the source",
         [](const fs::path& source, const fs::path&) { fs::create_symlink("qhacc.ini", source / "latest.ini"); },
         [](const fs::path& source, const fs::path&) {
             return "貼り付け元のシンボリックリンクは貼り付けられません。\r" + (source / "latest.ini").string();
         }},
    };
    int rec = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int source = rec++;
        const int target = rec++;
        DataRow(source, Aoba);
        DataRow(target, Hikari);
        c.lay(Folder(source), Folder(target));
        const OwnFiles own(Folder(target));
        // Every file of the target but its data, whose checks before the
        // paste open it (which touches its time), and its state.
        std::vector<std::pair<std::string, TFileIdentity>> all;
        for (const auto& entry : fs::recursive_directory_iterator(Folder(target)))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("qhacc."))
                all.emplace_back(entry.path().string(), *FileIdentityOf(entry.path().string()));
        const ino_t data = steptest::InodeOf(Folder(target) + "/qhacc.fdb");
        OpenMaintenance();

        presenter.shown.clear();
        Press(source, Qt::Key_F2);
        dstest::AnswerBox(true, seen);
        Press(target, Qt::Key_F2);
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ(std::string(CopyFailed) + "\r" + c.why(Folder(source), Folder(target)), presenter.shown[0].Text);
        for (const auto& [file, before] : all)
            EXPECT_TRUE(StillFile(file, before)) << file;
        EXPECT_EQ(data, steptest::InodeOf(Folder(target) + "/qhacc.fdb"));
        EXPECT_EQ(Hikari, ListName(target));
        ExpectCopyModeOver(source, target);
        own.ExpectUnchanged();
        EXPECT_TRUE(steptest::StepJournalsIn(SystemDef.TempDir).empty());
    }
}

// A copy of many entries into a folder both hold (250 receipts), more than
// a journal of a line for each in a few kilobytes would take: pasted whole.
TEST_F(DataSentakuPasteTest, ManyEntriesIntoAFolderBothHoldArePasted)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const OwnFiles own(Folder(3));
    constexpr int Receipts = 250;
    fs::create_directories(Folder(1) + "/領収書");
    for (int n = 0; n < Receipts; ++n)
        std::ofstream(Folder(1) + "/領収書/scan-" + std::to_string(1000 + n) + ".pdf") << "the source's receipt";
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F2);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(Folder(3)));
    EXPECT_EQ(Receipts + 1, std::distance(fs::directory_iterator(Folder(3) + "/領収書"), fs::directory_iterator()));
    own.ExpectUnchanged();
    ExpectCopyModeOver(1, 3);
    EXPECT_TRUE(steptest::StepJournalsIn(SystemDef.TempDir).empty());
}

// A row whose folder is a link to where the data really lies: the paste
// goes through in that folder, the link stays a link, and no journal is
// left for the next selection to refuse.
TEST_F(DataSentakuPasteTest, AFolderReachedThroughALinkIsPastedAndLeavesNoJournal)
{
    DataRow(1, Aoba);
    DataRow(3, Hikari);
    const fs::path real = folder_ / "real" / "books";
    fs::create_directories(real.parent_path());
    fs::rename(Folder(3), real);
    fs::create_directory_symlink(real, Folder(3));
    const OwnFiles own(real);
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F2);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(real.string()));
    EXPECT_TRUE(fs::is_symlink(Folder(3)));
    EXPECT_EQ(QString::fromUtf8(AobaCopy), NameShown(3));
    own.ExpectUnchanged();
    EXPECT_TRUE(steptest::StepJournalsIn(SystemDef.TempDir).empty());
    EXPECT_TRUE(steptest::Named(real.parent_path(), ".qhz").empty());
    EXPECT_EQ(1, StatusOf(real.string()));
}

// Client/server mode: the data root on the test's private server, the
// paste a backup of the source restored into the target by the engine.
class DataSentakuServerPasteTest : public DataSentakuPasteTest {
protected:
    void SetUp() override
    {
        DataSentakuPasteTest::SetUp();
        if (HasFatalFailure())
            return;
        dstest::MoveWorldOntoServer(folder_, Root());
    }
    fs::path Root() const { return folder_ / "srv" / "data"; }
    std::string ServerFolder(int rec) const { return dstest::ServerDataFolder(Root(), rec); }
    void ServerRow(int rec, const std::string& company) { dstest::AddServerRow(Root(), rec, company); }
    static std::string LockOf(int rec)
    {
        return dbtest::SingleFromSystemDb("SELECT DATALOCK FROM DATALIST WHERE REC=" + std::to_string(rec));
    }
    void ExpectServerCopyModeOver()
    {
        form_->PerfectGrid1->MoveCursor(RowOf(1), 0);
        form_->UpdateFunctionKeys();
        EXPECT_EQ(QStringLiteral("F2:コピー"), Caption(form_->F2));
        EXPECT_FALSE(fs::exists(Root() / "work" / "qhacc.100000001")) << "no copy of the data stays on the server";
    }
};

TEST_F(DataSentakuServerPasteTest, ThePasteRestoresABackupOfTheSourceIntoTheTarget)
{
    ServerRow(1, Aoba);
    ServerRow(2, "");
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("F2:貼り付け"), Caption(form_->F2));
    Press(2, Qt::Key_F2);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder(2)));
    EXPECT_EQ(AobaCopy, ListName(2));
    EXPECT_EQ(QString::fromUtf8(AobaCopy), NameShown(2));
    EXPECT_EQ("0", LockOf(2));
    ExpectServerCopyModeOver();
}

TEST_F(DataSentakuServerPasteTest, APasteWhoseCopyFailsStopsAndPutsTheStatesBack)
{
    ServerRow(1, Aoba);
    ServerRow(2, "");
    // The target's place cannot take a database: a file stands where its
    // folder would be.
    fs::remove_all(ServerFolder(2));
    std::ofstream(ServerFolder(2)) << "not a folder";
    OpenMaintenance();

    Press(1, Qt::Key_F2);
    Press(2, Qt::Key_F2);
    EXPECT_TRUE(presenter.Shows(CopyFailed));
    EXPECT_EQ("", ListName(2)) << "the target does not take the source's name over data it never got";
    EXPECT_EQ(QString(), NameShown(2));
    EXPECT_EQ(0, form_->GetRowRecord(RowOf(2))->DATA_STATUS) << "nor is it marked damaged";
    EXPECT_EQ("0", LockOf(2));
    EXPECT_TRUE(fs::is_regular_file(ServerFolder(2)));
    ExpectServerCopyModeOver();
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder(1)));
}

}  // namespace
