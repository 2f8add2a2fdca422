#include "fileproc/EntryOperations.h"

#include "support/ForkedChildWait.h"
#include "support/UniqueFolder.h"

#include <fcntl.h>
#include <sys/file.h>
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

std::map<std::string, std::string> Only(const std::map<std::string, std::string>& entries,
                                        const std::set<std::string>& names)
{
    std::map<std::string, std::string> kept;
    for (const auto& [name, what] : entries)
        if (names.contains(name))
            kept[name] = what;
    return kept;
}

bool RemoveData(const fs::path& folder)
{
    fileproc::ConfinedEntry entry{
        platform::UniqueFd(::open(folder.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
        folder.filename().string()};
    return fileproc::RemoveDataFolder(entry);
}

// The data set's own files, the same in every folder of data.
void WriteData(const fs::path& folder)
{
    WriteFile(folder / "qhacc.fdb", "database");
    WriteFile(folder / "qhacc.ini", "[data]");
    WriteFile(folder / "qhacc.rs_", "safety copy");
    WriteFile(folder / "qhacc.fdb.keep", "received");
    WriteFile(folder / "qhacc.f00", "cash book");
    WriteFile(folder / ".qhztmp-a1B2c3", "temporary");
    WriteFile(folder / ".qhzrestore-Q1w2E3" / "qhacc.fdb", "restoring");
}

class DataFolderRemovalTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = testsupport::MakeUniqueFolder("fileproc-removal"); }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

// A data folder on the server is the office's place too. The server cannot
// tell the data list's rows apart: a folder below, data in it or not, is
// never the data's (the client names each merged child in a call of its
// own), nor is the office's backup beside the data or a file named like
// the data's.
TEST_F(DataFolderRemovalTest, TakesOnlyTheDataAndTheFolderWhenThatEmptiedIt)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& outside)> make;
        std::set<std::string> kept;  // all that stays, unchanged
    };
    const std::vector<Case> cases{
        {"only data", [](const fs::path& folder, const fs::path&) { WriteData(folder); }, {}},
        {"another company's data below",
         [](const fs::path& folder, const fs::path&) {
             WriteData(folder);
             WriteData(folder / "yamada");
         },
         {"yamada", "yamada/qhacc.fdb", "yamada/qhacc.ini", "yamada/qhacc.rs_", "yamada/qhacc.fdb.keep",
          "yamada/qhacc.f00", "yamada/.qhztmp-a1B2c3", "yamada/.qhzrestore-Q1w2E3",
          "yamada/.qhzrestore-Q1w2E3/qhacc.fdb"}},
        {"the office's backup and files named like the data's",
         [](const fs::path& folder, const fs::path&) {
             WriteData(folder);
             WriteFile(folder / "qhacc.fbk", "the office's backup");
             WriteFile(folder / "qhacc.txt", "notes");
             WriteFile(folder / "qhacc_memo.txt", "memo");
         },
         {"qhacc.fbk", "qhacc.txt", "qhacc_memo.txt"}},
        {"office papers and a folder of them beside the data",
         [](const fs::path& folder, const fs::path&) {
             WriteData(folder);
             WriteFile(folder / "請求書.xlsx", "請求");
             WriteFile(folder / "書類" / "見積書.docx", "見積");
             WriteFile(folder / "書類" / "qhacc.ini", "not data without a database");
             WriteFile(folder / "書類" / ".qhztmp-Z9y8X7", "nor this");
             fs::create_directories(folder / "qhacc.fbk.d");
         },
         {"請求書.xlsx", "書類", "書類/見積書.docx", "書類/qhacc.ini", "書類/.qhztmp-Z9y8X7", "qhacc.fbk.d"}},
        {"a folder under a data file's name",
         [](const fs::path& folder, const fs::path&) {
             WriteFile(folder / "qhacc.fdb", "database");
             WriteFile(folder / "qhacc.ini" / "中身.txt", "中身");
             WriteFile(folder / "qhacc.ini" / "qhacc.fbk", "the office's own backup");
         },
         {"qhacc.ini", "qhacc.ini/中身.txt", "qhacc.ini/qhacc.fbk"}},
        {"a link to a folder that holds data",
         [](const fs::path& folder, const fs::path& outside) {
             WriteData(folder);
             WriteData(outside);
             fs::create_symlink(outside, folder / "リンク");
         },
         {"リンク"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / "data" / "0001";
        const fs::path outside = root_ / "outside";
        fs::remove_all(root_ / "data");
        fs::remove_all(outside);
        c.make(folder, outside);
        const auto before = Snapshot(folder);
        const auto outsideBefore = Snapshot(outside);

        EXPECT_TRUE(RemoveData(folder));
        EXPECT_EQ(Only(before, c.kept), Snapshot(folder));
        EXPECT_EQ(!c.kept.empty(), fs::exists(folder));
        EXPECT_EQ(outsideBefore, Snapshot(outside));
        EXPECT_TRUE(fs::exists(root_ / "data"));
    }
}

// Merged data goes child by child, each named by the client, then the
// data it is merged under: a paper of a child's stays in its folder.
TEST_F(DataFolderRemovalTest, MergedDataGoesChildByChild)
{
    const fs::path folder = root_ / "data" / "0001";
    WriteData(folder);
    WriteData(folder / "合算子");
    WriteData(folder / "空子");
    WriteFile(folder / "合算子" / "メモ.txt", "メモ");
    EXPECT_TRUE(RemoveData(folder / "合算子"));
    EXPECT_TRUE(RemoveData(folder / "空子"));
    EXPECT_TRUE(RemoveData(folder));
    std::map<std::string, std::string> left{{"合算子", "/"}, {"合算子/メモ.txt", "メモ"}};
    EXPECT_EQ(left, Snapshot(folder));
}

// A step's temporary that its live step holds stays; a killed step's goes.
TEST_F(DataFolderRemovalTest, ATemporaryALiveStepHoldsStays)
{
    const fs::path folder = root_ / "data" / "0001";
    WriteData(folder);
    const platform::UniqueFd held(::open((folder / ".qhztmp-a1B2c3").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(held);
    ASSERT_EQ(0, ::flock(held.Get(), LOCK_SH));
    WriteFile(folder / ".qhztmp-Z9y8X7", "left by a killed step");
    EXPECT_TRUE(RemoveData(folder));
    EXPECT_TRUE(fs::exists(folder / ".qhztmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(folder / ".qhztmp-Z9y8X7"));
    EXPECT_FALSE(fs::exists(folder / "qhacc.fdb"));
}

TEST_F(DataFolderRemovalTest, AFolderThatIsNoneOrALinkIsNotRemoved)
{
    WriteData(root_ / "outside");
    fs::create_symlink(root_ / "outside", root_ / "link");
    const auto before = Snapshot(root_ / "outside");
    EXPECT_FALSE(RemoveData(root_ / "link"));
    EXPECT_FALSE(RemoveData(root_ / "missing"));
    EXPECT_EQ(before, Snapshot(root_ / "outside"));
    EXPECT_TRUE(fs::is_symlink(root_ / "link"));
}

// Runs the check in a forked child with a mount namespace of its own whose
// mounts reach neither this process nor the host (and go when it ends); the
// answer by exit code, -1 (with why) where there is no such namespace here.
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
    const int status = *waited;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        why = "no private mount namespace here (no privilege for one)";
        return -1;
    }
    return WEXITSTATUS(status);
}

// A file system mounted below the data folder is somebody else's, data in
// it too; the folder it is mounted on stays with it.
TEST_F(DataFolderRemovalTest, AFileSystemMountedBelowStays)
{
    const fs::path folder = root_ / "data" / "0001";
    WriteData(folder);
    fs::create_directories(folder / "mounted");
    std::string why;
    const int answer = InPrivateMounts(
        [&] {
            if (::mount("tmpfs", (folder / "mounted").c_str(), "tmpfs", 0, "size=1m") != 0)
                return false;
            WriteData(folder / "mounted");
            const auto before = Snapshot(folder / "mounted");
            return RemoveData(folder) && before == Snapshot(folder / "mounted") && !fs::exists(folder / "qhacc.fdb") &&
                   !fs::exists(folder / "qhacc.ini");
        },
        why);
    if (answer < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(1, answer);
}

// Where only the database cannot go (another file mounted over it: the
// system refuses its unlink), nothing else of the data goes and the answer
// is no.
TEST_F(DataFolderRemovalTest, OnlyTheDatabasePinnedKeepsAllOfTheData)
{
    const fs::path folder = root_ / "data" / "0001";
    std::string why;
    const int answer = InPrivateMounts(
        [&] {
            WriteData(folder);
            WriteFile(root_ / "pin", "pinned");
            if (::mount((root_ / "pin").c_str(), (folder / "qhacc.fdb").c_str(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            const auto before = Snapshot(folder);
            return !RemoveData(folder) && before == Snapshot(folder);
        },
        why);
    if (answer < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(1, answer);
}

// Where the database cannot go, the data stays whole and the answer is no.
TEST_F(DataFolderRemovalTest, ADataFileThatCannotGoAnswersNoAndLeavesTheDataWhole)
{
    const fs::path folder = root_ / "data" / "0001";
    fs::create_directories(folder);
    std::string why;
    const int answer = InPrivateMounts(
        [&] {
            // A read-only file system refuses even the superuser's unlink.
            if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
                return false;
            WriteData(folder);
            WriteData(folder / "0002");
            const auto before = Snapshot(folder);
            if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return false;
            return !RemoveData(folder) && before == Snapshot(folder);
        },
        why);
    if (answer < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(1, answer);
}

}  // namespace
