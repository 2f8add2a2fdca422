/*
 * Holds the screens' three callbacks behind one mutex and builds waiting, resolution scaling and
 * frame adjustment on them. Each service copies its callback out under the lock through Hook and
 * calls the copy after the lock is released, so a callback that runs long or calls a setter
 * neither holds nor deadlocks on the lock. DelayMSec also runs the steps queued by Synchronize on
 * every turn of its loop.
 */
#include "foundation/hooks/ScreenServices.h"

#include "foundation/hooks/Synchronize.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The screens' callbacks. They are installed once at start-up but may be
// read from a worker thread that waits, hence the lock.
std::mutex g_hooksMutex;
std::function<void()> g_pump;
std::function<int()> g_ppi;
std::function<int()> g_frame;

template <class F>
F Hook(const F& hook)
{
    std::lock_guard lock(g_hooksMutex);
    return hook;
}

// Saturates a 64-bit intermediate at the int32 limits instead of letting it wrap.
std::int32_t Clamp32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void SetMessagePump(std::function<void()> pump)
{
    std::lock_guard lock(g_hooksMutex);
    g_pump = std::move(pump);
}

void SetScreenPPIProvider(std::function<int()> provider)
{
    std::lock_guard lock(g_hooksMutex);
    g_ppi = std::move(provider);
}

void SetFrameHeightProvider(std::function<int()> provider)
{
    std::lock_guard lock(g_hooksMutex);
    g_frame = std::move(provider);
}

bool DelayMSec(std::int32_t milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // Zero or negative milliseconds put the deadline at or before now; the loop still runs
    // CheckSynchronize once before the deadline test breaks out.
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    const std::function<void()> pump = Hook(g_pump);
    do {
        // Steps that a worker thread hands to the main thread run inside
        // every wait, as window messages do.
        CheckSynchronize();
        if (Clock::now() >= deadline)
            break;
        if (pump) {
            pump();
            // The 1 ms rest keeps a pump that returns at once from spinning the processor.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            // Sleeps at most 1 ms, so queued steps still run about every millisecond when there is
            // no pump.
            std::this_thread::sleep_for(
                std::min<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(1)));
        }
    } while (Clock::now() < deadline);
    return true;
}

std::int32_t ScalePPI(std::int32_t value, std::int32_t toPPI, std::int32_t fromPPI)
{
    if (fromPPI == 0) {
        const std::function<int()> ppi = Hook(g_ppi);
        fromPPI = ppi ? ppi() : 96;
    }
    if (toPPI == fromPPI || fromPPI <= 0)
        return value;
    // Multiplies in 64 bits before dividing: value 100, toPPI 144, fromPPI 96 gives 14400 / 96 =
    // 150.
    return Clamp32(static_cast<std::int64_t>(value) * toPPI / fromPPI);
}

std::int32_t AdjustFrameHeight(std::int32_t value, std::uint8_t kind)
{
    const std::function<int()> frame = Hook(g_frame);
    // Example: frame 6 gives F = 12, so for value 500 kind 0 answers 496 and kind 1 answers 492.
    const std::int64_t f = 2 * static_cast<std::int64_t>(frame ? frame() : 0);
    if (f <= 8)
        return value;
    if (kind == 0)
        return Clamp32(value - (f - 8));
    if (kind == 1)
        return Clamp32(value - 2 * (f - 8));
    return value;
}
