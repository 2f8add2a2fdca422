// The data module under bad input and faults: a wrong password, a missing
// file, a database shut down by its administrator and a server that goes
// away. Each must give the user the connect's own message and leave the
// program able to go on, except the lost server, which ends it in order.

#include "foundation/data/DataModule.h"

#include "foundation/companydata/DataInfomationAccess.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/UniqueFd.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

const std::string kDefConnectFailed = "システムデータベースの接続処理に失敗しました。";
const std::string kDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";
const std::string kNetworkLost =
    "何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断されました。"
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示される場合があります）\r"
    "アプリケーションが終了しましたら再起動して下さい。\r";

constexpr std::int32_t kIoError = 335544344;
constexpr std::int32_t kLoginFailed = 335544472;
constexpr std::int32_t kShutDown = 335544528;

enum class Kind { System, Company };

const char* Name(Kind kind)
{
    return kind == Kind::System ? "system" : "company";
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadUtf8(const fs::path& path)
{
    return cp932::ToUtf8(Bytes(path));
}

void CreateDatabase(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    db::Database database;
    dbtest::CreateTestDatabase(database, path.string());
}

// A real round trip to the engine.
void Touch(db::Query& query)
{
    query.SetSQL("SELECT 1 AS V FROM RDB$DATABASE");
    query.Open();
    query.Close();
}

class DataModuleFailureTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = (folder_ / "log").string();
        fs::create_directories(SystemDef.LogDir);
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.DataDir = (folder_ / "data" / "0001").string();
        SystemDef.DataCheckSwitch = 1;
        ConnectionMode = 0;
        AppTerminating = false;
        DataCheckHook = [this](const std::string& host, const std::string& folder, std::int32_t mode) {
            checks.push_back(host + "|" + folder + "|" + std::to_string(mode));
            return 0;
        };
        QuitApplicationHook = [this] { ++quitCalls; };
        DM = std::make_unique<TDM>();
    }
    void TearDown() override
    {
        DM.reset();
        SystemDef = savedSystemDef_;
        ConnectionMode = savedMode_;
        AppTerminating = false;
        DataCheckHook = nullptr;
        QuitApplicationHook = nullptr;
    }

    // Through the private server over loopback.
    void UseServer()
    {
        TestFirebird::Get().StartServer();
        ConnectionMode = 1;
        SystemDef.HOSTNAME = "127.0.0.1";
    }

    fs::path DbFile(Kind kind) const
    {
        return kind == Kind::System ? folder_ / "sys" / "qhaccdef.fdb" : folder_ / "data" / "0001" / "qhacc.fdb";
    }
    bool Connect(Kind kind)
    {
        return kind == Kind::System ? DM->fnAccDefConnected("", true) : DM->fnAccDatConnected("", "", false);
    }
    db::Database& Database(Kind kind) { return kind == Kind::System ? DM->IBDatabaseDEF : DM->IBDatabaseDAT; }
    db::Query& AnyQuery(Kind kind) { return kind == Kind::System ? DM->QueryDef : DM->IBQACC1; }
    static const std::string& Message(Kind kind)
    {
        return kind == Kind::System ? kDefConnectFailed : kDatConnectFailed;
    }
    static std::string Location(Kind kind)
    {
        return kind == Kind::System ? "TDM.fnAccDefConnected" : "TDM.fnAccDatConnected";
    }

    std::string LastError() const { return ReadUtf8(folder_ / "log" / "ErrFbAccess.txt"); }
    std::string Log() const { return ReadUtf8(folder_ / "log" / "ErrFbAccess.log"); }

    // A failed connect that the program survives: logged with the code,
    // shown once with the connect's message and the code in the details, no
    // data check, no end of the program.
    void ExpectReportedFailure(Kind kind, std::int32_t code)
    {
        EXPECT_FALSE(Database(kind).Connected());
        EXPECT_NE(std::string::npos, LastError().find("Error=" + Location(kind) + " [" + std::to_string(code) + "]"))
            << LastError();
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ(TMsgDlgType::mtError, presenter.shown[0].Type);
        EXPECT_EQ(0u, presenter.shown[0].Text.find(Message(kind) +
                                                   "\r\r[詳細情報]\rIBXエラーコード:" + std::to_string(code) + "\r"))
            << presenter.shown[0].Text;
        EXPECT_TRUE(checks.empty()) << "no damage: " << checks.front();
        EXPECT_FALSE(AppTerminating);
        EXPECT_EQ(0, quitCalls);
    }

    RecordingMessagePresenter presenter;
    std::vector<std::string> checks;
    int quitCalls = 0;

