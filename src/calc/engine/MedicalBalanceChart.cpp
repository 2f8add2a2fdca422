/*
 * Builds the medical-corporation chart once, on first call, from its capacity, loaders and range
 * calculation, and returns that same object each time.
 */
#include "calc/engine/MedicalBalanceChart.h"

#include "calc/engine/MedicalBalanceLoad.h"
#include "calc/engine/MedicalRangeCalculation.h"
#include "calc/engine/MedicalTrialBalanceLoad.h"

const BalanceChart& MedicalBalanceChart()
{
    static const BalanceChart chart(BalanceCapacityMedical, LoadTrialBalanceMedical, LoadBalancesMedical,
                                    CalcBalancePeriodsMedical);
    return chart;
}
