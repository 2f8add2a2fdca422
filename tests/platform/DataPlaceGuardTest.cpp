// Which folders may stand as data folders: never the file system's root,
// a guarded place or a folder holding one, however the name is spelled or
// linked and whatever path the kernel gives to the same folder (a bind
// mount); never the system's own folders; folders inside the guarded
// places (the data folders below the data root, a work copy in the work
// folder, a share below /srv) may.

#include "platform/DataPlaceGuard.h"

#include "support/PrivateBindMount.h"
#include "support/PrivateRoot.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataPlaceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = testsupport::MakeUniqueFolder("data-place-guard");
        for (const char* folder : {"user/office", "user/app/data/0001", "user/app/temp/receive", "program/bin"})
            fs::create_directories(base_ / folder);
        fs::create_directory_symlink(base_ / "user", base_ / "to-home");
        fs::create_directory_symlink(base_ / "user/app/data/0001", base_ / "to-data");
        fs::create_directory_symlink("/etc", base_ / "to-etc");
    }
    void TearDown() override { fs::remove_all(base_); }
    std::string At(const std::string& relative) const { return (base_ / relative).string(); }
    std::vector<std::string> Guarded() const
    {
        return {At("user"), At("user/app/data"), At("user/app/temp"), At("program/bin"), ""};
    }
    fs::path base_;
};