private:
    const TSystemDef savedSystemDef_ = SystemDef;
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(DataModuleFailureTest, WrongPasswordIsReportedAndTheRightOneThenConnects)
{
    // The embedded engine checks no password: only the server can refuse it.
    for (const Kind kind : {Kind::System, Kind::Company}) {
        SCOPED_TRACE(Name(kind));
        presenter.shown.clear();
        CreateDatabase(DbFile(kind));
        UseServer();
        SystemDef.PASSWORD = "wrong";
        EXPECT_FALSE(Connect(kind));
        ExpectReportedFailure(kind, kLoginFailed);

        SystemDef.PASSWORD = Password;
        ASSERT_TRUE(Connect(kind));
        Touch(AnyQuery(kind));
        EXPECT_EQ(1u, presenter.shown.size());
    }
}

TEST_F(DataModuleFailureTest, MissingFileIsReportedAndAnExistingOneThenConnects)
{
    struct Case {
        Kind kind;
        bool server;
    };
    for (const Case c :
         {Case{Kind::System, false}, Case{Kind::Company, false}, Case{Kind::System, true}, Case{Kind::Company, true}}) {
        SCOPED_TRACE(std::string(Name(c.kind)) + (c.server ? ", server" : ", stand-alone"));
        presenter.shown.clear();
        Database(c.kind).Detach();
        std::error_code ignored;
        fs::remove(DbFile(c.kind), ignored);
        if (c.server)
            UseServer();
        EXPECT_FALSE(Connect(c.kind));
        ExpectReportedFailure(c.kind, kIoError);

        CreateDatabase(DbFile(c.kind));
        ASSERT_TRUE(Connect(c.kind));
        Touch(AnyQuery(c.kind));
    }
}

TEST_F(DataModuleFailureTest, ShutDownDatabaseIsReportedWithoutDataCheckAndConnectsOnceOnline)
{
    for (const bool server : {false, true}) {
        for (const Kind kind : {Kind::System, Kind::Company}) {
            SCOPED_TRACE(std::string(Name(kind)) + (server ? ", server" : ", stand-alone"));
            presenter.shown.clear();
            Database(kind).Detach();
            std::error_code ignored;
            fs::remove(DbFile(kind), ignored);
            CreateDatabase(DbFile(kind));
            if (server)
                UseServer();
            const std::string file = DbFile(kind).string();
            const ToolRun shut = TestFirebird::Get().Tool({"gfix", "-shut", "full", "-force", "0", file}, true);
            ASSERT_TRUE(shut.status.Succeeded()) << shut.output;

            EXPECT_FALSE(Connect(kind));
            ExpectReportedFailure(kind, kShutDown);

            const ToolRun online = TestFirebird::Get().Tool({"gfix", "-online", file}, true);
            ASSERT_TRUE(online.status.Succeeded()) << online.output;
            ASSERT_TRUE(Connect(kind));
            Touch(AnyQuery(kind));
        }
    }
}

// Where the program first meets the lost server.
enum class LostAt { CompanyQuery, SystemQuery, CompanyConnect };

const char* Name(LostAt at)
{
    switch (at) {
    case LostAt::CompanyQuery:
        return "company query";
    case LostAt::SystemQuery:
        return "system query";
    case LostAt::CompanyConnect:
        return "company connect";
    }
    return "?";
}

// Runs a query as the program's operations do: the database error is caught
// and handed to the error handler with the operation's own message.
std::int32_t QueryAsCaller(db::Query& query, const std::string& location)
{
    try {
        Touch(query);
    } catch (const db::FbError& error) {
        HandleIBError(error, location, "読込に失敗しました。");
        return error.IBErrorCode();
    }
    ADD_FAILURE() << location << " ran without the server";
    return 0;
}

std::size_t Count(const std::vector<TUserMessage>& shown, const std::string& text)
{
    std::size_t count = 0;
    for (const TUserMessage& message : shown)
        count += message.Text == text ? 1 : 0;
    return count;
}

