/*
 * Queues each worker step as a pointer to a Pending record on the worker's own stack, and runs the
 * queue on the main thread when it calls CheckSynchronize. The worker stays blocked on the
 * condition variable until done is set, which keeps the record and the step it points to alive
 * while the main thread uses them.
 */
#include "foundation/hooks/Synchronize.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

struct Pending {
    const std::function<void()>* step = nullptr;
    std::exception_ptr error;
    bool done = false;
};

std::mutex g_mutex;
std::condition_variable g_done;
std::deque<Pending*> g_queue;
// Static initialisation runs on the thread that runs main.
const std::thread::id g_main = std::this_thread::get_id();

bool OnMainThread()
{
    return std::this_thread::get_id() == g_main;
}

}  // namespace

void Synchronize(const std::function<void()>& step)
{
    if (OnMainThread()) {
        step();
        return;
    }
    Pending pending;
    pending.step = &step;
    std::unique_lock lock(g_mutex);
    g_queue.push_back(&pending);
    // done is only set under g_mutex, so this predicate cannot miss the notify.
    g_done.wait(lock, [&] { return pending.done; });
    if (pending.error)
        std::rethrow_exception(pending.error);
}

bool CheckSynchronize()
{
    if (!OnMainThread())
        return false;
    bool ran = false;
    for (;;) {
        Pending* pending = nullptr;
        {
            std::lock_guard lock(g_mutex);
            if (g_queue.empty())
                return ran;
            pending = g_queue.front();
            g_queue.pop_front();
        }
        // The step runs without the lock, so other workers can queue meanwhile, and a step that
        // itself calls Synchronize runs it directly on this thread.
        try {
            (*pending->step)();
        } catch (...) {
            pending->error = std::current_exception();
        }
        {
            std::lock_guard lock(g_mutex);
            pending->done = true;
        }
        // notify_all, because several workers may be waiting, each on its own record.
        g_done.notify_all();
        ran = true;
    }
}
