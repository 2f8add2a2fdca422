// Client/server mode on the machine's installed Firebird 3 server, set up
// the way the README tells an office: the server started through its
// service, the server set-up in its installed mode (the installed security
// database, SYSDBA from /etc/firebird/3.0, the address the server listens
// on and its restart, the data folder handed to the server's user): refused
// while the server is stopped or the folder out of its reach, run twice and
// once with a wrong password, then a second workstation exports
// the company through that server, and the workstations' login reaches
// the data in the data folder (backups and restores) and nothing outside
// it.
//
// It runs only inside tests/scripts/with-private-installed-firebird.sh,
// which lays copies of the installation over the originals in private
// namespaces (root and unshare needed; elsewhere ctest shows it skipped).
// It needs more than a few seconds: the server starts and restarts once,
// and each set-up run attaches through it a dozen times with isql-fb.

#include "app/endtoend/ClientServerTestSupport.h"
#include "app/program/ProgramHooks.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/SystemDef.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/ServiceManager.h"
#include "support/FileSnapshot.h"
#include "support/QueryRows.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace wizardtest;

constexpr const char* OfficePassword = "Kaisha-2025";
constexpr int InstalledPort = 3050;
// The one address the set-up makes the server listen on: not the loopback
// address the server's checks would reach by default (the namespace's
// loopback network holds all of 127/8).
constexpr const char* ListenAddress = "127.0.0.2";

// Where Debian keeps a server's databases; in the private namespace it is
// a throw-away copy.
const fs::path ServerDir = "/var/lib/firebird/3.0/data/ledrixzaimu/data";

fs::path InstalledUdrFolder()
{
    for (const fs::path& lib :
         {fs::path("/usr/lib/x86_64-linux-gnu"), fs::path("/usr/lib/aarch64-linux-gnu"), fs::path("/usr/lib")})
        if (fs::is_directory(lib / "firebird" / "3.0" / "plugins"))
            return lib / "firebird" / "3.0" / "plugins" / "udr";
    return {};
}

uid_t OwnerOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

