/*
 * Tests for how DM attaches, detaches, drops and inspects the company database and the system
 * database, both through the embedded engine and through a Firebird server. Each test sets
 * process-wide globals such as SystemDef, ConnectionMode, ProgramKind and EditionFlag, then drives
 * DM's methods. The fixture's SetUp fills those globals before creating DM, and TearDown destroys
 * DM before putting the saved values back. Fakes stand in for the folder's information file, the
 * data-list controllers and the server-side file check, and they log every call so tests can
 * assert on order and arguments. The data-check hook records each call as "host|folder|mode" in
 * `checks`.
 */
#include "foundation/data/DataModule.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/ChildProcess.h"
#include "platform/Cp932.h"
#include "platform/DataFileLock.h"
#include "platform/DateTime.h"
#include "platform/PeerProcess.h"
#include "platform/WindowMessages.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/TwoPhaseKill.h"
#include "support/PeerWait.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

// Leading text of the message shown when the company database cannot be attached; tests match it
// with find() == 0, so detail text may follow it.
const std::string kDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";

// Reads the whole file as raw bytes and converts them from CP932, so log contents can be compared
// with the UTF-8 literals used in the tests.
std::string ReadUtf8(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return cp932::ToUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Runs one query in a new transaction and returns the column aliased V of the first row as text;
// every query passed in must name its result V.
std::string Single(db::Database& database, const std::string& sql)
{
    db::Transaction transaction(database);
    transaction.Start();
    db::Query query(database, transaction, sql);
    query.Open();
    return query.FieldByName("V").AsString();
}

// "" for the embedded engine, "TCPv4" through a server.
std::string Protocol(db::Database& database)
{
    // Filtering on CURRENT_CONNECTION reads only this attachment's row, even when other processes
    // are attached to the same file.
    return Single(database,
                  "SELECT MON$REMOTE_PROTOCOL AS V FROM MON$ATTACHMENTS"
                  " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
}

// The id changes whenever the attachment is closed and opened again, so tests use it to tell a
// kept attachment from a reopened one.
std::string AttachmentId(db::Database& database)
{
    return Single(database, "SELECT CURRENT_CONNECTION AS V FROM RDB$DATABASE");
}

// Creates any missing parent folders, then the database file; an empty script stops there,
// otherwise the one statement runs and is committed.
void CreateDatabase(const fs::path& path, const std::string& script = {})
{
    fs::create_directories(path.parent_path());
    db::Database database;
    dbtest::CreateTestDatabase(database, path.string());
    if (script.empty())
        return;
    db::Transaction transaction(database);
    transaction.Start();
    db::Query(database, transaction, script).ExecSQL();
    transaction.Commit();
}

// The information file, as the data module drives it.
struct FakeFolderState final : IDataFolderState {
    // One recorded WriteDataInfo call, kept with its arguments so tests can check the folder,
    // section and status written.
    struct Write {
        std::string folder;
        std::string section;
        TDataInfomationRec rec;
    };
    // Returned by every GetDataInfoRec call; tests fill it to control what DM reads from the
    // information file.
    TDataInfomationRec info;
    int reads = 0;
    // Whether DM's company database was attached at the latest read, letting tests prove the file
    // is read while the attachment is still open.
    bool connectedAtRead = false;
    std::vector<Write> writes;

    // Always reports success and counts each read, so tests can assert how often DM refreshes from
    // the file.
    bool GetDataInfoRec(TDataInfomationRec& rec) override
    {
        ++reads;
        connectedAtRead = DM->IBDatabaseDAT.Connected();
        rec = info;
        return true;
    }
    void WriteDataInfo(const std::string& folder, const std::string& section, const TDataInfomationRec& rec) override
    {
        writes.push_back({folder, section, rec});
    }
};

// Data-list controllers that log their calls and hold one stored row.
struct FakeListAccess final : IDataListAccess {
    // Every controller call in order, as short strings, so a test can compare the whole sequence
    // at once.
    std::vector<std::string> calls;
    // The single row the fake holds; a read returns it only when the caller's PASNAME equals its
    // PASNAME.
    TDataListRec stored;
    std::vector<TDataListRec> updates;
    bool failRead = false;

    // Writes into its owner's log and lists, holding a reference, so the FakeListAccess must
    // outlive every controller it creates.
    struct Controller final : IDataListController {
        explicit Controller(FakeListAccess& owner) : owner_(owner) {}
        void SetListMode(std::uint8_t mode) override { owner_.calls.push_back("ListMode " + std::to_string(mode)); }
        void SetDataPlace(std::int32_t place) override { owner_.calls.push_back("DataPlace " + std::to_string(place)); }
        // Clears the record and sets NENDO to 1 and PASNAME to the path, so a later Get can find
        // the stored row by that path.
        void InitDataListRecord(TDataListRec& rec, const std::string& path) override
        {
            owner_.calls.push_back("Init " + path);
            rec = TDataListRec{};
            rec.NENDO = 1;
            rec.PASNAME = path;
        }
        // Logs the kind, the GASSAN the caller set before reading, and "shown" when errors are to
        // be shown; with failRead set it throws an engine error, and on a PASNAME mismatch the
        // record is left as Init made it.
        void GetDataListRecord(std::uint8_t kind, TDataListRec& rec, bool showError) override
        {
            owner_.calls.push_back("Get " + std::to_string(kind) + " GASSAN " + std::to_string(rec.GASSAN) +
                                   (showError ? " shown" : ""));
            if (owner_.failRead)
                throw db::FbError(335544569, -204, "Table unknown DATALIST");
            if (rec.PASNAME == owner_.stored.PASNAME)
                rec = owner_.stored;
        }
        // Keeps a copy of each row it is given and reports success only when the row's REC is
        // non-zero.
        bool UpdateDataListRecord(const TDataListRec& rec, std::int32_t withNames, bool showError) override
        {
            owner_.calls.push_back("Update " + std::to_string(withNames) + (showError ? " shown" : ""));
            owner_.updates.push_back(rec);
            return rec.REC != 0;
        }
        FakeListAccess& owner_;
    };

    std::unique_ptr<IDataListController> CreateDataListController() override
    {
        calls.push_back("Create");
        return std::make_unique<Controller>(*this);
    }
};

// Records each path and mode asked about and gives the fixed answer, which is false unless a test
// sets it.
struct FakeServerFiles final : IServerFiles {
    std::vector<std::pair<std::string, int>> asked;
    bool answer = false;
    bool FileExists(const std::string& path, std::uint8_t mode) override
    {
        asked.emplace_back(path, mode);
        return answer;
    }
};

// The saved_ members are set when the fixture is constructed, before SetUp changes the globals, so
// TearDown can put back exactly what came before.
class DataModuleTest : public FirebirdTest {
protected:
    // Every global is set before DM is created, so anything DM reads while it is constructed
    // already has this test's values.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = (folder_ / "log").string();
        fs::create_directories(SystemDef.LogDir);
        SystemDef.SYSDIR = (folder_ / "sys").string();
        // DatDb() is built from this same folder, so DM and the test helpers look at the same
        // company file.
        SystemDef.DataDir = (folder_ / "data" / "0001").string();
        SystemDef.OPCODE = 10001;
        SystemDef.OPNAME = "山田";
        SystemDef.GROUPID = 1;
        SystemDef.DataCheckSwitch = 1;
        SystemDef.DataPlaceNo = 3;
        // Mode 0 is the stand-alone case; tests switch to 1 (client/server) or 2 (server-based)
        // only where they need a server.
        ConnectionMode = 0;
        ProgramKind = 0;
        EditionFlag = 0;
        AppTerminating = false;
        InstallCheckHook();
        DM = std::make_unique<TDM>();
    }
    void InstallCheckHook()
    {
        // Captures this, so the hook is valid only while the fixture lives; TearDown clears it. It
        // records the arguments and returns checkAnswer, which is 0 unless a test changes it.
        DataCheckHook = [this](const std::string& host, const std::string& folder, std::int32_t mode) {
            checks.push_back(host + "|" + folder + "|" + std::to_string(mode));
            return checkAnswer;
        };
    }
    void TearDown() override
    {
        // DM is destroyed first, while the test's globals and hooks are still in place; after that
        // the saved globals return and both hooks are emptied.
        DM.reset();
        SystemDef = savedSystemDef_;
        ConnectionMode = savedMode_;
        ProgramKind = savedKind_;
        EditionFlag = savedEdition_;
        AppTerminating = false;
        DataCheckHook = nullptr;
        ProcessLauncherHook = nullptr;
    }

    fs::path SysDb() const { return folder_ / "sys" / "qhaccdef.fdb"; }
    fs::path DatDb() const { return folder_ / "data" / "0001" / "qhacc.fdb"; }
    // The Firebird error log that DM's error handling appends to; each check searches it for one
    // "Error=..." or "DBName=..." fragment.
    std::string LastError() const { return ReadUtf8(folder_ / "log" / "ErrFbAccess.txt"); }

    RecordingMessagePresenter presenter;
    std::vector<std::string> checks;
    std::int32_t checkAnswer = 0;

private:
    const TSystemDef savedSystemDef_ = SystemDef;
    const std::uint8_t savedMode_ = ConnectionMode;
    const std::uint8_t savedKind_ = ProgramKind;
    const std::uint8_t savedEdition_ = EditionFlag;
};

class DataModuleServerTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // The server starts only after the base SetUp, so the globals and DM are ready before any
        // test attaches through it.
        TestFirebird::Get().StartServer();
    }
};

