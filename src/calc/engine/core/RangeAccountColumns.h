#pragma once
// What the range calculations of both charts share: the periods a range
// kind stands for, and the range columns of every account row and its
// sub-accounts (opening, debit, credit and closing of a range of the
// sixteen periods, the comparison with the same range a year earlier, and
// each sub-account's share of the account's closing). The charts differ in
// what they do with the columns afterwards (their totals, names and
// shares).

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/PeriodRange.h"
#include "calctables/BalanceRows.h"

#include <cstdint>

// The first and last period a range sums.
struct TRangePeriods {
    std::int32_t First = 1;
    std::int32_t Last = 16;
};

// The periods of the range: kinds 1 to 6 their fixed quarters and halves,
// any other kind First to Last as given. A start below 1 with kind 0 adds
// "期間番号は「1～16」です。 [first-last]" to the warnings (the periods
// stay as given: what the chart does with them is its own).
TRangePeriods ResolveRangePeriods(const PeriodRange& range, RangeWarnings& warnings);

// Clears the range columns and the share of every row and the range
// columns of every sub-account, then computes them for the account rows
// from firstAccountRow on (ComputeAccountRangeColumns). dataStartMonth is
// the month number (1-16) the open data starts with.
void ComputeRangeColumns(BalanceTable& table, int firstAccountRow, const PeriodRange& range, TRangePeriods periods,
                         std::int32_t dataStartMonth);

// A row's share of its base, as the ratio columns show it: a percent with
// one decimal limited to -999.0 to 9999.0. The base must not be 0.
Currency ShareOf(Currency amount, Currency base);

// Whether a profit-and-loss account starts the range from 0: range kinds 2,
// 3, 4 and 6, and kind 7 when the range does not start where the data's
// year starts (the data's start month).
bool ProfitOpeningRestarts(TRangeKind kind, std::int32_t first, std::int32_t dataStartMonth);

// Fills the row's and its sub-accounts' range columns for periods first to
// lastPeriod (1 <= first <= lastPeriod <= 16); the columns must be cleared
// before. noOpening 1 starts every range at 0. A profit-and-loss account
// whose opening restarts takes its sub-accounts with it, so that they
// still add up to the account.
void ComputeAccountRangeColumns(TBALANCE& row, std::int32_t noOpening, TRangeKind kind, std::int32_t first,
                                std::int32_t lastPeriod, std::int32_t dataStartMonth);
