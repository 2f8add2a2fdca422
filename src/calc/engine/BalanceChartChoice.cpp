#include "calc/engine/BalanceChartChoice.h"

#include "calc/engine/general/GeneralBalanceChart.h"
#include "calc/engine/medical/MedicalBalanceChart.h"

const BalanceChart& ChooseBalanceChart(std::int32_t medicalChart)
{
    return medicalChart == 1 ? MedicalBalanceChart() : GeneralBalanceChart();
}
