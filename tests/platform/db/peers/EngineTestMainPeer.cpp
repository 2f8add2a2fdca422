// A test executable with the tests' own main (tests/support/
// EngineTestMain.cpp), for the test of how such an executable ends. Its one
// test uses the engine in the Firebird root that FIREBIRD names (an attach,
// a backup and a restore, which maps the root's user mapping), then starts
// engine-end-peer die-holding in the same root and kills it once it holds
// the mapping's mutex, as a process killed inside the engine leaves it. The
// test passes, or fails where ENGINE_TEST_MAIN_FAIL is set; the exit code of
// the process must say which, and come all the same.
//
// The database and a folder for the files come from ENGINE_TEST_MAIN_DATABASE
// and ENGINE_TEST_MAIN_FOLDER, the login from ISC_USER and ISC_PASSWORD.

#include "platform/ChildProcess.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/ServiceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(KilledPeerOfThisRoot, LeftTheUserMappingLocked)
{
    const std::string user = Env("ISC_USER");
    const std::string password = Env("ISC_PASSWORD");
    const std::string database = Env("ENGINE_TEST_MAIN_DATABASE");
    const fs::path folder = Env("ENGINE_TEST_MAIN_FOLDER");
    ASSERT_FALSE(Env("FIREBIRD").empty() || database.empty() || folder.empty());
    db::UseFirebirdRoot(Env("FIREBIRD"));
    {
        db::Database attachment;
        attachment.Attach(database, user, password);
        const db::ServiceManager services("", user, password);
        services.Backup(database, (folder / "mine.fbk").string());
        services.Restore((folder / "mine.fbk").string(), (folder / "mine.fdb").string());
        attachment.Detach();
    }

    const fs::path killedFolder = folder / "killed";
    fs::create_directories(killedFolder);
    proc::ChildProcess killed({ENGINE_END_PEER_PATH, "die-holding", database, killedFolder.string()});
    killed.Start();
    // Far beyond an attach, a backup and a restore on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!fs::exists(killedFolder / "held")) {
        if (!killed.Running())
            FAIL() << "the peer ended before it held the mutex: " << killed.Wait().Describe();
        if (std::chrono::steady_clock::now() > deadline)
            FAIL() << "the peer did not hold the mutex within 90 s: " << killed.Kill().Describe();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(killed.Kill().KilledBySignal());

    EXPECT_TRUE(Env("ENGINE_TEST_MAIN_FAIL").empty()) << "fails as it was asked to";
}

}  // namespace
