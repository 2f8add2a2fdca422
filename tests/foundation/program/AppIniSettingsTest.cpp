/*
 * Tests the application settings file: writing defaults on first start, narrowing the file to
 * owner-only access whenever a password is written, loading one connection section per mode,
 * choosing the data folder by program kind, and keeping the connect mode. The fixture points the
 * home folder and the settings path at the base fixture's folder_ and sets fixed user and password
 * globals. It restores ConnectionMode, ProgramKind and the installation server folder in TearDown.
 * Tests write raw CRLF text through WriteFile and read it back through IniFile.
 */
#include "foundation/program/AppIniSettings.h"

#include "foundation/program/AppInfo.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AppIniSettingsTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, and the paths below are built from its folder_.
        FirebirdTest::SetUp();
        SystemDef.HomeDir = folder_.string();
        SystemDef.AppIniPath = (folder_ / "qhzaimu.ini").string();
        SystemDef.ViewerDir = "/tmp/Viewer";
        SystemDef.USER = "LEDRIX";
        SystemDef.PASSWORD = "tolvaz";
        // Each test starts from mode 0 and kind 0; a test that needs another mode or kind sets it
        // itself.
        ConnectionMode = 0;
        ProgramKind = 0;
        // Cleared so LoadAppIniSection keeps the file's SYSDIR unless a test names an installation
        // server folder.
        AppInfo.Zaimu.ServerDir.clear();
    }
    void TearDown() override
    {
        // The saved values come from member initializers, which run at construction, before SetUp
        // overwrote the globals.
        ConnectionMode = mode_;
        ProgramKind = kind_;
        AppInfo.Zaimu.ServerDir = serverDir_;
    }

    // Binary mode keeps the given \r\n line ends byte for byte, and the truncating stream makes
    // each call replace the whole file.
    void WriteFile(const std::string& text) { std::ofstream(SystemDef.AppIniPath, std::ios::binary) << text; }
    std::string Read(const std::string& section, const std::string& key)
    {
        // The "<absent>" default lets a test tell a missing key from an empty value.
        return IniFile(SystemDef.AppIniPath).ReadString(section, key, "<absent>");
    }
    unsigned Mode() const
    {
        // The mask drops the file type bits and leaves only the permission bits, so owner
        // read/write compares equal to 0600.
        return static_cast<unsigned>(fs::status(SystemDef.AppIniPath).permissions() & fs::perms::mask);
    }

    dbtest::SavedGlobals globals_;
    // Captured when the fixture is constructed, before SetUp changes these globals.
    std::string serverDir_ = AppInfo.Zaimu.ServerDir;
    std::uint8_t mode_ = ConnectionMode;
    std::uint8_t kind_ = ProgramKind;
};

TEST_F(AppIniSettingsTest, FirstStartWritesTheDefaultsForOwnerOnly)
{
    // No file exists yet, so defaults are needed.
    EXPECT_TRUE(AppIniNeedsDefaults());
    WriteFile("[LOCAL]\r\n[DATABASE]\r\nX=1\r\n[MAINFORM]\r\nTOP=5\r\n");
    EXPECT_TRUE(AppIniNeedsDefaults());  // a LOCAL without keys counts as missing

    // These presets show what WriteAppIni stores: HOSTNAME is cleared, while SYSDIR, PASSWORD and
    // GOGLOBAL reach the LOCAL section.
    SystemDef.HOSTNAME = "leftover";
    SystemDef.SYSDIR = "/Srv/LedrixZaimu/Data";
    SystemDef.PASSWORD = "Secret";
    SystemDef.GOGLOBAL = 1;
    // Writing the defaults drops DATABASE and MAINFORM and writes APPLICATION, LOCAL and SERVER.
    // SERVER gets an empty SYSDIR and GOGLOBAL=NO, but the same user and password.
    EXPECT_TRUE(WriteAppIni(true));
    EXPECT_FALSE(AppIniNeedsDefaults());
    EXPECT_EQ(SystemDef.HOSTNAME, "");  // stand-alone mode clears it first

    const IniFile ini(SystemDef.AppIniPath);
    EXPECT_FALSE(ini.SectionExists("DATABASE"));
    EXPECT_FALSE(ini.SectionExists("MAINFORM"));
    EXPECT_EQ(ini.ReadSectionValues("APPLICATION"),
              (std::vector<std::string>{"TOP=0", "LEFT=0", "WIDTH=1024", "HEIGHT=738", "CONNECT=0"}));
    EXPECT_EQ(ini.ReadSectionValues("LOCAL"),
              (std::vector<std::string>{"HOSTNAME=", "GOGLOBAL=YES", "GROUP=NO", "SYSDIR=/Srv/LedrixZaimu/Data",
                                        "USER=LEDRIX", "PASSWORD=Secret"}));
    EXPECT_EQ(ini.ReadSectionValues("SERVER"), (std::vector<std::string>{"HOSTNAME=", "GOGLOBAL=NO", "GROUP=NO",
                                                                         "SYSDIR=", "USER=LEDRIX", "PASSWORD=Secret"}));
    // The file holds the database password.
    EXPECT_EQ(Mode(), 0600u);
}