TEST_F(DataModuleFailureTest, LostServerEndsTheProgramOnceAndClosesInOrder)
{
    for (const LostAt at : {LostAt::CompanyQuery, LostAt::SystemQuery, LostAt::CompanyConnect}) {
        SCOPED_TRACE(Name(at));
        presenter.shown.clear();
        checks.clear();
        quitCalls = 0;
        AppTerminating = false;
        std::error_code ignored;
        fs::remove(folder_ / "log" / "ErrFbAccess.log", ignored);
        DM.reset();
        DM = std::make_unique<TDM>();
        if (!fs::exists(DbFile(Kind::System))) {
            CreateDatabase(DbFile(Kind::System));
            CreateDatabase(DbFile(Kind::Company));
        }
        UseServer();
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
        Touch(DM->IBQACC1);
        Touch(DM->IBQSysDefGet);

        TestFirebird::Get().StopServer();

        // Firebird 3 reports the loss on an open attachment as a read or
        // write error of the connection; only a new attach says that the
        // network request failed.
        switch (at) {
        case LostAt::CompanyQuery:
        case LostAt::SystemQuery: {
            const std::int32_t code = at == LostAt::CompanyQuery ? QueryAsCaller(DM->IBQACC1, "TDM.IBQACC1")
                                                                 : QueryAsCaller(DM->IBQSysDefGet, "TDM.IBQSysDefGet");
            EXPECT_TRUE(code == 335544726 || code == 335544727 || code == IBErrorNetworkLost) << code;
            EXPECT_NE(std::string::npos, Log().find(" [" + std::to_string(code) + "] (-902) ")) << Log();
            // The first failed query already ends the program.
            EXPECT_TRUE(AppTerminating);
            EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
            break;
        }
        case LostAt::CompanyConnect:
            EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
            EXPECT_NE(std::string::npos, LastError().find("Error=TDM.fnAccDatConnected [335544721] (-902) "))
                << LastError();
            break;
        }
        EXPECT_TRUE(AppTerminating);
        EXPECT_EQ(1, quitCalls);
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_EQ(1u, Count(presenter.shown, kNetworkLost));
        EXPECT_EQ(kNetworkLost, presenter.shown.back().Text);
        EXPECT_EQ(TMsgDlgType::mtError, presenter.shown.back().Type);
        EXPECT_TRUE(checks.empty()) << "a lost server is no damage: " << checks.front();

        // The cascade that follows neither logs nor shows nor asks again.
        const std::string log = Log();
        const std::size_t shown = presenter.shown.size();
        QueryAsCaller(DM->IBQACC2, "TDM.IBQACC2");
        QueryAsCaller(DM->QueryDef, "TDM.QueryDef");
        EXPECT_FALSE(DM->fnAccDatConnected("", "", false));
        EXPECT_EQ(log, Log());
        EXPECT_EQ(shown, presenter.shown.size());
        EXPECT_EQ(1, quitCalls);
        EXPECT_TRUE(checks.empty());

        // The shut-down path: the company database closed with no transaction
        // left behind, the module freed.
        EXPECT_NO_THROW(EXPECT_TRUE(DM->fnAccDatDisConnected("", false, false)));
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
        EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
        EXPECT_NO_THROW(DM.reset());
    }
}

TEST(DataModuleFailureDamage, ConnectionErrorsAreNoDamage)
{
    // The codes a dead server gives: on a new attach, and on an open one
    // (reading, writing).
    for (const std::int32_t code : {335544721, 335544726, 335544727})
        EXPECT_FALSE(TDM::MayBeDataDamage(db::FbError(code, -902, "connection lost"))) << code;
}

}  // namespace

