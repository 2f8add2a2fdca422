/*
 * Tests the program's start-up setup inside a temporary folder. SetUp points the common-data,
 * documents and temp environment variables into the fixture folder and sets the home and ini base
 * names, so InitEnvironment creates and reads the application ini under share/norvel/ledrixzaimu.
 * SavedNames and SavedModes capture the globals the tests change when the fixture is built, before
 * SetUp runs, and put them back when it is destroyed. Each test seeds an ini file or a folder
 * state, calls Init or the information loader, then checks SystemDef, the written ini and its
 * permission bits.
 */
#include "app/program/ProgramEnvironment.h"

#include "controls/widgets/TxRadioButton.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ColourDefaults.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/TLogonBox.h"
#include "platform/IniFile.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/SavedGlobals.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Installation names that the application information file changes, put
// back after each test.
class SavedNames final {
public:
    // Restores every captured name, then calls ApplyEditionColors after EditionFlag is back, so
    // colours changed by SetAppInfoValues in one test do not reach the next.
    ~SavedNames()
    {
        AppIniBaseName = appIni_;
        AppHomeDir = home_;
        ViewerFolderName = viewer_;
        DataIniFileName = dataIni_;
        InitialDataFileNames = initial_;
        DataListMax = listMax_;
        AppInfo = info_;
        EditionFlag = edition_;
        ApplyEditionColors();
    }

private:
    // Default member initializers read the globals when the fixture object is constructed, which
    // is before SetUp overwrites AppHomeDir and AppIniBaseName, so the original values are the
    // ones captured.
    std::string appIni_ = AppIniBaseName, home_ = AppHomeDir, viewer_ = ViewerFolderName, dataIni_ = DataIniFileName;
    std::array<std::string, 5> initial_ = InitialDataFileNames;
    std::int32_t listMax_ = DataListMax;
    TAppInfoRec info_ = AppInfo;
    std::uint8_t edition_ = EditionFlag;
};

// The connection mode and program kind that the start and the logon set.
class SavedModes final {
public:
    ~SavedModes()
    {
        ConnectionMode = mode_;
        ProgramKind = kind_;
    }

private:
    // Captured at fixture construction; the client/server test's logon box sets ConnectionMode to
    // 1 and that test clears ProgramKind, and both are undone here.
    std::uint8_t mode_ = ConnectionMode, kind_ = ProgramKind;
};

class InitEnvironmentTest : public dbtest::FirebirdTest {
protected:
    // The three variables are emplaced into optionals held by the fixture, so they stay set for
    // the whole test. Only tmp is created here, because the first-start test expects Init itself
    // to create the home and documents folders.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        appData_.emplace("LEDRIX_COMMON_APPDATA", (folder_ / "share").string());
        documents_.emplace("LEDRIX_DOCUMENTS", (folder_ / "docs").string());
        temp_.emplace("LEDRIX_TEMP", (folder_ / "tmp").string());
        fs::create_directories(folder_ / "tmp");
        AppHomeDir = "norvel/ledrixzaimu";
        AppIniBaseName = "qhzaimu";
        ConnectionMode = 0;
    }

    std::string Home() const { return (folder_ / "share" / "norvel" / "ledrixzaimu").string(); }
    std::string AppIni() const { return Home() + "/qhzaimu.ini"; }
    // Masks off everything but the permission bits, so comparing with 0600 means read and write
    // for the owner and nothing for group or others.
    unsigned AppIniMode() const { return static_cast<unsigned>(fs::status(AppIni()).permissions() & fs::perms::mask); }

    void WriteAppIni(const std::string& text)
    {
        fs::create_directories(Home());
        std::ofstream(AppIni()) << text;
    }

    // The third screen metric, 8, is what the first-start test reads back as
    // SystemDef.FrameHeight.
    void Init() { InitEnvironment(TScreenMetrics{19, 23, 8}, TFontInfo{"IPAPGothic", 10, 0, 128, -13}); }

    SavedNames names_;
    SavedModes modes_;
    dbtest::SavedGlobals globals_;
    std::optional<ScopedEnv> appData_, documents_, temp_;
};