TEST_F(AppIniSettingsTest, AnOlderFileOthersCouldReadIsNarrowedBeforeAPasswordGoesIn)
{
    WriteFile("[APPLICATION]\r\nCONNECT=0\r\n");
    // Starts from a file that group and others can read.
    fs::permissions(SystemDef.AppIniPath, fs::perms(0644));
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "dbserver";
    // With false and mode 1, only SERVER is written, and the existing file still ends at 0600.
    WriteAppIni(false);
    EXPECT_EQ(Mode(), 0600u);
    EXPECT_EQ(Read("SERVER", "HOSTNAME"), "dbserver");
    EXPECT_EQ(Read("LOCAL", "HOSTNAME"), "<absent>");  // only the current mode's section
}

TEST_F(AppIniSettingsTest, LoadingKeepsPasswordAndFolderCaseAndTakesTheDefaults)
{
    WriteFile(
        "[LOCAL]\r\nHOSTNAME=x\r\nSYSDIR=/Home/Norvel/Data\r\nGOGLOBAL=yes\r\nGROUP=YES\r\n"
        "[SERVER]\r\nHOSTNAME=  DBServer  \r\nSYSDIR=/srv/Data\r\nGOGLOBAL=YES\r\nUSER=ledrix\r\nPASSWORD=MiXed\r\n");
    // GROUP and USER are preset so the checks below show that loading replaces them rather than
    // keeping them.
    SystemDef.GROUP = 1;
    SystemDef.USER = "OTHER";
    // Mode 0 reads LOCAL: SYSDIR keeps its case, GOGLOBAL "yes" stays off, and a missing USER does
    // not keep the preset value.
    EXPECT_EQ(LoadAppIniSection(0), 1);
    EXPECT_EQ(SystemDef.SYSDIR, "/Home/Norvel/Data");
    EXPECT_EQ(SystemDef.GOGLOBAL, 0);  // only "YES" turns it on
    EXPECT_EQ(SystemDef.GROUP, 0);     // never read
    EXPECT_EQ(SystemDef.USER, "LEDRIX");
    EXPECT_EQ(SystemDef.PASSWORD, "tolvaz");

    // Mode 1 reads SERVER: HOSTNAME is trimmed and lower-cased, USER is upper-cased, and PASSWORD
    // keeps its mixed case.
    EXPECT_EQ(LoadAppIniSection(1), 1);
    EXPECT_EQ(SystemDef.HOSTNAME, "dbserver");
    EXPECT_EQ(SystemDef.GOGLOBAL, 1);
    EXPECT_EQ(SystemDef.USER, "LEDRIX");
    EXPECT_EQ(SystemDef.PASSWORD, "MiXed");

    EXPECT_EQ(LoadAppIniSection(2), 1);  // "SBC" is absent: every default
    // The HOSTNAME and SYSDIR left by mode 1 are replaced by empty defaults.
    EXPECT_EQ(SystemDef.HOSTNAME, "");
    EXPECT_EQ(SystemDef.SYSDIR, "");
}

