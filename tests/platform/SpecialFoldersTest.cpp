/*
 * Checks how the folders:: functions choose their folders from the environment. Each root follows
 * its own LEDRIX_ variable with any trailing slash dropped. Without that variable, a root falls
 * back to XDG settings, the home folder or the executable's folder. ScopedEnv guards set or unset
 * one variable for a scope, so the order and nesting of the guards decide what a later call sees.
 * The documents test writes user-dirs.dirs into a private configuration folder for each case, and
 * the tests that make a folder remove it themselves at the end.
 */
#include "platform/SpecialFolders.h"
#include "support/ScopedEnv.h"
#include "support/UniqueFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pairs an environment variable with the function whose folder it overrides; folder is a plain
// function pointer, so only argument-free free functions fit.
struct RootCase {
    const char* variable;
    std::string (*folder)();
};

TEST(SpecialFolders, EachRootMovesWithItsVariable)
{
    const RootCase cases[] = {
        {"LEDRIX_COMMON_APPDATA", folders::CommonAppData},
        {"LEDRIX_DOCUMENTS", folders::Documents},
        {"LEDRIX_TEMP", folders::Temp},
        {"LEDRIX_PROGRAM_DIR", folders::ProgramDir},
        {"LEDRIX_REGISTRY_DIR", folders::RegistryDir},
        {"LEDRIX_SYSTEM_DIR", folders::SystemDir},
    };
    for (const auto& c : cases) {
        // The value ends in a slash that the expected result lacks, so each function is shown to
        // drop a trailing separator; the guard lives for one loop pass only.
        ScopedEnv env(c.variable, "/somewhere/else/");
        EXPECT_EQ(c.folder(), "/somewhere/else") << c.variable;
    }
}

TEST(SpecialFolders, XdgDefaultsApplyWithoutOwnVariables)
{
    // The program's own variable is unset first, since the previous test shows it would win over
    // any XDG fallback.
    ScopedEnv own("LEDRIX_COMMON_APPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(folders::CommonAppData(), "/xdg/data");
    // A second XDG_DATA_HOME guard unsets what the first set, so the fallback becomes HOME plus
    // .local/share, here /home/someone/.local/share.
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(folders::CommonAppData(), "/home/someone/.local/share");
}

struct DocumentsCase {
    const char* what;
    const char* userDirs;     // the desktop's user-dirs.dirs; nullptr: no file
    const char* environment;  // XDG_DOCUMENTS_DIR; nullptr: unset
    const char* expected;
};

// The documents folder as the desktop names it: the environment first, then
// the desktop's folder settings in the configuration home, then ~/Documents.
TEST(SpecialFolders, DocumentsFollowTheDesktopsFolderSettings)
{
    // Worked cases: $HOME expands to /home/u, giving /home/u/Dokumente; in "the last line counts"
    // the second assignment, with spaces around = and a CRLF ending, replaces the first; every
    // line of the final case must be ignored, leaving the ~/Documents default.
    const DocumentsCase cases[] = {
        {"no settings", nullptr, nullptr, "/home/u/Documents"},
        {"relative to home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
         "/home/u/Dokumente"},
        {"absolute, trailing slash", "XDG_DOCUMENTS_DIR=\"/srv/office/papers/\"\n", nullptr, "/srv/office/papers"},
        {"the environment wins", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/env/docs", "/env/docs"},
        {"the last line counts", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\n  XDG_DOCUMENTS_DIR = \"$HOME/b\"\r\n", nullptr,
         "/home/u/b"},
        {"a shell's escapes", "XDG_DOCUMENTS_DIR=\"$HOME/\\\"quoted\\\" \\$x\"\n", nullptr, "/home/u/\"quoted\" $x"},
        {"$HOME alone is home", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, "/home/u"},
        {"comment, relative, unquoted, unclosed and other names skipped",
         "# XDG_DOCUMENTS_DIR=\"/commented\"\nXDG_DOCUMENTS_DIR=\"Documents2\"\nXDG_DOCUMENTS_DIR=/bare\n"
         "XDG_DOCUMENTS_DIR=\"/unclosed\nXDG_DOCUMENTS_DIRS=\"/other\"\nXDG_DOCUMENTS_DIR=\"$HOMEX/y\"\n",
         nullptr, "/home/u/Documents"},
    };
    const testsupport::UniqueFolder configFolder("sf-docs");
    const std::filesystem::path& config = configFolder.Path();
    // The program's own variable would override everything checked here, so it stays unset for the
    // whole test, and HOME is fixed so expected paths are known.
    ScopedEnv own("LEDRIX_DOCUMENTS", nullptr);
    ScopedEnv home("HOME", "/home/u");
    ScopedEnv configHome("XDG_CONFIG_HOME", config.string());
    for (const auto& c : cases) {
        // Removing first makes a case without userDirs see no file rather than the previous case's
        // text; remove on a missing file only returns false.
        std::filesystem::remove(config / "user-dirs.dirs");
        // The temporary ofstream closes at the end of its statement, so the file is complete
        // before Documents() reads it.
        if (c.userDirs)
            std::ofstream(config / "user-dirs.dirs") << c.userDirs;
        ScopedEnv environment("XDG_DOCUMENTS_DIR", c.environment);
        EXPECT_EQ(folders::Documents(), c.expected) << c.what;
    }
    // Without XDG_CONFIG_HOME the settings are read from ~/.config.
    std::filesystem::create_directories(config / ".config");
    // Inside the block HOME points at the test folder, so $HOME/Papiers expands there and is
    // compared with config / Papiers.
    std::ofstream(config / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n";
    {
        ScopedEnv ownHome("HOME", config.string());
        ScopedEnv noConfigHome("XDG_CONFIG_HOME", nullptr);
        ScopedEnv noEnvironment("XDG_DOCUMENTS_DIR", nullptr);
        EXPECT_EQ(folders::Documents(), (config / "Papiers").string());
    }
    std::filesystem::remove_all(config);
}

TEST(SpecialFolders, RuntimeFolderIsCreatedPrivate)
{
    const testsupport::UniqueFolder baseFolder("sf");
    const std::filesystem::path& base = baseFolder.Path();
    // The run subfolder is not made by the test, so its existence and mode after Runtime() show
    // that the call created it.
    const std::string dir = (base / "run").string();
    {
        ScopedEnv env("LEDRIX_RUNTIME_DIR", dir.c_str());
        EXPECT_EQ(folders::Runtime(), dir);
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        // Only permission bits are compared after masking with 0777, so type bits in st_mode are
        // ignored and any group or other bit fails the check.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    std::filesystem::remove_all(base);
}

TEST(SpecialFolders, ProgramDirIsTheExecutablesFolder)
{
    ScopedEnv env("LEDRIX_PROGRAM_DIR", nullptr);
    // The expected folder is the parent of this test binary's own path, read from the
    // /proc/self/exe link.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(folders::ProgramDir(), exe.parent_path().string());
}

TEST(SpecialFolders, NamesPreferTheirVariables)
{
    // Both variables are set, so neither the system's host name nor the login name can decide the
    // results.
    ScopedEnv pc("LEDRIX_COMPUTERNAME", "PC-01");
    ScopedEnv user("LEDRIX_USERNAME", "taro");
    EXPECT_EQ(folders::ComputerName(), "PC-01");
    EXPECT_EQ(folders::UserName(), "taro");
}

}  // namespace
