/*
 * Checks the file-operation layer: a guard that refuses root, system-folder and drive paths;
 * deletes, either permanent or into a freedesktop-style trash; copies and moves that follow shell
 * rules; and helpers for folders, names and sizes. The fixture builds a private tree with mkdtemp
 * and points the LEDRIX_* variables into it, so every operation stays inside that tree. Some tests
 * install a rename function that fails with EXDEV, which forces the copy-then-delete path on a
 * single disk. Messages go to a RecordingMessagePresenter, and tests check their count, type and
 * leading text.
 */
#include "foundation/files/FolderOps.h"

#include "foundation/files/XdgTrash.h"
#include "foundation/errors/WriteFailureCause.h"
#include "platform/DateTime.h"
#include "platform/Registry.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <list>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

namespace {

// Creates the parent folders first, so a nested path like "tree/x/y.txt" needs one call. Binary
// mode keeps every byte, including the embedded NUL of the 9-byte "data\0more".
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened yields no characters, so the result is an empty string rather than
// an exception.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// symlink_status counts a link as present even when its target is missing, without following it.
// The error_code overload turns a missing path into false instead of a throw.
bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Once installed with SetRenameFunction, every rename reports EXDEV, the errno a rename gives
// across file systems. The code under test then has to copy and delete even though both paths
// share one disk.
int RenameAcrossDevices(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

// mkdtemp fills in the six trailing X's inside tmpl's own buffer, which is why tmpl.data() is
// passed. canonical makes the result absolute and free of links, so spellings built from root in
// the guard test differ only in what each case appends.
fs::path MakeTempDir(const fs::path& base, const char* prefix)
{
    std::string tmpl = (base / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    return fs::canonical(tmpl);
}

// A private tree: the system folder, the registry store and the data home
// (with its trash) all live inside it.
class FolderOpsTest : public ::testing::Test {
protected:
    // sys gets keep.txt and sub so that tests can prove the guard left it untouched. The ScopedEnv
    // entries live in a std::list, whose elements never move as more are added, and each variable
    // holds only until TearDown destroys the fixture.
    void SetUp() override
    {
        root = MakeTempDir(fs::temp_directory_path(), "folderops-");
        sys = root / "sys";
        work = root / "work";
        Write(sys / "keep.txt", "system");
        fs::create_directories(sys / "sub");
        fs::create_directories(work);
        env.emplace_back("LEDRIX_SYSTEM_DIR", sys.string());
        env.emplace_back("LEDRIX_REGISTRY_DIR", (root / "reg").string());
        env.emplace_back("LEDRIX_COMMON_APPDATA", (root / "data").string());
    }
    // Resets the rename function before removing the tree. A test that stops at a failed ASSERT
    // after installing RenameAcrossDevices would otherwise leave it in place for later tests.
    void TearDown() override
    {
        SetRenameFunction(nullptr);
        fs::remove_all(root);
    }

    // Writes RemotePath under HKCU \Network\<letter>. ForceDir and GetUNCName then treat that
    // folder as the drive, as the tests below show. A failed ASSERT here returns only from this
    // helper.
    void MapDrive(const std::string& letter, const fs::path& folder)
    {
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\" + letter, true));
        reg.WriteString("RemotePath", folder.string());
    }

    // Returns an empty string when nothing was shown, so a prefix check fails cleanly instead of
    // indexing an empty vector.
    std::string LastMessage() const { return messages.shown.empty() ? std::string() : messages.shown.back().Text; }

    fs::path root, sys, work;
    std::list<ScopedEnv> env;
    RecordingMessagePresenter messages;
};

// ---------------------------------------------------------------------------
// The guard

TEST_F(FolderOpsTest, GuardRefusesEverySpellingOfTheRootTheSystemFolderAndDrives)
{
    // r and s are the string spellings that each case extends. linksys reaches the system folder
    // through a link, and linkroot reaches "/" through one.
    const std::string r = root.string();
    const std::string s = sys.string();
    fs::create_directory_symlink(sys, root / "linksys");
    fs::create_directory_symlink("/", work / "linkroot");
    struct Case {
        std::string path;
        bool deletable;  // safe to hand to a real delete if the guard failed
    };
    // Every spelling here resolves to "/", to the root of the tree, to the system folder or to a
    // drive. For example, r + "/../../.." climbs past "/" and stays there, and "c:/a/../.." enters
    // a, returns to c:/ and then tries to climb above the drive. Blank strings are refused as
    // well.
    const std::vector<Case> refused = {
        {"/", false},
        {"//", false},
        {"/.", false},
        {"/..", false},
        {"///.//..", false},
        {r + "/../../../../../../../..", false},
        {(work / "linkroot").string(), false},
        {(work / "linkroot/.").string(), false},
        {r + "/sys/../..//../../../../..", false},
        {s, true},
        {s + "/", true},
        {s + "/.", true},
        {s + "/sub/..", true},
        {r + "//sys", true},
        {r + "/nothing/../sys", true},
        {r + "/./sys/./", true},
        {r + "/sys/sub/../../sys", true},
        {(root / "linksys").string(), true},
        {r, true},
        {r + "/work/..", true},
        {"", true},
        {"   ", true},
        {"C:", true},
        {"c:", true},
        {"C:\\", true},
        {"z:/", true},
        {"C:\\.", true},
        {"C:\\\\", true},
        {"C:\\windows\\..", true},
        {"c:/a/../..", true},
    };
    // Each path is checked three ways: IsSafeShellPath, then a rename that must show the change
    // refusal, then, only where deletable, a delete that must show the delete refusal. rfind(text,
    // 0) == 0 means the message starts with that sentence.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(IsSafeShellPath(c.path));
        messages.shown.clear();
        EXPECT_FALSE(ShellDeleteEx(c.path, FO_RENAME, false, false));
        EXPECT_EQ(LastMessage().rfind("ルート・システムディレクトリは、変更できません。", 0), 0u);
        if (c.deletable) {
            messages.shown.clear();
            EXPECT_FALSE(ShellDeleteEx(c.path, FO_DELETE, false, false));
            EXPECT_EQ(LastMessage().rfind("ルート・システムディレクトリは、削除できません。", 0), 0u);
        }
    }
    // After every refused case, the system folder still holds its file and its subfolder.
    EXPECT_EQ(Read(sys / "keep.txt"), "system");
    EXPECT_TRUE(fs::is_directory(sys / "sub"));

    // Only the guarded folders themselves are refused. A subfolder or a file inside sys passes,
    // for example s + "/sub/../keep.txt", which resolves to sys/keep.txt.
    for (const std::string& allowed : {s + "/sub", s + "/sub/../keep.txt", r + "/work", r + "/other"}) {
        SCOPED_TRACE(allowed);
        EXPECT_TRUE(IsSafeShellPath(allowed));
    }
}

TEST_F(FolderOpsTest, RefusalShowsThePathAsAnErrorEvenWithoutErrorDisplay)
{
    // The fourth argument is false, which elsewhere silences errors, yet the refusal still shows
    // exactly one mtError. Its text ends with the path in angle brackets, a space and "\r".
    EXPECT_FALSE(ShellDeleteEx(sys.string(), FO_DELETE, true, false));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, "ルート・システムディレクトリは、削除できません。<" + sys.string() + "> \r");
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Exists(sys / "keep.txt"));
}

