// Steps of the selection screen that mark a data folder, killed part-way
// the way a power cut or the out-of-memory killer ends them: a real
// process, killed at a chosen write or call. The mark refused the data to
// every later step for good; the next start sets it back, puts the data
// as it was back where the step had moved it, and says so.

#include "DataSentakuTestDoubles.h"
#include "dataselect/DataListStoreFixture.h"
#include "foundation/backup/DatabaseBackup.h"
#include "foundation/companydata/DataInfoFile.h"
#include "dataselect/DataKeepingScope.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FileIdentity.h"
#include "foundation/program/WorkstationName.h"
#include "platform/ChildProcess.h"
#include "platform/HeldTemporary.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/PeerWait.h"
#include "support/ScopedEnv.h"
#include "support/InterruptedSteps.h"
#include "support/LoopXfsDisk.h"
#include "support/PrivateMountsRun.h"
#include "support/RemountedIdentity.h"
#include "foundation/files/RecoveryListing.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class InterruptedDataStepTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        // The share drives this computer maps are the test's own.
        fs::create_directories(folder_ / "registry");
        registry_.emplace("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string());
        SystemDef.TempDir = (folder_ / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        for (const char* name : {"0001", "0002"}) {
            const fs::path place = Place(name);
            fs::create_directories(place);
            dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), place / "qhacc.fdb");
            ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(place.string(), DataStatusFree));
            // What a share drive's area tells of its data without opening it.
            IniFile ini(DataInfoFileOfFolder(place.string()));
            ini.WriteString("DATAINFO", "SHOUGOU", std::string("会社") + name);
            ini.WriteString("DATAINFO", "CODE", name);
            ini.WriteInteger("DATAINFO", "NENDO", 1);
            ini.WriteString("DATAINFO", "KISHU", "2024/04/01");
            ini.WriteString("DATAINFO", "KIMATU", "2025/03/31");
        }
    }

    fs::path Place(const char* name) const { return folder_ / "sys" / name; }
    static int Status(const fs::path& place) { return steptest::FolderStatus(place); }
    static std::vector<fs::path> StepJournals() { return steptest::StepJournalsIn(SystemDef.TempDir); }
    // Where the data of these tests is kept, as the data selection reads it:
    // the data root, the folders the data list registers and those of the
    // share drives mapped here.
    TJournalScope Scope() const
    {
        return DataKeepingScope(DM->IBDatabaseDEF, (folder_ / "sys").string(), SystemDef.TempDir, "qhacc.fdb");
    }
    bool Recover() const { return RecoverInterruptedDataSteps(SystemDef.TempDir, Scope()); }
    // What stands beside place under a name of this program's own.
    static std::vector<fs::path> Beside(const fs::path& place, std::string_view head)
    {
        return steptest::Named(place.parent_path(), head);
    }
    // Runs the peer's step, which must die part-way.
    void KilledPeer(std::vector<std::string> arguments,
                    const std::vector<std::pair<std::string, std::string>>& environment = {})
    {
        arguments.insert(arguments.begin() + 1, {(folder_ / "sys").string(), SystemDef.TempDir});
        arguments.insert(arguments.begin(), LEDRIX_DATA_STEP_PEER);
        proc::ChildOptions options = steptest::PeerOptions();
        for (const auto& [name, value] : environment)
            options.SetEnv(name, value);
        proc::ChildProcess peer(arguments, options);
        const std::optional<proc::ExitStatus> status = steptest::RunPeerWithDataModuleClosed(peer, [](TDM&) {});
        ASSERT_TRUE(status) << "the peer neither died at its point nor ended";
        ASSERT_TRUE(status->KilledBySignal()) << "the step ended before its kill: " << status->Describe();
    }
    // A step's record as the step writes it, ended, with the folder's
    // identity as it is now.
    static std::vector<std::string> StepRecord(const char* step, const fs::path& folder, int status, const char* kind,
                                               std::vector<std::string> events = {})
    {
        std::vector<std::string> lines{step,
                                       "0",
                                       folder.string(),
                                       std::to_string(status),
                                       "1",
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       kind,
                                       "0",
                                       IdentityText(*FolderIdentityOf(folder.string())),
                                       GetPCName(),
                                       "end"};
        lines.insert(lines.end(), events.begin(), events.end());
        return lines;
    }
    static std::string LeaveJournal(const std::vector<std::string>& lines)
    {
        std::string path;
        WriteNewWorkJournal(SystemDef.TempDir, "qhzstep-", ".journal", lines, path);
        return path;
    }
    std::vector<std::string> Told() const
    {
        std::vector<std::string> texts;
        for (const TUserMessage& m : presenter.shown)
            texts.push_back(m.Text);
        return texts;
    }

    std::optional<ScopedEnv> registry_;
};

struct StepKillCase {
    const char* name;
    const char* step;
    const char* place;  // the folder the step marks
    int marked;         // its state as the kill left it
    const char* told;   // the next start's word, before the folder
};

void PrintTo(const StepKillCase& c, std::ostream* os)
{
    *os << c.name;
}

class StepKillTest : public InterruptedDataStepTest, public ::testing::WithParamInterface<StepKillCase> {};

