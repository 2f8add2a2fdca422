/*
 * Sets up one temporary Firebird root per test process: a folder made by mkdtemp, a free loopback
 * port, a laid-out root and a security database copied from a cached master. TestFirebird::Get
 * creates the single instance on first use and registers a gtest environment whose TearDown stops
 * the server and deletes the folder. Each test gets its own work folder through
 * FirebirdTest::SetUp, and FirebirdServerTest also starts the server on the chosen port. The
 * helpers run tools and the set-up script with their output captured in files, and poll for files,
 * ports and running statements until a deadline.
 */
#include "platform/db/FirebirdServerFixture.h"

#include "platform/db/Database.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace dbtest {

// Binding to port 0 on loopback makes the kernel pick a free port, which getsockname then reads
// back. The socket is closed before the function returns, so nothing holds the port until the
// server binds it.
int FreeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot find a free port");
    }
    ::close(fd);
    // sin_port is in network byte order, so it is converted before it is returned.
    return ntohs(address.sin_port);
}

// True only if a TCP connect to the loopback port succeeds at that moment. StartFirebirdServer
// polls it to tell when the server is ready.
bool AcceptsConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

namespace {

// Registered once by Get, so gtest ends the shared root after the last test.
class Environment final : public ::testing::Environment {
public:
    void TearDown() override { TestFirebird::Get().TearDown(); }
};

}  // namespace

TestFirebird& TestFirebird::Get()
{
    // The static initializer runs once, so both the instance and its environment are created once.
    // The instance is never deleted; its folder and server end through the environment's TearDown.
    static TestFirebird* const instance = [] {
        auto* created = new TestFirebird();
        ::testing::AddGlobalTestEnvironment(new Environment());
        return created;
    }();
    return *instance;
}

TestFirebird::TestFirebird()
{
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and non-empty. mkdtemp replaces the six X characters in
    // place, so pattern becomes the new folder's path.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ledrix-fbtest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    folder_ = pattern;
    root_ = folder_ / "firebird";
    // The port is picked before the root is laid out, because the settings carry it.
    port_ = FreeLocalPort();

    db::FirebirdRootSettings settings;
    settings.remoteServicePort = port_;
    settings.remoteBindAddress = "127.0.0.1";
    settings.securityDatabase = root_ / "security3.fdb";
    db::LayOutFirebirdRoot(root_, settings);
    db::UseFirebirdRoot(root_);

    // The security database (the server reads it for its logins): made once
    // per test run by the embedded engine of isql-fb, copied for each process
    // (starting the engine in a tool costs more than the copy).
    const std::string users = std::string("CREATE USER ") + User + " PASSWORD '" + Password + "';\n" +
                              "GRANT CREATE DATABASE TO USER " + User + ";\n" + "COMMIT;\n";
    // The engine opens the configured security database even to create
    // one, so it is made in its place and the master is a copy of it.
    const fs::path master = CachedMaster("security", ContentKey(users), [&](const fs::path& folder) {
        // The script creates the database at its configured path as SYSDBA, then runs the users
        // text: create the test user, let it create databases, commit.
        const fs::path script = folder_ / "security.sql";
        std::ofstream(script) << "CREATE DATABASE '" << settings.securityDatabase.string() << "' USER 'SYSDBA';\n"
                              << users;
        const ToolRun run = Tool({"isql-fb", "-q", "-b", "-i", script.string()});
        fs::remove(script);
        if (!run.status.Succeeded())
            throw std::runtime_error("cannot create the security database: " + run.output);
        // The copy in the callback's folder becomes the master. The file created at the configured
        // path stays where it is.
        fs::copy_file(settings.securityDatabase, folder / "security3.fdb");
    });
    securityMaster_ = master / "security3.fdb";
    // The database is copied from the master only when it is missing, for example when the
    // callback has not just made it.
    if (!fs::exists(settings.securityDatabase))
        CopyMasterFile(securityMaster_, settings.securityDatabase);
}