namespace {

// A small file system of its own over the data folder, which can be filled
// to the last byte or made read-only; unmounted however the test ends.
class SmallFileSystem final {
public:
    explicit SmallFileSystem(const fs::path& folder) : folder_(folder)
    {
        fs::create_directories(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=48m") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    void Fill()
    {
        std::ofstream filler(Filler(), std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    void Free() { fs::remove(Filler()); }
    bool MakeReadOnly() { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path Filler() const { return folder_ / "filler"; }

    fs::path folder_;
    bool mounted_ = false;
};

// The file flagged immutable ("chattr +i"): nobody, root neither, opens it
// for writing; the flag goes however the test ends. No descriptor of it
// stays open in between.
class ImmutableFile final {
public:
    explicit ImmutableFile(fs::path file) : file_(std::move(file)) { set_ = Flag(true); }
    ~ImmutableFile()
    {
        if (set_)
            Flag(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool Set() const { return set_; }

private:
    bool Flag(bool on) const
    {
        const platform::UniqueFd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
        int flags = 0;
        if (!fd || ::ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(fd.Get(), FS_IOC_SETFLAGS, &flags) == 0;
    }

    fs::path file_;
    bool set_ = false;
};

// Whether any descriptor of this process (the embedded engine's among them)
// has the file open.
bool ProcessHoldsFile(const fs::path& file)
{
    const fs::path target = fs::canonical(file);
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone) == target)
            return true;
    }
    return false;
}

// The state the data's information file gives: a missing file or key reads
// as free.
int InfoFileState(const fs::path& folder)
{
    return IniFile((folder / "qhacc.ini").string()).ReadInteger("DATASTS", "STATUS", DataStatusFree);
}

class DataModuleFailedOpenTest : public DataModuleFailureTest {
protected:
    void CopyTheData()
    {
        fs::create_directories(DbFile(Kind::Company).parent_path());
        CopyMasterFile(CompanyMasterFile(""), DbFile(Kind::Company));
        DM->DataFolderState = &folderState_;
    }
    // The open failed and left nothing of the data open: no attachment, no
    // descriptor of the file in the process, the information file not
    // saying "in use".
    void ExpectNothingLeftOpen()
    {
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
        EXPECT_FALSE(ProcessHoldsFile(DbFile(Kind::Company)));
        EXPECT_EQ(DataStatusFree, InfoFileState(DbFile(Kind::Company).parent_path()));
    }
    // The one message shown, which must lead with the cause.
    std::string Shown() const { return presenter.shown.size() == 1 ? presenter.shown[0].Text : std::string(); }

private:
    TDataInfomationAccess folderState_;
};

// Opening data on a full disk fails at the in-use mark beside the data: the
// message leads with the full disk, not with a missing or damaged file, the
// data is closed again, and once there is room the same data opens.
TEST_F(DataModuleFailedOpenTest, AFullDiskIsNamedFirstAndTheDataOpensOnceThereIsRoom)
{
    SmallFileSystem disk(folder_ / "data");
    ASSERT_TRUE(disk.Mounted()) << "mounting a small file system needs root: " << std::strerror(errno);
    CopyTheData();
    disk.Fill();

    EXPECT_FALSE(DM->fnAccDatConnected("", "", true));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u,
              Shown().find(
                  "ユーザーデータベースの接続処理に失敗しました。\rディスクの空き容量が足りません。\r\r[詳細情報]\r"))
        << Shown();
    EXPECT_EQ(std::string::npos, Shown().find("削除、破損")) << Shown();
    EXPECT_TRUE(checks.empty()) << "a full disk says nothing of the data: " << checks.front();
    ExpectNothingLeftOpen();

    disk.Free();
    EXPECT_TRUE(DM->fnAccDatConnected("", "", true));
    EXPECT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(DataStatusInUse, InfoFileState(DbFile(Kind::Company).parent_path()));
    DM.reset();
}

// The data attaches but its facts cannot be read for the in-use mark (a
// column the data lacks): the open fails, the data is closed before the
// data check looks at the file, and no mark is written.
TEST_F(DataModuleFailedOpenTest, DataWhoseFactsCannotBeReadIsClosedBeforeItsCheck)
{
    CopyTheData();
    {
        db::Database database;
        database.Attach(DbFile(Kind::Company).string(), User, Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, "ALTER TABLE ACCDEF1 ALTER COLUMN SKANA TO SKANA_GONE").ExecSQL();
        tr.Commit();
    }
    bool openAtCheck = true;
    DataCheckHook = [&](const std::string&, const std::string&, std::int32_t) {
        openAtCheck = DM->IBDatabaseDAT.Connected() || ProcessHoldsFile(DbFile(Kind::Company));
        return 0;
    };

    EXPECT_FALSE(DM->fnAccDatConnected("", "", true));
    EXPECT_EQ(1u, presenter.shown.size());
    EXPECT_FALSE(openAtCheck) << "the data check ran on data still open";
    ExpectNothingLeftOpen();
}

// Spoils every data page of the table in the database file, with nothing
// attached to it: each page claims to be a blob page, which the engine
// reports as a corrupt database ("wrong page type") when it reads the
// table's rows, and not as an error of the statement. The number of pages
// spoiled.
int SpoilDataPagesOf(const fs::path& file, const std::string& table)
{
    std::int32_t relation = -1;
    {
        db::Database database;
        database.Attach(file.string(), User, Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, "SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME");
        q.ParamByName("NAME").SetString(table);
        q.Open();
        if (!q.Eof())
            relation = q.FieldByName("RDB$RELATION_ID").AsInteger();
    }
    // The on-disk form: every page begins with its type (a data page is 5,
    // a blob page 8); the header page gives the page size at byte 16, a data
    // page its table's id at byte 20.
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    std::uint16_t pageSize = 0;
    data.seekg(16);
    data.read(reinterpret_cast<char*>(&pageSize), sizeof pageSize);
    if (!data || pageSize < 1024 || relation < 0)
        return 0;
    std::vector<char> page(pageSize);
    int spoiled = 0;
    for (std::streamoff at = 0; data.seekg(at) && data.read(page.data(), pageSize); at += pageSize) {
        std::uint16_t owner = 0;
        std::memcpy(&owner, page.data() + 20, sizeof owner);
        if (page[0] != 5 || owner != relation)
            continue;
        data.seekp(at);
        data.put(8);
        ++spoiled;
    }
    return spoiled;
}

// The data attaches but its facts cannot be read for the in-use mark for a
// fault of the data itself (a damaged page): the reader names the failure,
// the open fails and the data is closed again, and the folder's information
// file keeps every byte it had (no half-read facts written over it).
TEST_F(DataModuleFailedOpenTest, DataWhoseFactsAreDamagedStaysClosedAndItsInformationFileAsItWas)
{
    CopyTheData();
    const fs::path folder = DbFile(Kind::Company).parent_path();
    const fs::path infoFile = folder / "qhacc.ini";
    // The facts as a sound open and close left them.
    ASSERT_TRUE(DM->fnAccDatConnected("", "", true));
    DM->fnAccDatDisConnected("", true, false);
    const std::string before = Bytes(infoFile);
    ASSERT_NE(std::string::npos, before.find("VERSION1=")) << before;
    ASSERT_EQ(std::string::npos, before.find("VERSION1=0.0.0")) << before;
    ASSERT_LT(0, SpoilDataPagesOf(DbFile(Kind::Company), "ACCVERSION"));

    EXPECT_FALSE(DM->fnAccDatConnected("", "", true));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, Shown().find("基本情報の取得に失敗しました。\r(iniファイル)")) << Shown();
    EXPECT_NE(std::string::npos, Shown().find("335544335")) << "a corrupt database, not a statement's error";
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_FALSE(ProcessHoldsFile(DbFile(Kind::Company)));
    EXPECT_EQ(before, Bytes(infoFile));
}

// A data file the program may not write: the engine opens it read-only and
// refuses it ("no permission for read-write access"). The message leads
// with why, in the program's words; the file is neither damaged nor missing,
// so no data check runs, and nothing of it stays open.
TEST_F(DataModuleFailedOpenTest, AFileThatCannotBeWrittenIsNamedFirst)
{
    struct Case {
        const char* name;
        const char* cause;
    };
    for (const Case c : {Case{"read-only file system", "読み取り専用の場所には書き込めません。"},
                         Case{"immutable file", "ファイルまたはフォルダに書き込む権限がありません。"}}) {
        SCOPED_TRACE(c.name);
        presenter.shown.clear();
        SmallFileSystem disk(folder_ / "data");
        ASSERT_TRUE(disk.Mounted()) << "mounting a small file system needs root: " << std::strerror(errno);
        CopyTheData();
        std::optional<ImmutableFile> immutable;
        if (std::string(c.name) == "immutable file") {
            immutable.emplace(DbFile(Kind::Company));
            ASSERT_TRUE(immutable->Set()) << std::strerror(errno);
        } else {
            ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
        }

        EXPECT_FALSE(DM->fnAccDatConnected("", "", true));
        EXPECT_EQ(0u, Shown().find(std::string("ユーザーデータベースの接続処理に失敗しました。\r") + c.cause +
                                   "\r\r[詳細情報]\r"))
            << Shown();
        EXPECT_NE(std::string::npos, Shown().find("read-write")) << "the engine's text stays in the detail";
        EXPECT_TRUE(checks.empty()) << "a refused write says nothing of the data: " << checks.front();
        ExpectNothingLeftOpen();
    }
}

}  // namespace
