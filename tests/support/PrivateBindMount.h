#pragma once
// A check run where a folder is reached by a second path of the kernel's
// making: a forked child takes a mount namespace of its own, turns its
// propagation private (so that nothing it mounts reaches the test process
// or the host, and it all goes when the child ends), binds the folder at
// the second path, runs the check and reports its answer by exit code.
//
// The child runs the check after fork, so the calling test process must
// not have other threads yet (a lock another thread held stays held in the
// child). The platform's tests run each suite in a process of its own.

#include "support/ForkedChildWait.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mounttest {

// How the child ended: the check's answer, or why there was none.
struct Outcome {
    std::optional<bool> answer;
    // Empty with an answer; otherwise what failed ("no mount namespace:
    // Operation not permitted" where the test has no privilege for one).
    std::string failure;
    bool NoPrivilege() const { return failure.rfind("no mount namespace", 0) == 0; }
};

namespace detail {

enum ChildCode : int { No = 0, Yes = 1, NoNamespace = 10, NotPrivate = 11, NotBound = 12 };

inline int RunChild(const std::filesystem::path& from, const std::filesystem::path& at,
                    const std::function<bool()>& check)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return NoNamespace;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return NotPrivate;
    if (::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return NotBound;
    return check() ? Yes : No;
}

}  // namespace detail

// Binds `from` at `at` (a folder that exists) in the child's namespace and
// runs the check there. A child that does not end within a minute (far
// beyond a few stat calls) is killed and answers nothing.
inline Outcome WithBindMount(const std::filesystem::path& from, const std::filesystem::path& at,
                             const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child < 0)
        return {std::nullopt, "fork failed"};
    if (child == 0)
        ::_exit(detail::RunChild(from, at, check));
    const std::optional<int> waited = forktest::WaitForForkedChild(child, std::chrono::minutes(1));
    if (!waited)
        return {std::nullopt, "the child did not end within a minute"};
    const int status = *waited;
    if (!WIFEXITED(status))
        return {std::nullopt, "the child was killed by signal " + std::to_string(WTERMSIG(status))};
    switch (WEXITSTATUS(status)) {
    case detail::Yes:
        return {true, {}};
    case detail::No:
        return {false, {}};
    case detail::NoNamespace:
        return {std::nullopt, "no mount namespace: the test has no privilege for one"};
    case detail::NotPrivate:
        return {std::nullopt, "the namespace's propagation could not be made private"};
    case detail::NotBound:
        return {std::nullopt, "the bind mount failed: " + from.string() + " at " + at.string()};
    default:
        return {std::nullopt, "the child ended with code " + std::to_string(WEXITSTATUS(status))};
    }
}

}  // namespace mounttest
