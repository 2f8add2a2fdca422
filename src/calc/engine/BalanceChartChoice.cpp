/*
 * Picks the medical-corporation chart when the company's MedicalChart flag is set, otherwise the
 * general chart.
 */
#include "calc/engine/BalanceChartChoice.h"

#include "calc/engine/general/GeneralBalanceChart.h"
#include "calc/engine/medical/MedicalBalanceChart.h"

const BalanceChart& ChooseBalanceChart(const TOpenCompany& company)
{
    return company.MedicalChart ? MedicalBalanceChart() : GeneralBalanceChart();
}
