#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace platform {

namespace {

// The write end of the pipe the handler tells the signal through; the
// handler may do no more than write(2).
std::atomic<int> signalPipe{-1};

extern "C" void TellSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    const int fd = signalPipe.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

// The next signal told through fd within timeout (-1: no bound); 0 for none.
int NextSignal(int fd, int timeoutMs)
{
    pollfd waiting{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;
        unsigned char number = 0;
        const ssize_t got = ::read(fd, &number, 1);
        if (got == 1)
            return number;
        if (got < 0 && errno == EINTR)
            continue;
        return 0;
    }
}

[[noreturn]] void EndNow(int signalNumber)
{
    std::fflush(nullptr);
    ::_exit(128 + signalNumber);
}

}  // namespace

void EndOnTerminationSignals(std::function<bool()> askToClose, std::chrono::milliseconds bound)
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals keep the client's handling
    // Only the write end never blocks: a burst of signals beyond the pipe's
    // room loses nothing the first one did not already start.
    ::fcntl(fds[0], F_SETFL, 0);
    signalPipe.store(fds[1]);

    std::thread([readEnd = fds[0], askToClose = std::move(askToClose), bound] {
        const int first = NextSignal(readEnd, -1);
        if (first == 0)
            return;
        if (!askToClose || !askToClose())
            EndNow(first);
        // The program ends its own way meanwhile, or a second signal cuts it.
        const int second = NextSignal(readEnd, static_cast<int>(bound.count()));
        EndNow(second != 0 ? second : first);
    }).detach();

    KeepTerminationSignals();
}

void KeepTerminationSignals()
{
    if (signalPipe.load() < 0)
        return;
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == TellSignal &&
            (current.sa_flags & SA_SIGINFO) == 0)
            continue;
        struct sigaction action {};
        action.sa_handler = TellSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace platform
