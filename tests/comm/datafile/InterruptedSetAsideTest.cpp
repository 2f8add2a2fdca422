// Steps that set the company data file aside, killed part-way the way a
// power cut or the out-of-memory killer ends them: a real process, killed
// at the engine's first write of the new data file or between the two
// renames of a replacement. The data must come back at the next start, the
// next open of the data or the next such step, and be named to the user.

#include "comm/datafile/TransferBackupFixture.h"

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataStepJournal.h"
#include "dataselect/flows/DataRebuild.h"
#include "foundation/files/DataFileSetAside.h"
#include "platform/ChildProcess.h"
#include "support/PeerWait.h"
#include "support/InterruptedSteps.h"

#include <optional>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class TNextStart { Program, DataOpen, Receive };

struct KillCase {
    const char* name;
    const char* mode;  // the peer's
    const char* kept;  // the name the data file is set aside under
    const char* step;  // the step as the user is told of it
    TNextStart next;
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetAsideKillTest : public commtest::TransferBackupTest, public ::testing::WithParamInterface<KillCase> {
protected:
    std::vector<std::string> PeerArguments(const KillCase& c)
    {
        const std::string temp = SystemDef.TempDir;
        const std::string data = Data().string();
        if (std::string(c.mode) == "receive")
            return {LEDRIX_SET_ASIDE_PEER, c.mode, SystemDef.SYSDIR, data, temp, Sent().string()};
        if (std::string(c.mode) == "restore") {
            // The restore step reads the backup without its summary.
            const fs::path plain = folder_ / "plain.fbk";
            fs::copy_file(Sent(), plain);
            TBackupTrailerValues trailer;
            trailer.GetBackupFileInfo(plain.string(), true);
            return {LEDRIX_SET_ASIDE_PEER, c.mode, temp, data, plain.string()};
        }
        // The received database of a replacement: the data as sent.
        const fs::path received = folder_ / "received.fdb";
        fs::copy_file(Data() / "qhacc.fdb", received);
        return {LEDRIX_SET_ASIDE_PEER, c.mode, temp, (Data() / "qhacc.fdb").string(), received.string()};
    }
    std::vector<fs::path> Journals(const char* prefix = "qhzaside-") const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(SystemDef.TempDir))
            if (entry.path().extension() == ".journal" && entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }
};

TEST_P(SetAsideKillTest, TheNextStartPutsTheDataBackAndSaysSo)
{
    const KillCase& c = GetParam();
    const fs::path dataFile = Data() / "qhacc.fdb";
    const fs::path kept = Data() / c.kept;
    // The peer's step brings the data as it was sent; the data before the
    // step carries a mark of its own.
    SendBackup();
    std::vector<std::string> arguments = PeerArguments(c);
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','受信前')");
    fs::permissions(dataFile,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);

    const proc::ChildOptions options = steptest::PeerOptions();
    proc::ChildProcess peer(arguments, options);
    const std::optional<proc::ExitStatus> status =
        steptest::RunPeerWithDataModuleClosed(peer, [](TDM& module) { InstallDataModuleServices(module); });
    ASSERT_TRUE(status) << "the peer neither died at its point nor ended";
    ASSERT_TRUE(status->KilledBySignal()) << "the step ended before its kill: " << status->Describe();

    // Killed in the middle: the old data only under the kept name, with the
    // data file's mode, and a journal that names it.
    ASSERT_EQ(1u, Journals().size());
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);

    presenter.shown.clear();
    std::string expected = "受信前";
    switch (c.next) {
    case TNextStart::Program:
        // In the order of the program's start.
        EXPECT_TRUE(RecoverSetAsideData(SystemDef.TempDir, Data().parent_path().string(), "qhacc.fdb"));
        EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir, steptest::RootScope(Data().parent_path())));
        break;
    case TNextStart::DataOpen:
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        DM->fnAccDatDisConnected(Data().string(), false, false);
        break;
    case TNextStart::Receive:
        // The next receive puts the data back before it sets it aside
        // again, then receives the data as sent.
        backup.SyoriType = 21;
        EXPECT_TRUE(backup.RestoreReceivedData(Sent().string()));
        expected = "(none)";
        break;
    }
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ("「" + std::string(c.step) + "」が中断されていたため、処理前のデータに戻しました。\r" + dataFile.string(),
              presenter.shown.front().Text);
    EXPECT_EQ(expected, Marker());
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(Journals().empty());
    // The receive's mark on the data went with it, and was told.
    EXPECT_TRUE(Journals("qhzstep-").empty());
    EXPECT_NE(DataStatusRestoring, steptest::FolderStatus(Data()));
    if (std::string(c.mode) == "receive") {
        EXPECT_EQ(
            "「" + std::string(c.step) + "」が中断されていたため、データの状態を元に戻しました。\r" + Data().string(),
            presenter.shown.at(1).Text);
    }
    EXPECT_EQ(fs::status(dataFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SetAsideKillTest,
    ::testing::Values(KillCase{"CloudReceive", "receive", "qhacc.fdb.keep", "クラウドシェア受信", TNextStart::Receive},
                      KillCase{"CloudReceiveThenStart", "receive", "qhacc.fdb.keep", "クラウドシェア受信",
                               TNextStart::Program},
                      KillCase{"Restore", "restore", "qhacc.rs_", "データの復元", TNextStart::Program},
                      KillCase{"CashBookReplace", "replace", "qhacc.f00", "受信データの移行", TNextStart::DataOpen}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A rebuild killed at each of its named points: the copy set aside, the
// engine's backup in place, the engine writing the new data file, the
// rebuild recorded done before its copy goes. The next start leaves the
// books whole at the data's name, says so where it put them back, and
// leaves no copy behind; the next rebuild then goes through.
class RebuildKillTest : public commtest::TransferBackupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RebuildKillTest, TheNextStartLeavesTheBooksWholeAndTheNextRebuildGoesThrough)
{
    const fs::path dataFile = Data() / "qhacc.fdb";
    const fs::path kept = Data() / "qhacc.fd_";
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','再構築前')");
    const proc::ChildOptions options = steptest::PeerOptions();
    proc::ChildProcess peer({LEDRIX_SET_ASIDE_PEER, "rebuild", SystemDef.TempDir, Data().string(), GetParam()},
                            options);
    const std::optional<proc::ExitStatus> status =
        steptest::RunPeerWithDataModuleClosed(peer, [](TDM& module) { InstallDataModuleServices(module); });
    ASSERT_TRUE(status) << "the peer neither died at its point nor ended";
    ASSERT_TRUE(status->KilledBySignal()) << "the rebuild ended before its kill: " << status->Describe();

    presenter.shown.clear();
    // In the order of the program's start. Killed as its copy took its
    // name, before the journal recorded it, the rebuild had not touched the
    // data: the copy is not known whole, so it is left for the next step to
    // keep under another name, and the start says so.
    const bool recorded = std::string(GetParam()) != "aside";
    EXPECT_EQ(recorded, RecoverSetAsideData(SystemDef.TempDir, Data().parent_path().string(), "qhacc.fdb"));
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir, steptest::RootScope(Data().parent_path())));
    EXPECT_EQ("再構築前", Marker());
    if (recorded) {
        EXPECT_FALSE(fs::exists(kept));
        for (const auto& entry : fs::directory_iterator(SystemDef.TempDir))
            EXPECT_NE(".journal", entry.path().extension()) << entry.path();
    }
    if (recorded && std::string(GetParam()) != "done") {
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_EQ("「データの再構築」が中断されていたため、処理前のデータに戻しました。\r" + dataFile.string(),
                  presenter.shown.front().Text);
    }

    TDataRebuildRequest request;
    request.Folder = Data().string();
    request.TempDir = SystemDef.TempDir;
    TDataRebuild rebuild(*DM, request);
    EXPECT_EQ(TRebuildResult::Rebuilt, rebuild.Run()) << rebuild.Failure();
    EXPECT_EQ("再構築前", Marker());
    EXPECT_FALSE(fs::exists(kept));
}

