// Steps of the selection screen that mark a data folder, killed part-way
// the way a power cut or the out-of-memory killer ends them: a real
// process, killed at a chosen write or call. The mark refused the data to
// every later step for good; the next start sets it back, puts the data
// as it was back where the step had moved it, and says so.

#include "DataSentakuTestDoubles.h"
#include "dataselect/DataListStoreFixture.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataStepJournal.h"
#include "platform/ChildProcess.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/ScopedEnv.h"
#include "support/InterruptedSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
        peer.Start();
        const proc::ExitStatus status = peer.Wait();
        ASSERT_TRUE(status.KilledBySignal()) << "the step ended before its kill: " << status.Describe();
    }
    std::vector<std::string> Told() const
    {
        std::vector<std::string> texts;
        for (const TUserMessage& m : presenter.shown)
            texts.push_back(m.Text);
        return texts;
    }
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
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir));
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
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir));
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

// A paste killed at either of its two renames. Between them the target's
// folder had stepped aside and the copy beside it had not yet taken its
// place: the place held nothing and its data lay under another name. After
// them the copy stood in the target's place, carrying the mark of its
// source (copying). The next start puts the target's own data back where
// the copy had not arrived, takes away what is left beside it, and frees
// both the target and the source that copy mode had marked.
struct PasteKillCase {
    const char* name;
    bool areas;            // between two areas of a share drive
    const char* dieAfter;  // the peer's rename
    bool targetsOwnBack;   // the target holds its own data again
    const char* told;      // of the target, before the folder
};

void PrintTo(const PasteKillCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteKillTest : public InterruptedDataStepTest, public ::testing::WithParamInterface<PasteKillCase> {};

TEST_P(PasteKillTest, TheNextStartLeavesTheTargetWholeAndBothFree)
{
    const PasteKillCase& c = GetParam();
    fs::path source = Place("0001");
    fs::path target = Place("0002");
    if (c.areas) {
        // The same data as areas of the share drive Z.
        const fs::path areas = folder_ / "share" / "ledrixzaimu";
        fs::create_directories(areas);
        fs::rename(source, areas / "sv0001");
        fs::rename(target, areas / "sv0002");
        source = areas / "sv0001";
        target = areas / "sv0002";
        fs::create_directories(folder_ / "registry");
        const ScopedEnv registry("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string());
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
        reg.WriteString("RemotePath", (folder_ / "share").string());
    }
    std::ofstream(target / "own.txt") << "the target's own";
    ASSERT_NO_FATAL_FAILURE(
        KilledPeer({c.areas ? "area-paste" : "paste", c.areas ? "Z:/ledrixzaimu/sv0001" : source.string(),
                    c.areas ? "Z:/ledrixzaimu/sv0002" : target.string(), c.dieAfter},
                   {{"LEDRIX_REGISTRY_DIR", (folder_ / "registry").string()}}));
    const fs::path replaced = target.string() + ".replaced";
    const fs::path staged = target.parent_path() / ("." + target.filename().string() + ".pasting");
    ASSERT_TRUE(fs::exists(replaced / "own.txt"));
    ASSERT_EQ(c.targetsOwnBack, fs::exists(staged / "qhacc.fdb"));
    ASSERT_NE(DataStatusFree, Status(source));

    presenter.shown.clear();
    EXPECT_TRUE(RecoverInterruptedDataSteps(SystemDef.TempDir));
    std::vector<std::string> told = Told();
    std::sort(told.begin(), told.end());
    EXPECT_EQ((std::vector<std::string>{
                  "「データのコピー」が中断されていたため、データの状態を元に戻しました。\r" + source.string(),
                  std::string(c.told) + "\r" + target.string()}),
              told);
    EXPECT_EQ(c.targetsOwnBack, fs::exists(target / "own.txt"));
    EXPECT_TRUE(fs::exists(target / "qhacc.fdb"));
    EXPECT_FALSE(fs::exists(replaced));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_EQ(DataStatusFree, Status(target));
    EXPECT_EQ(DataStatusFree, Status(source));
    EXPECT_TRUE(StepJournals().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Renames, PasteKillTest,
    ::testing::Values(
        PasteKillCase{"between_the_renames", false, "replaced", true,
                      "「データの貼り付け」が中断されていたため、処理前のデータに戻し、データの状態を元に戻しました。"},
        PasteKillCase{"after_the_copy_took_the_place", false, "swapped", false,
                      "「データの貼り付け」が中断されていたため、データの状態を元に戻しました。"},
        PasteKillCase{"areas_between_the_renames", true, "replaced", true,
                      "「データの貼り付け」が中断されていたため、処理前のデータに戻し、データの状態を元に戻しました。"},
        PasteKillCase{"areas_after_the_copy_took_the_place", true, "swapped", false,
                      "「データの貼り付け」が中断されていたため、データの状態を元に戻しました。"}),
    [](const ::testing::TestParamInfo<PasteKillCase>& info) { return std::string(info.param.name); });

}  // namespace
