// The end of a process whose Firebird root another process left a mutex
// locked in: that process was killed inside the engine while it held the
// user mapping's mutex, which is shared between the root's processes but
// not robust. A process of the root that maps the same memory ends all the
// same, with its own exit code, once its data is detached; and once every
// process of that time is gone, a new one opens the data as if nothing had
// happened (the engine sets the shared memory up afresh).

#include "platform/db/EngineEnd.h"

#include "platform/ChildProcess.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace dbtest;
namespace fs = std::filesystem;

// Far beyond an attach and a backup of an empty database on a loaded
// machine, and beyond the engine's shutdown bound.
constexpr std::chrono::seconds Deadline{90};

class EngineEndTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        {
            db::Database database;
            CreateTestDatabase(database, DbPath("data.fdb"));
        }
        // The peers' root, which this process never uses: a process of the
        // root at its end would meet what the killed peer left.
        options_.SetEnv("FIREBIRD", TestFirebird::Get().PeerRoot().string());
        SetTestLogin(options_);
    }
    std::unique_ptr<proc::ChildProcess> Peer(const std::string& mode, const fs::path& folder)
    {
        fs::create_directories(folder);
        auto peer = std::make_unique<proc::ChildProcess>(
            std::vector<std::string>{ENGINE_END_PEER_PATH, mode, DbPath("data.fdb"), folder.string()}, options_);
        peer->Start();
        return peer;
    }
    // Waits until the file is there or the peer ended; the peer is killed at
    // the deadline.
    static ::testing::AssertionResult Reached(proc::ChildProcess& peer, const fs::path& file)
    {
        const auto deadline = std::chrono::steady_clock::now() + Deadline;
        while (!fs::exists(file)) {
            if (!peer.Running())
                return ::testing::AssertionFailure()
                       << "the peer ended before " << file << ": " << peer.Wait().Describe();
            if (std::chrono::steady_clock::now() > deadline)
                return ::testing::AssertionFailure()
                       << "the peer did not reach " << file << " within the deadline: " << peer.Kill().Describe();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ::testing::AssertionSuccess();
    }
    proc::ChildOptions options_;
};

TEST_F(EngineEndTest, AProcessEndsWithItsCodeWhenAKilledOneLeftTheMappingLockedAndANewOneStartsAfterwards)
{
    const fs::path survivorFolder = folder_ / "survivor";
    const std::unique_ptr<proc::ChildProcess> survivor = Peer("survive", survivorFolder);
    ASSERT_TRUE(Reached(*survivor, survivorFolder / "mapped"));

    // Killed while it holds the mutex, as a kill inside the engine leaves it.
    const fs::path killedFolder = folder_ / "killed";
    const std::unique_ptr<proc::ChildProcess> killed = Peer("die-holding", killedFolder);
    ASSERT_TRUE(Reached(*killed, killedFolder / "held"));
    ASSERT_TRUE(killed->Kill().KilledBySignal());

    std::ofstream(survivorFolder / "go") << "1";
    const std::optional<proc::ExitStatus> ended = survivor->WaitFor(Deadline);
    if (!ended)
        FAIL() << "the surviving process did not end within " << Deadline.count()
               << " s: it waits on the mutex the killed one left; " << survivor->Kill().Describe();
    EXPECT_EQ(7, ended->code) << ended->Describe();
    EXPECT_FALSE(ended->KilledBySignal()) << ended->Describe();

    // No process of that time is left: the next one opens the data, maps the
    // user mapping afresh and ends as usual.
    const fs::path nextFolder = folder_ / "next";
    const std::unique_ptr<proc::ChildProcess> next = Peer("survive", nextFolder);
    ASSERT_TRUE(Reached(*next, nextFolder / "mapped"));
    std::ofstream(nextFolder / "go") << "1";
    const std::optional<proc::ExitStatus> nextEnded = next->WaitFor(Deadline);
    if (!nextEnded)
        FAIL() << "the next process did not end within " << Deadline.count() << " s; " << next->Kill().Describe();
    EXPECT_EQ(7, nextEnded->code) << nextEnded->Describe();
}

// A test executable ends through the tests' own main: once its tests have
// run, its exit code is their result, though a peer of its root, killed
// inside the engine, left the user mapping's mutex locked that the engine's
// shutdown at exit would wait on for ever. Each run pays the main's bound
// for the engine's shutdown (some seconds); the first run's end leaves no
// process of the root, so the second starts it afresh.
TEST_F(EngineEndTest, ATestExecutableEndsWithItsResultWhenAKilledPeerLeftTheMappingLocked)
{
    struct Run {
        const char* name;
        bool fail;
        int code;
    };
    for (const Run& run : {Run{"passes", false, 0}, Run{"fails", true, 1}}) {
        SCOPED_TRACE(run.name);
        const fs::path folder = folder_ / run.name;
        fs::create_directories(folder);
        proc::ChildOptions options = options_;
        options.SetEnv("ENGINE_TEST_MAIN_DATABASE", DbPath("data.fdb"))
            .SetEnv("ENGINE_TEST_MAIN_FOLDER", folder.string());
        if (run.fail)
            options.SetEnv("ENGINE_TEST_MAIN_FAIL", "1");
        const fs::path output = folder / "output.txt";
        options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
        options.stderrTarget = proc::OutputTarget::SameAsStdout();
        proc::ChildProcess tests({ENGINE_TEST_MAIN_PEER_PATH}, options);
        tests.Start();
        const std::optional<proc::ExitStatus> ended = tests.WaitFor(Deadline);
        if (!ended)
            FAIL() << "the test executable did not end within " << Deadline.count()
                   << " s: it waits on the mutex the killed peer left; " << tests.Kill().Describe();
        const std::string said = ReadWholeFile(output);
        EXPECT_EQ((proc::ExitStatus{run.code, 0}), *ended) << ended->Describe() << "\n" << said;
        EXPECT_NE(std::string::npos, said.find("KilledPeerOfThisRoot.LeftTheUserMappingLocked")) << said;
    }
}

}  // namespace
