#pragma once
// A test that mounts file systems of its own (a small tmpfs for a full
// disk, another disk below a folder) runs again in a child process that
// lives in a private mount namespace from its start, so that every thread
// of the screen and the engine sees the mounts and nothing outside the
// child does. The child is this test binary, filtered to the test, with a
// variable set that tells the test it runs there; it is held to a bounded
// memory and time (a child that does not end within `seconds` is killed).

#include "support/ForkedChildWait.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace mounttest {

// Runs the tests that `filter` names again in a private mount namespace,
// with `variable` set to `value`; the child's exit status, or -1 when it
// could not start or did not end in time.
inline int RunFilteredInPrivateMounts(const std::string& filter, const std::string& variable, const std::string& value,
                                      int seconds)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(variable + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string gtestFilter = "--gtest_filter=" + filter;
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
        ::setrlimit(RLIMIT_DATA, &memory);
        ::execle("/usr/bin/unshare", "unshare", "--mount", "--propagation", "private", self.c_str(),
                 gtestFilter.c_str(), static_cast<char*>(nullptr), envp.data());
        ::_exit(127);
    }
    if (child < 0)
        return -1;
    const std::optional<int> status = forktest::WaitForForkedChild(child, std::chrono::seconds(seconds));
    if (!status)
        return -1;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

}  // namespace mounttest
