#pragma once
// The general chart of accounts as the engine knows it: 500 rows, total rows
// 1 to 50 at the positions of AccountCodeTables.h, accounts from row 51; its
// loads TrialBalanceLoad.h and BalanceLoad.h, its range calculation
// RangeCalculation.h, which say which fields of the request they read.

#include "calc/engine/core/BalanceChart.h"

const BalanceChart& GeneralBalanceChart();