TEST_F(AppIniSettingsTest, TheServerModesTakeTheInstallationsServerFolderAtOnce)
{
    // The dialog wrote the section when the installation named another
    // server folder; the folder named now holds without the dialog.
    WriteFile("[LOCAL]\r\nSYSDIR=/home/data\r\n[SERVER]\r\nHOSTNAME=db\r\nSYSDIR=/ledrixzaimu/data\r\n");
    // With an installation server folder named, modes 1 and 2 take it over SERVER's SYSDIR, while
    // mode 0 keeps LOCAL's.
    AppInfo.Zaimu.ServerDir = "/srv/ledrixzaimu/data";
    EXPECT_EQ(LoadAppIniSection(1), 1);
    EXPECT_EQ(SystemDef.SYSDIR, "/srv/ledrixzaimu/data");
    // Mode 2 has no section in the file, yet it still gets the installation folder.
    EXPECT_EQ(LoadAppIniSection(2), 1);
    EXPECT_EQ(SystemDef.SYSDIR, "/srv/ledrixzaimu/data");
    EXPECT_EQ(LoadAppIniSection(0), 1);
    EXPECT_EQ(SystemDef.SYSDIR, "/home/data");
}

TEST_F(AppIniSettingsTest, ConnectionSettingsByProgramKind)
{
    WriteFile("[LOCAL]\r\nSYSDIR=/data/Sys\r\nPASSWORD=pw\r\n");
    struct Case {
        std::uint8_t kind;
        std::int32_t result;
        std::string sysDir;
        std::string password;
    };
    // Kinds 0 and 2 read LOCAL. Kind 1 uses ViewerDir plus "/data" and keeps the fixture's
    // password. Kind 3 uses HomeDir joined with CashBookFolderName. Kind 4 returns 0 and changes
    // neither value.
    const Case cases[] = {
        {0, 1, "/data/Sys", "pw"},
        {2, 1, "/data/Sys", "pw"},
        {1, 1, "/tmp/Viewer/data", "tolvaz"},
        {3, 1, SystemDef.HomeDir + "/" + CashBookFolderName, "tolvaz"},
        {4, 0, "unchanged", "unchanged"},
    };
    for (const Case& c : cases) {
        ProgramKind = c.kind;
        // Both values are reset before each case, so a kind that leaves them alone shows
        // "unchanged".
        SystemDef.SYSDIR = SystemDef.PASSWORD = "unchanged";
        // The kind is streamed as an int so a failure message shows a number rather than a uint8_t
        // printed as a character.
        EXPECT_EQ(LoadConnectionSettings(0), c.result) << int(c.kind);
        EXPECT_EQ(SystemDef.SYSDIR, c.sysDir) << int(c.kind);
        EXPECT_EQ(SystemDef.PASSWORD, c.password) << int(c.kind);
    }
}

TEST_F(AppIniSettingsTest, ConnectModeIsKeptForTheAccountingProgramOnly)
{
    // With no file, the mode reads as 0.
    EXPECT_EQ(ReadConnectMode(), 0);
    WriteConnectMode(1);
    EXPECT_EQ(Read("APPLICATION", "CONNECT"), "1");
    EXPECT_EQ(ReadConnectMode(), 1);
    // Writing the mode also leaves the file at owner-only access.
    EXPECT_EQ(Mode(), 0600u);
    WriteConnectMode(3);  // not a mode the logon chooses
    // The value 3 is not stored, so 1 remains.
    EXPECT_EQ(ReadConnectMode(), 1);
    // For kind 1, reading gives 0 and the write of 0 is not stored; back under kind 0, the stored
    // 1 reads again.
    ProgramKind = 1;
    WriteConnectMode(0);
    EXPECT_EQ(ReadConnectMode(), 0);
    ProgramKind = 0;
    EXPECT_EQ(ReadConnectMode(), 1);
    WriteFile("[APPLICATION]\r\nCONNECT=x\r\n");
    // A value that is not a number reads as 0.
    EXPECT_EQ(ReadConnectMode(), 0);
}

TEST(AppIniHostName, TrimmedAndLowerCase)
{
    // Blanks, including the tab, are trimmed at both ends before lower-casing, and an all-blank
    // name gives empty text.
    EXPECT_EQ(NormalizeHostName("  DB-Server.Local \t"), "db-server.local");
    EXPECT_EQ(NormalizeHostName("   "), "");
}

}  // namespace
