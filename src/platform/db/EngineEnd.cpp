#include "platform/db/EngineEnd.h"

#include "platform/db/FbClient.h"

#include <ibase.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace db {

namespace {

struct ShutdownState {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// True when the engine's shutdown came back within bound. The thread that
// runs it is left behind when it does not: it may wait for ever, and the
// process ends without it.
bool ShutDownEngineWithin(std::chrono::milliseconds bound)
{
    auto state = std::make_shared<ShutdownState>();
    std::thread([state, bound] {
        // The outcome does not matter: the process ends either way.
        Firebird::CheckStatusWrapper status(detail::Master()->getStatus());
        detail::Provider()->shutdown(&status, static_cast<unsigned>(bound.count()), fb_shutrsn_app_stopped);
        status.dispose();
        const std::lock_guard lock(state->mutex);
        state->done = true;
        state->changed.notify_all();
    }).detach();
    std::unique_lock lock(state->mutex);
    return state->changed.wait_for(lock, bound, [&] { return state->done; });
}

}  // namespace

void EndProcess(int exitCode, std::chrono::milliseconds bound)
{
    bool shutDown = !detail::ClientStarted();
    try {
        shutDown = shutDown || ShutDownEngineWithin(bound);
    } catch (...) {
        // No thread for the shutdown: the end below still comes.
    }
    if (shutDown)
        std::exit(exitCode);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

}  // namespace db
