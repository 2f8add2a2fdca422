/*
 * Built once on the first call from the general capacity, loads and range calculation; every later
 * call returns that same object.
 */
#include "calc/engine/general/GeneralBalanceChart.h"

#include "calc/engine/general/BalanceLoad.h"
#include "calc/engine/general/RangeCalculation.h"
#include "calc/engine/general/TrialBalanceLoad.h"

const BalanceChart& GeneralBalanceChart()
{
    static const BalanceChart chart(BalanceCapacityGeneral, LoadTrialBalanceGeneral, LoadBalancesGeneral,
                                    CalcBalancePeriodsGeneral);
    return chart;
}