TEST_F(FolderOpsTest, WildcardThatWouldEmptyOrHitTheSystemFolderIsRefused)
{
    for (const fs::path& p : {sys / "*", sys / "*.*", root / "s*", root / "*"}) {
        SCOPED_TRACE(p);
        messages.shown.clear();
        EXPECT_FALSE(ShellDeleteEx(p.string(), FO_DELETE, false, true));
        EXPECT_THAT(LastMessage(), StartsWith("ルート・システムディレクトリは、削除できません。"));
    }
    EXPECT_TRUE(Exists(sys / "keep.txt"));
    EXPECT_TRUE(Exists(work));
    // Moving them away is refused just the same.
    EXPECT_FALSE(ShellCopyEx((sys / "*").string(), (work / "out").string(), FO_MOVE));
    // A move out of the system folder is refused with a different message, one that begins with a
    // bracketed folder name.
    EXPECT_THAT(LastMessage(), StartsWith("指定ディレクトリ["));
    EXPECT_FALSE(ShellCopyEx(sys.string(), (work / "out").string(), FO_MOVE));
    // Copying onto "/" is refused too, and work/out is never created by any of the three calls.
    EXPECT_FALSE(ShellCopyEx((work).string(), "/", FO_COPY));
    EXPECT_TRUE(Exists(sys / "keep.txt"));
    EXPECT_FALSE(Exists(work / "out"));
}