TEST_P(StepKillTest, TheNextStartSetsTheMarkBackAndSaysSo)
{
    const StepKillCase& c = GetParam();
    const fs::path place = Place(c.place);
    const std::string step = c.step;
    std::vector<std::string> arguments{step, place.string()};
    if (step == "save")
        arguments.push_back((folder_ / "backup").string());
    ASSERT_NO_FATAL_FAILURE(KilledPeer(arguments));
    ASSERT_EQ(c.marked, Status(place));
    ASSERT_EQ(1u, StepJournals().size());

    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    EXPECT_EQ(std::vector<std::string>{std::string(c.told) + "\r" + place.string()}, Told());
    if (step == "create") {
        // The place was blank: the folder the creation made goes again.
        EXPECT_FALSE(fs::exists(place));
    } else {
        EXPECT_EQ(DataStatusFree, Status(place));
        EXPECT_TRUE(fs::exists(place / "qhacc.fdb"));
    }
    EXPECT_TRUE(StepJournals().empty());
    // Settled once: the next start has nothing to say.
    EXPECT_TRUE(Recover());
    EXPECT_EQ(1u, presenter.shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepKillTest,
    ::testing::Values(StepKillCase{"save_killed_writing_its_backup", "save", "0001", DataStatusSaving,
                                   "「データの保存」が中断されていたため、データの状態を元に戻しました。"},
                      StepKillCase{"copy_mode_never_ended", "copy", "0001", DataStatusCopying,
                                   "「データのコピー」が中断されていたため、データの状態を元に戻しました。"},
                      StepKillCase{
                          "creation_killed_as_its_program_starts", "create", "0003", DataStatusCreating,
                          "「データの新規作成」が中断されていたため、作成途中のデータフォルダを削除しました。"}),
    [](const ::testing::TestParamInfo<StepKillCase>& info) { return std::string(info.param.name); });

// A paste killed as its copy's entries move into the target one by one:
// once the journal recorded them all, before the first moved; after the
// first of the target's entries stepped aside; after the first of the
// copy's took its place; after the last did; and once the journal said the
// copy stood whole. The target also holds the office's own files, which
// the source does not: whatever the kill left, they are there after the
// next start as they were, and the target's data is either wholly its own
// again (the copy had not stood whole) or wholly the copy, with what the
// copy replaced kept aside and named. Both folders are free again. Where
// what the copy replaced is gone from aside by the next start, the copy's
// entries that replaced it stay and are named: the target never loses
// both. A target reached through a link is settled as any other.
struct PasteKillCase {
    const char* name;
    const char* dieAfter;    // the peer's kill point
    bool areas = false;      // between two areas of a share drive
    int receipts = 1;        // the source's receipts in a folder both hold
    bool asideGone = false;  // what stepped aside is gone before the next start
    bool linked = false;     // the target's row names a link to its folder
};

void PrintTo(const PasteKillCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteKillTest : public InterruptedDataStepTest, public ::testing::WithParamInterface<PasteKillCase> {};

TEST_P(PasteKillTest, TheNextStartLeavesTheTargetsOwnFilesAndItsDataWholeAndBothFree)
{
    const PasteKillCase& c = GetParam();
    const bool stoodWhole = std::string(c.dieAfter) == "swapped";
    const bool nothingMoved = std::string(c.dieAfter) == "planned";
    fs::path source = Place("0001");
    fs::path target = Place("0002");
    // The folder the paste changes, as the next start names it.
    fs::path real = target;
    if (c.areas) {
        // The same data as areas of the share drive Z.
        const fs::path areas = folder_ / "share" / "ledrixzaimu";
        fs::create_directories(areas);
        fs::rename(source, areas / "sv0001");
        fs::rename(target, areas / "sv0002");
        source = areas / "sv0001";
        target = areas / "sv0002";
        real = target;
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
    }
    if (c.linked) {
        // <root>/0003 -> <home>/real/books, registered as the link.
        real = folder_ / "real" / "books";
        fs::create_directories(real.parent_path());
        fs::rename(target, real);
        target = Place("0003");
        fs::create_directory_symlink(real, target);
        Row(3, "リンク", 1, target.string());
    }
    // The office's own files; the source has a folder of the same name.
    fs::create_directories(target / "領収書");
    std::ofstream(target / "見積書-2025.txt") << "the office's quotation";
    std::ofstream(target / "領収書" / "r-001.pdf") << "the office's receipt";
    fs::create_directories(source / "領収書");
    for (int n = 2; n < 2 + c.receipts; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "r-%03d.pdf", n);
        std::ofstream(source / "領収書" / name) << "the source's receipt";
    }
    const std::vector<std::string> own{(target / "見積書-2025.txt").string(),
                                       (target / "領収書" / "r-001.pdf").string()};
    std::vector<TFileIdentity> ownBefore;
    for (const std::string& file : own)
        ownBefore.push_back(*FileIdentityOf(file));
    const ino_t dataBefore = steptest::InodeOf(target / "qhacc.fdb");

    ASSERT_NO_FATAL_FAILURE(
        KilledPeer({c.areas ? "area-paste" : "paste", c.areas ? "Z:/ledrixzaimu/sv0001" : source.string(),
                    c.areas ? "Z:/ledrixzaimu/sv0002" : target.string(), c.dieAfter},
                   {{"LEDRIX_REGISTRY_DIR", (folder_ / "registry").string()}}));
    const std::vector<fs::path> aside = Beside(real, AsideHead);
    ASSERT_EQ(1u, aside.size());
    ASSERT_EQ(1u, Beside(real, StagedHead).size());
    ASSERT_NE(DataStatusFree, Status(source));
    if (c.asideGone)
        fs::remove_all(aside.front());

    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    std::vector<std::string> told = Told();
    std::sort(told.begin(), told.end());
    const std::string did = stoodWhole || nothingMoved ? ""
                            : c.asideGone              ? "処理前のデータに戻せるものは戻し、"
                                                       : "処理前のデータに戻し、";
    std::string targetTold =
        "「データの貼り付け」が中断されていたため、" + did + "データの状態を元に戻しました。\r" + real.string();
    // What the copy replaced is the target's own data, which the step moved
    // but did not make: it stays, named.
    if (stoodWhole)
        targetTold += "\r貼り付け前のデータは次のフォルダに残してあります。\r" + aside.front().string();
    if (c.asideGone)
        targetTold += "\r貼り付け前のデータが残っていないため、次のファイルは貼り付けたデータのまま残してあります。\r" +
                      (real / "qhacc.fdb").string() + "\r" + (real / "qhacc.ini").string();
    EXPECT_EQ(
        (std::vector<std::string>{
            "「データのコピー」が中断されていたため、データの状態を元に戻しました。\r" + source.string(), targetTold}),
        told);
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE(StillFile(own[i], ownBefore[i])) << own[i];
    // Which data file stands there: the paste's checks open it, which
    // touches its time.
    EXPECT_EQ(!stoodWhole && !c.asideGone, steptest::InodeOf(target / "qhacc.fdb") == dataBefore);
    EXPECT_TRUE(fs::exists(target / "qhacc.fdb"));
    EXPECT_EQ(stoodWhole, fs::exists(target / "領収書" / "r-002.pdf"));
    EXPECT_EQ(stoodWhole ? 1 + c.receipts : 1,
              std::distance(fs::directory_iterator(target / "領収書"), fs::directory_iterator()));
    EXPECT_EQ(stoodWhole, fs::exists(aside.front() / "qhacc.fdb"));
    EXPECT_EQ(stoodWhole, fs::exists(aside.front()));
    EXPECT_TRUE(Beside(real, StagedHead).empty());
    EXPECT_EQ(DataStatusFree, Status(target));
    EXPECT_EQ(DataStatusFree, Status(source));
    EXPECT_TRUE(StepJournals().empty());
    EXPECT_EQ(c.linked, fs::is_symlink(target));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PasteKillTest,
    ::testing::Values(PasteKillCase{"once_every_entry_was_recorded", "planned"},
                      PasteKillCase{"after_the_first_entry_stepped_aside", "replaced"},
                      PasteKillCase{"after_the_first_entry_moved_in", "entered"},
                      PasteKillCase{"after_every_entry_moved_in", "all-entered"},
                      PasteKillCase{"once_the_copy_stood_whole", "swapped"},
                      PasteKillCase{"after_every_entry_moved_in_and_the_aside_gone", "all-entered", false, 1, true},
                      // More entries than a journal of a few kilobytes holds.
                      PasteKillCase{"250_receipts_after_every_entry_moved_in", "all-entered", false, 250},
                      PasteKillCase{"250_receipts_once_the_copy_stood_whole", "swapped", false, 250},
                      PasteKillCase{"through_a_link_after_the_first_entry_moved_in", "entered", false, 1, false, true},
                      PasteKillCase{"through_a_link_once_the_copy_stood_whole", "swapped", false, 1, false, true},
                      PasteKillCase{"areas_after_the_first_entry_moved_in", "entered", true},
                      PasteKillCase{"areas_once_the_copy_stood_whole", "swapped", true}),
    [](const ::testing::TestParamInfo<PasteKillCase>& info) { return std::string(info.param.name); });

// New data killed while its program wrote the data file: what it wrote
// stays (it is no step's to remove), the place is free again, and the user
// is told that the file may be incomplete, with its name.
TEST_F(InterruptedDataStepTest, NewDataKilledWhileItsProgramWroteNamesThePossiblyIncompleteFile)
{
    const fs::path place = Place("0003");
    ASSERT_NO_FATAL_FAILURE(KilledPeer({"create-writing", place.string()}));
    ASSERT_EQ(DataStatusCreating, Status(place));
    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    EXPECT_EQ(std::vector<std::string>{"「データの新規作成」が中断されていたため、データの状態を元に戻しました。\r" +
                                       place.string() + "\r作成途中のデータファイルは不完全な可能性があります。\r" +
                                       (place / "qhacc.fdb").string()},
              Told());
    EXPECT_TRUE(fs::exists(place / "qhacc.fdb"));
    EXPECT_EQ(DataStatusFree, Status(place));
    EXPECT_TRUE(StepJournals().empty());
}

// A save killed while the engine writes its copy beside the data left that
// copy (the whole books) in the data folder for good. It bears a temporary
// name of this program's own now, which the next start sweeps, and the
// folder is freed.
TEST_F(InterruptedDataStepTest, ASaveKilledWritingBesideTheDataLeavesNothingThere)
{
    const fs::path place = Place("0001");
    const auto before = steptest::Named(place, "");
    ASSERT_NO_FATAL_FAILURE(KilledPeer({"save-beside", place.string(), (folder_ / "backup").string()}));
    ASSERT_EQ(DataStatusSaving, Status(place));
    ASSERT_EQ(before.size() + 1, steptest::Named(place, "").size()) << "the engine's copy beside the data";

    // In the order of the program's start.
    RecoverSetAsideData(SystemDef.TempDir, (folder_ / "sys").string(), "qhacc.fdb");
    EXPECT_TRUE(Recover());
    EXPECT_EQ(before, steptest::Named(place, ""));
    EXPECT_EQ(DataStatusFree, Status(place));
}

// Data registered outside the data root (a data list row may name any
// folder): a restore over it killed part-way leaves the data file half
// written, the whole data set aside beside it and the folder marked. The
// start, which knows only the data root, leaves both journals as they are,
// without a word; the data selection, which reads the data list, puts the
// data back and frees the folder.
TEST_F(InterruptedDataStepTest, DataRegisteredOutsideTheRootIsPutBackByTheDataSelection)
{
    const fs::path books = folder_ / "elsewhere" / "books";
    fs::create_directories(books);
    std::ofstream(books / "qhacc.fdb") << "the books";
    ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(books.string(), DataStatusFree));
    Row(7, "外部", 1, books.string());

    // A restore killed after its safety copy was whole, while the engine
    // wrote the data file: no destructor runs.
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        TDataStepRecord step;
        step.StepName = "データの復元";
        step.Folder = books.string();
        step.Status = DataStatusRestoring;
        step.HadData = true;
        auto* journal = new TDataStepJournal(SystemDef.TempDir, step);
        TDataInfoFile(0).SetDataStatus(books.string(), DataStatusRestoring);
        new TDataFileSetAside(SystemDef.TempDir, (books / "qhacc.fdb").string(), (books / "qhacc.rs_").string(),
                              step.StepName, TDataFileSetAside::TBy::Copy);
        journal->MarkKeptWhole();
        std::ofstream(books / "qhacc.fdb") << "half written";
        ::_exit(0);
    }
    const int status = testsupport::WaitBounded(child, "the child that sets the books aside and stops");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    presenter.shown.clear();
    const std::string root = (folder_ / "sys").string();
    EXPECT_TRUE(RecoverSetAsideData(SystemDef.TempDir, root, "qhacc.fdb"));
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir, steptest::RootScope(root)));
    EXPECT_TRUE(presenter.shown.empty());
    // The step's journal and the set-aside one, where they were.
    EXPECT_EQ(2u, steptest::Named(SystemDef.TempDir, "qhz").size());

    RecoverInterruptedStepsOfList(DM->IBDatabaseDEF, true, root, SystemDef.TempDir, "qhacc.fdb");
    std::ifstream in(books / "qhacc.fdb");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ("the books", text);
    EXPECT_FALSE(fs::exists(books / "qhacc.rs_"));
    EXPECT_EQ(DataStatusFree, Status(books));
    EXPECT_TRUE(fs::is_empty(SystemDef.TempDir));
    EXPECT_EQ(
        (std::vector<std::string>{
            "「データの復元」が中断されていたため、処理前のデータに戻しました。\r" + (books / "qhacc.fdb").string(),
            "「データの復元」が中断されていたため、データの状態を元に戻しました。\r" + books.string()}),
        Told());
}

