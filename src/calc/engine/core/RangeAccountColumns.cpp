/*
 * Turns a range request into its first and last period and fills a balance table's range columns
 * from them. ComputeRangeColumns clears every row and sub-account, then hands each account row to
 * ComputeAccountRangeColumns. That step adds into the cleared columns: debit and credit over the
 * range, opening and closing, the year-earlier comparison and each sub-account's share.
 */
#include "calc/engine/core/RangeAccountColumns.h"

#include <array>
#include <cstdio>
#include <utility>

TRangePeriods ResolveRangePeriods(const PeriodRange& range, RangeWarnings& warnings)
{
    // Only the explicit period kind is checked, and only its start; the warning is added but the
    // periods still go on as given.
    if (range.Kind == TRangeKind::Periods && range.First < 1) {
        char text[96];
        std::snprintf(text, sizeof text, "期間番号は「1～16」です。 [%d-%d]", range.First, range.Last);
        warnings.push_back(text);
    }
    // Indexed by the kind's number: entry 0 serves no fixed kind, and entry 3, for example, gives
    // periods 9 to 12.
    static constexpr std::array<std::pair<int, int>, 7> kindRanges{
        {{0, 0}, {1, 4}, {5, 8}, {9, 12}, {13, 16}, {1, 8}, {9, 16}}};
    if (range.Kind >= TRangeKind::Quarter1 && range.Kind <= TRangeKind::SecondHalf) {
        const auto& [first, last] = kindRanges[static_cast<std::size_t>(range.Kind)];
        return {first, last};
    }
    return {range.First, range.Last};
}

void ComputeRangeColumns(BalanceTable& table, int firstAccountRow, const PeriodRange& range, TRangePeriods periods,
                         std::int32_t dataStartMonth)
{
    for (TBALANCE& row : table.Rows()) {
        // Every row is cleared, not only the account rows, so rows before firstAccountRow keep no
        // range from an earlier run; the per-account step adds with += and needs zeros.
        row.RangeOpening = row.RangeDebit = row.RangeCredit = row.RangeClosing = row.RangeRatio = row.RangeCompare = 0;
        for (THOJOUTIWAKE& sub : row.Hojo)
            sub.RangeOpening = sub.RangeDebit = sub.RangeCredit = sub.RangeClosing = 0;
    }
    for (int i = firstAccountRow; i <= table.Last(); ++i)
        ComputeAccountRangeColumns(table.Row(i), range.NoOpening, range.Kind, periods.First, periods.Last,
                                   dataStartMonth);
}

Currency ShareOf(Currency amount, Currency base)
{
    return ClampPercent(RatioToPercent(static_cast<double>(amount) / static_cast<double>(base)));
}

bool ProfitOpeningRestarts(TRangeKind kind, std::int32_t first, std::int32_t dataStartMonth)
{
    if (kind == TRangeKind::Quarter2 || kind == TRangeKind::Quarter3 || kind == TRangeKind::Quarter4 ||
        kind == TRangeKind::SecondHalf)
        return true;
    if (kind == TRangeKind::FromDataStart)
        return (dataStartMonth == 1 && first > 1) || (dataStartMonth != 1 && dataStartMonth < first);
    return false;
}

void ComputeAccountRangeColumns(TBALANCE& row, std::int32_t noOpening, TRangeKind kind, std::int32_t first,
                                std::int32_t lastPeriod, std::int32_t dataStartMonth)
{
    const std::int32_t side = row.KMK.TAISHAKU;
    const bool profitAndLoss = row.KMK.BSPL == "P";
    // A profit-and-loss account of a range that does not start the year
    // starts from 0; its sub-accounts follow it, so that they still add up
    // to the account.
    const bool restart = profitAndLoss && ProfitOpeningRestarts(kind, first, dataStartMonth);
    // Starts from the given opening and adds the signed movement of each period before the range:
    // first 5 adds periods 1 to 4, first 1 adds none.
    auto opening = [&](Currency start, const auto& debit, const auto& credit) {
        if (noOpening == 1 || restart)
            return Currency{0};
        Currency value = start;
        for (int p = 1; p <= first - 1; ++p)
            value += SignedMovement(side, debit[p], credit[p]);
        return value;
    };
    auto closing = [&](Currency open, Currency debit, Currency credit) {
        return open + SignedMovement(side, debit, credit);
    };

    row.RangeOpening = opening(row.KAISIZAN, row.KAR, row.KAS);
    for (int p = first; p <= lastPeriod; ++p) {
        row.RangeDebit += row.KAR[p];
        row.RangeCredit += row.KAS[p];
    }
    // Balance-sheet accounts and these kinds take the year-earlier balance at the range's last
    // period, 16 periods back. Other profit-and-loss kinds sum the year-earlier changes of the
    // range's periods, so their comparison also starts from 0.
    if (kind == TRangeKind::OpeningView || kind == TRangeKind::Periods || kind == TRangeKind::Quarter1 ||
        kind == TRangeKind::FirstHalf || !profitAndLoss) {
        row.RangeCompare = row.PeriodBalance[lastPeriod - 16];
    } else {
        for (int p = first; p <= lastPeriod; ++p)
            row.RangeCompare += row.PeriodChange[p - 16];
    }
    row.RangeClosing = closing(row.RangeOpening, row.RangeDebit, row.RangeCredit);

    for (THOJOUTIWAKE& sub : row.Hojo) {
        sub.RangeOpening = opening(sub.KAISIZAN, sub.KAR, sub.KAS);
        for (int p = first; p <= lastPeriod; ++p) {
            sub.RangeDebit += sub.KAR[p];
            sub.RangeCredit += sub.KAS[p];
        }
        sub.RangeClosing = closing(sub.RangeOpening, sub.RangeDebit, sub.RangeCredit);
        // A sub-account's share of an account closing at 0 is 0 rather than a division by it.
        if (row.RangeClosing == 0) {
            sub.RangeRatio = 0;
        } else {
            // Tenths of a percent, rounded half away from zero.
            const double tenths = static_cast<double>(sub.RangeClosing) / static_cast<double>(row.RangeClosing) * 1000;
            sub.RangeRatio = ClampPercent(RatioToPercent(tenths / 1000));
        }
    }
}
