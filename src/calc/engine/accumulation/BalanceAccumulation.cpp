/*
 * Fills the earlier years and budgets of the trial balance rows with one pass. When the setting
 * allocates by ratios over the facility x department scope, it clears what that pass added and
 * runs it again once for each facility and department pair. Each row and its sub-accounts get the
 * same treatment through ForRowAndSubAccounts.
 */
#include "calc/engine/accumulation/BalanceAccumulation.h"

#include "calctables/FiscalDates.h"
#include "calc/engine/accumulation/AllocationPasses.h"
#include "calc/engine/accumulation/BalancePair.h"

#include <algorithm>
#include <functional>

namespace {

// The row and each of its first HOJCNT sub-accounts.
void ForRowAndSubAccounts(TBALANCE& row, const std::function<void(TBALANCE*, THOJOUTIWAKE*)>& step)
{
    step(&row, nullptr);
    // HOJCNT is held to the range 0..Hojo.size(): a count of -1 visits no sub-account, and a count
    // of 10 with 5 entries visits 5.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(row.HOJCNT, 0)), row.Hojo.size());
    for (std::size_t k = 0; k < count; ++k)
        step(nullptr, &row.Hojo[k]);
}

template <typename Row>
void ClearEarlierFigures(Row& row, int periodsBeforeStart, std::int32_t dataStartMonth)
{
    row.OpeningByYear[2] = 0;
    row.OpeningByYear[3] = 0;
    // The first two openings are cleared only when the data starts after month 1, the same
    // condition under which AccumulateBalances zeroes OpeningByYear[0] before the first pass.
    if (dataStartMonth > 1) {
        row.OpeningByYear[0] = 0;
        row.OpeningByYear[1] = 0;
    }
    row.YOSAN.fill(0);
    for (TBudgetMonths& budget : row.Budgets)
        budget.fill(0);
    row.JISSEKI.fill(0);
    row.PeriodFlags.fill(0);
    for (int p = TPeriodArray::Low; p <= periodsBeforeStart - 1; ++p) {
        row.PeriodChange[p] = 0;
        row.PeriodBalance[p] = 0;
    }
}

}  // namespace

void AccumulateBalances(const TLoadUnit& unit, BalanceTable& table, TCalcSisanhyoSettingRec Setting)
{
    const std::int32_t start = unit.Company.KAISINO;
    // PlaceYear adds year 0's opening into OpeningByYear[0]. When the data starts after month 1
    // that slot is zeroed first, so the pass does not add onto the value already there.
    if (Setting.Layout == TBalanceLayout::AllAccounts && start > 1)
        for (TBALANCE& each : table.Rows())
            ForRowAndSubAccounts(each, [](TBALANCE* row, THOJOUTIWAKE* sub) {
                if (row)
                    row->OpeningByYear[0] = 0;
                else if (sub)
                    sub->OpeningByYear[0] = 0;
            });
    BuildBalancePair(unit, table, Setting);
    if (Setting.HAIBUN != TAllocation::ByRatios || Setting.Scope != TBalanceScope::FacilityDepartments)
        return;
    // Kept at least 1. With n 1 the clear below reaches period 0 and stops, whatever
    // MonthToPeriodNo returns.
    const int n = std::max(1, MonthToPeriodNo(start - 1));
    for (TBALANCE& each : table.Rows())
        ForRowAndSubAccounts(each, [n, start](TBALANCE* row, THOJOUTIWAKE* sub) {
            if (row)
                ClearEarlierFigures(*row, n, start);
            else
                ClearEarlierFigures(*sub, n, start);
        });
    // Each pass adds onto the cleared figures, so after the loop the rows hold the sum over all
    // pairs.
    ForEachAllocationPair(unit, Setting,
                          [&](const TCalcSisanhyoSettingRec& pair) { BuildBalancePair(unit, table, pair); });
}