TEST_F(DataPlaceGuardTest, RefusesTheGuardedPlacesAndTheirHoldersAndKeepsWhatLiesInside)
{
    struct Case {
        std::string folder;
        bool may;
    };
    const std::vector<Case> cases{
        {"/", false},
        {"", false},
        {At("user"), false},                  // the home folder
        {At("user/"), false},                 // ... with a closing "/"
        {At("user//office/.."), false},       // ... doubled "/" and ".."
        {At("to-home"), false},               // ... through a link
        {At("user/app"), false},              // holds the data root
        {At("user/app/data"), false},         // the data root
        {At("user/app/temp"), false},         // the work folder
        {At("program"), false},               // holds the program's folder
        {At("program/bin"), false},           // the program's folder
        {base_.string(), false},              // holds them all
        {At("user/app/data/0001"), true},     // a data folder
        {At("to-data"), true},                // ... through a link
        {At("user/app/data/0002"), true},     // a blank place not made yet
        {At("user/app/temp/receive"), true},  // a work copy's folder
        {At("user/office"), true},            // inside the home folder
        {At("program/bin/../../elsewhere"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.may, MayHoldData(c.folder, Guarded())) << c.folder;
}

// The system's own folders are refused whatever the caller guards: its
// installed trees at and inside them, the places of others' files
// themselves (and what holds them) but not what lies below them.
TEST_F(DataPlaceGuardTest, RefusesTheSystemsOwnFolders)
{
    struct Case {
        std::string folder;
        bool may;
    };
    const std::vector<Case> cases{
        {"/etc", false},
        {"/etc/", false},
        {"/etc/ledrix", false},  // inside the system's settings
        {At("to-etc"), false},   // a link to them
        {At("to-etc/ledrix"), false},
        {"/boot", false},
        {"/usr", false},
        {"/usr/share/ledrix", false},
        {"/bin", false},
        {"/dev/shm/data", false},
        {"/proc", false},
        {"/var", false},
        {"/var/lib", false},
        {"/var/log", false},
        {"/srv", false},
        {"/opt", false},
        {"/home", false},
        {"/tmp", false},
        {"/run", false},
        {"/root", false},
        {"/mnt", false},
        {"/media", false},
        {"/srv/share/ledrixzaimu/sv0001", true},  // a share's area
        {"/opt/office/data/0001", true},
        {"/var/lib/ledrix/data/0001", true},
        {"/mnt/nas/data/0001", true},
        {"/media/usb/data", true},
        {At("user/app/data/0001"), true},  // below /tmp
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.may, MayHoldData(c.folder, {})) << c.folder;
}

// On a system whose installed trees are real folders, not links into /usr
// as here (Debian before the merge, other systems), each is refused at and
// inside it by its own name; what lies below the places of others' files
// still may be data.
TEST_F(DataPlaceGuardTest, RefusesTheInstalledTreesWhereTheyAreFoldersOfTheirOwn)
{
    struct Case {
        std::string folder;
        bool may;
    };
    const std::vector<Case> cases{
        {"/bin/ledrix", false},    {"/sbin", false},         {"/sbin/ledrix", false},
        {"/lib/ledrix", false},    {"/lib32/ledrix", false}, {"/lib64/ledrix", false},
        {"/libx32/ledrix", false}, {"/usr/ledrix", false},   {"/srv/data/0001", true},
    };
    std::vector<std::string> layout;
    for (const Case& c : cases)
        layout.push_back(c.folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const mounttest::Outcome outcome = mounttest::WithOwnRoot(layout, [&] { return MayHoldData(c.folder, {}); });
        if (outcome.NoPrivilege())
            GTEST_SKIP() << outcome.failure;
        ASSERT_TRUE(outcome.answer.has_value()) << outcome.failure;
        EXPECT_EQ(c.may, *outcome.answer);
    }
}

// Another path the kernel gives to a folder (a bind mount, as a second
// mount of the same file system is) leads to the same folder: judged by
// its device and inode, a guarded place reached so, or a folder holding
// one, is refused as by its own name; a data folder reached so is still a
// data folder. A folder inside a system tree bound elsewhere shares no
// identity with the tree: where its mount comes from (its file system, and
// the mount's root within it) says where it lies. Each case binds in a
// child's own mount namespace, so the test process and the host never see
// the mount.
TEST_F(DataPlaceGuardTest, ABindMountIsAnotherPathToTheSameFolder)
{
    struct Case {
        const char* what;
        fs::path from;
        std::string below;  // the folder asked for, below the bound path
        bool may;
    };
    const std::vector<Case> cases{
        {"the home folder", base_ / "user", "", false},
        {"the data root", base_ / "user/app/data", "", false},
        {"a folder holding the data root", base_ / "user/app", "", false},
        {"a folder holding the home folder", base_, "", false},
        {"the file system's root", "/", "", false},
        {"the system's settings", "/etc", "", false},
        {"inside the system's settings", "/etc", "ledrix", false},
        {"the system's variable files", "/var", "", false},
        {"a folder inside the system's settings", "/etc/ssl", "", false},
        {"below a folder inside the system's settings", "/etc/ssl", "certs", false},
        {"the system's shared files", "/usr/share", "", false},
        {"a folder not made yet below the system's shared files", "/usr/share", "ledrix-data/0001", false},
        {"a folder inside the home folder", base_ / "user", "office", true},
        {"a data folder", base_ / "user/app/data/0001", "", true},
    };
    fs::create_directories(base_ / "bound");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = base_ / "bound";
        const fs::path folder = c.below.empty() ? at : at / c.below;
        const mounttest::Outcome outcome =
            mounttest::WithBindMount(c.from, at, [&] { return MayHoldData(folder.string(), Guarded()); });
        if (outcome.NoPrivilege())
            GTEST_SKIP() << outcome.failure;
        ASSERT_TRUE(outcome.answer.has_value()) << outcome.failure;
        EXPECT_EQ(c.may, *outcome.answer);
    }
}

// The same judgement for any list of folders: a folder holds another when
// the other lies in it or is it, by name, link or identity.
TEST_F(DataPlaceGuardTest, AFolderHoldsWhatLiesInItByAnyPath)
{
    EXPECT_TRUE(HoldsAnyOf(At("user"), {At("user/app/data/0001")}));
    EXPECT_TRUE(HoldsAnyOf(At("to-data"), {At("user/app/data/0001")}));
    EXPECT_TRUE(HoldsAnyOf(At("user/app/data/0001"), {At("to-data")}));
    EXPECT_TRUE(HoldsAnyOf(At("user/app/data"), {"", At("program"), At("user/app/data/0002")}));
    EXPECT_FALSE(HoldsAnyOf(At("user/app/data/0001"), {At("user/app/data"), At("user/app/data/0002"), ""}));
    EXPECT_FALSE(HoldsAnyOf("", {At("user")}));
    const mounttest::Outcome bound = mounttest::WithBindMount(base_ / "user/app/data", base_ / "program/bin", [&] {
        return HoldsAnyOf(At("program/bin"), {At("user/app/data/0001")});
    });
    if (bound.NoPrivilege())
        GTEST_SKIP() << bound.failure;
    EXPECT_EQ(std::optional<bool>(true), bound.answer) << bound.failure;
}

}  // namespace
