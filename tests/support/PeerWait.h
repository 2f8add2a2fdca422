#pragma once
// Waiting for a peer process that a test expects to die at a named point.
// A peer that neither dies nor ends within the deadline (a kill point it
// never reached, a lock it waits on forever) is killed and answers nothing,
// so that the test fails with a word instead of hanging until ctest's
// time-out.

#include "platform/ChildProcess.h"

#include <chrono>
#include <optional>

namespace steptest {

inline std::optional<proc::ExitStatus> WaitForPeer(proc::ChildProcess& peer)
{
    // Far beyond a step's run on a loaded machine, well inside ctest's limit.
    constexpr std::chrono::minutes Deadline{5};
    if (std::optional<proc::ExitStatus> status = peer.WaitFor(Deadline))
        return status;
    peer.Kill();
    return std::nullopt;
}

}  // namespace steptest
