/*
 * Tests the program's hooks. ExecuteProcess finds a registered process screen by name, hands it
 * the caller's parameter lines and runs it modal or not. The hook variables are installed and
 * cleared together, and VerifyDataFile validates a company database and records damage. A fake
 * screen registered at static initialisation writes its parameters into the file-level Started
 * record and can run the test's whileRunning action from inside Execute. The validation tests copy
 * master Firebird files, overwrite pages of one table, and read back the status columns of the
 * system database and the status ini beside the data.
 */
#include "app/program/ProgramHooks.h"

#include "controls/widgets/TxPlButton.h"
#include "dbupdate/CompanyUpdateTestSupport.h"
#include "dbupdate/SchemaTestSupport.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/TfmWebMenuL.h"
#include "platform/IniFile.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The exact texts the recording presenter must hold. kNotValidatedMessage is checked only as a
// prefix; the others are compared whole.
const std::string kInterfaceMessage =
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した可能性があります。";
const std::string kNotValidatedMessage =
    "データ検証を実行できませんでした。\r"
    "データの破損は確認されていないため、破損データとしての記録は行いません。";
const std::string kInUseMessage =
    "データが使用中のため、データ検証を実行できませんでした。\r"
    "データを使用している人がいない時に検証して下さい。\r"
    "データの破損は確認されていないため、破損データとしての記録は行いません。";
const std::string kDamagedMessage =
    "データ検証の結果、このデータは破損している恐れがあります。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
    "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。";

// A process screen that records how it was started; its Execute runs the
// test's action while the launch is under way.
struct Started {
    TProcessParams params;
    bool modal = false;
    int runs = 0;
};
// File-level because the fake form is built through the registered factory, not by the test;
// ExecuteProcessTest::SetUp resets both before each test.
Started started;
std::function<std::int32_t()> whileRunning;

class TLauncherTestForm final : public IProcessForm {
public:
    std::int32_t Execute(bool modal) override
    {
        started.modal = modal;
        ++started.runs;
        // With no action set it returns 7, so the tests can see ExecuteProcess pass the screen's
        // result back to its caller.
        return whileRunning ? whileRunning() : 7;
    }
    void SetParams(const TProcessParams& params) override { started.params = params; }
};

// The comma expression registers the fake during static initialisation and leaves a bool, which
// the first test asserts so the variable stays referenced.
const bool registered = (RegisterProcessClass(&CreateProcessForm<TLauncherTestForm>, "LauncherTestScreen"), true);

class ExecuteProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        started = {};
        whileRunning = nullptr;
    }
    // An override cursor still set here means a launch left the hourglass up on some path,
    // including the refused and failing ones.
    void TearDown() override
    {
        whileRunning = nullptr;
        EXPECT_EQ(nullptr, QGuiApplication::overrideCursor()) << "the hourglass outlived the launch";
    }
    RecordingMessagePresenter messages_;
};

TEST_F(ExecuteProcessTest, TheScreenGetsTheCallersLinesAndItsFormStyle)
{
    ASSERT_TRUE(registered);
    // The name matches in any case, and the lines split on \r, \r\n and \n alike. Modal 1 runs the
    // screen modally and appends FormStyle=2.
    EXPECT_EQ(7, ExecuteProcess("launchertestscreen", 1, "SyoriType=3\rJyokenSet=1\r\nDataType=-13\nCodeType=0"));
    EXPECT_TRUE(started.modal);
    EXPECT_EQ((TProcessParams{"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0", "FormStyle=2"}),
              started.params);

    // Modal 0 appends FormStyle=0, and an empty parameter string yields that line alone.
    EXPECT_EQ(7, ExecuteProcess("LauncherTestScreen", 0, ""));
    EXPECT_FALSE(started.modal);
    EXPECT_EQ((TProcessParams{"FormStyle=0"}), started.params);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ExecuteProcessTest, NothingToStartAnswersMinusOne)
{
    // An empty name returns -1 with no message; an unknown one returns -1 with an error box and
    // never reaches Execute.
    EXPECT_EQ(-1, ExecuteProcess("", 1, "SyoriType=3"));
    EXPECT_TRUE(messages_.shown.empty());

    EXPECT_EQ(-1, ExecuteProcess("NoSuchScreen", 1, ""));
    ASSERT_EQ(1u, messages_.shown.size());
    EXPECT_EQ(kInterfaceMessage, messages_.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtError, messages_.shown[0].Type);
    EXPECT_EQ(0, started.runs);
}

