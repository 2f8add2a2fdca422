// Client/server mode on the machine's installed Firebird 3 server, set up
// the way the README tells an office: the server started through its
// service, the server set-up in its installed mode (the installed security
// database, SYSDBA from /etc/firebird/3.0, the address the server listens
// on and its restart, the data folder handed to the server's user): refused
// while the server is stopped or the folder out of its reach, run twice and
// once with a wrong password, then a second workstation exports
// the company through that server.
//
// It runs only inside tests/scripts/with-private-installed-firebird.sh,
// which lays copies of the installation over the originals in private
// namespaces (root and unshare needed; elsewhere ctest shows it skipped).
// It needs more than a few seconds: the server starts and restarts once,
// and each set-up run attaches through it a dozen times with isql-fb.

#include "app/endtoend/ClientServerTestSupport.h"

#include "support/FileSnapshot.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>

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
        {ServerDir, "does not answer: start it (service firebird3.0 start)"},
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
                                         "the server listens on " + std::string(ListenAddress)};
    for (const std::string& step : steps)
        EXPECT_NE(first.output.find(step), std::string::npos) << step << "\n" << first.output;
    EXPECT_EQ(first.output.find(OfficePassword), std::string::npos) << "the password is echoed";
    // The server opens the data as its own user.
    const passwd* firebird = ::getpwnam("firebird");
    ASSERT_NE(firebird, nullptr);
    EXPECT_EQ(OwnerOf(ServerDir / SysDbFileName), firebird->pw_uid);
    EXPECT_EQ(OwnerOf(ServerDir / "0001"), firebird->pw_uid);

    const std::vector<fs::path> touched{"/etc/firebird", InstalledUdrFolder(), ServerDir.parent_path(), office};
    const auto before = FileSnapshot(touched);
    const dbtest::ToolRun second = SetUpServer(office, OfficePassword);
    ASSERT_TRUE(second.status.Succeeded()) << second.output;
    EXPECT_NE(second.output.find("Nothing to change"), std::string::npos) << second.output;
    EXPECT_EQ(FileSnapshot(touched), before);

    const dbtest::ToolRun wrong = SetUpServer(office, "not-it");
    EXPECT_FALSE(wrong.status.Succeeded());
    EXPECT_NE(wrong.output.find("the password does not log LEDRIX in"), std::string::npos) << wrong.output;
    EXPECT_EQ(FileSnapshot(touched), before);

    // The test process's own Firebird root names another port for its
    // private server, so the workstation names the installed one's.
    ExportAsAnotherWorkstation(std::string(ListenAddress) + "/" + std::to_string(InstalledPort), ServerDir,
                               OfficePassword, standAlone);
}

}  // namespace