TEST_F(DataModuleTest, StandAloneOpensTheCompanyDatabaseEmbeddedBesideIsql)
{
    CreateDatabase(DatDb(), "CREATE TABLE T (ID INTEGER)");
    // A host name is set to show that stand-alone mode ignores it: the database name stays a plain
    // path and the protocol is empty.
    SystemDef.HOSTNAME = "dbserver";  // never used in stand-alone mode
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    EXPECT_EQ(DatDb().string(), DM->IBDatabaseDAT.DatabaseName());
    EXPECT_EQ("", Protocol(DM->IBDatabaseDAT));

    DM->IBTransactionDAT.Start();  // held open while the other process works
    DM->IBQACC1.SetSQL("INSERT INTO T VALUES (1)");
    DM->IBQACC1.ExecSQL();
    DM->IBTransactionDAT.Commit();
    // isql runs as a separate process on the same file, so a count containing 1 shows that the
    // embedded attachment's commit is visible outside this process.
    const ToolRun run = TestFirebird::Get().Isql(DatDb().string(), "SELECT COUNT(*) FROM T;\n");
    ASSERT_TRUE(run.status.Succeeded()) << run.output;
    EXPECT_NE(std::string::npos, run.output.find('1')) << run.output;
    // A successful open neither runs the data check nor shows any message.
    EXPECT_TRUE(checks.empty());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataModuleServerTest, ClientServerReachesTheServerAlsoByLoopback)
{
    CreateDatabase(DatDb());
    CreateDatabase(SysDb());
    ConnectionMode = 1;
    // Each name gives its own attachment, whose DatabaseName is "host:path"; the system database
    // is detached at the end of each pass so the next pass attaches again.
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        SystemDef.HOSTNAME = host;
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
        EXPECT_EQ(host + ":" + DatDb().string(), DM->IBDatabaseDAT.DatabaseName());
        EXPECT_EQ("TCPv4", Protocol(DM->IBDatabaseDAT));
        // The error log names the server once.
        HandleIBError(db::FbError(335544569, -204, "Table unknown"), "TDM.Test", "");
        // The logged DBName carries the host prefix, and the commas on both sides make sure the
        // name appears whole.
        EXPECT_NE(std::string::npos, LastError().find(",DBName=" + host + ":" + DatDb().string() + ",")) << LastError();
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        EXPECT_EQ("TCPv4", Protocol(DM->IBDatabaseDEF));
        DM->IBDatabaseDEF.Detach();
    }
    // The server checks the password; the embedded engine would not.
    SystemDef.HOSTNAME = "127.0.0.1";
    SystemDef.PASSWORD = "wrong";
    // A wrong password fails only through the server; the failure is logged with the engine's code
    // and leaves nothing attached.
    EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_NE(std::string::npos, LastError().find("Error=TDM.fnAccDatConnected [335544472]")) << LastError();
    EXPECT_TRUE(checks.empty()) << "a login failure is no damage";

    // Server modes never leave the file without a server.
    SystemDef.HOSTNAME.clear();
    SystemDef.PASSWORD = Password;
    // With mode 1 and no host, the call fails and logs code 0 rather than an engine code, so no
    // attach was tried.
    EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
    EXPECT_NE(std::string::npos, LastError().find("Error=TDM.fnAccDatConnected [0]")) << LastError();
}

