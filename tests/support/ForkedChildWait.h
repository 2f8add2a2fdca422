#pragma once
// Waiting for a forked child within a limit: a child that has not ended by
// then is killed and reaped and the wait answers nothing, so that a test
// fails with a word instead of hanging until ctest's time-out.

#include <cerrno>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <thread>

namespace forktest {

// The child's wait status, or nothing when it did not end within `limit`.
inline std::optional<int> WaitForForkedChild(pid_t child, std::chrono::milliseconds limit)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pid_t ended = 0;
    while (((ended = ::waitpid(child, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (ended == child)
        return status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

}  // namespace forktest