INSTANTIATE_TEST_SUITE_P(Points, RebuildKillTest, ::testing::Values("aside", "backup", "rewrite", "done"));

// A copy that an earlier rebuild left beside the data, which no journal
// names, may be the only whole copy of the books: the next rebuild keeps it
// under another name and says so, and never writes over it.
TEST_F(RebuildKillTest, ACopyNoJournalNamesIsKeptAndNamed)
{
    const fs::path kept = Data() / "qhacc.fd_";
    fs::copy_file(Data() / "qhacc.fdb", kept);
    std::ofstream(kept, std::ios::app) << "the books of an earlier rebuild";
    const auto size = fs::file_size(kept);
    presenter.shown.clear();
    TDataRebuildRequest request;
    request.Folder = Data().string();
    request.TempDir = SystemDef.TempDir;
    TDataRebuild rebuild(*DM, request);
    EXPECT_EQ(TRebuildResult::Rebuilt, rebuild.Run()) << rebuild.Failure();
    ASSERT_FALSE(presenter.shown.empty());
    const std::string& told = presenter.shown.front().Text;
    ASSERT_EQ(0u, told.rfind("以前の処理で退避されたデータが残っていたため、次の名前で残しました。\r", 0)) << told;
    const fs::path named = told.substr(told.find('\r') + 1);
    ASSERT_TRUE(fs::exists(named)) << named;
    EXPECT_EQ(size, fs::file_size(named));
}

class SendKillTest : public commtest::TransferBackupTest {
protected:
    static int PlaceStatus(const fs::path& place) { return steptest::FolderStatus(place); }
    static std::vector<fs::path> StepJournals() { return steptest::StepJournalsIn(SystemDef.TempDir); }
};

// A send killed while the engine writes its backup left the data marked as
// being saved, which refused it to every later step. The next start frees
// it and says so.
TEST_F(SendKillTest, ASendKilledWritingItsBackupLeavesTheDataFreeAtTheNextStart)
{
    const proc::ChildOptions options = steptest::PeerOptions();
    proc::ChildProcess peer({LEDRIX_SET_ASIDE_PEER, "send", SystemDef.SYSDIR, Data().string(), SystemDef.TempDir,
                             (folder_ / "send.fbk").string()},
                            options);
    const std::optional<proc::ExitStatus> status =
        steptest::RunPeerWithDataModuleClosed(peer, [](TDM& module) { InstallDataModuleServices(module); });
    ASSERT_TRUE(status) << "the peer neither died at its point nor ended";
    ASSERT_TRUE(status->KilledBySignal()) << "the send ended before its kill: " << status->Describe();
    ASSERT_EQ(DataStatusSaving, PlaceStatus(Data()));
    ASSERT_EQ(1u, StepJournals().size());

    presenter.shown.clear();
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir, steptest::RootScope(folder_)));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("「データ送信」が中断されていたため、データの状態を元に戻しました。\r" + Data().string(),
              presenter.shown[0].Text);
    EXPECT_EQ(DataStatusFree, PlaceStatus(Data()));
    EXPECT_TRUE(StepJournals().empty());
}

}  // namespace