// The data selection reads the work folder and every data folder once, for
// the journals of both kinds and for the sweep: nothing a killed step left
// is missed, wherever it lies, and a live step's temporary stays.
TEST_F(InterruptedDataStepTest, TheDataSelectionsOneReadingMissesNothingAKilledStepLeft)
{
    const fs::path data = Place("0001");
    const fs::path books = folder_ / "elsewhere" / "books";
    fs::create_directories(data / "01");
    fs::create_directories(books);
    Row(7, "外部", 1, books.string());
    std::ofstream(data / "qhacc.fdb") << "the books";
    const std::vector<fs::path> left{fs::path(SystemDef.TempDir) / ".qhztmp-Work01", data / ".qhztmp-Data01",
                                     data / "01" / ".qhztmp-Kid001", books / ".qhztmp-Else01"};
    for (const fs::path& path : left)
        std::ofstream(path) << "copy";
    std::string live = platform::OwnTemporaryPattern(Place("0002").string());
    const platform::UniqueFd held = platform::CreateHeldTemporary(live, 0, platform::THoldLock::Shared);
    ASSERT_TRUE(held);

    // A restore over the root's data killed while the engine wrote it.
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        TDataStepRecord step;
        step.StepName = "データの復元";
        step.Folder = data.string();
        step.Status = DataStatusRestoring;
        step.HadData = true;
        auto* journal = new TDataStepJournal(SystemDef.TempDir, step);
        TDataInfoFile(0).SetDataStatus(data.string(), DataStatusRestoring);
        new TDataFileSetAside(SystemDef.TempDir, (data / "qhacc.fdb").string(), (data / "qhacc.rs_").string(),
                              step.StepName, TDataFileSetAside::TBy::Move);
        journal->MarkKeptWhole();
        std::ofstream(data / "qhacc.fdb") << "half written";
        ::_exit(0);
    }
    const int status = testsupport::WaitBounded(child, "the child that sets the books aside and stops");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(2u, steptest::Named(SystemDef.TempDir, "qhz").size());

    presenter.shown.clear();
    RecoverInterruptedStepsOfList(DM->IBDatabaseDEF, true, (folder_ / "sys").string(), SystemDef.TempDir, "qhacc.fdb");
    std::ifstream in(data / "qhacc.fdb");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ("the books", text);
    EXPECT_EQ(DataStatusFree, Status(data));
    EXPECT_EQ(2u, presenter.shown.size());
    EXPECT_TRUE(fs::is_empty(SystemDef.TempDir));
    for (const fs::path& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(live));
}

