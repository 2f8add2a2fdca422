#pragma once
// The chart of accounts of the open data, chosen once from the company's
// chart flag (which opening the data sets): the medical-corporation chart
// when it is set, else the general chart, whatever the data type (a medical
// corporation may keep the general chart). The caller keeps the chart it was
// given for the loads and calculations of that data.

#include "calc/engine/core/BalanceChart.h"
#include "foundation/companydata/OpenCompany.h"

const BalanceChart& ChooseBalanceChart(const TOpenCompany& company);
