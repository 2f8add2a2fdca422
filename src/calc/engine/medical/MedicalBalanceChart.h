#pragma once
// The medical-corporation chart of accounts as the engine knows it: 700
// rows, total rows 1 to 53 (MedicalTotals.h), accounts from position 61;
// its loads MedicalTrialBalanceLoad.h and MedicalBalanceLoad.h, its range
// calculation MedicalRangeCalculation.h, which say which fields of the
// request they read.

#include "calc/engine/core/BalanceChart.h"

const BalanceChart& MedicalBalanceChart();