// A restore into a blank place, the program's own restore of the selection
// screen, killed while the engine wrote the data file: it wrote under a
// name of the step's own inside the place, never the data file's, so that
// nothing there may pass for data. The next start removes exactly that and
// frees the place; a live step's mark, and what else the place holds, stay.
TEST_F(InterruptedDataStepTest, ARestoreIntoABlankPlaceKilledWritingLeavesNothingAtTheDataFilesName)
{
    const fs::path backup = folder_ / "backup";
    fs::create_directories(backup);
    ASSERT_TRUE(BackupFDB(ServiceProtocolLocal, "", (Place("0001") / "qhacc.fdb").string(),
                          (backup / "qhacc.fbk").string(), false));
    const fs::path place = Place("0003");
    ASSERT_NO_FATAL_FAILURE(KilledPeer({"restore-blank", place.string(), backup.string()}));
    EXPECT_FALSE(fs::exists(place / "qhacc.fdb"));
    const std::vector<fs::path> restoring = steptest::Named(place, RestoringHead);
    ASSERT_EQ(1u, restoring.size());
    EXPECT_GT(fs::file_size(restoring.front() / "qhacc.fdb"), 0u);
    ASSERT_EQ(DataStatusRestoring, Status(place));
    ASSERT_EQ(1u, StepJournals().size());
    std::ofstream(place / "notes.txt") << "the user's";

    // A step of this process over another place is live: left alone.
    TDataStepRecord live;
    live.StepName = "データの復元";
    live.Folder = Place("0004").string();
    live.Status = DataStatusRestoring;
    fs::create_directories(live.Folder);
    std::optional<TDataStepJournal> running(std::in_place, SystemDef.TempDir, live);
    ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(live.Folder, DataStatusRestoring));

    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    EXPECT_EQ(std::vector<std::string>{"「データの復元」が中断されていたため、途中まで処理されたデータを削除し、"
                                       "データの状態を元に戻しました。\r" +
                                       place.string()},
              Told());
    EXPECT_EQ((std::vector<fs::path>{place / "notes.txt", place / "qhacc.ini"}), [&] {
        std::vector<fs::path> left = steptest::Named(place, "");
        std::sort(left.begin(), left.end());
        return left;
    }());
    EXPECT_EQ(DataStatusFree, Status(place));
    EXPECT_EQ(DataStatusRestoring, Status(live.Folder));
    EXPECT_EQ(1u, StepJournals().size());

    // The live step, ended, sets its own mark back without a word.
    running.reset();
    EXPECT_EQ(DataStatusFree, Status(live.Folder));
    EXPECT_TRUE(StepJournals().empty());
    EXPECT_TRUE(Recover());
    EXPECT_EQ(1u, presenter.shown.size());
}

