#pragma once
// The earlier years and budgets of scope 6, the facility x department
// accumulation, for the balance loaders of both charts (BalancePair.h for
// one pass).
//
// The caller has loaded the trial balance of the same setting into the rows
// (TrialBalanceAccumulation.h makes them for scope 6) and cleared the
// period changes and balances from the opening up to the data's start.
// Without allocation one pass adds the figures of the facilities and
// departments the setting names. With allocation (HAIBUN 1) and scope 6 the
// earlier years, budgets and actual figures are cleared again and added
// pair by pair: every facility that keeps departments crossed with every
// department of the group, each with its share of its facility's common
// department "00". The trial balance's current-year figures, codes and names
// stay. The order entries are not touched.
//
// Reads in the unit's transaction, which the caller opened and ends.
// Database errors pass on.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/LoadUnit.h"
#include "calc/engine/accumulation/CalcSisanhyoSetting.h"

void AccumulateBalances(const TLoadUnit& unit, BalanceTable& table, TCalcSisanhyoSettingRec Setting);
