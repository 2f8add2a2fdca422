#pragma once
// Which periods a range calculation sums: one value with named setters.
//
// Kind: 0 First to Last as given; 1 periods 1-4, 2 5-8, 3 9-12, 4 13-16,
// 5 1-8, 6 9-16 (First and Last are then not read); 7 and -1 First to Last
// with the year-opening view for data that starts during the year.
// NoOpening 1 starts every range at 0. The business kind serves the
// medical-corporation chart only: it chooses the grouping the totals roll
// up by and the names of the totals.

#include <cstdint>
#include <string>
#include <vector>

// Which periods a range covers; the numbers are those the range calculations
// have always been given.
enum class TRangeKind : std::int32_t {
    // First to Last, with the year-opening view; profit-and-loss accounts
    // keep their opening.
    OpeningView = -1,
    // First to Last as given.
    Periods = 0,
    Quarter1 = 1,    // periods 1-4
    Quarter2 = 2,    // periods 5-8
    Quarter3 = 3,    // periods 9-12
    Quarter4 = 4,    // periods 13-16
    FirstHalf = 5,   // periods 1-8
    SecondHalf = 6,  // periods 9-16
    // First to Last, with the year-opening view; profit-and-loss accounts
    // start from 0 when the range does not start where the data does.
    FromDataStart = 7,
};

struct PeriodRange {
    std::int32_t NoOpening = 0;
    TRangeKind Kind = TRangeKind::Periods;
    std::int32_t First = 1;
    std::int32_t Last = 16;
    std::int32_t BusinessKind = 0;

    PeriodRange& SetPeriods(std::int32_t first, std::int32_t last)
    {
        First = first;
        Last = last;
        return *this;
    }
    PeriodRange& SetKind(TRangeKind kind)
    {
        Kind = kind;
        return *this;
    }
    PeriodRange& SetNoOpening(std::int32_t noOpening)
    {
        NoOpening = noOpening;
        return *this;
    }
    PeriodRange& SetBusinessKind(std::int32_t kind)
    {
        BusinessKind = kind;
        return *this;
    }

    // Periods first to last as given (kind 0).
    static PeriodRange Periods(std::int32_t first, std::int32_t last) { return PeriodRange{}.SetPeriods(first, last); }
};

// What a range calculation found wrong in what it was asked but went on
// past (a start below period 1, a business kind the chart does not know):
// comma-separated texts, in the order found, that the caller shows to the
// user as errors.
using RangeWarnings = std::vector<std::string>;
