#pragma once
// A check run in a system laid out otherwise than this one: a forked child
// takes a mount namespace of its own, makes a small tmpfs holding the given
// folders (real folders, where this system may have links: /sbin and /bin
// are links into /usr here), shows it the kernel's /proc, turns it into its
// root (chroot) and runs the check there, reporting its answer by exit
// code. Nothing of it reaches the test process or the host: the mounts go
// with the child.
//
// As with WithBindMount, the calling test process must not have other
// threads yet.

#include "support/ForkedChildWait.h"
#include "support/PrivateBindMount.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace mounttest {

namespace detail {

enum RootCode : int { NoTmpfs = 13, NotLaidOut = 14, NoRoot = 15 };

inline int RunInOwnRoot(const std::filesystem::path& root, const std::vector<std::string>& folders,
                        const std::function<bool()>& check)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return NoNamespace;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return NotPrivate;
    if (::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=1m") != 0)
        return NoTmpfs;
    std::error_code ec;
    for (const std::string& folder : folders)
        if (!std::filesystem::create_directories(root / std::filesystem::path(folder).relative_path(), ec) && ec)
            return NotLaidOut;
    std::filesystem::create_directories(root / "proc", ec);
    if (::mount("/proc", (root / "proc").c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return NotLaidOut;
    if (::chroot(root.c_str()) != 0 || ::chdir("/") != 0)
        return NoRoot;
    return check() ? Yes : No;
}

}  // namespace detail

// Lays out folders (absolute paths, made with their parents) as the whole
// of a root of the child's own and runs the check there. A child that does
// not end within a minute is killed and answers nothing.
inline Outcome WithOwnRoot(const std::vector<std::string>& folders, const std::function<bool()>& check)
{
    // The mount point lies in this namespace's /tmp: the child's tmpfs over
    // it goes with the child, the empty folder with this call.
    char pattern[] = "/tmp/own-root-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return {std::nullopt, "no folder for the root in /tmp"};
    struct Removed {
        const char* path;
        ~Removed() { ::rmdir(path); }
    } removed{pattern};
    const pid_t child = ::fork();
    if (child < 0)
        return {std::nullopt, "fork failed"};
    if (child == 0)
        ::_exit(detail::RunInOwnRoot(pattern, folders, check));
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
    case detail::NoTmpfs:
        return {std::nullopt, "no tmpfs could be mounted for the root"};
    case detail::NotLaidOut:
        return {std::nullopt, "the root's folders could not be laid out"};
    case detail::NoRoot:
        return {std::nullopt, "the child could not change its root"};
    default:
        return {std::nullopt, "the child ended with code " + std::to_string(WEXITSTATUS(status))};
    }
}

}  // namespace mounttest
