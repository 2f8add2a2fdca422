/*
 * Tests netdrive, which maps drive-letter paths to folders through a registry store placed in a
 * temporary folder named by LEDRIX_REGISTRY_DIR. Map writes RemotePath under Network\<letter> in
 * the current-user root, and ResolvePath, IsNetworkDrive and RemotePath read it back. MapDrive
 * adds mappings after checking the letter and the folder.
 */
#include "platform/NetworkDrive.h"

#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test points the store at its own temporary folder and afterwards restores the earlier
// value, or unsets it, so the tests never touch a store outside that folder.
class NetworkDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "netdrive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // old_ stays empty when the variable was unset, so TearDown unsets it rather than setting
        // an empty value.
        if (const char* old = std::getenv("LEDRIX_REGISTRY_DIR"))
            old_ = old;
        ::setenv("LEDRIX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        if (old_)
            ::setenv("LEDRIX_REGISTRY_DIR", old_->c_str(), 1);
        else
            ::unsetenv("LEDRIX_REGISTRY_DIR");
        fs::remove_all(dir_);
    }

    static void Map(const std::string& key, const std::string& remote)
    {
        Registry reg(RootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Network\\" + key, true));
        reg.WriteString("RemotePath", remote);
    }

    fs::path dir_;
    std::optional<std::string> old_;
};

TEST_F(NetworkDriveTest, MappedLettersResolveThroughTheRegistry)
{
    // Letters are stored as given, lower-case z included, and lookups must find them in either
    // case.
    Map("z", "/srv/share");
    Map("R", "/");
    Map("Q", "/srv/slash/");
    Registry reg;  // a letter whose key has no RemotePath is not mapped
    ASSERT_TRUE(reg.OpenKey("\\Network\\E", true));

    // A leading letter and colon give way to the remote path, backslashes become slashes, and one
    // slash joins remote and rest: remote / with \data gives /data, and a trailing slash on the
    // remote is not doubled. Unmapped letters, non-letters, drives not at the start and short
    // strings pass through unchanged.
    const struct {
        const char* path;
        const char* resolved;
    } cases[] = {
        {"Z:\\ledrixzaimu\\data\\qhacc.fdb", "/srv/share/ledrixzaimu/data/qhacc.fdb"},
        {"z:/data", "/srv/share/data"},
        {"Z:", "/srv/share"},
        {"Z:\\", "/srv/share/"},
        {"Z:rel\\x", "/srv/share/rel/x"},
        {"R:\\data", "/data"},
        {"Q:\\data", "/srv/slash/data"},
        {"Y:\\data", "Y:\\data"},  // not mapped
        {"E:\\data", "E:\\data"},
        {"/home/user/Z:\\x", "/home/user/Z:\\x"},
        {"1:\\x", "1:\\x"},
        {"Z", "Z"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(netdrive::ResolvePath(c.path), c.resolved);
    }
    EXPECT_TRUE(netdrive::IsNetworkDrive("z:\\x"));
    EXPECT_FALSE(netdrive::IsNetworkDrive("Y:\\x"));
    EXPECT_FALSE(netdrive::IsNetworkDrive("E:"));
    EXPECT_EQ(netdrive::RemotePath('Z'), "/srv/share");
    EXPECT_EQ(netdrive::RemotePath('?'), "");
}

TEST_F(NetworkDriveTest, WithoutAStoreNothingIsMapped)
{
    ::setenv("LEDRIX_REGISTRY_DIR", (dir_ / "absent").c_str(), 1);
    // A store folder that does not exist reads as no mappings, and the reads do not create it.
    EXPECT_EQ(netdrive::ResolvePath("Z:\\data"), "Z:\\data");
    EXPECT_FALSE(netdrive::IsNetworkDrive("Z:"));
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST_F(NetworkDriveTest, MappingTakesAFreeLetterAndAnExistingFolderOnly)
{
    Map("Z", dir_.string());
    const fs::path folder = dir_ / "share";
    fs::create_directories(folder);
    const struct {
        const char* what;
        char letter;
        std::string folder;
    } refused[] = {
        {"letter mapped already", 'z', folder.string()},
        {"not a letter", '1', folder.string()},
        {"folder missing", 'Y', (dir_ / "nowhere").string()},
        {"relative folder", 'Y', "share"},
        {"no folder", 'Y', ""},
    };
    // Refusals throw MapError for an already mapped letter in any case, a non-letter, or a folder
    // that is missing, relative or empty; the checks after the loop show Y and Z unchanged.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(netdrive::MapDrive(c.letter, c.folder), netdrive::MapError);
    }
    EXPECT_EQ(netdrive::RemotePath('Y'), "");
    EXPECT_EQ(netdrive::RemotePath('Z'), dir_.string());

    // A lower-case letter is found again as Y, and the resolved path is the folder and the rest
    // joined by one slash.
    netdrive::MapDrive('y', folder.string());
    EXPECT_EQ(netdrive::RemotePath('Y'), folder.string());
    EXPECT_EQ(netdrive::ResolvePath("Y:/ledrixzaimu"), (folder / "ledrixzaimu").string());
}

}  // namespace