TEST_F(DataModuleServerTest, ClientServerMarksInUseWithoutWritingTheFolderFile)
{
    CreateDatabase(DatDb());
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "127.0.0.1";
    FakeFolderState state;
    DM->DataFolderState = &state;
    // In client/server mode the information file is read on connect and again on disconnect, but
    // never written.
    ASSERT_TRUE(DM->fnAccDatConnected("", "", true));
    EXPECT_EQ(1, state.reads);
    EXPECT_TRUE(state.writes.empty());
    // Only the server opens the file: there is no lock of this program's.
    EXPECT_EQ(platform::DataFileHolder::Nobody, platform::DataFileLock::Test(DatDb().string()));
    EXPECT_TRUE(DM->fnAccDatDisConnected("", true, false));
    EXPECT_EQ(2, state.reads);
    EXPECT_TRUE(state.writes.empty());
}

TEST_F(DataModuleServerTest, InConnectionSeesOtherAttachmentsOnly)
{
    // Sets up the server login that this test's extra attachment from the same process needs.
    TestFirebird::Get().SetUpServerLogin();
    CreateDatabase(DatDb());
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "127.0.0.1";
    const std::string folder = DatDb().parent_path().string();
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    const std::string before = AttachmentId(DM->IBDatabaseDAT);

    // With keep set to true, the method counts DM's own attachment as in use.
    EXPECT_TRUE(DM->AccDatInConnection(1, "", folder, true));    // our own counts when kept
    // With keep set to false, the method closes DM's attachment, finds no other attachment, and
    // reopens; the new attachment id proves the reopen.
    EXPECT_FALSE(DM->AccDatInConnection(1, "", folder, false));  // closed while asking ...
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());                  // ... and reopened
    EXPECT_NE(before, AttachmentId(DM->IBDatabaseDAT));

    db::Database other;
    other.Attach(db::ConnectionString("127.0.0.1", DatDb().string()), User, Password);
    // A trailing slash on the folder still finds the file; mode 0 looks for the system database,
    // which this folder lacks, and a blank folder gives false without any message.
    EXPECT_TRUE(DM->AccDatInConnection(1, "", folder + "/", false));
    EXPECT_FALSE(DM->AccDatInConnection(0, "", folder, false));  // no system database there
    EXPECT_FALSE(DM->AccDatInConnection(1, "", "  ", false));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataModuleServerTest, DropGoesThroughTheServerForLoopback)
{
    CreateDatabase(DatDb());
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "127.0.0.1";
    SystemDef.PASSWORD = "wrong";
    // Dropping through the server checks the password: the wrong one fails and leaves the file in
    // place, the right one deletes it.
    EXPECT_FALSE(DM->AccDatDropDatabase("", DatDb().parent_path().string()));
    EXPECT_TRUE(fs::exists(DatDb()));
    SystemDef.PASSWORD = Password;
    EXPECT_TRUE(DM->AccDatDropDatabase("", DatDb().parent_path().string()));
    EXPECT_FALSE(fs::exists(DatDb()));
}

TEST_F(DataModuleTest, SystemDatabaseConnectsOnceAndReportsFailures)
{
    // Missing file: reported with the location and message, or thrown.
    EXPECT_THROW(DM->fnAccDefConnected("", false), db::FbError);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(DM->fnAccDefConnected("", true));
    EXPECT_NE(std::string::npos, LastError().find("Error=TDM.fnAccDefConnected [335544344]")) << LastError();
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, presenter.shown[0].Text.find("システムデータベースの接続処理に失敗しました。\r\r[詳細情報]\r"))
        << presenter.shown[0].Text;

    CreateDatabase(SysDb());
    // Once attached, a later call keeps the same attachment and name, even with a different folder
    // and a mode that would need a server.
    ASSERT_TRUE(DM->fnAccDefConnected("", true));
    const std::string id = AttachmentId(DM->IBDatabaseDEF);
    ConnectionMode = 1;  // would need a server
    EXPECT_TRUE(DM->fnAccDefConnected("elsewhere", true));
    EXPECT_EQ(id, AttachmentId(DM->IBDatabaseDEF));
    EXPECT_EQ(SysDb().string(), DM->IBDatabaseDEF.DatabaseName());
}