TEST_F(ExecuteProcessTest, ALaunchWhileAnotherRunsIsRefusedSilently)
{
    std::int32_t nested = 0;
    // The action clears itself first, so a nested launch that was not refused would return 7
    // instead of recursing. The refusal shows as -1, with runs still at 1 and no message.
    whileRunning = [&] {
        whileRunning = nullptr;
        nested = ExecuteProcess("LauncherTestScreen", 1, "");
        return 3;
    };
    EXPECT_EQ(3, ExecuteProcess("LauncherTestScreen", 1, ""));
    EXPECT_EQ(-1, nested);
    EXPECT_EQ(1, started.runs);
    EXPECT_TRUE(messages_.shown.empty());
    // Once the launch is over the next one runs.
    EXPECT_EQ(7, ExecuteProcess("LauncherTestScreen", 1, ""));
}

// A real process screen started without waiting, over a system database
// with nobody else logged on.
class ModelessLaunchTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.LogDir = DbPath("log");
        fs::create_directories(SystemDef.LogDir);
        // The system master is copied and attached before the screen is registered, and the log
        // folder exists beforehand.
        const fs::path system = DbPath("qhaccdef.fdb");
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(), system);
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDEF.Attach(system.string(), dbtest::User, dbtest::Password);
        RegisterWebMenuLProcess();
    }
    // Releases the data module after each test so the next SetUp starts without one.
    void TearDown() override { DM.reset(); }

    static QPointer<TfmWebMenuL> OpenScreen()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<TfmWebMenuL*>(window))
                return screen;
        return nullptr;
    }

    dbtest::SavedGlobals globals_;
    RecordingMessagePresenter messages_;
};

TEST_F(ModelessLaunchTest, TheScreenStaysOpenUntilItsUserClosesIt)
{
    // The modeless launch returns 1 while the screen stays open and visible.
    EXPECT_EQ(1, ExecuteProcess("WebMenuL", 0, ""));
    // Whatever the launch left to be deleted has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<TfmWebMenuL> screen = OpenScreen();
    ASSERT_FALSE(screen.isNull()) << "the launch destroyed its screen";
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->isModal());

    // After the F12 click the loop pumps events for up to ten seconds and stops once the QPointer
    // turns null, which happens when the screen is deleted. Deferred deletes are flushed each turn
    // because processEvents alone does not run them here.
    QTest::mouseClick(screen->F12, Qt::LeftButton);
    const QDeadlineTimer deadline(10000);
    while (!screen.isNull() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(screen.isNull()) << "the closed screen was not freed";
    EXPECT_TRUE(messages_.shown.empty());
}

TEST(ProgramHooks, InstalledAndClearedTogether)
{
    InstallProgramHooks();
    ASSERT_TRUE(MenuCallbackHook && ProcessLauncherHook && DataCheckHook);
    // With the hooks installed, commands 4, 10 and 11 with a menu name each answer 0.
    for (const std::int32_t command : {4, 10, 11})
        EXPECT_EQ(0, MenuCallbackHook(command, "ZorvathMenu")) << command;
    ClearProgramHooks();
    EXPECT_FALSE(MenuCallbackHook || ProcessLauncherHook || DataCheckHook);
}

// Overwrites the body of every data page of the table, keeping the page
// header, so that the validation finds the pages broken.
int DamageDataPages(const fs::path& file, int relation)
{
    // The file is opened for reading and writing in place. The page size is the little-endian
    // 16-bit value in header bytes 16 and 17; for example 0x00 and 0x10 give 4096.
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> header(1024);
    data.read(header.data(), static_cast<std::streamsize>(header.size()));
    const int pageSize = static_cast<unsigned char>(header[16]) | (static_cast<unsigned char>(header[17]) << 8);
    std::vector<char> page(static_cast<std::size_t>(pageSize));
    int damaged = 0;
    // Each pass seeks to the next page. The loop ends when a full page can no longer be read at
    // the end of the file, and the write goes back to the same offset through seekp.
    for (std::streamoff offset = 0; data.seekg(offset).read(page.data(), pageSize); offset += pageSize) {
        const int owner = static_cast<unsigned char>(page[20]) | (static_cast<unsigned char>(page[21]) << 8);
        // Only pages whose first byte is 5 and whose bytes 20-21 hold the table's relation number
        // are changed. Filling from byte 16 keeps the first 16 bytes, so each page keeps its
        // header.
        if (static_cast<unsigned char>(page[0]) != 5 || owner != relation)
            continue;
        std::fill(page.begin() + 16, page.end(), '\xA5');
        data.seekp(offset).write(page.data(), pageSize);
        ++damaged;
    }
    return damaged;
}

class VerifyDataFileTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        // The data root becomes SYSDIR. Folders under it named 0003 and 0003/0002 correspond to
        // DATALIST REC 3 and CHILD_DATALIST row 2, inserted below, and the tests read those rows
        // to see which one was marked.
        FirebirdTest::SetUp();
        dataRoot_ = folder_ / "home" / "data";
        SysDbFileName = "qhaccdef.fdb";
        DataDbFileName = "qhacc.fdb";
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(), dataRoot_ / SysDbFileName);
        ConnectionMode = 0;
        SystemDef.SYSDIR = dataRoot_.string();
        SystemDef.HOSTNAME.clear();
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.GROUPID = 10000;
        SystemDef.OPCODE = 100000001;
        SystemDef.OPNAME = "管理者";
        SystemDef.LogDir = (folder_ / "log").string();
        fs::create_directories(SystemDef.LogDir);
        SysDb().Exec("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT) VALUES (3, 10000, '親会社')");
        SysDb().Exec("INSERT INTO CHILD_DATALIST (REC, ROWNO, ENTTEXT) VALUES (3, 2, '子会社')");
        DM = std::make_unique<TDM>();
        // The system database is connected in stand-alone mode with the settings above, before any
        // test runs VerifyDataFile.
        ASSERT_TRUE(DM->fnAccDefConnected("", false));
    }
    void TearDown() override { DM.reset(); }

    schematest::Session SysDb() const { return schematest::Session((dataRoot_ / SysDbFileName).string()); }

    // A copy of the corporation master in the folder, damaged when asked.
    fs::path CompanyData(const fs::path& folder, bool damaged)
    {
        const fs::path file = companytest::CopyCompanyMaster(companytest::CompanyMaster(""), folder);
        if (damaged) {
            // The relation number is read from the copied file itself because DamageDataPages
            // selects pages by it. EXPECT_GT makes sure a damaged case really has overwritten
            // pages.
            const int relation = std::stoi(
                *schematest::Session(file.string())
                     .Value("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KAMOKUMST'"));
            EXPECT_GT(DamageDataPages(file, relation), 0);
        }
        return file;
    }

    std::string Statuses()
    {
        schematest::Session db = SysDb();
        // COALESCE turns an unset status into 0, so the result reads "parent,child": "1,0" when
        // only the parent row is marked.
        return db.Line("SELECT COALESCE(DATA_STATUS, 0) FROM DATALIST WHERE REC = 3") + "," +
               db.Line("SELECT COALESCE(DATA_STATUS, 0) FROM CHILD_DATALIST WHERE REC = 3 AND ROWNO = 2");
    }

    fs::path dataRoot_;
    dbtest::SavedGlobals globals_;
    RecordingMessagePresenter messages_;
};

TEST_F(VerifyDataFileTest, ADamagedParentIsReportedAndMarkedInItsRow)
{
    const fs::path folder = dataRoot_ / "0003";
    CompanyData(folder, true);
    SystemDef.DataDamaged = 0;
    // With last argument 0, damage is reported with an error box and the flag is set. The parent
    // row is marked, and qhacc.ini gets a DATASTS section with status 10 and the operator from
    // SystemDef. The call returns 0.
    EXPECT_EQ(0, VerifyDataFile("", folder.string(), 0));
    EXPECT_EQ(1, SystemDef.DataDamaged);
    ASSERT_EQ(1u, messages_.shown.size());
    EXPECT_EQ(kDamagedMessage, messages_.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtError, messages_.shown[0].Type);
    EXPECT_EQ("1,0", Statuses());
    const IniFile info((folder / "qhacc.ini").string());
    EXPECT_EQ(10, info.ReadInteger("DATASTS", "STATUS", 0));
    EXPECT_EQ(100000001, info.ReadInteger("DATASTS", "OPCODE", 0));
    EXPECT_EQ("管理者", info.ReadString("DATASTS", "OPERATOR", ""));
}

TEST_F(VerifyDataFileTest, ADamagedChildMarksItsOwnRowOnlyAndSilentlySo)
{
    const fs::path folder = dataRoot_ / "0003" / "0002";
    CompanyData(folder, true);
    // With last argument 1, the flag and the mark are set as before but nothing is shown. Only the
    // child row is marked, because the folder is 0003/0002.
    EXPECT_EQ(0, VerifyDataFile("", folder.string(), 1));
    EXPECT_EQ(1, SystemDef.DataDamaged);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ("0,1", Statuses());
}

TEST_F(VerifyDataFileTest, SoundDataClearsTheFlagAndMarksNothing)
{
    const fs::path folder = dataRoot_ / "0003";
    CompanyData(folder, false);
    // The flag starts at 1 to show that sound data clears it; no status ini is written.
    SystemDef.DataDamaged = 1;
    // The loopback address validates through the local engine: no server
    // runs for this test.
    EXPECT_EQ(1, VerifyDataFile("127.0.0.1", folder.string(), 0));
    EXPECT_EQ(0, SystemDef.DataDamaged);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ("0,0", Statuses());
    EXPECT_FALSE(fs::exists(folder / "qhacc.ini"));
}