// A start killed while it settled a step, right after it did what it had
// noted in the step's journal (removed what a restore into a blank place
// had half written; put back the folder a paste had stepped aside): the
// next start still tells what was done.
TEST_F(InterruptedDataStepTest, AStartKilledWhileSettlingLeavesTheNextToTellIt)
{
    const fs::path blank = Place("0005");
    fs::create_directories(blank);
    const fs::path pasted = Place("0002");
    const std::string pc = GetPCName();
    struct Case {
        const char* name;
        fs::path folder;
        int status;
        std::vector<std::string> lines;
        const char* told;
    };
    const auto record = [&](const char* step, const fs::path& folder, int status, const char* hadData, const char* kind,
                            std::vector<std::string> events) {
        std::vector<std::string> lines{step,
                                       "0",
                                       folder.string(),
                                       std::to_string(status),
                                       hadData,
                                       "0",
                                       "0",
                                       "0",
                                       "0",
                                       kind,
                                       "0",
                                       IdentityText(*FolderIdentityOf(folder.string())),
                                       pc,
                                       "end"};
        lines.insert(lines.end(), events.begin(), events.end());
        return lines;
    };
    // What the killed start had done: removed the restore's own folder, and
    // renamed the folder the paste stepped aside back to its name.
    const fs::path restoring = fs::path(NewRestoringName(blank.string())).parent_path();
    const std::string restoringId = IdentityText(*FolderIdentityOf(restoring.string()));
    fs::remove_all(restoring);
    const fs::path aside = NewOwnFolderBeside(pasted.string(), AsideHead);
    fs::remove(aside);
    const std::string pastedId = IdentityText(*FolderIdentityOf(pasted.string()));
    const std::vector<Case> cases{
        {"a restore's half-written data removed", blank, DataStatusRestoring,
         record("データの復元", blank, DataStatusRestoring, "0", "restore",
                {"restoring " + restoringId + " " + restoring.string(), "did partial"}),
         "「データの復元」が中断されていたため、途中まで処理されたデータを削除し、データの状態を元に戻しました。"},
        {"a paste's target put back", pasted, DataStatusPasting,
         record("データの貼り付け", pasted, DataStatusPasting, "1", "paste",
                {"aside " + pastedId + " " + aside.string(), "did putback"}),
         "「データの貼り付け」が中断されていたため、処理前のデータに戻し、データの状態を元に戻しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(c.folder.string(), c.status));
        std::string path;
        WriteNewWorkJournal(SystemDef.TempDir, "qhzstep-", ".journal", c.lines, path);
        presenter.shown.clear();
        EXPECT_TRUE(Recover());
        EXPECT_EQ(std::vector<std::string>{c.told + std::string("\r") + c.folder.string()}, Told());
        EXPECT_EQ(DataStatusFree, Status(c.folder));
        EXPECT_TRUE(StepJournals().empty());
    }
    EXPECT_TRUE(fs::exists(pasted / "qhacc.fdb"));
}

// A restore into a blank place killed right after its file took the data
// file's name, before the folder it wrote in went: the data file is the
// whole restore. The next start takes away only the folder left empty,
// frees the place, and names the data file as the restore's whole result,
// not as data cut short. The peer saves real data and the engine restores
// it (some seconds; more on a loaded machine): only a real restore shows
// what its kill leaves.
TEST_F(InterruptedDataStepTest, ARestoreKilledAfterItsFileTookTheNameNamesTheWholeData)
{
    const fs::path blank = Place("0003");
    const fs::path backup = folder_ / "backup";
    fs::create_directories(backup);
    ASSERT_NO_FATAL_FAILURE(
        KilledPeer({"restore-blank-named", Place("0001").string(), blank.string(), backup.string()}));
    ASSERT_TRUE(fs::is_regular_file(blank / "qhacc.fdb"));
    ASSERT_EQ(1u, steptest::Named(blank, RestoringHead).size());
    ASSERT_EQ(DataStatusRestoring, Status(blank));
    const std::uintmax_t restored = fs::file_size(blank / "qhacc.fdb");

    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    EXPECT_EQ(std::vector<std::string>{"「データの復元」が中断されていたため、データの状態を元に戻しました。\r" +
                                       blank.string() +
                                       "\r「データの復元」のデータは最後まで書き込まれています。"
                                       "データ一覧に表示されていない場合も、データは次のファイルにあります。\r" +
                                       (blank / "qhacc.fdb").string()},
              Told());
    EXPECT_EQ(restored, fs::file_size(blank / "qhacc.fdb"));
    EXPECT_TRUE(steptest::Named(blank, RestoringHead).empty());
    EXPECT_EQ(DataStatusFree, Status(blank));
    EXPECT_TRUE(StepJournals().empty());
}

// The file system of the data may come back under another device number
// after the event a journal exists for (a USB disk or loop device takes
// whatever number is free): a restore into a blank place is still settled.
// A folder that is not the one recorded still is not.
TEST_F(InterruptedDataStepTest, ARestoreIntoABlankPlaceIsSettledAcrossARemount)
{
    struct Case {
        const char* name;
        TFileIdentity (*recorded)(TFileIdentity);  // how both recorded folders differ
        bool settled;
    };
    const std::vector<Case> cases{
        {"another device", steptest::OnAnotherDevice, true},
        {"another device, written before file-system ids were", steptest::OnAnotherDeviceWithoutFileSystem, false},
        {"another device and inode", steptest::AnotherInodeOnAnotherDevice, false},
    };
    const fs::path blank = Place("0005");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(blank);
        fs::create_directories(blank);
        ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(blank.string(), DataStatusRestoring));
        const fs::path written = NewRestoringName(blank.string());
        std::ofstream(written) << "the first pages of a database";
        std::optional<TFileIdentity> place = FolderIdentityOf(blank.string());
        std::optional<TFileIdentity> own = FolderIdentityOf(written.parent_path().string());
        ASSERT_TRUE(place && own && place->FileSystem != 0) << "the test's file system names its id";
        place = c.recorded(*place);
        own = c.recorded(*own);
        std::string path;
        WriteNewWorkJournal(
            SystemDef.TempDir, "qhzstep-", ".journal",
            {"データの復元", "0", blank.string(), "5", "0", "0", "0", "0", "0", "restore", "0", IdentityText(*place),
             GetPCName(), "end", "restoring " + IdentityText(*own) + " " + written.parent_path().string()},
            path);
        presenter.shown.clear();
        EXPECT_EQ(c.settled, Recover());
        ASSERT_EQ(1u, presenter.shown.size());
        if (c.settled)
            EXPECT_EQ(
                "「データの復元」が中断されていたため、途中まで処理されたデータを削除し、"
                "データの状態を元に戻しました。\r" +
                    blank.string(),
                presenter.shown[0].Text);
        else
            EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("データフォルダが処理したものではありません"))
                << presenter.shown[0].Text;
        EXPECT_EQ(!c.settled, fs::exists(written));
        EXPECT_EQ(c.settled ? DataStatusFree : DataStatusRestoring, Status(blank));
        for (const fs::path& entry : StepJournals())
            fs::remove(entry);
    }
}