// ---------------------------------------------------------------------------
// Delete

TEST_F(FolderOpsTest, DeleteRemovesFilesFoldersAndWildcardMatches)
{
    // The names are chosen for the wildcard rules. qhacc has no extension, while qhacc2.fdb
    // differs from qhacc.* in its stem.
    for (const char* name : {"a.txt", "b.txt", "c.dat", "qhacc", "qhacc.fdb", "qhacc2.fdb"})
        Write(work / name, name);
    Write(work / "tree/x/y.txt", "y");
    Write(root / "outside/precious.txt", "p");
    fs::create_directory_symlink(root / "outside", work / "tree/link");

    // A third argument of false deletes for good, without the trash.
    EXPECT_TRUE(ShellDeleteEx((work / "*.txt").string(), FO_DELETE, false, true));
    EXPECT_FALSE(Exists(work / "a.txt"));
    EXPECT_FALSE(Exists(work / "b.txt"));
    EXPECT_TRUE(Exists(work / "c.dat"));

    // "name.*" also takes the name without an extension, as the Windows search does.
    EXPECT_TRUE(ShellDeleteEx((work / "qhacc.*").string(), FO_DELETE, false, true));
    EXPECT_FALSE(Exists(work / "qhacc"));
    EXPECT_FALSE(Exists(work / "qhacc.fdb"));
    EXPECT_TRUE(Exists(work / "qhacc2.fdb"));

    // A link inside the tree goes, what it leads to stays.
    EXPECT_TRUE(ShellDeleteEx((work / "tree").string(), FO_DELETE, false, true));
    EXPECT_FALSE(Exists(work / "tree"));
    EXPECT_EQ(Read(root / "outside/precious.txt"), "p");
    EXPECT_TRUE(messages.shown.empty());

    // With operation code 2 the call fails and c.dat stays.
    EXPECT_FALSE(ShellDeleteEx((work / "c.dat").string(), 2, false, true));
    EXPECT_TRUE(Exists(work / "c.dat"));
}

TEST_F(FolderOpsTest, DeleteOfNothingFailsAndReportsOnlyWhenAsked)
{
    // A missing path and a wildcard with no matches both fail. With the fourth argument false,
    // neither shows anything.
    EXPECT_FALSE(ShellDeleteEx((work / "missing").string(), FO_DELETE, false, false));
    EXPECT_FALSE(ShellDeleteEx((work / "*.none").string(), FO_DELETE, false, false));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(ShellDeleteEx((work / "missing").string(), FO_DELETE, false, true));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_THAT(messages.shown[0].Text, HasSubstr((work / "missing").string()));
}