TEST_F(InitEnvironmentTest, TheInstallationNamesComeFromTheApplicationInformation)
{
    // LoadAppInfo is given folder_/program while the file is copied to folder_/AppInfo.ini, so the
    // information file is found in the folder that holds the given path.
    fs::copy_file(fs::path(LEDRIX_TEST_FIXTURES_DIR) / "appinfo" / "full.ini", folder_ / "AppInfo.ini");
    ASSERT_EQ(AppInfoLoaded, LoadAppInfo((folder_ / "program").string(), AppInfo));
    // The edition flag is set before SetAppInfoValues, which runs with it; the expected names and
    // colours are those for this flag and the full.ini fixture.
    EditionFlag = 1;
    SetAppInfoValues();
    EXPECT_EQ("qhzaimu2", AppIniBaseName);
    EXPECT_EQ("norvel/ledrixzaimu2", AppHomeDir);
    EXPECT_EQ("qhaccdef2.fdb", SysDbFileName);
    EXPECT_EQ("qhacc2.fdb", DataDbFileName);
    EXPECT_EQ("qhacc2.ini", DataIniFileName);
    EXPECT_EQ("qhzview2", ViewerFolderName);
    EXPECT_EQ((std::array<std::string, 5>{"acc2_11.gbk", "acc2_21.gbk", "acc2_22.gbk", "acc2_23.gbk", "acc2_31.gbk"}),
              InitialDataFileNames);
    EXPECT_EQ(150, DataListMax);
    // The edition's accent colours: red 238 green 255 blue 242 and so on.
    EXPECT_EQ(238 + 255 * 256 + 242 * 65536, DefClientColor2);
    // Colours pack red in the low byte, green in the next and blue above: green 128 alone gives
    // 128 * 256 = 32768, and the line above gives 238 + 65280 + 15859712 = 15925230.
    EXPECT_EQ(0 + 128 * 256, DefActiveColor);
}

TEST_F(InitEnvironmentTest, AFirstStartWritesTheDefaultAppIniAndWorksStandAlone)
{
    // No ini exists yet, so Init writes the default one, and SystemDef ends with stand-alone
    // values: empty host, GOGLOBAL 0, GROUPID 10000 and no DataDir.
    Init();
    EXPECT_EQ(WizardAppTitle, SystemDef.ProgramTitle);
    EXPECT_EQ(Home(), SystemDef.HomeDir);
    EXPECT_EQ(AppIni(), SystemDef.AppIniPath);
    for (const char* sub : {"/ini", "/log", "/temp"})
        EXPECT_TRUE(fs::is_directory(Home() + sub)) << sub;
    EXPECT_TRUE(fs::is_directory(folder_ / "docs" / "norvel" / "ledrixzaimu"));
    EXPECT_EQ(Home() + "/data", SystemDef.SYSDIR);
    EXPECT_EQ((folder_ / "tmp").string(), SystemDef.WinTempDir);
    EXPECT_EQ((folder_ / "tmp" / "qhzview").string(), SystemDef.ViewerDir);
    EXPECT_EQ(8, SystemDef.FrameHeight);
    EXPECT_EQ("IPAPGothic", SystemDef.StandardFont.Name);
    EXPECT_EQ("LEDRIX", SystemDef.USER);
    EXPECT_EQ("tolvaz", SystemDef.PASSWORD);
    EXPECT_TRUE(SystemDef.HOSTNAME.empty());
    EXPECT_EQ(0, SystemDef.GOGLOBAL);
    EXPECT_EQ(10000, SystemDef.GROUPID);
    EXPECT_TRUE(SystemDef.DataDir.empty());

    const IniFile ini(AppIni());
    EXPECT_EQ(Home() + "/data", ini.ReadString("LOCAL", "SYSDIR", ""));
    EXPECT_EQ("LEDRIX", ini.ReadString("LOCAL", "USER", ""));
    // It holds the database password.
    EXPECT_EQ(0600u, AppIniMode());
}

TEST_F(InitEnvironmentTest, AnEmptyLocalSectionIsFilledInAndTheOtherKeysStay)
{
    // CRLF endings, as the program writes them. The empty LOCAL section must be filled and SERVER
    // gain its missing USER, while HOSTNAME and MAINFORM TOP stay and APPLICATION CONNECT is added
    // as 0.
    WriteAppIni("[LOCAL]\r\n\r\n[SERVER]\r\nHOSTNAME=srv\r\n[MAINFORM]\r\nTOP=40\r\n");
    Init();
    const IniFile ini(AppIni());
    EXPECT_EQ(Home() + "/data", ini.ReadString("LOCAL", "SYSDIR", ""));
    EXPECT_EQ(Home() + "/data", SystemDef.SYSDIR);
    EXPECT_EQ("srv", ini.ReadString("SERVER", "HOSTNAME", ""));
    EXPECT_EQ("LEDRIX", ini.ReadString("SERVER", "USER", ""));
    EXPECT_EQ("40", ini.ReadString("MAINFORM", "TOP", ""));
    EXPECT_EQ("0", ini.ReadString("APPLICATION", "CONNECT", ""));
}