TEST_F(DataModuleTest, CompanyConnectFailuresRunTheDataCheckOnlyWhenTheFileMayBeDamaged)
{
    // Missing file: logged, shown, no data check.
    EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
    EXPECT_NE(std::string::npos, LastError().find("Error=TDM.fnAccDatConnected [335544344]")) << LastError();
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, presenter.shown[0].Text.find(kDatConnectFailed));
    EXPECT_TRUE(checks.empty());

    // A file that is no database: the check runs with the host and folder.
    fs::create_directories(DatDb().parent_path());
    // A 40000-byte file of 'x' is not a database, so the attach error counts as possible damage
    // and the hook gets the host, the folder and mode 1.
    std::ofstream(DatDb(), std::ios::binary) << std::string(40000, 'x');
    SystemDef.HOSTNAME = "host";
    EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
    ASSERT_EQ(1u, checks.size());
    EXPECT_EQ("host|" + DatDb().parent_path().string() + "|1", checks[0]);

    // The switch off: no check.
    SystemDef.DataCheckSwitch = 0;
    EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
    EXPECT_EQ(1u, checks.size());
}

TEST_F(DataModuleTest, DamageOnlyForErrorsThatCanBeDamage)
{
    struct Case {
        std::int32_t code;
        bool damage;
    };
    // Only the last three codes count as possible damage; code 0 and the earlier codes, which
    // include the missing-file and login codes seen above, do not.
    const Case cases[] = {{335544344, false}, {335544472, false}, {335544345, false}, {335544375, false},
                          {335544721, false}, {335544528, false}, {0, false},         {335544323, true},
                          {335544335, true},  {335544569, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.damage, TDM::MayBeDataDamage(db::FbError(c.code, -902, "x"))) << c.code;
}

// A cash-book import killed after both prepares of its two-database commit
// left the company data unreadable until the next open ended it; one whose
// deciding side is gone is named to the user and left as it is.
TEST_F(DataModuleTest, OpeningTheCompanyDataEndsWhatAKilledTwoPhaseCommitLeft)
{
    const std::string table = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)";
    const fs::path received = folder_ / "received.fdb";
    CreateDatabase(DatDb(), table);
    CreateDatabase(received, table);
    // The helper process is killed at the named point of a two-database commit in which the
    // company data is the first database; it must die by a signal for the rest to mean anything.
    ASSERT_TRUE(
        RunTwoPhaseKill(TWO_PHASE_KILL_PATH, DatDb().string(), received.string(), "prepared-2", 1).KilledBySignal());
    // The open succeeds, and the count of 0 shows that the killed transaction's row was not kept.
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    EXPECT_EQ("0", Single(DM->IBDatabaseDAT, "SELECT COUNT(*) AS V FROM T"));
    EXPECT_TRUE(presenter.shown.empty());
    DM->fnAccDatDisConnected("", false, false);

    // The company data as the second side, the first one gone.
    ASSERT_TRUE(
        RunTwoPhaseKill(TWO_PHASE_KILL_PATH, received.string(), DatDb().string(), "prepared-2", 2).KilledBySignal());
    fs::remove(received);
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(TMsgDlgType::mtWarning, presenter.shown[0].Type);
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find(received.string())) << presenter.shown[0].Text;
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("gfix")) << presenter.shown[0].Text;
}

TEST_F(DataModuleTest, CompanyDatabaseNameReachesTheErrorLog)
{
    CreateDatabase(DatDb());
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    HandleIBError(db::FbError(335544569, -204, "Table unknown"), "TDM.Test", "");
    // With the embedded engine the logged name has an empty host before the colon.
    EXPECT_NE(std::string::npos, LastError().find("DBName=:" + DatDb().string())) << LastError();
}