// Lays out a second root beside the main one, with no port or bind address, and gives it its own
// security database. It copies the main root's UDR plugins over with overwrite, so repeated calls
// return the same path without failing on files that already exist.
fs::path TestFirebird::PeerRoot()
{
    const fs::path peerRoot = folder_ / "peer-firebird";
    db::FirebirdRootSettings settings;
    settings.securityDatabase = peerRoot / "security3.fdb";
    db::LayOutFirebirdRoot(peerRoot, settings);
    if (!fs::exists(settings.securityDatabase))
        CopyMasterFile(securityMaster_, settings.securityDatabase);
    for (const auto& entry : fs::directory_iterator(root_ / "plugins" / "udr"))
        fs::copy_file(entry.path(), peerRoot / "plugins" / "udr" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    return peerRoot;
}

fs::path TestFirebird::NewWorkFolder(const std::string& name)
{
    std::string safe;
    // Each character other than a letter, digit, underscore or dash becomes an underscore.
    // "Suite.Test" turns into "Suite_Test", and the appended count keeps repeated names apart, as
    // in Suite_Test-4 and then Suite_Test-5.
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    const fs::path path = folder_ / "work" / (safe + "-" + std::to_string(++workCount_));
    fs::create_directories(path);
    return path;
}

void SetTestLogin(proc::ChildOptions& options)
{
    options.SetEnv("ISC_USER", User).SetEnv("ISC_PASSWORD", Password);
}

ToolRun TestFirebird::Tool(std::vector<std::string> args, bool asTestUser)
{
    // stdout and stderr go to the same file, which is read back whole after the run. Each run is
    // bounded to 120 s, and with asTestUser the test login is put in the environment.
    const fs::path output = folder_ / ("tool-" + std::to_string(::getpid()) + ".out");
    proc::ChildOptions options;
    if (asTestUser)
        SetTestLogin(options);
    options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    ToolRun run;
    run.status = proc::RunAndWait(std::move(args), options, std::chrono::seconds(120));
    run.output = ReadWholeFile(output);
    return run;
}

ToolRun TestFirebird::Isql(const std::string& database, const std::string& script)
{
    const fs::path file = folder_ / "script.sql";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
    // The script goes to one fixed file that each call overwrites. isql runs quietly with -b,
    // which stops at the first error, and uses SJIS_0208 as the connection character set, as the
    // test user.
    return Tool({"isql-fb", "-q", "-b", "-ch", "SJIS_0208", "-i", file.string(), database}, true);
}

void TestFirebird::SetUpServerLogin()
{
    // The installation's own step, so that the tests run against a server
    // set up the way an installation sets one up. The user exists already,
    // so the set-up checks its password through the running server.
    StartServer();
    // The server must be running before this, because the set-up script checks the existing user's
    // password through it.
    const ToolRun run = RunServerSetUp({"--root", root_.string(), "--port", std::to_string(port_)}, Password);
    if (!run.status.Succeeded())
        throw std::runtime_error("the server set-up failed: " + run.output);
}

ToolRun TestFirebird::RunServerSetUp(std::vector<std::string> arguments, const std::string& password,
                                     const std::vector<std::pair<std::string, std::string>>& environment)
{
    // The password goes in a file only this user reads, never on a
    // command line.
    const fs::path passwordFile = folder_ / "setup-password";
    {
        std::ofstream out(passwordFile, std::ios::binary | std::ios::trunc);
        out << password << '\n';
    }
    // Only the owner may read or write the file. It is removed after the run whatever the status.
    fs::permissions(passwordFile, fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> command{"bash",
                                     std::string(LEDRIX_SOURCE_DIR) + "/scripts/setup-firebird-server.sh",
                                     "--password-file",
                                     passwordFile.string(),
                                     "--build",
                                     LEDRIX_BUILD_DIR};
    // The caller's arguments follow the fixed ones.
    command.insert(command.end(), arguments.begin(), arguments.end());
    proc::ChildOptions options;
    for (const auto& [name, value] : environment)
        options.SetEnv(name, value);
    const fs::path output = folder_ / "setup-server.out";
    options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    ToolRun run;
    run.status = proc::RunAndWait(std::move(command), options, std::chrono::seconds(300));
    run.output = ReadWholeFile(output);
    fs::remove(passwordFile);
    return run;
}

std::unique_ptr<proc::ChildProcess> StartFirebirdServer(proc::ChildOptions options, int port, const fs::path& log)
{
    options.stdoutTarget = proc::OutputTarget::ToFile(log.string());
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    // The server's stdout and stderr go to the log. That log is then attached to either failure
    // below.
    auto server = std::make_unique<proc::ChildProcess>(std::vector<std::string>{"/usr/sbin/firebird"}, options);
    server->Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!AcceptsConnections(port)) {
        // WaitFor doubles as the 20 ms pause between probes. If it returns, the server ended
        // before it accepted connections.
        if (server->WaitFor(std::chrono::milliseconds(20)))
            throw std::runtime_error("the Firebird server ended at start: " + server->Status()->Describe() + "\n" +
                                     ReadWholeFile(log));
        if (std::chrono::steady_clock::now() > deadline) {
            server->Kill();
            throw std::runtime_error("the Firebird server did not accept connections within 30 s\n" +
                                     ReadWholeFile(log));
        }
    }
    return server;
}

void StopFirebirdServer(std::unique_ptr<proc::ChildProcess>& server) noexcept
{
    // A null pointer is left alone. Otherwise the pointer is always reset, even when the server
    // had already ended.
    if (!server)
        return;
    try {
        if (server->Running()) {
            ::kill(server->Pid(), SIGTERM);
            // The server gets 10 s to end after SIGTERM before it is killed. Exceptions are
            // swallowed, which keeps the function noexcept.
            if (!server->WaitFor(std::chrono::seconds(10)))
                server->Kill();
        }
    } catch (...) {
    }
    server.reset();
}

void TestFirebird::StartServer()
{
    // Does nothing while a server runs. A server that has ended is replaced with a new one on the
    // same port.
    if (server_ && server_->Running())
        return;
    server_ = StartFirebirdServer({}, port_, folder_ / "server.out");
}

bool TestFirebird::ServerRunning()
{
    return server_ && server_->Running();
}

void TestFirebird::StopServer() noexcept
{
    StopFirebirdServer(server_);
}

void TestFirebird::TearDown() noexcept
{
    StopServer();
    std::error_code ec;
    // Removal errors go into ec and are ignored, so teardown never throws.
    fs::remove_all(folder_, ec);
}

::testing::AssertionResult PeerReached(proc::ChildProcess& peer, const fs::path& file, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Polls every 10 ms. A peer that ends before the file appears is reported with its status, and
    // one still running past the deadline is killed.
    while (!fs::exists(file)) {
        if (!peer.Running())
            return ::testing::AssertionFailure() << "the peer ended before " << file << ": " << peer.Wait().Describe();
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure()
                   << "the peer did not reach " << file << " within the deadline: " << peer.Kill().Describe();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionSuccess();
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // If the file cannot be opened, nothing is copied and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

void CreateTestDatabase(db::Database& database, const std::string& connectionString)
{
    database.Create(connectionString, User, Password, db::Database::DefaultPageSize, false);
}

bool WaitForRunningStatement(db::Database& observer, std::string_view sqlStart, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // The monitoring tables are a snapshot per transaction: a new one
        // each time.
        db::Transaction look(observer);
        look.Start();
        // Counts statements from other attachments in state 1 (running) whose text starts with
        // sqlStart. The observer's own query is left out by the CURRENT_CONNECTION test.
        db::Query query(observer, look,
                        "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                        " AND MON$STATE = 1 AND MON$SQL_TEXT STARTING WITH :SQL_START");
        query.ParamByName("SQL_START").SetString(sqlStart);
        query.Open();
        const bool running = query.FieldByIndex(0).AsInteger() > 0;
        query.Close();
        look.Commit();
        if (running)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Polls every 5 ms and returns false only after a whole poll finds nothing past the
        // deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void FirebirdTest::SetUp()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named suite.test, and NewWorkFolder makes that name safe and unique.
    folder_ = TestFirebird::Get().NewWorkFolder(std::string(info->test_suite_name()) + "." + info->name());
}

void FirebirdServerTest::SetUp()
{
    FirebirdTest::SetUp();
    // The server starts after the folder exists, and it is reused if it is already running.
    TestFirebird::Get().StartServer();
}

}  // namespace dbtest