// A workstation's file begun with the lines the README gives for
// client/server, before the program ever ran there.
TEST_F(InitEnvironmentTest, TheReadmeClientServerLinesSurviveTheStartAndTheLogonOffersClientServer)
{
    fs::create_directories(Home());
    fs::copy_file(fs::path(LEDRIX_TEST_FIXTURES_DIR) / "appini" / "readme-client-server.ini", AppIni());
    // Written by hand, as an editor leaves a new file: others may read it.
    fs::permissions(AppIni(), fs::perms(0644));
    // Cleared before Init; SavedModes restores it when the fixture goes.
    ProgramKind = 0;
    Init();
    // The server's password is in it: the start keeps the file to its owner.
    EXPECT_EQ(0600u, AppIniMode());

    const IniFile ini(AppIni());
    const std::pair<const char*, const char*> written[] = {{"HOSTNAME", "192.168.1.10/3051"},
                                                           {"SYSDIR", "/ledrixzaimu/data"},
                                                           {"USER", "LEDRIX"},
                                                           {"PASSWORD", "Sh1-kiX"}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(value, ini.ReadString("SERVER", key, "<absent>")) << key;
    EXPECT_EQ("1", ini.ReadString("APPLICATION", "CONNECT", ""));
    // What the start needs besides is there now.
    EXPECT_EQ(Home() + "/data", ini.ReadString("LOCAL", "SYSDIR", ""));
    EXPECT_EQ("1024", ini.ReadString("APPLICATION", "WIDTH", ""));
    // Read raw in binary so the search also sees the CRLF ending: the password line must come out
    // exactly as written.
    std::ifstream file(AppIni(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("PASSWORD=Sh1-kiX\r\n"), std::string::npos) << text;

    // Building the logon box reads the ini. CONNECT=1 checks the client/server button and sets
    // ConnectionMode, and LoadAppIniSection for that mode returns 1 and loads the SERVER host and
    // password into SystemDef.
    TLogonBox box;
    ASSERT_TRUE(box.Ready);
    EXPECT_TRUE(box.btnCS->isChecked());
    EXPECT_FALSE(box.btnSA->isChecked());
    EXPECT_EQ(1, ConnectionMode);
    EXPECT_EQ(1, LoadAppIniSection(ConnectionMode));
    EXPECT_EQ("192.168.1.10/3051", SystemDef.HOSTNAME);
    EXPECT_EQ("Sh1-kiX", SystemDef.PASSWORD);
}

TEST_F(InitEnvironmentTest, TheLocalSectionIsAppliedThenMadeStandAlone)
{
    // A lowercase USER and a mixed-case PASSWORD show which values are normalised: the user comes
    // back as LEDRIX, the password unchanged, and GROUP=Yes reads as 1.
    WriteAppIni(
        "[LOCAL]\r\nHOSTNAME=pc9\r\nGOGLOBAL=yes\r\nGROUP=Yes\r\nSYSDIR=/srv/ledrix/Data\r\n"
        "USER=ledrix\r\nPASSWORD=Tolvaz\r\n");
    Init();
    EXPECT_EQ("/srv/ledrix/Data", SystemDef.SYSDIR);
    EXPECT_EQ(1, SystemDef.GROUP);
    EXPECT_EQ("LEDRIX", SystemDef.USER);
    // Kept as stored: a password with capitals must stay usable.
    EXPECT_EQ("Tolvaz", SystemDef.PASSWORD);
    // Stand-alone until the logon: no host, no group-wide logon.
    EXPECT_TRUE(SystemDef.HOSTNAME.empty());
    EXPECT_EQ(0, SystemDef.GOGLOBAL);
    EXPECT_EQ(10000, SystemDef.GROUPID);
}

TEST_F(InitEnvironmentTest, AMissingTempFolderKeepsThePreviousOne)
{
    // Removing tmp leaves LEDRIX_TEMP naming a folder that does not exist; Init then keeps the
    // WinTempDir it already had instead of taking the missing path.
    fs::remove(folder_ / "tmp");
    SystemDef.WinTempDir = "/before";
    Init();
    EXPECT_EQ("/before", SystemDef.WinTempDir);
}

TEST_F(InitEnvironmentTest, AnAppIniThatCannotBeWrittenEndsWithTheSettingsMessage)
{
    // A link to nowhere in place of the file: the program never writes
    // through a link, so the default file cannot be written.
    fs::create_directories(Home());
    fs::create_symlink(folder_ / "nowhere" / "qhzaimu.ini", AppIni());
    // FAIL runs only when Init returns normally. The message is compared in full, so any change to
    // its wording fails this test.
    try {
        Init();
        FAIL() << "no failure";
    } catch (const EnvironmentError& error) {
        EXPECT_STREQ("アプリケーションの初期設定がおこなわれていないため\rVarimon連動コンポーネントを終了します。",
                     error.what());
    }
}

}  // namespace