TEST_F(DataModuleTest, StandAloneMarksTheFolderInUseAndFree)
{
    CreateDatabase(DatDb());
    FakeFolderState state;
    state.info.SHOUGOU = "㈱テスト";
    DM->DataFolderState = &state;
    const std::string folder = DatDb().parent_path().string();

    // Passing a folder with true writes the information file: the read happens while attached, and
    // the record written takes the in-use status and the operator's code and name from SystemDef,
    // while SHOUGOU keeps the value read.
    ASSERT_TRUE(DM->fnAccDatConnected("", folder, true));
    EXPECT_TRUE(state.connectedAtRead);
    ASSERT_EQ(1u, state.writes.size());
    EXPECT_EQ(folder, state.writes[0].folder);
    EXPECT_EQ("", state.writes[0].section);
    EXPECT_EQ(DataStatusInUse, state.writes[0].rec.STATUS);
    EXPECT_EQ(10001, state.writes[0].rec.OPCODE);
    EXPECT_EQ("山田", state.writes[0].rec.OPERATOR);
    EXPECT_EQ("㈱テスト", state.writes[0].rec.SHOUGOU);

    // Reset so the check below proves the disconnect read also happens before the detach; the
    // second write carries the free status, and the attachment is closed afterwards.
    state.connectedAtRead = false;
    ASSERT_TRUE(DM->fnAccDatDisConnected(folder, true, false));
    EXPECT_TRUE(state.connectedAtRead);
    ASSERT_EQ(2u, state.writes.size());
    EXPECT_EQ(DataStatusFree, state.writes[1].rec.STATUS);
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

TEST_F(DataModuleTest, DisconnectRefreshesWhatItIsAskedFor)
{
    CreateDatabase(DatDb());
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::uint8_t programKind;
        bool info;
        bool list;
        int reads;
        bool written;
        bool listed;
    };
    // By the cases, an info refresh reads once and writes only in stand-alone mode, a list refresh
    // updates one row, and program kind 1 skips the list refresh, including its read.
    const Case cases[] = {
        {"nothing", 0, 0, false, false, 0, false, false},
        {"info, stand-alone", 0, 0, true, false, 1, true, false},
        {"info, client/server", 1, 0, true, false, 1, false, false},
        {"list, server-based", 2, 0, false, true, 1, false, true},
        {"list, program kind 1", 0, 1, false, true, 0, false, false},
        {"both, stand-alone", 0, 0, true, true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFolderState state;
        FakeListAccess list;
        DM->DataFolderState = &state;
        DM->DataListAccess = &list;
        // Each pass connects in stand-alone mode, then switches to the case's mode and kind before
        // disconnecting, so only the disconnect sees them.
        ConnectionMode = 0;
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
        ConnectionMode = c.mode;
        ProgramKind = c.programKind;
        EXPECT_TRUE(DM->fnAccDatDisConnected("", c.info, c.list));
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
        EXPECT_EQ(c.reads, state.reads);
        EXPECT_EQ(c.written ? 1u : 0u, state.writes.size());
        EXPECT_EQ(c.listed ? 1u : 0u, list.updates.size());
    }
    // Without the information file's collaborator there is nothing to
    // refresh the row from, so the row is left alone.
    FakeListAccess list;
    DM->DataFolderState = nullptr;
    DM->DataListAccess = &list;
    ProgramKind = 0;
    // With no information-file collaborator, no controller is even created, although a list
    // refresh was asked for.
    EXPECT_TRUE(DM->fnAccDatDisConnected("", true, true));
    EXPECT_TRUE(list.calls.empty());
}

TEST_F(DataModuleTest, DisconnectWritesTheInformationIntoTheDataListRow)
{
    FakeFolderState state;
    state.info.CODE = "D01";
    state.info.DATALISTNAME = "from the file";
    state.info.SHOUGOU = "㈱テスト";
    state.info.NENDO = 12;
    state.info.KISHU = "2024/04/01";
    state.info.KIMATU = "not a date";
    state.info.DATAKBN = 3;
    state.info.CODEKBN = 1;
    state.info.TANTO = 5;
    state.info.VERSION1 = {12, 0, 3};
    state.info.VERSION2 = "R6";
    state.info.GASSANKBN = 2;
    state.info.CLOUD_SHARE = 1;
    FakeListAccess list;
    const std::string folder = "/srv/data/0007";
    list.stored.REC = 7;
    list.stored.PASNAME = folder;
    list.stored.ENTTEXT = "会社の名前";
    list.stored.YOBI1 = "kept";
    list.stored.DATA_STATUS = 1;
    list.stored.GROUPID = 99;
    DM->DataFolderState = &state;
    DM->DataListAccess = &list;
    // Nothing is attached here; the disconnect still succeeds and runs the list refresh from the
    // information file alone.
    ConnectionMode = 1;

    ASSERT_TRUE(DM->fnAccDatDisConnected(folder, false, true));
    // The controller is created, then given list mode 1 and the data place (SystemDef.DataPlaceNo
    // is 3); the row is initialised by path, read with GASSAN already taken from GASSANKBN and
    // errors shown, then updated with 0 for withNames.
    const std::vector<std::string> expected = {"Create",         "ListMode 1",           "DataPlace 3",
                                               "Init " + folder, "Get 1 GASSAN 2 shown", "Update 0 shown"};
    EXPECT_EQ(expected, list.calls);
    ASSERT_EQ(1u, list.updates.size());
    const TDataListRec& row = list.updates[0];
    // REC, ENTTEXT, YOBI1 and DATA_STATUS come from the stored row; GROUPID comes from SystemDef
    // (1, not 99); the other fields come from the file.
    EXPECT_EQ(7, row.REC);
    EXPECT_EQ(1, row.GROUPID);
    EXPECT_EQ("会社の名前", row.ENTTEXT);
    EXPECT_EQ("D01", row.DATACODE);
    EXPECT_EQ("㈱テスト", row.SHOUGOU);
    EXPECT_EQ(12, row.NENDO);
    // "2024/04/01" becomes an encoded date, while an unparsable KIMATU becomes 0 rather than
    // failing the refresh.
    EXPECT_EQ(EncodeDate(2024, 4, 1), row.KISHU);
    EXPECT_EQ(0, row.KIMATU);
    EXPECT_EQ(3, row.DATATYPE);
    EXPECT_EQ(1, row.CODETYPE);
    EXPECT_EQ(5, row.TANTOU);
    // VERSION1's three parts fill the major and the two minor version fields in order.
    EXPECT_EQ(12, row.VER_MAJOR);
    EXPECT_EQ(0, row.VER_MINOR1);
    EXPECT_EQ(3, row.VER_MINOR2);
    EXPECT_EQ("R6", row.VER_TEXT);
    EXPECT_EQ(2, row.GASSAN);
    EXPECT_EQ(1, row.CLOUD);
    EXPECT_EQ("kept", row.YOBI1);
    EXPECT_EQ(1, row.DATA_STATUS);
}

TEST_F(DataModuleTest, RefreshErrorsReachTheCallerAndKeepTheDatabaseOpen)
{
    CreateDatabase(DatDb());
    FakeFolderState state;
    FakeListAccess list;
    list.failRead = true;
    DM->DataFolderState = &state;
    DM->DataListAccess = &list;
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    // A failed read inside the refresh reaches the caller as the engine error, and the attachment
    // is not closed.
    EXPECT_THROW(DM->fnAccDatDisConnected("", false, true), db::FbError);
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
}

TEST_F(DataModuleTest, DropDeletesTheFile)
{
    CreateDatabase(DatDb());
    // An empty folder fails quietly: the single message counted below comes from the later failed
    // drop of the missing file.
    EXPECT_FALSE(DM->AccDatDropDatabase("", ""));
    EXPECT_TRUE(DM->AccDatDropDatabase("", DatDb().parent_path().string()));
    EXPECT_FALSE(fs::exists(DatDb()));
    EXPECT_FALSE(DM->AccDatDropDatabase("", DatDb().parent_path().string()));
    EXPECT_NE(std::string::npos, LastError().find("Error=TDM.AccDatDropDatabase [335544344]")) << LastError();
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(
        0u, presenter.shown[0].Text.find("ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。"));
}

TEST_F(DataModuleTest, FileManagerConnectsSilentlyWhenItsFileExists)
{
    // The missing file-manager database gives false with no message; once it exists, the connect
    // attaches silently.
    EXPECT_FALSE(DM->fnFileManConnected(""));
    CreateDatabase(folder_ / "sys" / "qhfileman.fdb");
    EXPECT_TRUE(DM->fnFileManConnected(""));
    EXPECT_TRUE(DM->IBFileMan.Connected());
    DM->IBFileMan.Detach();

    // On the server the file is looked for there.
    FakeServerFiles files;
    DM->ServerFiles = &files;
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "127.0.0.1";
    EXPECT_FALSE(DM->fnFileManConnected(""));
    ASSERT_EQ(1u, files.asked.size());
    EXPECT_EQ((folder_ / "sys" / "qhfileman.fdb").string(), files.asked[0].first);
    EXPECT_EQ(1, files.asked[0].second);
    ConnectionMode = 3;
    EXPECT_FALSE(DM->fnFileManConnected(""));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataModuleTest, DataCheckEventFollowsTheSwitchAndTheHook)
{
    struct Case {
        const char* name;
        bool hook;
        std::int32_t sw;
        bool force;
        std::int32_t result;
        bool called;
    };
    // Without a hook the result is 1 and nothing runs, even when forced; with a hook, the switch
    // or the force decides whether it runs, and the hook's 0 is returned.
    const Case cases[] = {
        {"no hook, forced", false, 1, true, 1, false},
        {"switch off", true, 0, false, 1, false},
        {"switch on", true, 1, false, 0, true},
        {"switch off, forced", true, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        checks.clear();
        if (c.hook)
            InstallCheckHook();
        else
            DataCheckHook = nullptr;
        SystemDef.DataCheckSwitch = c.sw;
        EXPECT_EQ(c.result, DM->CallDataCheckEvent("h", "/d", 2, c.force));
        EXPECT_EQ(c.called ? std::vector<std::string>{"h|/d|2"} : std::vector<std::string>{}, checks);
    }
}

TEST_F(DataModuleTest, CloudShareMode)
{
    struct Case {
        std::uint8_t edition, kind, mode;
        bool plain, strict;
    };
    // Each case gives edition, kind, mode, the result for false, and the result for true: only
    // edition 0 with kind 0 and modes 0 or 1 passes both, while kind 2 passes only the non-strict
    // check.
    const Case cases[] = {{0, 0, 0, true, true},  {0, 0, 1, true, true},   {0, 0, 2, false, false},
                          {0, 2, 0, true, false}, {0, 1, 0, false, false}, {1, 0, 0, false, false}};
    for (const Case& c : cases) {
        EditionFlag = c.edition;
        ProgramKind = c.kind;
        ConnectionMode = c.mode;
        EXPECT_EQ(c.plain, TDM::IsCloudShareMode(false)) << int(c.edition) << int(c.kind) << int(c.mode);
        EXPECT_EQ(c.strict, TDM::IsCloudShareMode(true)) << int(c.edition) << int(c.kind) << int(c.mode);
    }
}

TEST_F(DataModuleTest, ParamValue)
{
    // Lines end in "\r\n", "\n" or a lone "\r"; the key "path" appears twice and the line
    // "NoValue" has no "=".
    const std::string lines = "FormStyle=2\r\nPath=/a=b\nname=\rpath=second\rNoValue";
    // The key match ignores case, the first matching line wins, and the value is everything after
    // its first "=".
    EXPECT_EQ("2", TDM::GetParamValue(lines, "formstyle"));
    EXPECT_EQ("/a=b", TDM::GetParamValue(lines, "PATH"));  // first match, text after the first "="
    EXPECT_EQ("", TDM::GetParamValue(lines, "NAME"));
    EXPECT_EQ("", TDM::GetParamValue(lines, "NoValue"));
    // Keys are not trimmed, so a trailing space matches nothing; an empty value, a line without
    // "=" and empty input all give "".
    EXPECT_EQ("", TDM::GetParamValue(lines, "Path "));
    EXPECT_EQ("", TDM::GetParamValue("", "x"));
}

TEST_F(DataModuleTest, FormCloseTimerPostsCloseToTheTaggedWindow)
{
    platform::WindowMessageListener window;
    std::vector<bool> changes;
    DM->TimerFormClose.OnEnabledChanged = [&changes](bool enabled) { changes.push_back(enabled); };
    // Tag holds the window to close; after one tick the timer is off, the tag is 0, and the
    // listener saw enabled turn true and then false.
    DM->TimerFormClose.Tag = window.Handle();
    DM->TimerFormClose.SetEnabled(true);
    DM->TimerFormCloseTimer();
    EXPECT_FALSE(DM->TimerFormClose.Enabled());
    EXPECT_EQ(0u, DM->TimerFormClose.Tag);
    EXPECT_EQ((std::vector<bool>{true, false}), changes);
    // A zero wait is enough because the close must already be queued when the tick returns; it
    // arrives as a posted WM_CLOSE with both parameters 0.
    const auto event = window.Receive(std::chrono::milliseconds(0));
    ASSERT_TRUE(event);
    EXPECT_EQ((platform::WindowEvent{platform::WindowEventKind::Posted, platform::WM_CLOSE, 0, 0}), *event);

    DM->TimerFormCloseTimer();  // no tag: nothing posted
    EXPECT_FALSE(window.Receive(std::chrono::milliseconds(0)));
}

TEST_F(DataModuleTest, ProcessTimerStartsTheDeferredProcessOnce)
{
    std::vector<std::string> started;
    // The launcher returns -1, yet the deferred name, mode and lines are cleared after one launch,
    // so a later tick starts nothing.
    ProcessLauncherHook = [&started](const std::string& name, std::int32_t mode, const std::string& lines) {
        started.push_back(name + "|" + std::to_string(mode) + "|" + lines);
        return -1;
    };
    DM->SetDeferredProcess("TfmWebMenu", 1, "A=1\r\nB=2");
    DM->TimerSyoriKidou.SetEnabled(true);
    DM->TimerSyoriKidouTimer();
    EXPECT_FALSE(DM->TimerSyoriKidou.Enabled());
    EXPECT_EQ(std::vector<std::string>{"TfmWebMenu|1|A=1\r\nB=2"}, started);
    EXPECT_EQ("", DM->DeferredProcessName());
    EXPECT_EQ(0, DM->DeferredProcessMode());
    EXPECT_EQ("", DM->DeferredParamLines());

    // With no launcher hook, a tick still clears the deferred process.
    ProcessLauncherHook = nullptr;
    DM->SetDeferredProcess("X", 2, "");
    DM->TimerSyoriKidouTimer();
    EXPECT_EQ("", DM->DeferredProcessName());
}

}  // namespace

namespace {

TEST_F(DataModuleTest, InConnectionStandAloneSeesOtherProcesses)
{
    CreateDatabase(DatDb(), "CREATE TABLE T (ID INTEGER)");
    const std::string folder = DatDb().parent_path().string();
    // Before the file exists, mode 0 gives false; once DM is attached, its own attachment counts
    // only when kept.
    EXPECT_FALSE(DM->AccDatInConnection(0, "", folder, false));  // no such file
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    EXPECT_TRUE(DM->AccDatInConnection(1, "", folder, true));
    EXPECT_FALSE(DM->AccDatInConnection(1, "", folder, false));
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());

    // Another process: isql-fb attaches and then waits in a shell command
    // until the test writes into a pipe.
    const fs::path pipe = folder_ / "go";
    // A named pipe keeps isql-fb attached: the SHELL cat in its script blocks until the test opens
    // the pipe for writing.
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const fs::path script = folder_ / "wait.sql";
    std::ofstream(script) << "SELECT COUNT(*) FROM T;\nSHELL cat " << pipe.string() << ";\n";
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    SetTestLogin(options);
    proc::ChildProcess isql({"isql-fb", "-q", "-i", script.string(), DatDb().string()}, options);
    isql.Start();
    // Both waits share one deadline and also stop if isql-fb exits early, so a failed child cannot
    // hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool seen = false;
    while (!seen && isql.Running() && std::chrono::steady_clock::now() < deadline) {
        // Ours and isql-fb's make two.
        seen = Single(DM->IBDatabaseDAT, "SELECT COUNT(*) AS V FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0") == "2";
    }
    ASSERT_TRUE(seen);
    // Another process's attachment counts even without keeping DM's own, and DM is attached again
    // afterwards.
    EXPECT_TRUE(DM->AccDatInConnection(1, "", folder, false));
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
    // Opening the pipe for writing succeeds once cat has it open to read.
    int fd = -1;
    while (fd < 0 && isql.Running() && std::chrono::steady_clock::now() < deadline)
        fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Closing the write end lets cat see end of file, so isql-fb finishes; after it exits, no
    // other attachment remains and the method returns false.
    const auto status = isql.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->Succeeded());
    EXPECT_FALSE(DM->AccDatInConnection(1, "", folder, false));
    EXPECT_TRUE(presenter.shown.empty()) << (presenter.shown.empty() ? "" : presenter.shown[0].Text);
}

}  // namespace