// A paste killed once the target's data stepped aside, on an XFS disk that
// comes back under another loop device before the next start (XFS gives its
// device number as its id, so neither the device nor the id says the folders
// are the ones recorded): the folders are known by their inodes and birth
// times as files are by their inodes, sizes and times, and the paste is
// settled as on any disk: the target's data comes back from aside, the
// folder is free again and nothing of the step's own is left. The case runs
// again in a child process in a private mount namespace
// (support/PrivateMountsRun.h), where the disk is mounted.
TEST_F(InterruptedDataStepTest, APasteOnAnXfsDiskBackUnderAnotherLoopDeviceIsSettled)
{
    constexpr const char* InPrivateMounts = "LEDRIX_TEST_REATTACHED_XFS";
    const char* skipFile = std::getenv(InPrivateMounts);
    if (!skipFile) {
        const std::string reasons = (folder_ / "skip.txt").string();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const int status = mounttest::RunFilteredInPrivateMounts(
            std::string(info->test_suite_name()) + "." + info->name(), InPrivateMounts, reasons, 300);
        if (fs::exists(reasons)) {
            std::ifstream in(reasons);
            GTEST_SKIP() << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_EQ(0, status) << "the case in a private mount namespace failed (its output is above)";
        return;
    }
    const std::string image = (folder_ / "disk.img").string();
    const fs::path disk = folder_ / "xfs";
    const fs::path source = Place("0001");
    const fs::path target = disk / "books";
    fs::create_directories(disk);
    platform::UniqueFd firstLoop;
    platform::UniqueFd secondLoop;
    std::string first;
    std::string second;
    try {
        xfsdisk::MakeImage(image);
        firstLoop = xfsdisk::AttachToFreeLoop(image, first);
        xfsdisk::Mount(first, disk);
    } catch (const xfsdisk::Stop& stop) {
        if (stop.key == "skip") {
            std::ofstream(skipFile) << stop.reason;
            GTEST_SKIP();
        }
        FAIL() << stop.reason;
    }
    fs::copy(Place("0002"), target, fs::copy_options::recursive);
    std::ofstream(target / "見積書-2025.txt") << "the office's quotation";
    Row(3, "XFS", 1, target.string());
    const ino_t dataBefore = steptest::InodeOf(target / "qhacc.fdb");
    ASSERT_NO_FATAL_FAILURE(KilledPeer({"paste", source.string(), target.string(), "replaced"}));
    ASSERT_EQ(1u, Beside(target, AsideHead).size());
    ASSERT_EQ(1u, Beside(target, StagedHead).size());
    ASSERT_EQ(0, ::umount(disk.c_str())) << std::strerror(errno);

    // The first device stays held, so the disk comes back under another.
    try {
        secondLoop = xfsdisk::AttachToFreeLoop(image, second);
        xfsdisk::Mount(second, disk);
    } catch (const xfsdisk::Stop& stop) {
        FAIL() << stop.reason;
    }
    ASSERT_NE(first, second);

    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    std::vector<std::string> told = Told();
    std::sort(told.begin(), told.end());
    EXPECT_EQ((std::vector<std::string>{
                  "「データのコピー」が中断されていたため、データの状態を元に戻しました。\r" + source.string(),
                  "「データの貼り付け」が中断されていたため、処理前のデータに戻し、データの状態を元に戻しました。\r" +
                      target.string()}),
              told);
    EXPECT_EQ(dataBefore, steptest::InodeOf(target / "qhacc.fdb"));
    EXPECT_TRUE(fs::exists(target / "見積書-2025.txt"));
    EXPECT_TRUE(Beside(target, AsideHead).empty());
    EXPECT_TRUE(Beside(target, StagedHead).empty());
    EXPECT_EQ(DataStatusFree, Status(target));
    EXPECT_EQ(DataStatusFree, Status(source));
    EXPECT_TRUE(StepJournals().empty());
    ::umount2(disk.c_str(), MNT_DETACH);
}

// A journal that cannot be used (another workstation's: a home folder
// carried over) names, beside its folder, every folder of the step's own
// where the data's files lie: what a killed paste stepped aside (the
// target's own data) and the copy it was moving in. Nothing is touched.
TEST_F(InterruptedDataStepTest, APasteJournalThatCannotBeUsedNamesTheFoldersTheDataLiesIn)
{
    const fs::path source = Place("0001");
    const fs::path target = Place("0002");
    ASSERT_NO_FATAL_FAILURE(KilledPeer({"paste", source.string(), target.string(), "replaced"},
                                       {{"LEDRIX_COMPUTERNAME", GetPCName() + "-other"}}));
    const std::vector<fs::path> aside = Beside(target, AsideHead);
    const std::vector<fs::path> staged = Beside(target, StagedHead);
    ASSERT_EQ(1u, aside.size());
    ASSERT_EQ(1u, staged.size());
    const std::vector<fs::path> asideBefore = steptest::Named(aside.front(), "");
    const int markBefore = Status(target);

    presenter.shown.clear();
    EXPECT_FALSE(Recover());
    ASSERT_EQ(1u, presenter.shown.size());
    const std::string& text = presenter.shown[0].Text;
    EXPECT_NE(std::string::npos, text.find("ほかのコンピュータの処理の記録です")) << text;
    EXPECT_NE(std::string::npos, text.find("データ：" + target.string() + "\r")) << text;
    EXPECT_NE(std::string::npos, text.find("処理前のデータは次のフォルダに残してあります。\r" + aside.front().string()))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("貼り付けるデータのコピーは次のフォルダにあります。\r" + staged.front().string()))
        << text;
    EXPECT_EQ(asideBefore, steptest::Named(aside.front(), ""));
    EXPECT_TRUE(fs::exists(staged.front()));
    EXPECT_EQ(markBefore, Status(target));
}

