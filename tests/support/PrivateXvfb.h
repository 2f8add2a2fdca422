#pragma once
// A private X display (Xvfb) for a test process: a test that must see what a
// real display does (windows mapped and exposed later than they are shown,
// activation through the X server) runs its widgets on it with the xcb
// platform. Xvfb picks a free display number itself and writes it to a pipe
// (-displayfd), so test runs in parallel never clash over a number; the
// number read, the server is up and accepts clients. The wait for it is
// bounded; a server that does not come up throws with what it said. The
// server is killed and reaped when the object goes, and dies with the test
// process when no destructor runs (a kill at ctest's time-out).

#include "support/ForkedChildWait.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testdisplay {

class PrivateXvfb final {
public:
    // A screen of 1024 × 768 unless told otherwise ("WxHxDepth").
    explicit PrivateXvfb(const std::string& screen = "1024x768x24")
    {
        // What the server says goes to a file, for the message when it fails.
        char logName[] = "/tmp/xvfb-log-XXXXXX";
        const int log = ::mkstemp(logName);
        if (log < 0)
            throw std::runtime_error("Xvfb: no log file in /tmp: " + std::string(std::strerror(errno)));
        log_.path = logName;
        int numberPipe[2];
        if (::pipe2(numberPipe, O_CLOEXEC) != 0) {
            ::close(log);
            throw std::runtime_error("Xvfb: no pipe: " + std::string(std::strerror(errno)));
        }
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here to exec.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            ::setpgid(0, 0);
            const int devNull = ::open("/dev/null", O_RDONLY);
            ::dup2(devNull, 0);
            ::dup2(log, 1);
            ::dup2(log, 2);
            // The pipe's end for the number on descriptor 3, open across exec.
            if (numberPipe[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(numberPipe[1], 3);
            if (log > 3)
                ::close(log);
            const char* const args[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                                        screen.c_str(), "-nolisten",  "tcp", nullptr};
            ::execvp(args[0], const_cast<char* const*>(args));
            constexpr char notRun[] = "Xvfb could not be run (not on PATH, or not a program)\n";
            [[maybe_unused]] const ssize_t written = ::write(2, notRun, sizeof notRun - 1);
            ::_exit(127);
        }
        const int forkError = errno;
        ::close(log);
        ::close(numberPipe[1]);
        if (pid_ < 0) {
            ::close(numberPipe[0]);
            throw std::runtime_error("Xvfb: cannot start a process: " + std::string(std::strerror(forkError)));
        }
        std::string number;
        const bool read = ReadNumber(numberPipe[0], number);
        ::close(numberPipe[0]);
        if (!read || number.empty()) {
            Stop();
            const std::string said = Log();
            throw std::runtime_error(
                "Xvfb did not start (is the xvfb package installed? scripts/install-deps.sh "
                "installs it). It said: " +
                said);
        }
        display_ = ":" + number;
    }
    ~PrivateXvfb() { Stop(); }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // The value for DISPLAY: ":N".
    const std::string& Display() const { return display_; }

private:
    // A loaded two-core machine starting many tests at once may take a
    // while; a server that has not answered in a minute never will.
    static constexpr std::chrono::seconds StartDeadline{60};

    // The digits Xvfb writes once it listens, up to its newline; false when
    // it ended first or the deadline passed.
    static bool ReadNumber(int fd, std::string& number)
    {
        const auto deadline = std::chrono::steady_clock::now() + StartDeadline;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char c = 0;
            const ssize_t got = ::read(fd, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            if (c == '\n')
                return true;
            if (c < '0' || c > '9')
                return false;
            number += c;
        }
    }

    void Stop() noexcept
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        forktest::WaitForForkedChild(pid_, std::chrono::seconds(120));
        pid_ = -1;
    }

    std::string Log() const
    {
        std::string text;
        if (FILE* file = std::fopen(log_.path.c_str(), "r")) {
            char buffer[512];
            size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 4096)
                text.append(buffer, got);
            std::fclose(file);
        }
        return text.empty() ? std::string("(nothing)") : text;
    }

    // The server's log goes with the object, also when starting it failed.
    struct RemovedFile {
        std::string path;
        ~RemovedFile()
        {
            if (!path.empty())
                ::unlink(path.c_str());
        }
    };

    RemovedFile log_;
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testdisplay