namespace {

using platform::DataFileHolder;
using platform::DataFileLock;

// What another process finds when it tries to take the data file's lock.
std::string OtherProcessTakes(const fs::path& file)
{
    // Runs the lock helper on the file and returns its first line, "busy" or "held" in these
    // tests, or "<no answer>" if it prints nothing.
    testing_support::PeerProcess other(DATA_FILE_LOCK_HOLD_PATH, {file.string()});
    return other.ReadLine().value_or("<no answer>");
}

// An information file that cannot be written: the open fails after the
// attach.
struct UnwritableFolderState final : IDataFolderState {
    // Reading always succeeds, so the failure comes only at the write that follows the attach.
    bool GetDataInfoRec(TDataInfomationRec&) override { return true; }
    void WriteDataInfo(const std::string&, const std::string&, const TDataInfomationRec&) override
    {
        throw std::runtime_error("disk full");
    }
};

TEST_F(DataModuleTest, TheOpenDataHoldsItsFileLockForExactlyAsLongAsItIsAttached)
{
    CreateDatabase(DatDb(), "CREATE TABLE T (ID INTEGER)");
    const std::string folder = DatDb().parent_path().string();
    ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    // While attached, this process holds the file's lock and another process finds it busy.
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(DatDb().string()));
    EXPECT_EQ("busy", OtherProcessTakes(DatDb()));