TEST_F(FolderOpsTest, DeleteIntoTheTrashFollowsTheFreedesktopLayout)
{
    // The space and 表 make Path= percent-encoded: 表 is the UTF-8 bytes E8 A1 A8, so "my file
    // 表.txt" is written as "my%20file%20%E8%A1%A8.txt".
    const fs::path file = work / "my file 表.txt";
    Write(file, "first");
    ASSERT_TRUE(ShellDeleteEx(file.string(), FO_DELETE, true, true));
    EXPECT_FALSE(Exists(file));

    // The trash sits under LEDRIX_COMMON_APPDATA as data/Trash, and HomeTrashDir reports that
    // path.
    const fs::path trash = root / "data/Trash";
    EXPECT_EQ(xdgtrash::HomeTrashDir(), trash.string());
    EXPECT_EQ(Read(trash / "files/my file 表.txt"), "first");
    // MatchesRegex must match the whole text, so the info file holds exactly three lines.
    // DeletionDate has seconds and no zone.
    EXPECT_THAT(
        Read(trash / "info/my file 表.txt.trashinfo"),
        MatchesRegex(
            "\\[Trash Info\\]\nPath=" + root.string() +
            "/work/my%20file%20%E8%A1%A8\\.txt\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n"));
    // The files folder of the trash is created with mode 0700.
    EXPECT_EQ(fs::status(trash / "files").permissions() & fs::perms::all, fs::perms::owner_all);

    // The same name again gets a name of its own; a folder goes whole.
    Write(file, "second");
    Write(work / "folder/inner.txt", "inner");
    ASSERT_TRUE(ShellDeleteEx(file.string(), FO_DELETE, true, true));
    ASSERT_TRUE(ShellDeleteEx((work / "folder").string(), FO_DELETE, true, true));
    EXPECT_EQ(Read(trash / "files/my file 表.txt"), "first");
    EXPECT_EQ(Read(trash / "files/my file 表.txt.2"), "second");
    EXPECT_TRUE(Exists(trash / "info/my file 表.txt.2.trashinfo"));
    EXPECT_EQ(Read(trash / "files/folder/inner.txt"), "inner");
}

TEST_F(FolderOpsTest, TrashAcrossFileSystemsCopiesAndRefusesToSwallowItself)
{
    // With every rename failing with EXDEV, the folder is copied into the trash and then removed
    // from work.
    Write(work / "far/deep.txt", "deep");
    SetRenameFunction(RenameAcrossDevices);
    ASSERT_TRUE(ShellDeleteEx((work / "far").string(), FO_DELETE, true, true));
    EXPECT_FALSE(Exists(work / "far"));
    EXPECT_EQ(Read(root / "data/Trash/files/far/deep.txt"), "deep");
    // The real rename is restored, so the next refusal does not depend on copying.
    SetRenameFunction(nullptr);

    // The data home holds the trash: it cannot go into it.
    messages.shown.clear();
    // Trashing data would move the trash into itself. It fails with one message, and the earlier
    // trashed folder is still there.
    EXPECT_FALSE(ShellDeleteEx((root / "data").string(), FO_DELETE, true, true));
    EXPECT_EQ(Read(root / "data/Trash/files/far/deep.txt"), "deep");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The space becomes %20, "%" becomes %25 and ü (UTF-8 C3 BC) becomes %C3%BC, while "/" and "~"
    // stay as they are.
    EXPECT_EQ(xdgtrash::EscapeTrashPath("/a b/%/ü~"), "/a%20b/%25/%C3%BC~");
}

// ---------------------------------------------------------------------------
// Copy and move

