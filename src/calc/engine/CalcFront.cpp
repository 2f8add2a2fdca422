/*
 * Forwards the balance loads and range calculations to either the medical-corporation
 * implementation or the general one. Every call rereads the open data's chart flag, so the choice
 * follows AccInf as it stands at that moment. The two charts take different extra arguments: each
 * forwarder drops the arguments its target does not use and passes the rest in the target's order.
 */
#include "calc/engine/CalcFront.h"

#include "calc/engine/MedicalBalanceLoad.h"
#include "calc/engine/BalanceLoad.h"
#include "calc/engine/MedicalRangeCalculation.h"
#include "calc/engine/MedicalTrialBalanceLoad.h"
#include "calc/engine/RangeCalculation.h"
#include "calc/engine/TrialBalanceLoad.h"
#include "foundation/data/AccInf.h"

#include <stdexcept>

namespace {

// Only the value 1 selects the medical-corporation chart; 0 or any other value selects the general
// one.
bool MedicalChart()
{
    return AccInf.MedicalChart == 1;
}

}  // namespace

std::int32_t BalanceCapacity()
{
    return MedicalChart() ? BalanceCapacityMedical : BalanceCapacityGeneral;
}

// A negative last clears nothing and throws nothing. For last 2, rows 0 to 2 are cleared and order
// entries 0 to 2 become (LastOrderKey, 0), (LastOrderKey, 1) and (LastOrderKey, 2), so each entry
// points back to its own row.
void InitBalanceRows(std::span<TBALANCE> rows, int last, std::span<TQSORT> order, int /*lastOrder*/)
{
    // The order array must hold an entry for every row cleared here.
    if (last >= 0 && (static_cast<std::size_t>(last) >= rows.size() || static_cast<std::size_t>(last) >= order.size()))
        throw std::out_of_range("balance rows or order entries shorter than " + std::to_string(last + 1));
    for (int i = 0; i <= last; ++i) {
        ClearBalanceRow(rows[static_cast<std::size_t>(i)]);
        order[static_cast<std::size_t>(i)] = TQSORT{LastOrderKey, i};
    }
}

bool LoadTrialBalance(std::span<TBALANCE> Rows, int RowsHigh, std::span<TQSORT> Order, int OrderHigh,
                      const std::string& SCODE, const std::string& BCODE, std::int32_t TAX, std::int32_t Scope,
                      std::int32_t Layout, std::int32_t KESKUBUN, std::int32_t HAIBUN, std::int32_t businessKind,
                      std::int32_t ZENTAX)
{
    // ZENTAX is not passed to the medical loader, and businessKind is not passed to the general
    // one.
    if (MedicalChart())
        return LoadTrialBalanceMedical(Rows, RowsHigh, Order, OrderHigh, SCODE, BCODE, TAX, Scope, Layout, KESKUBUN,
                                       HAIBUN, businessKind);
    return LoadTrialBalanceGeneral(Rows, RowsHigh, Order, OrderHigh, SCODE, BCODE, TAX, Scope, Layout, KESKUBUN, HAIBUN,
                                   ZENTAX);
}

bool LoadBalances(std::span<TBALANCE> Rows, int RowsHigh, std::span<TQSORT> Order, int OrderHigh,
                  const std::string& SCODE, const std::string& BCODE, std::int32_t TAX, std::int32_t Scope,
                  std::int32_t Layout, std::int32_t HAIBUN, std::int32_t businessKind, std::int32_t trialBalanceMode,
                  std::int32_t KESKUBUN, std::int32_t carryOver)
{
    // The medical loader takes HAIBUN, businessKind, KESKUBUN and carryOver in that order, and not
    // trialBalanceMode; the general one takes trialBalanceMode right after HAIBUN and none of the
    // other three.
    if (MedicalChart())
        return LoadBalancesMedical(Rows, RowsHigh, Order, OrderHigh, SCODE, BCODE, TAX, Scope, Layout, HAIBUN,
                                   businessKind, KESKUBUN, carryOver);
    return LoadBalancesGeneral(Rows, RowsHigh, Order, OrderHigh, SCODE, BCODE, TAX, Scope, Layout, HAIBUN,
                               trialBalanceMode);
}

void CalcBalancePeriods(std::span<TBALANCE> rows, int last, std::int32_t noOpening, std::int32_t kind,
                        std::int32_t firstPeriod, std::int32_t lastPeriod, std::int32_t businessKind)
{
    // Returning the void call keeps the general calculation below from running for the medical
    // chart.
    if (MedicalChart())
        return CalcBalancePeriodsMedical(rows, last, noOpening, kind, firstPeriod, lastPeriod, businessKind);
    CalcBalancePeriodsGeneral(rows, last, noOpening, kind, firstPeriod, lastPeriod);
}