    // The look at who else has it closes the attachment and opens it again:
    // held again with it.
    EXPECT_FALSE(DM->AccDatInConnection(1, "", folder, false));
    ASSERT_TRUE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(DatDb().string()));

    // Detaching releases the lock, so the helper process can take it.
    ASSERT_TRUE(DM->fnAccDatDisConnected(folder, false, false));
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(DatDb().string()));
    EXPECT_EQ("held", OtherProcessTakes(DatDb()));

    // An open that fails after the attach lets it go with the attachment.
    UnwritableFolderState state;
    DM->DataFolderState = &state;
    // The write throws after the attach; the open returns false, detaches, releases the lock, and
    // does not run the data check.
    EXPECT_FALSE(DM->fnAccDatConnected("", folder, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(DatDb().string()));
    EXPECT_TRUE(checks.empty());
}

TEST_F(DataModuleTest, DataAnotherProgramHoldsIsRefusedBeforeTheEngineAttaches)
{
    // Not a database: an engine that attached it would call it damaged.
    fs::create_directories(DatDb().parent_path());
    // Text rather than a database, so any attach would report damage; the refusal must therefore
    // happen before the engine touches the file.
    std::ofstream(DatDb()) << "another program's data";
    const std::string folder = DatDb().parent_path().string();
    testing_support::PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {DatDb().string()});
    ASSERT_EQ("held", holder.ReadLine());

    FakeFolderState state;
    DM->DataFolderState = &state;
    // The open is refused with one in-use warning, no information write and no data check.
    EXPECT_FALSE(DM->fnAccDatConnected("", folder, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("ユーザーデータベースの接続処理に失敗しました。\rこのデータは他のオペレータが使用中です。",
              presenter.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtWarning, presenter.shown[0].Type);
    EXPECT_TRUE(state.writes.empty());
    EXPECT_TRUE(checks.empty());

    // Its engine shows in no table of this one's: the lock says it is in use.
    EXPECT_TRUE(DM->AccDatInConnection(1, "", folder, false));
    EXPECT_EQ(1u, presenter.shown.size());

    // Nor is its data dropped.
    const fs::path other = folder_ / "data" / "0002" / "qhacc.fdb";
    CreateDatabase(other);
    testing_support::PeerProcess otherHolder(DATA_FILE_LOCK_HOLD_PATH, {other.string()});
    ASSERT_EQ("held", otherHolder.ReadLine());
    presenter.shown.clear();
    // A drop of another database held by the helper is refused with the drop-failure message and
    // leaves the file in place.
    EXPECT_FALSE(DM->AccDatDropDatabase("", other.parent_path().string()));
    EXPECT_TRUE(fs::exists(other));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, presenter.shown[0].Text.find("ユーザーデータベースの削除処理に失敗しました。"));
    EXPECT_TRUE(checks.empty());

    // Gone with its holder.
    holder.Signal(SIGKILL);
    holder.Wait();
    fs::remove(DatDb());
    CreateDatabase(DatDb());
    EXPECT_TRUE(DM->fnAccDatConnected("", folder, false));
}

