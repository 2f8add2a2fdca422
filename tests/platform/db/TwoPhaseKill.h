#pragma once
// Runs the two-phase-kill peer (peers/TwoPhaseKill.cpp): one row of ID id
// into table T of both databases, the process killed right after the named
// write of the distributed commit ("prepared-1", "prepared-2",
// "committed-1", "committed-2"). Returns how it ended.
//
// A peer that has not ended within the deadline (a write it never reaches,
// a lock it waits on forever) is killed and std::runtime_error thrown, so
// that the test fails at once with a word instead of hanging until ctest's
// time-out.

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace dbtest {

// Far beyond an attach of two databases and one commit on a loaded two-core
// machine, well inside ctest's limit.
inline constexpr std::chrono::seconds TwoPhaseKillDeadline{120};

inline proc::ExitStatus RunTwoPhaseKill(const std::string& program, const std::string& first, const std::string& second,
                                        const std::string& write, int id = 1)
{
    proc::ChildOptions options;
    SetTestLogin(options);
    // Killed in the engine: a root of its own (TestFirebird::PeerRoot).
    options.SetEnv("FIREBIRD", TestFirebird::Get().PeerRoot().string());
    proc::ChildProcess peer({program, first, second, write, std::to_string(id)}, options);
    peer.Start();
    if (const std::optional<proc::ExitStatus> ended = peer.WaitFor(TwoPhaseKillDeadline))
        return *ended;
    peer.Kill();
    throw std::runtime_error("the two-phase-kill peer (write " + write + ") did not end within " +
                             std::to_string(TwoPhaseKillDeadline.count()) + " s; it was killed");
}

}  // namespace dbtest