// The workstations' login through the server: the data in the data folder
// is its own to back up and restore, while a database outside the folder
// can be neither created, restored nor attached (the server is no longer
// the login's to administer).
void ExpectTheLoginConfinedToTheData(const std::string& host)
{
    const std::string company = (ServerDir / "0001" / "qhacc.fdb").string();
    const std::string backup = (ServerDir / "0001" / "check.fbk").string();
    const db::ServiceManager services(host, "LEDRIX", OfficePassword);
    services.Backup(company, backup);
    services.Restore(backup, (ServerDir / "restored.fdb").string());
    db::Database restored;
    restored.Attach(db::ConnectionString(host, (ServerDir / "restored.fdb").string()), "LEDRIX", OfficePassword);
    restored.Drop();

    // Where the server's user may write, but outside the data folder.
    const fs::path outside = ServerDir.parent_path().parent_path();
    const std::vector<std::pair<const char*, std::function<void()>>> escapes{
        {"create",
         [&] {
             db::Database created;
             created.Create(db::ConnectionString(host, (outside / "created.fdb").string()), "LEDRIX", OfficePassword,
                            db::Database::DefaultPageSize, false);
         }},
        {"restore", [&] { services.Restore(backup, (outside / "restored.fdb").string()); }},
        {"attach",
         [&] {
             fs::copy_file(company, outside / "copied.fdb");
             const passwd* firebird = ::getpwnam("firebird");
             ASSERT_EQ(0, ::chown((outside / "copied.fdb").c_str(), firebird->pw_uid, firebird->pw_gid));
             db::Database attached;
             attached.Attach(db::ConnectionString(host, (outside / "copied.fdb").string()), "LEDRIX", OfficePassword);
         }},
    };
    for (const auto& [name, escape] : escapes) {
        SCOPED_TRACE(name);
        try {
            escape();
            ADD_FAILURE() << "the login reached a database outside the data folder";
        } catch (const db::FbError& error) {
            EXPECT_NE(std::string(error.what()).find("is not allowed by server configuration"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_FALSE(fs::exists(outside / "created.fdb"));
    EXPECT_FALSE(fs::exists(outside / "restored.fdb"));
}

// Another workstation has the company open, and this server will not run a
// validation beside an ordinary attachment ("incompatible mode of
// attachment to damaged database"): the check could not run, which marks
// nothing in the shared data list.
void ExpectAValidationOfDataInUseToMarkNothing(const std::string& host)
{
    const std::string company = (ServerDir / "0001" / "qhacc.fdb").string();
    db::Database other;
    other.Attach(db::ConnectionString(host, company), "LEDRIX", OfficePassword);
    SystemDef.USER = "LEDRIX";
    SystemDef.PASSWORD = OfficePassword;
    EXPECT_EQ(DataCheckNotValidated, VerifyDataFile(host, (ServerDir / "0001").string(), 1));
    EXPECT_EQ(0, SystemDef.DataDamaged);
    db::Database system;
    system.Attach(db::ConnectionString(host, (ServerDir / SysDbFileName).string()), "LEDRIX", OfficePassword);
    EXPECT_EQ(dbtest::QueryRows(system, "SELECT COALESCE(DATA_STATUS, 0) FROM DATALIST"),
              std::vector<std::string>{"0"});
}

class InstalledServerEndToEndTest : public endtoendtest::ClientServerTest {
protected:
    void SetUp() override
    {
        if (std::getenv("LEDRIX_PRIVATE_INSTALLED_FIREBIRD") == nullptr)
            GTEST_SKIP() << "runs only on a private copy of the installed server: "
                            "tests/scripts/with-private-installed-firebird.sh <this program>";
        ClientServerTest::SetUp();
    }

    // As an administrator on Debian starts it: through the service, which
    // returns before the server listens.
    static void StartInstalledServer()
    {
        const proc::ExitStatus started =
            proc::RunAndWait({"service", "firebird3.0", "start"}, proc::ChildOptions{}, std::chrono::seconds(60));
        ASSERT_TRUE(started.Succeeded());
        ASSERT_TRUE(WaitFor([] { return dbtest::AcceptsConnections(InstalledPort); }))
            << "the installed server does not listen on port " << InstalledPort;
    }

    static dbtest::ToolRun SetUpServer(const fs::path& office, const std::string& password,
                                       const fs::path& serverDir = ServerDir)
    {
        return dbtest::TestFirebird::Get().RunServerSetUp(
            {"--module", LEDRIX_FILEPROC_MODULE, "--listen", ListenAddress, "--from", office.string(),
             serverDir.string()},
            password);
    }
};

TEST_F(InstalledServerEndToEndTest, SetsTheServerUpOnceRefusesAWrongPasswordAndServesAnotherWorkstation)
{
    const std::string standAlone = FileBytes(OracleFile(0, 1));
    DM.reset();
    const fs::path office = StandAloneFolder();

    // Before the server runs, and into a folder the server's user cannot
    // reach (the test's own folder is its owner's alone): refused before
    // anything moves.
    const std::vector<std::pair<fs::path, std::string>> refusals{
        {ServerDir, "does not answer: start it with service firebird3.0 start"},
        {folder_ / "closed" / "data", "the server's user firebird cannot reach"}};
    for (const auto& [serverDir, message] : refusals) {
        const dbtest::ToolRun refused = SetUpServer(office, OfficePassword, serverDir);
        EXPECT_FALSE(refused.status.Succeeded());
        EXPECT_NE(refused.output.find(message), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find("nothing was changed"), std::string::npos) << refused.output;
        EXPECT_TRUE(fs::exists(office / SysDbFileName));
        EXPECT_FALSE(fs::exists(serverDir));
    }
    ASSERT_NO_FATAL_FAILURE(StartInstalledServer());

    const dbtest::ToolRun first = SetUpServer(office, OfficePassword);
    ASSERT_TRUE(first.status.Succeeded()) << first.output;
    const std::vector<std::string> steps{"created the database user LEDRIX", "declared the file procedures",
                                         "confined the server's databases to " + ServerDir.string(),
                                         "the server listens on " + std::string(ListenAddress)};
    for (const std::string& step : steps)
        EXPECT_NE(first.output.find(step), std::string::npos) << step << "\n" << first.output;
    EXPECT_EQ(first.output.find(OfficePassword), std::string::npos) << "the password is echoed";
    // The server opens the data as its own user.
    const passwd* firebird = ::getpwnam("firebird");
    ASSERT_NE(firebird, nullptr);
    EXPECT_EQ(OwnerOf(ServerDir / SysDbFileName), firebird->pw_uid);
    EXPECT_EQ(OwnerOf(ServerDir / "0001"), firebird->pw_uid);

    const std::vector<fs::path> touched{"/etc/firebird", "/etc/systemd/system", InstalledUdrFolder(),
                                        ServerDir.parent_path(), office};
    const auto before = FileSnapshot(touched);
    const dbtest::ToolRun second = SetUpServer(office, OfficePassword);
    ASSERT_TRUE(second.status.Succeeded()) << second.output;
    EXPECT_NE(second.output.find("Nothing to change"), std::string::npos) << second.output;
    EXPECT_EQ(FileSnapshot(touched), before);
    // Where nothing reads the drop-in, every run says so and names it,
    // also the runs that have not just written it.
    if (!fs::is_directory("/run/systemd/system")) {
        for (const dbtest::ToolRun* run : {&first, &second}) {
            EXPECT_NE(run->output.find("(the set-up's systemd drop-in,\n"
                                       "/etc/systemd/system/firebird3.0.service.d/ledrix-confine.conf, is never read)"),
                      std::string::npos)
                << run->output;
        }
    }

    const dbtest::ToolRun wrong = SetUpServer(office, "not-it");
    EXPECT_FALSE(wrong.status.Succeeded());
    EXPECT_NE(wrong.output.find("the password does not log LEDRIX in"), std::string::npos) << wrong.output;
    EXPECT_EQ(FileSnapshot(touched), before);

    // The test process's own Firebird root names another port for its
    // private server, so the workstation names the installed one's.
    const std::string host = std::string(ListenAddress) + "/" + std::to_string(InstalledPort);
    ExportAsAnotherWorkstation(host, ServerDir, OfficePassword, standAlone);
    ExpectTheLoginConfinedToTheData(host);
    ExpectAValidationOfDataInUseToMarkNothing(host);
}

}  // namespace