TEST_F(VerifyDataFileTest, AFolderOutsideTheDataListIsStillReported)
{
    // A folder outside SYSDIR matches no row, so the message still appears but neither status
    // changes.
    const fs::path folder = folder_ / "elsewhere";
    CompanyData(folder, true);
    EXPECT_EQ(0, VerifyDataFile("", folder.string(), 0));
    EXPECT_EQ(1u, messages_.shown.size());
    EXPECT_EQ("0,0", Statuses());
}

// Against the private server: while another workstation holds the data
// the validation cannot run, which is said and marks nothing, whether the
// data is sound or not and whether it is asked through the server or
// through the local engine that shares the file ("127.0.0.1"); once it is
// let go the validation runs, and only damage it finds is marked.
TEST_F(VerifyDataFileTest, DataHeldElsewhereIsNotValidatedAndStaysUnmarked)
{
    // Starts the private server and its login so that a second attachment can hold the file
    // through it.
    dbtest::TestFirebird::Get().StartServer();
    dbtest::TestFirebird::Get().SetUpServerLogin();
    struct Case {
        const char* host;
        bool damaged;
    };
    for (const Case& c : {Case{"localhost", false}, Case{"127.0.0.1", false}, Case{"localhost", true}}) {
        SCOPED_TRACE(std::string(c.host) + (c.damaged ? ", damaged" : ", sound"));
        const fs::path folder = dataRoot_ / "0003";
        // Each case starts from a fresh copy, damaged or sound.
        fs::remove_all(folder);
        const fs::path file = CompanyData(folder, c.damaged);
        messages_.shown.clear();
        {
            // While this attachment exists the file is in use. It is released at the end of the
            // block, after which the same call validates.
            db::Database other;  // another workstation's program
            other.Attach(db::ConnectionString("localhost", file.string()), dbtest::User, dbtest::Password);
            EXPECT_EQ(DataCheckNotValidated, VerifyDataFile(c.host, folder.string(), 0));
            EXPECT_EQ(0, SystemDef.DataDamaged);
            ASSERT_EQ(1u, messages_.shown.size());
            EXPECT_EQ(TMsgDlgType::mtWarning, messages_.shown[0].Type);
            // In the program's words only: the engine's detail speaks of
            // a damaged database.
            EXPECT_EQ(kInUseMessage, messages_.shown[0].Text);
            EXPECT_EQ("0,0", Statuses());
            EXPECT_FALSE(fs::exists(folder / "qhacc.ini"));
            // Silently: nothing said, nothing marked either.
            EXPECT_EQ(DataCheckNotValidated, VerifyDataFile(c.host, folder.string(), 1));
            EXPECT_EQ(1u, messages_.shown.size());
            EXPECT_EQ("0,0", Statuses());
        }
        EXPECT_EQ(c.damaged ? DataCheckDamaged : DataCheckSound, VerifyDataFile(c.host, folder.string(), 1));
        EXPECT_EQ(c.damaged ? "1,0" : "0,0", Statuses());
        // The parent row is cleared so the next case starts again from "0,0".
        SysDb().Exec("UPDATE DATALIST SET DATA_STATUS = 0 WHERE REC = 3");
    }
}

// A server that cannot be reached, or that refuses the login, says nothing
// about the data either.
TEST_F(VerifyDataFileTest, UnreachableServerOrRefusedLoginMarksNothing)
{
    dbtest::TestFirebird::Get().StartServer();
    const fs::path folder = dataRoot_ / "0003";
    CompanyData(folder, true);
    struct Case {
        const char* name;
        const char* host;
        const char* password;
    };
    // Port 1 has no server listening, and the second case reaches the server with a wrong
    // password. Both run in silent mode, so no message is expected.
    for (const Case& c : {Case{"no server on the port", "localhost/1", dbtest::Password},
                          Case{"login refused", "localhost", "wrong-password"}}) {
        SCOPED_TRACE(c.name);
        SystemDef.PASSWORD = c.password;
        EXPECT_EQ(DataCheckNotValidated, VerifyDataFile(c.host, folder.string(), 1));
        EXPECT_EQ(0, SystemDef.DataDamaged);
        EXPECT_EQ("0,0", Statuses());
        EXPECT_FALSE(fs::exists(folder / "qhacc.ini"));
    }
    EXPECT_TRUE(messages_.shown.empty());
    // Said as a check that could not run, not as data in use.
    SystemDef.PASSWORD = dbtest::Password;
    EXPECT_EQ(DataCheckNotValidated, VerifyDataFile("localhost/1", folder.string(), 0));
    ASSERT_EQ(1u, messages_.shown.size());
    // find returning 0 means the message starts with the not-validated text; further detail may
    // follow it.
    EXPECT_EQ(0u, messages_.shown[0].Text.find(kNotValidatedMessage)) << messages_.shown[0].Text;
}

}  // namespace
