#pragma once
// Timing of the benchmarks: the best of three runs, by the wall clock and as
// processor time. On a machine that others load, the processor time says
// more about the code than the wall clock does.

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/resource.h>

struct Timing {
    double wall = 1e300;
    double processor = 1e300;
};

// Processor time of this process (RUSAGE_SELF, all its threads: the
// embedded database engine runs inside it) or of its ended children
// (RUSAGE_CHILDREN: the tools it ran).
inline double ProcessorSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A run of more than ten seconds is not repeated: noise no longer matters
// at that length.
inline Timing BestSeconds(const std::function<void()>& run, int who = RUSAGE_SELF)
{
    constexpr int Runs = 3;
    Timing best;
    for (int i = 0; i < Runs && (i == 0 || best.wall <= 10); ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = ProcessorSeconds(who);
        run();
        best.processor = std::min(best.processor, ProcessorSeconds(who) - processorStart);
        best.wall =
            std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
