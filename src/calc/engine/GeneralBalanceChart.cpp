/*
 * Builds the general chart once, on first call, from the general capacity, loaders and range
 * calculation, and hands every caller that same object.
 */
#include "calc/engine/GeneralBalanceChart.h"

#include "calc/engine/BalanceLoad.h"
#include "calc/engine/RangeCalculation.h"
#include "calc/engine/TrialBalanceLoad.h"

const BalanceChart& GeneralBalanceChart()
{
    static const BalanceChart chart(BalanceCapacityGeneral, LoadTrialBalanceGeneral, LoadBalancesGeneral,
                                    CalcBalancePeriodsGeneral);
    return chart;
}
