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

#include "peers/EngineMemoryNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    static ::testing::AssertionResult Reached(proc::ChildProcess& peer, const fs::path& file)
    {
        return PeerReached(peer, file, Deadline);
    }
    // A survivor of the root that keeps the memories mapped, and a peer
    // killed while it held a memory's mutex (the user mapping's, or with
    // "die-holding-lock" the database's lock table's), as a kill inside the
    // engine leaves it. The survivor ends once survivorFolder/go appears.
    std::unique_ptr<proc::ChildProcess> SurvivorOfAKilledHolder(const fs::path& survivorFolder,
                                                                const std::string& holding = "die-holding")
    {
        std::unique_ptr<proc::ChildProcess> survivor = Peer("survive", survivorFolder);
        EXPECT_TRUE(Reached(*survivor, survivorFolder / "mapped"));
        const fs::path killedFolder = survivorFolder.parent_path() / "killed";
        const std::unique_ptr<proc::ChildProcess> killed = Peer(holding, killedFolder);
        EXPECT_TRUE(Reached(*killed, killedFolder / "held"));
        EXPECT_TRUE(killed->Kill().KilledBySignal());
        return survivor;
    }
    proc::ChildOptions options_;
};

TEST_F(EngineEndTest, AProcessEndsWithItsCodeWhenAKilledOneLeftTheMappingLockedAndANewOneStartsAfterwards)
{
    const fs::path survivorFolder = folder_ / "survivor";
    const std::unique_ptr<proc::ChildProcess> survivor = SurvivorOfAKilledHolder(survivorFolder);
    ASSERT_FALSE(HasFailure());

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

namespace {

// Whether a thread waits on the mutex of one of the peers' root's memories:
// glibc marks a lock that is waited for with 2.
bool SomeoneWaitsOn(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED)
        return false;
    const int lock =
        reinterpret_cast<const volatile pthread_mutex_t*>(static_cast<char*>(memory) + enginetest::MappingMutexOffset)
            ->__data.__lock;
    ::munmap(memory, 4096);
    return lock == 2;
}

fs::path UserMapping()
{
    return TestFirebird::Get().PeerRoot() / "lock" / "fb_user_mapping";
}

// Waits until a thread waits on the memory's mutex, the peer that is to
// wait still running; kills it at the deadline.
::testing::AssertionResult WaitsOn(proc::ChildProcess& peer, const fs::path& file)
{
    const auto deadline = std::chrono::steady_clock::now() + Deadline;
    while (!SomeoneWaitsOn(file)) {
        if (!peer.Running())
            return ::testing::AssertionFailure() << "the peer ended: " << peer.Wait().Describe();
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << "nobody came to wait: " << peer.Kill().Describe();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ::testing::AssertionSuccess();
}

class EngineStuckTest : public EngineEndTest {
protected:
    // A peer's end once the engine's state is stuck under its call: told,
    // naming the memory, and within the deadline.
    void ExpectToldStuck(proc::ChildProcess& peer, const fs::path& folder, const char* memory = "fb_user_mapping")
    {
        const std::optional<proc::ExitStatus> ended = peer.WaitFor(Deadline);
        if (!ended)
            FAIL() << "the call waited on past the deadline; " << peer.Kill().Describe();
        EXPECT_EQ(8, ended->code) << ended->Describe();
        const std::string said = ReadWholeFile(folder / "stuck");
        EXPECT_NE(std::string::npos, said.find(memory)) << said;
    }
};

// The killed process is gone before the restore begins: the restore is
// refused at once, not begun; a process of the root started after every
// one of that time ended restores as usual.
TEST_F(EngineStuckTest, ARestoreIsRefusedWhileAKilledProcessLeavesTheMappingLockedAndGoesOnceTheRootIsFresh)
{
    const fs::path survivorFolder = folder_ / "survivor";
    const std::unique_ptr<proc::ChildProcess> survivor = SurvivorOfAKilledHolder(survivorFolder);
    ASSERT_FALSE(HasFailure());

    const fs::path refusedFolder = folder_ / "refused";
    const std::unique_ptr<proc::ChildProcess> refused = Peer("restore", refusedFolder);
    ExpectToldStuck(*refused, refusedFolder);
    EXPECT_FALSE(fs::exists(refusedFolder / "copy.fdb")) << "the restore was begun";

    std::ofstream(survivorFolder / "go") << "1";
    ASSERT_TRUE(survivor->WaitFor(Deadline)) << survivor->Kill().Describe();
    const fs::path freshFolder = folder_ / "fresh";
    const std::unique_ptr<proc::ChildProcess> fresh = Peer("restore", freshFolder);
    const std::optional<proc::ExitStatus> ended = fresh->WaitFor(Deadline);
    ASSERT_TRUE(ended) << fresh->Kill().Describe();
    EXPECT_EQ(7, ended->code) << ended->Describe() << ReadWholeFile(freshFolder / "stuck");
}

// The same for an open of a database whose lock table, or the root's trace
// memory, which every attach takes, a killed process left locked, a process
// that has it open keeping it so: refused, not waited on.
TEST_F(EngineStuckTest, AnOpenIsRefusedWhileAKilledProcessLeavesWhatItTakesLocked)
{
    struct Case {
        const char* holding;
        const char* memory;
    };
    for (const Case& c : {Case{"die-holding-lock", "fb_lock_"}, Case{"die-holding-trace", "_trace"}}) {
        SCOPED_TRACE(c.holding);
        const fs::path folder = folder_ / c.holding;
        const std::unique_ptr<proc::ChildProcess> survivor = SurvivorOfAKilledHolder(folder / "survivor", c.holding);
        ASSERT_FALSE(HasFailure());

        const std::unique_ptr<proc::ChildProcess> open = Peer("open", folder / "open");
        const std::optional<proc::ExitStatus> ended = open->WaitFor(Deadline);
        ASSERT_TRUE(ended) << "the open waited on past the deadline; " << open->Kill().Describe();
        EXPECT_EQ(8, ended->code) << ended->Describe();
        const std::string said = ReadWholeFile(folder / "open" / "stuck");
        EXPECT_NE(std::string::npos, said.find(c.memory)) << said;
        // The survivor's own engine waits on that lock too now; and the next
        // case needs a root no process of this one maps.
        survivor->Kill();
    }
}

// A call that waits on the mutex of a living holder (a restore on the user
// mapping, an open on the database's lock table) waits as long as the
// holder lives (that is only work taking its time), and is told once the
// holder is killed, though the call had begun before.
TEST_F(EngineStuckTest, ACallWaitingOnALivingHolderIsToldOnceTheHolderIsKilled)
{
    struct Case {
        const char* holding;
        const char* call;
        fs::path memory;
        const char* named;
    };
    for (const Case& c :
         {Case{"die-holding", "restore", UserMapping(), "fb_user_mapping"},
          Case{"die-holding-lock", "open", enginetest::LockTableOf(TestFirebird::Get().PeerRoot(), DbPath("data.fdb")),
               "fb_lock_"}}) {
        SCOPED_TRACE(c.call);
        const fs::path holderFolder = folder_ / c.call / "holder";
        const std::unique_ptr<proc::ChildProcess> holder = Peer(c.holding, holderFolder);
        ASSERT_TRUE(Reached(*holder, holderFolder / "held"));

        const fs::path callFolder = folder_ / c.call / "call";
        const std::unique_ptr<proc::ChildProcess> call = Peer(c.call, callFolder);
        ASSERT_TRUE(WaitsOn(*call, c.memory));
        EXPECT_FALSE(fs::exists(callFolder / "stuck"));

        ASSERT_TRUE(holder->Kill().KilledBySignal());
        ExpectToldStuck(*call, callFolder, c.named);
    }
}

}  // namespace
namespace {

// A process of the engine that ends on the signals as the program does: the
// engine, first used after the handlers were installed, does not take the
// signals over.
class EngineSignalTest : public EngineEndTest {
protected:
    std::unique_ptr<proc::ChildProcess> SignalledPeer(const std::string& mode, const std::string& signals,
                                                      const fs::path& folder)
    {
        options_.SetEnv("ENGINE_END_PEER_SIGNALS", signals);
        fs::create_directories(folder);
        options_.stderrTarget = proc::OutputTarget::ToFile((folder / "err.txt").string());
        return Peer(mode, folder);
    }
    static proc::ExitStatus EndOf(proc::ChildProcess& peer)
    {
        const std::optional<proc::ExitStatus> ended = peer.WaitFor(Deadline);
        if (!ended) {
            ADD_FAILURE() << "the signal did not end the process";
            return peer.Kill();
        }
        return *ended;
    }
};

TEST_F(EngineSignalTest, ASignalClosesAProcessOfTheEngineItsOwnWayOrEndsItAtOnce)
{
    struct Case {
        const char* signals;
        int signal;
        int code;
    };
    for (const Case& c :
         {Case{"closes", SIGTERM, 6}, Case{"nobody", SIGTERM, 128 + SIGTERM}, Case{"nobody", SIGINT, 128 + SIGINT}}) {
        SCOPED_TRACE(std::string(c.signals) + " " + std::to_string(c.signal));
        const fs::path folder = folder_ / (std::string(c.signals) + std::to_string(c.signal));
        const std::unique_ptr<proc::ChildProcess> peer = SignalledPeer("survive", c.signals, folder);
        ASSERT_TRUE(Reached(*peer, folder / "mapped"));
        ASSERT_EQ(0, ::kill(peer->Pid(), c.signal));
        EXPECT_EQ((proc::ExitStatus{c.code, 0}), EndOf(*peer)) << ReadWholeFile(folder / "err.txt");
    }
}

// The process is asked to close while its restore waits on the engine's
// lock, which a living process holds: the close never comes, and the bound
// ends it.
TEST_F(EngineSignalTest, ASignalEndsAProcessWhoseRestoreWaitsOnTheEngine)
{
    const fs::path holderFolder = folder_ / "holder";
    const std::unique_ptr<proc::ChildProcess> holder = Peer("die-holding", holderFolder);
    ASSERT_TRUE(Reached(*holder, holderFolder / "held"));
    const fs::path restoreFolder = folder_ / "restore";
    const std::unique_ptr<proc::ChildProcess> restore = SignalledPeer("restore", "closes", restoreFolder);
    ASSERT_TRUE(WaitsOn(*restore, UserMapping()));
    ASSERT_EQ(0, ::kill(restore->Pid(), SIGTERM));
    EXPECT_EQ((proc::ExitStatus{128 + SIGTERM, 0}), EndOf(*restore));
    holder->Kill();
}

}  // namespace
