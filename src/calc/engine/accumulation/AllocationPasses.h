#pragma once
// What the facility x department accumulations of the trial balance and of
// the earlier years and budgets share: the weighted share of the common
// department, its ratios, and the allocation passes over every facility
// that keeps departments crossed with every department of a group.

#include "calc/engine/accumulation/CalcSisanhyoSetting.h"
#include "calc/engine/core/LoadUnit.h"
#include "platform/NumberText.h"
#include "platform/db/Query.h"

#include <array>
#include <functional>

// The ratios of periods 1 to 16 (index 0 unused) as fractions.
using TAllocationRatios = std::array<double, 17>;

// The amount times the ratio, rounded to the nearest ten-thousandth and then
// cut toward zero to whole yen: 33.33 percent of 1000 yen gives 333, of
// -1000 yen -333.
Currency WeightedShare(Currency amount, double ratio);

// Opens the statement, takes its ratios HAIBUN01 to HAIBUN16 (the last
// line's, when it has several; all 0 when it has none) and closes it.
TAllocationRatios ReadAllocationRatios(db::Query& query);

// The allocation passes: reads the facilities that keep departments
// (SISETUMST.BUMEX 1) and the departments of the group Setting.BCODE, and
// runs pass once for every facility and department, in code order, with a
// copy of the setting that names that one facility and that one department.
// Reads in the unit's transaction.
void ForEachAllocationPair(const TLoadUnit& unit, const TCalcSisanhyoSettingRec& Setting,
                           const std::function<void(const TCalcSisanhyoSettingRec&)>& pass);