// A journal in the work folder that this program's step did not write (one
// from another installation, a restored home folder, a damaged disk) is
// never applied: no data file goes, no folder is removed, moved or given an
// information file. It is renamed aside and named with its folder; a
// journal cut short is never deleted silently.
TEST_F(InterruptedDataStepTest, AJournalNoStepOfThisProgramWroteTouchesNothing)
{
    const fs::path data = Place("0001");
    const fs::path blank = folder_ / "sys" / "0005";
    const fs::path outside = folder_ / "elsewhere";
    fs::create_directories(blank);
    fs::create_directories(outside / "mine.replaced");
    std::ofstream(outside / "mine.replaced" / "notes.txt") << "the user's";
    const std::string id = IdentityText(*FolderIdentityOf(data.string()));
    const std::string pc = GetPCName();
    const auto record = [&](const fs::path& folder, const char* hadData, const char* kind, const char* made,
                            const std::string& identity) {
        return std::vector<std::string>{"データの復元", "0",  folder.string(), "5", hadData, "0", "0", "0", "0",
                                        kind,           made, identity,        pc,  "end"};
    };
    // A folder a restore into a blank place writes in first, as its event.
    const auto restoringIn = [&](const fs::path& place) {
        const fs::path own = fs::path(NewRestoringName(place.string())).parent_path();
        return "restoring " + IdentityText(*FolderIdentityOf(own.string())) + " " + own.string();
    };
    const std::string blankId = IdentityText(*FolderIdentityOf(blank.string()));
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* reason;
        int mark = DataStatusFree;  // the data's state, another step's or operator's, which stays
    };
    const std::vector<Case> cases{
        {"the earlier form, naming real data as a blank place",
         {"データの復元", "0", data.string(), "1", "0", "0", "0", "0", "0", "restore", "0", "end"},
         "以前の形式"},
        {"a blank place's restore naming real data whose folder it never saw", record(data, "0", "restore", "0", "1:2"),
         "データフォルダが処理したものではありません"},
        {"a paste that stepped a user's folder aside",
         [&] {
             auto lines = record(outside / "mine", "1", "paste", "0", "-");
             lines[3] = std::to_string(DataStatusPasting);
             lines.push_back("aside 1:2 " + (outside / "mine.replaced").string());
             return lines;
         }(),
         "記録の状態が正しくありません"},
        {"a creation of a folder outside the data",
         [&] {
             auto lines = record(outside, "0", "create", "1", IdentityText(*FolderIdentityOf(outside.string())));
             lines[3] = std::to_string(DataStatusCreating);
             return lines;
         }(),
         "データの場所の外"},
        {"another workstation's",
         [&] {
             auto lines = record(data, "1", "restore", "0", id);
             lines[12] = pc + "-other";
             return lines;
         }(),
         "ほかのコンピュータ"},
        {"cut before its end", {"データの復元", "0", data.string(), "5", "0"}, "途中で切れています"},
        {"a state no restore sets, over data another operator uses",
         [&] {
             auto lines = record(data, "1", "restore", "0", id);
             lines[3] = std::to_string(DataStatusInUse);
             return lines;
         }(),
         "処理の種類と合いません", DataStatusInUse},
        {"a save with a restore's state, over data being restored",
         [&] {
             auto lines = record(data, "1", "save", "0", id);
             lines[3] = std::to_string(DataStatusRestoring);
             return lines;
         }(),
         "処理の種類と合いません", DataStatusRestoring},
        {"done twice",
         [&] {
             auto lines = record(data, "1", "restore", "0", id);
             lines.insert(lines.end(), {"kept", "done", "done"});
             return lines;
         }(),
         "記録の状態が正しくありません"},
        {"two folders a restore writes in first",
         [&] {
             auto lines = record(blank, "0", "restore", "0", blankId);
             lines.push_back(restoringIn(blank));
             lines.push_back(restoringIn(blank));
             return lines;
         }(),
         "記録の状態が正しくありません"},
        {"a paste's entry moving in twice",
         [&] {
             auto lines = record(data, "1", "paste", "0", id);
             lines[0] = "データの貼り付け";
             lines[3] = std::to_string(DataStatusPasting);
             lines.insert(lines.end(), {"setaside " + id + " " + (folder_ / "sys" / ".qhzold-Ab12Cd").string(),
                                        "entry " + id + " qhacc.fdb", "entry " + id + " qhacc.fdb"});
             return lines;
         }(),
         "記録の状態が正しくありません"},
        {"a paste's put-back in a restore",
         [&] {
             auto lines = record(blank, "0", "restore", "0", blankId);
             lines.push_back(restoringIn(blank));
             lines.push_back("did putback");
             return lines;
         }(),
         "記録の状態が正しくありません"},
    };
    const std::size_t restoringFolders = steptest::Named(blank, RestoringHead).size();
    ASSERT_EQ(3u, restoringFolders);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(data.string(), static_cast<std::uint8_t>(c.mark)));
        std::string path;
        WriteNewWorkJournal(SystemDef.TempDir, "qhzstep-", ".journal", c.lines, path);
        presenter.shown.clear();
        EXPECT_FALSE(Recover());
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_NE(std::string::npos, presenter.shown[0].Text.find(c.reason)) << presenter.shown[0].Text;
        EXPECT_TRUE(StepJournals().size() == 1 && StepJournals()[0].string() != path) << "renamed aside";
        for (const fs::path& entry : StepJournals())
            fs::remove(entry);
        EXPECT_TRUE(fs::exists(data / "qhacc.fdb"));
        EXPECT_EQ(c.mark, Status(data));
        EXPECT_EQ(restoringFolders, steptest::Named(blank, RestoringHead).size());
        EXPECT_FALSE(fs::exists(blank / "qhacc.ini"));
        EXPECT_FALSE(fs::exists(outside / "qhacc.ini"));
        EXPECT_TRUE(fs::exists(outside / "mine.replaced" / "notes.txt"));
        EXPECT_FALSE(fs::exists(outside / "mine"));
    }

    // A folder the journal did record, but in which the step never wrote a
    // state: no information file is made there.
    for (const fs::path& own : steptest::Named(blank, RestoringHead))
        fs::remove_all(own);
    ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(data.string(), DataStatusFree));
    std::string path;
    WriteNewWorkJournal(SystemDef.TempDir, "qhzstep-", ".journal", record(blank, "0", "restore", "0", blankId), path);
    presenter.shown.clear();
    EXPECT_TRUE(Recover());
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(fs::exists(blank / "qhacc.ini"));
    EXPECT_TRUE(StepJournals().empty());
}

// A paste journal of the earliest form, whose target folder stepped aside
// whole for the copy beside it (journals a program of that form may have
// left): the folder comes back where the copy never took its place, stays,
// named, where it did, and the name it reserved goes where it never moved.
TEST_F(InterruptedDataStepTest, APasteJournalOfTheWholeFolderFormIsSettled)
{
    const fs::path target = Place("0002");
    struct Case {
        const char* name;
        bool movedAside;  // the folder stepped aside
        bool copyIn;      // the copy took its place
        const char* did;
    };
    const std::vector<Case> cases{
        {"killed before the folder stepped aside", false, false, ""},
        {"killed between the two renames", true, false, "処理前のデータに戻し、"},
        {"killed once the copy took its place", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(target.string(), DataStatusPasting));
        const ino_t dataBefore = steptest::InodeOf(target / "qhacc.fdb");
        const fs::path staged = NewOwnFolderBeside(target.string(), StagedHead);
        fs::copy_file(Place("0001") / "qhacc.fdb", staged / "qhacc.fdb");
        fs::copy_file(DataInfoFileOfFolder(target.string()), DataInfoFileOfFolder(staged.string()));
        const fs::path aside = NewOwnFolderBeside(target.string(), AsideHead);
        const std::string stagedId = IdentityText(*FolderIdentityOf(staged.string()));
        const std::vector<std::string> lines =
            StepRecord("データの貼り付け", target, DataStatusPasting, "paste",
                       {"staged " + stagedId + " " + staged.string(),
                        "aside " + IdentityText(*FolderIdentityOf(target.string())) + " " + aside.string()});
        if (c.movedAside) {
            fs::remove(aside);
            fs::rename(target, aside);
        }
        if (c.copyIn)
            fs::rename(staged, target);
        LeaveJournal(lines);

        presenter.shown.clear();
        EXPECT_TRUE(Recover());
        std::string told = std::string("「データの貼り付け」が中断されていたため、") + c.did +
                           "データの状態を元に戻しました。\r" + target.string();
        if (c.copyIn)
            told += "\r貼り付け前のデータは次のフォルダに残してあります。\r" + aside.string();
        EXPECT_EQ(std::vector<std::string>{told}, Told());
        EXPECT_EQ(!c.copyIn, steptest::InodeOf(target / "qhacc.fdb") == dataBefore);
        EXPECT_EQ(c.copyIn, fs::exists(aside / "qhacc.fdb"));
        EXPECT_FALSE(fs::exists(staged));
        EXPECT_EQ(DataStatusFree, Status(target));
        EXPECT_TRUE(StepJournals().empty());
        if (c.copyIn) {
            // The target's own data back in place for the next case.
            fs::remove_all(target);
            fs::rename(aside, target);
        }
        EXPECT_TRUE(Beside(target, AsideHead).empty());
    }
}

