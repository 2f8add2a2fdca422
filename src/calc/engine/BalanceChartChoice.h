#pragma once
// The chart of accounts of the open data, chosen once from the data's chart
// flag (AccInf.MedicalChart, which opening the data sets): 1 the
// medical-corporation chart, anything else the general chart, whatever the
// data type (a medical corporation may keep the general chart). The caller
// keeps the chart it was given for the loads and calculations of that data.

#include "calc/engine/core/BalanceChart.h"

#include <cstdint>

const BalanceChart& ChooseBalanceChart(std::int32_t medicalChart);
