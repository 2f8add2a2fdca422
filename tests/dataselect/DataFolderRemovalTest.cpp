// The removal of a data set from its folder on this computer: the data's
// own files and the merged children named, nothing else. What a live step
// holds, what the office keeps under names like the data's, its backup
// beside the data and another company reached through a link stay; the
// database goes first, and once it went the data counts as deleted and a
// file that cannot go is named.

#include "dataselect/DataFolderRemoval.h"

#include "platform/HeldTemporary.h"
#include "support/ForkedChildWait.h"
#include "support/UniqueFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry below folder by its path there: a file's content, a link's
// target, a folder's mark.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(folder)))
        return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "/";
        } else {
            std::ostringstream text;
            text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            entries[name] = text.str();
        }
    }
    return entries;
}

// The data set's own files.
void WriteData(const fs::path& folder)
{
    WriteFile(folder / "qhacc.fdb", "database");
    WriteFile(folder / "qhacc.ini", "[data]");
    WriteFile(folder / "qhacc.rs_", "safety copy");
    WriteFile(folder / "qhacc.fdb.keep", "received");
}

class StandAloneRemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of this run's own: a name from the process id may be
        // another run's in another PID namespace.
        root_ = testsupport::MakeUniqueFolder("dataselect-removal");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

// What stays whatever the delete takes: each case lays out the folder, the
// removal runs with the children named, and everything the case keeps is
// there unchanged while the data's own files are gone.
TEST_F(StandAloneRemovalTest, TakesTheDataAndLeavesWhatIsNotItsOwn)
{
    struct Case {
        const char* name;
        std::vector<std::string> children;  // names below the folder
        std::function<void(const fs::path& folder, const fs::path& outside)> make;
        std::set<std::string> kept;  // all that stays in the folder, unchanged
    };
    const std::vector<Case> cases{
        {"the office's backup and papers named like the data's",
         {},
         [](const fs::path& folder, const fs::path&) {
             WriteData(folder);
             WriteFile(folder / "qhacc.fbk", "the office's backup");
             WriteFile(folder / "qhacc_memo.txt", "memo");
             WriteFile(folder / "qhacc.txt", "notes");
         },
         {"qhacc.fbk", "qhacc_memo.txt", "qhacc.txt"}},
        {"a merged child named that is a link to another company's folder",
         {"001", "link"},
         [](const fs::path& folder, const fs::path& outside) {
             WriteData(folder);
             WriteData(folder / "001");
             WriteData(outside);
             fs::create_directory_symlink(outside, folder / "link");
         },
         {"link"}},
        {"a data folder below that is not a merged child",
         {"001"},
         [](const fs::path& folder, const fs::path&) {
             WriteData(folder);
             WriteData(folder / "001");
             WriteData(folder / "yamada");
         },
         {"yamada", "yamada/qhacc.fdb", "yamada/qhacc.ini", "yamada/qhacc.rs_", "yamada/qhacc.fdb.keep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / "data";
        const fs::path outside = root_ / "outside";
        fs::remove_all(folder);
        fs::remove_all(outside);
        c.make(folder, outside);
        const auto before = Snapshot(folder);
        const auto outsideBefore = Snapshot(outside);
        std::vector<std::string> children;
        for (const std::string& child : c.children)
            children.push_back((folder / child).string());

        const TDataFolderRemoval removal = RemoveDataFolder(folder.string(), children);

        EXPECT_TRUE(removal.Done()) << removal.Failed.front();
        EXPECT_TRUE(removal.DataRemoved);
        std::map<std::string, std::string> kept;
        for (const auto& [name, what] : before)
            if (c.kept.contains(name))
                kept[name] = what;
        EXPECT_EQ(kept, Snapshot(folder));
        EXPECT_EQ(outsideBefore, Snapshot(outside));
    }
}

// A step's temporary in the data folder that its live step holds stays;
// one nobody holds (a killed step's) goes with the data.
TEST_F(StandAloneRemovalTest, ATemporaryALiveStepHoldsStays)
{
    const fs::path folder = root_ / "data";
    WriteData(folder);
    std::string held = platform::OwnTemporaryPattern(folder.string());
    const platform::UniqueFd holding = platform::CreateHeldTemporary(held, 0, platform::THoldLock::Shared);
    ASSERT_TRUE(holding);
    std::string left = platform::OwnTemporaryPattern(folder.string());
    {
        platform::CreateHeldTemporary(left, 0, platform::THoldLock::Shared);
    }

    const TDataFolderRemoval removal = RemoveDataFolder(folder.string(), {});

    EXPECT_TRUE(removal.DataRemoved);
    EXPECT_TRUE(fs::exists(held)) << "the live step's temporary went";
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(folder / "qhacc.fdb"));
}

// Runs the check in a forked child with a mount namespace of its own; the
// answer by exit code, -1 (with why) where there is no such namespace.
int InPrivateMounts(const std::function<bool()>& check, std::string& why)
{
    const pid_t child = ::fork();
    if (child < 0) {
        why = "fork failed";
        return -1;
    }
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(10);
        ::_exit(check() ? 1 : 0);
    }
    const std::optional<int> waited = forktest::WaitForForkedChild(child, std::chrono::minutes(1));
    if (!waited) {
        why = "the child did not end within a minute";
        return -1;
    }
    if (!WIFEXITED(*waited) || WEXITSTATUS(*waited) > 1) {
        why = "no private mount namespace here (no privilege for one)";
        return -1;
    }
    return WEXITSTATUS(*waited);
}

// A file that cannot be unlinked: another file mounted over it (the
// system answers EBUSY), as an immutable one answers EPERM.
bool Pin(const fs::path& file, const fs::path& over)
{
    WriteFile(over, "pinned");
    return ::mount(over.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Where only the database cannot go, nothing else of the data goes; where
// only the information file cannot, the data is deleted and that file is
// named.
TEST_F(StandAloneRemovalTest, TheDatabaseGoesFirstAndAFileLeftAfterItIsNamed)
{
    const fs::path folder = root_ / "data";
    std::string why;
    const int databasePinned = InPrivateMounts(
        [&] {
            WriteData(folder);
            WriteFile(folder / "qhacc.f00", "cash book");
            if (!Pin(folder / "qhacc.fdb", root_ / "pin"))
                return false;
            const auto before = Snapshot(folder);
            const TDataFolderRemoval removal = RemoveDataFolder(folder.string(), {});
            return !removal.DataRemoved && removal.Failed.size() == 1 && before == Snapshot(folder);
        },
        why);
    if (databasePinned < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(1, databasePinned) << "only the database could not go: the rest of the data stays with it";

    fs::remove_all(folder);
    const int informationPinned = InPrivateMounts(
        [&] {
            WriteData(folder);
            if (!Pin(folder / "qhacc.ini", root_ / "pin"))
                return false;
            const TDataFolderRemoval removal = RemoveDataFolder(folder.string(), {});
            return removal.DataRemoved && removal.Failed.size() == 1 &&
                   removal.Failed[0].starts_with((folder / "qhacc.ini").string() + ": ") &&
                   !fs::exists(folder / "qhacc.fdb") && !fs::exists(folder / "qhacc.rs_") &&
                   !fs::exists(folder / "qhacc.fdb.keep");
        },
        why);
    EXPECT_EQ(1, informationPinned) << "the data went, the information file is named";
}

}  // namespace
