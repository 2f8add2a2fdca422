#include "calc/engine/BalanceChartChoice.h"

#include "calc/engine/GeneralBalanceChart.h"
#include "calc/engine/MedicalBalanceChart.h"

const BalanceChart& ChooseBalanceChart(std::int32_t medicalChart)
{
    return medicalChart == 1 ? MedicalBalanceChart() : GeneralBalanceChart();
}
