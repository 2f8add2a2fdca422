/*
 * Returns one medical chart, built on first call as a function-local static from its capacity,
 * both loads and its range calculation.
 */
#include "calc/engine/medical/MedicalBalanceChart.h"

#include "calc/engine/medical/MedicalBalanceLoad.h"
#include "calc/engine/medical/MedicalRangeCalculation.h"
#include "calc/engine/medical/MedicalTrialBalanceLoad.h"

const BalanceChart& MedicalBalanceChart()
{
    static const BalanceChart chart(BalanceCapacityMedical, LoadTrialBalanceMedical, LoadBalancesMedical,
                                    CalcBalancePeriodsMedical);
    return chart;
}
