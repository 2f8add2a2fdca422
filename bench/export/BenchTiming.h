#pragma once
// Timing of the benchmarks: the best of three runs, by the wall clock and as
// processor time. On a machine that others load, the processor time says
// more about the code than the wall clock does.

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <vector>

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

// One run's times.
inline Timing TimeOnce(const std::function<void()>& run, int who = RUSAGE_SELF)
{
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds(who);
    run();
    Timing once;
    once.processor = ProcessorSeconds(who) - processorStart;
    once.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return once;
}

// A run of more than ten seconds is not repeated: noise no longer matters
// at that length.
inline Timing BestSeconds(const std::function<void()>& run, int who = RUSAGE_SELF)
{
    constexpr int Runs = 3;
    Timing best;
    for (int i = 0; i < Runs && (i == 0 || best.wall <= 10); ++i) {
        const Timing once = TimeOnce(run, who);
        best.processor = std::min(best.processor, once.processor);
        best.wall = std::min(best.wall, once.wall);
    }
    return best;
}

// The runs of several sides taken in turn (A B A B ...), rounds times, so
// that a change of the machine's load falls on every side alike; per side
// its times in run order.
inline std::vector<std::vector<Timing>> AlternatedRuns(const std::vector<std::function<void()>>& sides, int rounds)
{
    std::vector<std::vector<Timing>> times(sides.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t side = 0; side < sides.size(); ++side)
            times[side].push_back(TimeOnce(sides[side]));
    return times;
}

// The median (the mean of the middle two of an even count) and the minimum
// of runs, wall clock and processor time each on its own.
struct TimingSummary {
    Timing median;
    Timing minimum;
};

inline TimingSummary Summarise(std::vector<Timing> runs)
{
    TimingSummary summary;
    if (runs.empty())
        return summary;
    auto middle = [&runs](double Timing::*field) {
        std::vector<double> values;
        for (const Timing& t : runs)
            values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    summary.median.wall = middle(&Timing::wall);
    summary.median.processor = middle(&Timing::processor);
    for (const Timing& t : runs) {
        summary.minimum.wall = std::min(summary.minimum.wall, t.wall);
        summary.minimum.processor = std::min(summary.minimum.processor, t.processor);
    }
    return summary;
}
