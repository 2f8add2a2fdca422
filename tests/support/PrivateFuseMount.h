#pragma once
// A real file system of the FUSE type (the kind sshfs, rclone and other
// remote file systems are) for a test that must see a folder on one.
//
// The probe runs in a child process with a mount namespace of its own: the
// mount is made there, the rest of the machine never sees it, and it ends
// with the child. The child answers the kernel's requests itself, without a
// FUSE library: an empty root folder, its attributes and the file system's
// statistics; a name below the root is not found, and every other request
// is refused as not implemented.
//
// Needs /dev/fuse and either root or unprivileged user namespaces; without
// them no mount is made and the result says why.

#include "support/ForkedChildWait.h"

#include <linux/fuse.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fusetest {

struct FuseProbeResult {
    bool mounted = false;      // false: no mount could be made, `error` says why
    bool unsupported = false;  // the machine offers no way to make one (no /dev/fuse, no namespaces)
    std::string output;        // what the probe returned
    std::string error;
};

namespace detail {

inline void Reply(int fd, std::uint64_t unique, int error, const void* body = nullptr, std::size_t size = 0)
{
    fuse_out_header header{};
    header.len = static_cast<std::uint32_t>(sizeof header + size);
    header.error = error;
    header.unique = unique;
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(body), size}};
    // A reply the kernel no longer waits for (an interrupted request) fails
    // with ENOENT; nothing is to be done about it.
    (void)::writev(fd, parts, body != nullptr ? 2 : 1);
}

// Answers the kernel until the connection ends.
inline void ServeEmptyRoot(int fd, uid_t owner, gid_t group)
{
    // The kernel refuses reads into less than 8 KiB plus the largest write.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == ENOENT || errno == EAGAIN)
                continue;
            return;  // ENODEV: unmounted
        }
        if (static_cast<std::size_t>(n) < sizeof(fuse_in_header))
            continue;
        fuse_in_header in{};
        std::memcpy(&in, buffer.data(), sizeof in);
        switch (in.opcode) {
        case FUSE_INIT: {
            fuse_init_in request{};
            std::memcpy(&request, buffer.data() + sizeof in,
                        std::min(sizeof request, static_cast<std::size_t>(n) - sizeof in));
            fuse_init_out out{};
            out.major = FUSE_KERNEL_VERSION;
            out.minor = FUSE_KERNEL_MINOR_VERSION;
            out.max_readahead = request.max_readahead;
            out.max_write = 4096;
            out.time_gran = 1;
            Reply(fd, in.unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_GETATTR: {
            fuse_attr_out out{};
            out.attr.ino = FUSE_ROOT_ID;
            out.attr.mode = S_IFDIR | 0755;
            out.attr.nlink = 2;
            out.attr.uid = owner;
            out.attr.gid = group;
            out.attr.blksize = 4096;
            Reply(fd, in.unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_STATFS: {
            fuse_statfs_out out{};
            out.st.bsize = 4096;
            out.st.frsize = 4096;
            out.st.namelen = 255;
            Reply(fd, in.unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_LOOKUP:
            Reply(fd, in.unique, -ENOENT);
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break;  // never answered
        default:
            Reply(fd, in.unique, -ENOSYS);
            break;
        }
    }
}

inline bool WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

// A mount namespace of this process's own: as root directly, otherwise
// inside a user namespace where this user is root.
inline std::string EnterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace of its own: ") + std::strerror(errno);
        if (!WriteWhole("/proc/self/setgroups", "deny") ||
            !WriteWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into its namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return {};
}

// In the child: mounts, serves, probes; writes 'M' and the probe's answer,
// 'U' and what the machine lacks, or 'E' and why the mount failed.
[[noreturn]] inline void RunChild(int out, const std::string& mountPoint,
                                  const std::function<std::string(const std::string&)>& probe)
{
    std::string lacking = EnterPrivateMountNamespace();
    int fd = -1;
    if (lacking.empty()) {
        fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            lacking = std::string("/dev/fuse: ") + std::strerror(errno);
    }
    std::string message;
    if (lacking.empty()) {
        const std::string options = "fd=" + std::to_string(fd) +
                                    ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                    ",group_id=" + std::to_string(::getgid());
        if (::mount("ledrix-probe", mountPoint.c_str(), "fuse.ledrix-probe", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0)
            message = std::string("cannot mount a FUSE file system: ") + std::strerror(errno);
    }
    std::string answer;
    if (!lacking.empty()) {
        answer = "U" + lacking;
    } else if (message.empty()) {
        // Serves until the process ends; the mount and its connection end
        // with the namespace.
        std::thread(ServeEmptyRoot, fd, ::getuid(), ::getgid()).detach();
        answer = "M" + probe(mountPoint);
    } else {
        answer = "E" + message;
    }
    for (std::size_t at = 0; at < answer.size();) {
        const ssize_t n = ::write(out, answer.data() + at, answer.size() - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

}  // namespace detail

// Runs probe(mount point) in a child process that has the FUSE file system
// mounted there, and returns what it answered. The child is given a minute
// (a probe's few calls take milliseconds even on a loaded machine); one that
// has not answered by then is killed and the result says so.
inline FuseProbeResult RunOnPrivateFuseMount(const std::function<std::string(const std::string&)>& probe)
{
    namespace fs = std::filesystem;
    FuseProbeResult result;
    std::string pattern = (fs::temp_directory_path() / "ledrix-fuse-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        result.error = std::string("mkdtemp: ") + std::strerror(errno);
        return result;
    }
    const std::string mountPoint = pattern;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = std::string("pipe2: ") + std::strerror(errno);
        ::rmdir(mountPoint.c_str());
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        detail::RunChild(pipeFds[1], mountPoint, probe);
    }
    ::close(pipeFds[1]);
    std::string answer;
    bool ended = false;
    bool reaped = true;
    if (child > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd ready{pipeFds[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno != EINTR)
                break;
            if (polled <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ended = n == 0;
                break;
            }
            answer.append(chunk, static_cast<std::size_t>(n));
        }
        if (!ended)
            ::kill(child, SIGKILL);
        // Its answer read, the probe has only its end left; one that does
        // not end is killed.
        reaped = forktest::WaitForForkedChild(child, std::chrono::seconds(120)).has_value();
    }
    ::close(pipeFds[0]);
    std::error_code ignored;
    fs::remove(mountPoint, ignored);
    if (child < 0)
        result.error = std::string("fork: ") + std::strerror(errno);
    else if (!ended)
        result.error = "the probe on the FUSE mount gave no answer within a minute";
    else if (!reaped)
        result.error = "the probe on the FUSE mount answered but did not end within 120 s; it was killed";
    else if (answer.empty())
        result.error = "the probe's process ended without an answer";
    else {
        result.mounted = answer[0] == 'M';
        result.unsupported = answer[0] == 'U';
        (result.mounted ? result.output : result.error) = answer.substr(1);
    }
    return result;
}

}  // namespace fusetest
