/*
 * Runs the scope-6 trial balance. A first pass makes the rows. With allocation in scope 6, every
 * row's and sub-account's figures are then cleared, and one further pass per allocation pair
 * refills them.
 */
#include "calc/engine/accumulation/TrialBalanceAccumulation.h"

#include "calc/engine/accumulation/AllocationPasses.h"
#include "calc/engine/accumulation/TrialBalancePair.h"

namespace {

template <typename Row>
void ClearFigures(Row& row)
{
    // Only figures are zeroed: codes, names, keys, MSTREC, SUBREC and the sub-account lists stay,
    // so later passes can still find their rows.
    row.KAISIZAN = 0;
    row.OpeningByYear[0] = 0;
    row.OpeningByYear[1] = 0;
    row.KAR.Clear();
    row.KAS.Clear();
    for (int p = 0; p <= 16; ++p) {
        row.PeriodChange[p] = 0;
        row.PeriodBalance[p] = 0;
    }
}

}  // namespace

int AccumulateTrialBalance(const TLoadUnit& unit, BalanceTable& table, TCalcSisanhyoSettingRec Setting)
{
    const int last = BuildTrialBalancePair(unit, table, Setting, true);
    if (Setting.HAIBUN != TAllocation::ByRatios || Setting.Scope != TBalanceScope::FacilityDepartments)
        return last;
    for (TBALANCE& row : table.Rows()) {
        ClearFigures(row);
        for (THOJOUTIWAKE& sub : row.Hojo)
            ClearFigures(sub);
    }
    ForEachAllocationPair(
        unit, Setting, [&](const TCalcSisanhyoSettingRec& pair) { BuildTrialBalancePair(unit, table, pair, false); });
    // The later passes make no rows, so the first pass's last row is the answer.
    return last;
}

TCalcSisanhyoSettingRec FacilityDepartmentSetting(const TrialBalanceRequest& request)
{
    TCalcSisanhyoSettingRec setting;
    setting.SCODE.clear();
    setting.SingleSCODE = 0;
    setting.BCODE = request.BCODE;
    setting.SingleBCODE = 0;
    setting.Scope = request.Scope;
    setting.TAX = request.TAX;
    setting.HAIBUN = request.HAIBUN;
    setting.Layout = request.Layout;
    setting.KESKUBUN = request.KESKUBUN;
    setting.ZENTAX = request.ZENTAX;
    setting.MB_JIGYOU = 0;
    return setting;
}