TEST_F(FolderOpsTest, CopyFilesAndFoldersWithTheShellRules)
{
    Write(work / "src/a.txt", "A");
    Write(work / "src/sub/b.txt", "B");
    Write(root / "outside/o.txt", "o");
    // src holds a link to a folder outside, to check that copies keep links as links.
    fs::create_directory_symlink(root / "outside", work / "src/link");
    const std::string src = (work / "src").string();

    // A file to a new name in a folder that does not exist yet.
    ASSERT_TRUE(ShellCopyEx(src + "/a.txt", (work / "new/dir/renamed.txt").string(), FO_COPY));
    EXPECT_EQ(Read(work / "new/dir/renamed.txt"), "A");
    // A file into an existing folder, then over an existing file.
    ASSERT_TRUE(ShellCopyEx(src + "/a.txt", (work / "new").string(), FO_COPY));
    EXPECT_EQ(Read(work / "new/a.txt"), "A");
    Write(work / "src/a.txt", "A2");
    // The third copy overwrites new/a.txt, which the second one made, with the changed source
    // "A2".
    ASSERT_TRUE(ShellCopyEx(src + "/a.txt", (work / "new/a.txt").string(), FO_COPY));
    EXPECT_EQ(Read(work / "new/a.txt"), "A2");

    // A folder to a new name: the whole tree, links kept as links.
    ASSERT_TRUE(ShellCopyEx(src, (work / "copy").string(), FO_COPY));
    EXPECT_EQ(Read(work / "copy/sub/b.txt"), "B");
    EXPECT_TRUE(fs::is_symlink(work / "copy/link"));
    EXPECT_EQ(fs::read_symlink(work / "copy/link"), root / "outside");

    // A folder into an existing folder merges with what is there.
    Write(work / "dest/src/sub/b.txt", "old");
    Write(work / "dest/src/other.txt", "other");
    ASSERT_TRUE(ShellCopyEx(src, (work / "dest").string(), FO_COPY));
    EXPECT_EQ(Read(work / "dest/src/sub/b.txt"), "B");
    EXPECT_EQ(Read(work / "dest/src/other.txt"), "other");
    EXPECT_EQ(Read(work / "dest/src/a.txt"), "A2");

    // A wildcard source fills a folder that it creates.
    ASSERT_TRUE(ShellCopyEx(src + "/*.*", (work / "wild").string(), FO_COPY));
    EXPECT_EQ(Read(work / "wild/a.txt"), "A2");
    EXPECT_EQ(Read(work / "wild/sub/b.txt"), "B");
    EXPECT_TRUE(Exists(work / "src/a.txt"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FolderOpsTest, CopyRefusesCopiesIntoThemselves)
{
    Write(work / "src/a.txt", "A");
    const std::string src = (work / "src").string();
    // The first four calls each fail with their own message, four in all. The last two, an unknown
    // operation code 3 and a missing source, must create nothing at x.
    EXPECT_FALSE(ShellCopyEx(src, src + "/inner", FO_COPY));
    EXPECT_FALSE(ShellCopyEx(src, src, FO_COPY));
    EXPECT_FALSE(ShellCopyEx(src + "/a.txt", src + "/a.txt", FO_COPY));
    EXPECT_FALSE(ShellCopyEx(src, src + "/inner", FO_MOVE));
    EXPECT_EQ(messages.shown.size(), 4u);
    EXPECT_FALSE(Exists(work / "src/inner"));
    EXPECT_EQ(Read(work / "src/a.txt"), "A");
    EXPECT_FALSE(ShellCopyEx(src, (work / "x").string(), 3));
    EXPECT_FALSE(ShellCopyEx((work / "missing").string(), (work / "x").string(), FO_COPY));
    EXPECT_FALSE(Exists(work / "x"));
}

TEST_F(FolderOpsTest, MoveRenamesAndMergesWithinOneFileSystem)
{
    Write(work / "src/a.txt", "A");
    Write(work / "dest/src/b.txt", "B");
    ASSERT_TRUE(ShellCopyEx((work / "src").string(), (work / "dest").string(), FO_MOVE));
    EXPECT_FALSE(Exists(work / "src"));
    EXPECT_EQ(Read(work / "dest/src/a.txt"), "A");
    EXPECT_EQ(Read(work / "dest/src/b.txt"), "B");

    Write(work / "f.txt", "new");
    Write(work / "g.txt", "old");
    // Moving a file onto an existing file replaces it.
    ASSERT_TRUE(ShellCopyEx((work / "f.txt").string(), (work / "g.txt").string(), FO_MOVE));
    EXPECT_EQ(Read(work / "g.txt"), "new");
    EXPECT_FALSE(Exists(work / "f.txt"));
}

TEST_F(FolderOpsTest, MoveAcrossFileSystemsCopiesThenDeletes)
{
    Write(work / "src/a.txt", "A");
    Write(work / "src/sub/b.txt", "B");
    // alias is a relative link, and the cross-device move keeps its target text "a.txt" unchanged.
    fs::create_symlink("a.txt", work / "src/alias");
    Write(work / "target/f.txt", "old");
    Write(work / "f.txt", "new");
    SetRenameFunction(RenameAcrossDevices);

    ASSERT_TRUE(ShellCopyEx((work / "src").string(), (work / "moved").string(), FO_MOVE));
    EXPECT_FALSE(Exists(work / "src"));
    EXPECT_EQ(Read(work / "moved/a.txt"), "A");
    EXPECT_EQ(Read(work / "moved/sub/b.txt"), "B");
    EXPECT_EQ(fs::read_symlink(work / "moved/alias"), "a.txt");

    // Over an existing file.
    ASSERT_TRUE(ShellCopyEx((work / "f.txt").string(), (work / "target").string(), FO_MOVE));
    EXPECT_EQ(Read(work / "target/f.txt"), "new");
    EXPECT_FALSE(Exists(work / "f.txt"));
}

TEST_F(FolderOpsTest, FailedMoveAcrossFileSystemsKeepsTheSourceWhole)
{
    Write(work / "src/a.txt", "A");
    // A FIFO cannot be copied, so the copy half of the move fails. The partial target is gone
    // afterwards, the source is whole, and exactly one message reports the failed move.
    ASSERT_EQ(::mkfifo((work / "src/pipe").c_str(), 0600), 0);  // cannot be copied
    SetRenameFunction(RenameAcrossDevices);
    EXPECT_FALSE(ShellCopyEx((work / "src").string(), (work / "moved").string(), FO_MOVE));
    EXPECT_EQ(Read(work / "src/a.txt"), "A");
    EXPECT_TRUE(Exists(work / "src/pipe"));
    EXPECT_FALSE(Exists(work / "moved"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(messages.shown[0].Text, HasSubstr("移動できませんでした"));
}

TEST_F(FolderOpsTest, MoveBetweenRealFileSystems)
{
    struct stat a {
    }, b{};
    // The test runs only when /dev/shm is on a different device from the temp tree.
    if (::stat("/dev/shm", &b) != 0 || ::stat(root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path shm = MakeTempDir("/dev/shm", "folderops-");
    Write(work / "src/sub/b.txt", "B");
    // The first move gives src a new name on the other file system. The second moves it back into
    // work, an existing folder, so it lands as work/src again.
    const bool there = ShellCopyEx((work / "src").string(), (shm / "src").string(), FO_MOVE);
    const bool back = ShellCopyEx((shm / "src").string(), work.string(), FO_MOVE);
    const bool shmEmpty = fs::is_empty(shm);
    // The results are kept in bools so that shm is removed before any expectation is reported.
    fs::remove_all(shm);
    EXPECT_TRUE(there);
    EXPECT_TRUE(back);
    EXPECT_TRUE(shmEmpty);
    EXPECT_EQ(Read(work / "src/sub/b.txt"), "B");
}

TEST_F(FolderOpsTest, CopyFileExReplacesTheTargetKeepingModeAndTime)
{
    // The source holds an embedded NUL, mode 0700 and a time 48 hours old. All three must reach
    // the replaced target.
    Write(work / "s.bin", std::string("data\0more", 9));
    fs::permissions(work / "s.bin", fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(work / "s.bin", stamp);
    Write(work / "t.bin", "old target");

    ASSERT_TRUE(CopyFileEx((work / "s.bin").string(), (work / "t.bin").string()));
    EXPECT_EQ(Read(work / "t.bin"), std::string("data\0more", 9));
    EXPECT_EQ(fs::status(work / "t.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_EQ(fs::last_write_time(work / "t.bin"), stamp);

    fs::create_directory(work / "dir");
    // Five failures follow: a missing source, a folder as source, a target in a missing folder, a
    // folder as target, and a source copied onto itself. None of them changes t.bin or s.bin.
    EXPECT_FALSE(CopyFileEx((work / "missing").string(), (work / "t.bin").string()));
    EXPECT_FALSE(CopyFileEx((work / "dir").string(), (work / "t.bin").string()));
    EXPECT_FALSE(CopyFileEx((work / "s.bin").string(), (work / "no/such/dir/t.bin").string()));
    EXPECT_FALSE(CopyFileEx((work / "s.bin").string(), (work / "dir").string()));
    EXPECT_FALSE(CopyFileEx((work / "s.bin").string(), (work / "s.bin").string()));
    EXPECT_EQ(Read(work / "t.bin"), std::string("data\0more", 9));
    EXPECT_EQ(Read(work / "s.bin"), std::string("data\0more", 9));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(work))
        ++entries;
    // Only s.bin, t.bin and dir remain in work.
    EXPECT_EQ(entries, 3);
}

// A copy that cannot read its source says no cause of the target's: the
// operator can free a disk or make a folder, not mend what he copies from
// by doing so. Only a failure on the place the copy writes leads with its
// cause; a source that lies in that same place is still read, not written.
TEST_F(FolderOpsTest, AReadFailureOfTheSourceLeadsWithNoCauseOfTheTarget)
{
    fs::create_directories(work / "out");
    fs::create_directory(work / "dir");
    Write(work / "s.bin", "data");
    struct Case {
        const char* name;
        fs::path source;
        fs::path target;
        std::string cause;  // the sentence the message leads with; empty: none
    };
    // KnownWriteFailureCause turns the error_code into the sentence a message would lead with, and
    // value_or("") makes "no known cause" compare equal to an empty cause.
    const std::vector<Case> cases{
        {"a source gone, in another folder", work / "missing", work / "out" / "t.bin", ""},
        {"a source gone, in the target's own folder", work / "out" / "missing", work / "out" / "t.bin", ""},
        {"a folder where a file is read, in the target's folder", work / "dir", work / "t.bin", ""},
        {"the target's folder gone", work / "s.bin", work / "no" / "such" / "t.bin", "フォルダが存在しません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code cause;
        EXPECT_FALSE(CopyFileEx(c.source.string(), c.target.string(), cause));
        EXPECT_EQ(c.cause, KnownWriteFailureCause(cause).value_or(""));

        // The shell's copy makes the target's folders itself and copies
        // folders whole: its message, for a source gone.
        if (fs::exists(c.source) || !c.cause.empty())
            continue;
        messages.shown.clear();
        EXPECT_FALSE(ShellCopyEx(c.source.string(), c.target.string(), FO_COPY));
        ASSERT_EQ(1u, messages.shown.size());
        EXPECT_EQ(0u,
                  messages.shown[0].Text.find("\"" + c.source.string() + "\" を \"" + c.target.string() + "\" へ複写"))
            << messages.shown[0].Text;
    }
}

// ---------------------------------------------------------------------------
// Folders, names and sizes

TEST_F(FolderOpsTest, ForceDirCreatesParentsButNeverABareDrive)
{
    // ForceDir succeeds on an existing folder and on a nested new one. It fails for a path under a
    // file and for blank input.
    EXPECT_TRUE(ForceDir(work.string()));
    EXPECT_TRUE(ForceDir((work / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(work / "a/b/c"));
    Write(work / "file", "x");
    EXPECT_FALSE(ForceDir((work / "file/sub").string()));
    EXPECT_FALSE(ForceDir(""));
    EXPECT_FALSE(ForceDir("  "));
    // A bare drive letter is refused, and no relative entry with that name is created.
    for (const char* drive : {"Q:", "q:\\", "Q:/"}) {
        EXPECT_FALSE(ForceDir(drive)) << drive;
        EXPECT_FALSE(Exists(drive)) << drive;
    }
    // A mapped drive is its folder.
    fs::create_directory(root / "share");
    // X maps to share, so "X:" and a path under it resolve there. Y maps to a folder that does not
    // exist, and ForceDir refuses it rather than creating gone.
    MapDrive("X", root / "share");
    EXPECT_TRUE(ForceDir("X:"));
    EXPECT_TRUE(ForceDir("X:\\data\\2024"));
    EXPECT_TRUE(fs::is_directory(root / "share/data/2024"));
    MapDrive("Y", root / "gone");
    EXPECT_FALSE(ForceDir("Y:\\"));
    EXPECT_FALSE(Exists(root / "gone"));
}

TEST(PathDelimiters, AddAndRemoveOneTrailingDelimiter)
{
    // Only one trailing delimiter is removed, so "/a//" becomes "/a/" and "/" becomes "".
    // IncludePathDelim adds one only when none is there, which turns "" into "/".
    const struct {
        const char* path;
        const char* excluded;
        const char* included;
    } cases[] = {
        {"/a/b", "/a/b", "/a/b/"}, {"/a/b/", "/a/b", "/a/b/"}, {"/a//", "/a/", "/a//"}, {"/", "", "/"}, {"", "", "/"},
        {"表/", "表", "表/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExcludePathDelim(c.path), c.excluded) << c.path;
        EXPECT_EQ(IncludePathDelim(c.path), c.included) << c.path;
    }
}

TEST_F(FolderOpsTest, SubDirListHoldsFoldersOnly)
{
    // There are four folders, one of them hidden and one non-ASCII, alongside a file, a link to a
    // folder and a broken link.
    for (const char* d : {"zeta", "alpha", "データ", ".hidden"})
        fs::create_directories(work / d / "inner");
    Write(work / "file.txt", "f");
    fs::create_directory_symlink(work / "alpha", work / "link");
    fs::create_symlink(work / "nowhere", work / "broken");

    std::vector<std::string> list{"stale"};
    // The list is cleared first, so "stale" is dropped. With 1 it holds bare names sorted by
    // bytes, so the UTF-8 データ comes after zeta. The folder link counts as a folder, while the file
    // and the broken link do not.
    GetSubDirList(work.string(), 1, list);
    EXPECT_EQ(list, (std::vector<std::string>{".hidden", "alpha", "link", "zeta", "データ"}));
    // With 0 the entries are full paths. The input's trailing "/" is not doubled, giving work +
    // "/alpha".
    GetSubDirList(work.string() + "/", 0, list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1], work.string() + "/alpha");

    // A missing folder or a blank path leaves the list empty, even when it held entries before.
    GetSubDirList((work / "missing").string(), 1, list);
    EXPECT_TRUE(list.empty());
    list = {"stale"};
    GetSubDirList(" ", 1, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(FolderOpsTest, FileSize64CountsBeyondFourGigabytes)
{
    Write(work / "b.dat", "12345");
    Write(work / "a.dat", "1");
    {
        std::ofstream(work / "big.bin");
    }
    // The sparse file is 5,000,000,000 bytes, beyond what 32 bits can count, and takes almost no
    // disk space.
    fs::resize_file(work / "big.bin", 5'000'000'000ULL);  // sparse
    EXPECT_EQ(GetFileSize64((work / "big.bin").string()), 5'000'000'000LL);
    EXPECT_EQ(GetFileSize64((work / "b.dat").string()), 5);
    // A wildcard reports the size of the first match by name: a.dat sorts before b.dat, so the
    // result is 1. A missing path, no match, a folder and an empty string all give 0.
    EXPECT_EQ(GetFileSize64((work / "*.dat").string()), 1);  // first match by name
    EXPECT_EQ(GetFileSize64((work / "missing").string()), 0);
    EXPECT_EQ(GetFileSize64((work / "*.none").string()), 0);
    EXPECT_EQ(GetFileSize64(work.string()), 0);
    EXPECT_EQ(GetFileSize64(""), 0);
}

TEST_F(FolderOpsTest, ShortAndUniversalNames)
{
    Write(work / "long name.txt", "x");
    // An existing path comes back unchanged, while a missing one throws EConvertError with the
    // message checked below.
    EXPECT_EQ(GetShortPath((work / "long name.txt").string()), (work / "long name.txt").string());
    try {
        GetShortPath((work / "missing.txt").string());
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "ファイルが見つかりません。");
    }

    // share is not created in this test, so GetUNCName maps a drive from the registry alone. It
    // also turns backslashes into slashes. An unmapped drive, a plain path and blanks come back as
    // given.
    MapDrive("S", root / "share");
    EXPECT_EQ(GetUNCName("S:\\data\\qhacc.fdb"), (root / "share/data/qhacc.fdb").string());
    EXPECT_EQ(GetUNCName("T:\\data"), "T:\\data");
    EXPECT_EQ(GetUNCName(work.string()), work.string());
    EXPECT_EQ(GetUNCName("  "), "  ");
}

}  // namespace