// A step of this installation was killed while the data file stood aside
// (its journal and the kept copy stay in the work folder); another program
// has opened the data since. The open refuses before it puts anything back:
// the other program's file keeps its inode and its bytes, the kept copy and
// the journal wait. Once the data is free, the open puts it back and opens
// it.
TEST_F(DataModuleTest, DataAnotherProgramHoldsIsNotPutBackUnderIt)
{
    CreateDatabase(DatDb(), "CREATE TABLE T (ID INTEGER)");
    const std::string folder = DatDb().parent_path().string();
    // The kept copy sits beside the data file under this name; the step and the later put-back
    // both use it.
    const fs::path kept = DatDb().parent_path() / "qhacc.rs_";
    SystemDef.TempDir = (folder_ / "work").string();
    fs::create_directories(SystemDef.TempDir);
    // The helper step is started on the work folder, data folder, data file and kept path, and
    // must die by a signal partway through, leaving the kept copy and exactly one entry in the
    // work folder.
    proc::ChildProcess step(
        {SET_ASIDE_KILL_PEER, "aside", SystemDef.TempDir, (folder_ / "data").string(), DatDb().string(), kept.string()},
        proc::ChildOptions());
    step.Start();
    const std::optional<proc::ExitStatus> killed = steptest::WaitForPeer(step);
    ASSERT_TRUE(killed) << "the step neither died with the data aside nor ended";
    ASSERT_TRUE(killed->KilledBySignal()) << killed->Describe();
    ASSERT_TRUE(fs::exists(kept));
    // Lists everything in the work folder, so the test can compare the leftover journal before and
    // after each open.
    const auto journals = [&] {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(SystemDef.TempDir))
            found.push_back(entry.path());
        return found;
    };
    const std::vector<fs::path> left = journals();
    ASSERT_EQ(1u, left.size());

    testing_support::PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {DatDb().string()});
    ASSERT_EQ("held", holder.ReadLine());
    // The inode and the bytes are captured so the test can prove the refused open neither replaced
    // nor rewrote the held file.
    struct stat before {};
    ASSERT_EQ(0, ::stat(DatDb().c_str(), &before));
    FakeFolderState state;
    DM->DataFolderState = &state;
    // The open is refused with the in-use warning and writes no information.
    EXPECT_FALSE(DM->fnAccDatConnected("", folder, true));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("ユーザーデータベースの接続処理に失敗しました。\rこのデータは他のオペレータが使用中です。",
              presenter.shown[0].Text);
    struct stat after {};
    ASSERT_EQ(0, ::stat(DatDb().c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    std::ifstream data(DatDb(), std::ios::binary);
    // The file still holds the same bytes and inode, and the kept copy and the journal are both
    // untouched.
    EXPECT_EQ("half written", std::string(std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(left, journals());
    EXPECT_TRUE(state.writes.empty());

    holder.Signal(SIGKILL);
    holder.Wait();
    presenter.shown.clear();
    // With the lock free, the open puts the kept copy back, empties the work folder and attaches;
    // its first message carries the restored-data text.
    EXPECT_TRUE(DM->fnAccDatConnected("", folder, false));
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(journals().empty());
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("処理前のデータに戻しました")) << presenter.shown[0].Text;
}

}  // namespace
