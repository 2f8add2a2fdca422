#pragma once
// Waits on processes a test started, each with a bound: a process that has
// not ended by then is killed (with its process group where the test made
// one) and the wait throws, naming what it waited for, so the test fails
// with that word instead of hanging until ctest's time-out. The bounds are
// generous - a loaded two-core machine runs a tool many times slower than
// an idle one - because they only end a test that is failing anyway.

#include "platform/ChildProcess.h"
#include "support/ForkedChildWait.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

// A tool or program run to its end (ledrix-dbtool, the updater, a packer).
inline constexpr std::chrono::seconds RunLimit{300};
// A process that was killed or told to end and has only its end left.
inline constexpr std::chrono::seconds EndLimit{120};

[[noreturn]] inline void ThrowNotEnded(const std::string& what, std::chrono::milliseconds limit)
{
    throw std::runtime_error("waited " + std::to_string(limit.count() / 1000) + " s for " + what +
                             " to end; it did not and was killed");
}

// "program arg1 arg2 ...", for the message of a run that did not end.
inline std::string CommandLine(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args)
        line += (line.empty() ? "" : " ") + arg;
    return line;
}

// Waits for a started child at most limit.
inline proc::ExitStatus WaitBounded(proc::ChildProcess& child, const std::string& what,
                                    std::chrono::milliseconds limit = RunLimit)
{
    if (std::optional<proc::ExitStatus> status = child.WaitFor(limit))
        return *status;
    child.Kill();
    ThrowNotEnded(what, limit);
}

// Starts the program and waits for it at most limit; what names the run in
// the message (by default its command line).
inline proc::ExitStatus RunBounded(std::vector<std::string> args, proc::ChildOptions options = {},
                                   std::chrono::milliseconds limit = RunLimit, std::string what = {})
{
    if (what.empty())
        what = CommandLine(args);
    try {
        return proc::RunAndWait(std::move(args), std::move(options), limit);
    } catch (const proc::ChildProcessError& error) {
        if (error.Kind() != proc::ChildErrorKind::TimedOut)
            throw;
    }
    ThrowNotEnded(what, limit);
}

// Waits for a child of this process (forked or spawned) at most limit; its
// wait status.
inline int WaitBounded(pid_t child, const std::string& what, std::chrono::milliseconds limit = EndLimit)
{
    if (std::optional<int> status = forktest::WaitForForkedChild(child, limit))
        return *status;
    ThrowNotEnded(what, limit);
}

}  // namespace testsupport