// Many step journals that cannot be applied, some refused by their form and
// some by their settling (another computer's): one message tells them all.
TEST_F(InterruptedDataStepTest, ManyRefusedStepJournalsAreToldInOneMessage)
{
    const fs::path data = Place("0001");
    constexpr int OtherComputers = 7;
    for (int i = 0; i < OtherComputers; ++i) {
        std::vector<std::string> lines = StepRecord("データの保存", data, DataStatusSaving, "save");
        lines[12] += "-other";
        LeaveJournal(lines);
    }
    LeaveJournal({"データの保存", "0", data.string(), "4", "1"});
    ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(data.string(), DataStatusSaving));

    presenter.shown.clear();
    EXPECT_FALSE(Recover());
    ASSERT_EQ(1u, presenter.shown.size());
    const std::string& text = presenter.shown[0].Text;
    EXPECT_NE(std::string::npos, text.find("（8 件）")) << text;
    EXPECT_NE(std::string::npos, text.find("ほかのコンピュータの処理の記録です")) << text;
    EXPECT_NE(std::string::npos, text.find("記録が途中で切れています")) << text;
    EXPECT_NE(std::string::npos, text.find("ほか 3 件")) << text;
    EXPECT_EQ(static_cast<std::size_t>(OtherComputers + 1), StepJournals().size()) << "renamed aside, kept";
    EXPECT_EQ(DataStatusSaving, Status(data));
}

// A journal settled by another start between the listing of the work
// folder and its reading is no journal to refuse: nothing is said.
TEST_F(InterruptedDataStepTest, AJournalGoneSinceTheListingIsPassedOver)
{
    const fs::path data = Place("0001");
    ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(data.string(), DataStatusSaving));
    const std::string journal = LeaveJournal(StepRecord("データの保存", data, DataStatusSaving, "save"));
    const TRecoveryListing listing(SystemDef.TempDir, Scope());
    fs::remove(journal);

    presenter.shown.clear();
    EXPECT_TRUE(RecoverInterruptedDataSteps(listing, Scope()));
    EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
    EXPECT_TRUE(StepJournals().empty());
}

// A step's journal holds at most its limit: one of exactly that size (its
// lines, then what a disk left after them) is read and applied, one byte
// more is refused without being read.
TEST_F(InterruptedDataStepTest, AStepJournalPastItsSizeIsRefusedUnread)
{
    const fs::path data = Place("0001");
    for (const std::size_t size : {DataStepJournalMaxBytes, DataStepJournalMaxBytes + 1}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(TDataInfoFile(0).SetDataStatus(data.string(), DataStatusSaving));
        const std::string journal = LeaveJournal(StepRecord("データの保存", data, DataStatusSaving, "save"));
        fs::resize_file(journal, size);  // sparse

        presenter.shown.clear();
        const bool sound = size <= DataStepJournalMaxBytes;
        EXPECT_EQ(sound, Recover());
        ASSERT_EQ(1u, presenter.shown.size());
        if (sound)
            EXPECT_EQ("「データの保存」が中断されていたため、データの状態を元に戻しました。\r" + data.string(),
                      presenter.shown[0].Text);
        else
            EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("記録が大きすぎます")) << presenter.shown[0].Text;
        EXPECT_EQ(sound ? DataStatusFree : DataStatusSaving, Status(data));
        for (const fs::path& entry : StepJournals())
            fs::remove(entry);
    }
}

// A paste whose entries the journal cannot hold (more than its limit, here
// with names as long as a path takes) is refused before any entry moved,
// with why, and the journal stays as it was.
TEST_F(InterruptedDataStepTest, EntriesPastTheJournalsLimitAreRefusedBeforeAnyMoves)
{
    const fs::path target = Place("0002");
    TDataStepRecord record;
    record.StepName = "データの貼り付け";
    record.Folder = target.string();
    record.Status = DataStatusPasting;
    record.Kind = TDataStepKind::Paste;
    std::optional<TDataStepJournal> journal(std::in_place, SystemDef.TempDir, record);
    const fs::path staged = NewOwnFolderBeside(target.string(), StagedHead);
    const fs::path aside = NewOwnFolderBeside(target.string(), AsideHead);
    ASSERT_TRUE(journal->Staged(staged.string()));
    // About 3.7 KB a line: some 4,600 lines pass 16 MiB.
    fs::path deep;
    for (int i = 0; i < 14; ++i)
        deep /= std::string(250, static_cast<char>('a' + i));
    fs::create_directories(staged / deep);
    std::vector<TPasteEntry> entries;
    for (int n = 0; n < 4700; ++n) {
        const fs::path entry = deep / (std::to_string(n) + std::string(200, 'x'));
        std::ofstream(staged / entry) << "";
        entries.push_back({entry.string(), false});
    }
    const std::uintmax_t before = fs::file_size(StepJournals().front());

    const std::string why = journal->EntriesPlanned(staged.string(), aside.string(), entries);
    EXPECT_NE(std::string::npos, why.find("（4700 件）を記録できません")) << why;
    EXPECT_NE(std::string::npos, why.find("上限の 16777216 バイトを超えます")) << why;
    EXPECT_EQ(before, fs::file_size(StepJournals().front()));
    fs::remove_all(staged);
    fs::remove(aside);
    journal.reset();
    EXPECT_TRUE(StepJournals().empty());
}

}  // namespace
