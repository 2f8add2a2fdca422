#pragma once
// The trial balance of scope 6, the facility x department accumulation,
// for the loaders of both charts (TrialBalancePair.h for one pass).
//
// Without allocation it is one pass over the facilities and departments
// the setting names: from the loaders the departments of the group BCODE
// over every facility. With allocation (HAIBUN 1) and scope 6 the rows that
// pass made keep their codes, names, keys and sub-account lists but lose
// their figures, and are filled again pair by pair: every facility that
// keeps departments (SISETUMST.BUMEX 1) crossed with every department of
// the group, each pair with its share of its facility's common department
// "00".
//
// The caller has cleared the table (BalanceTable::Clear) and sorts the
// order entries afterwards. Reads in the unit's transaction, which the
// caller opened and ends. Database errors and TTrialBalanceError (more
// accounts than rows) pass on.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/LoadUnit.h"
#include "calc/engine/accumulation/CalcSisanhyoSetting.h"
#include "calc/engine/core/TrialBalanceRequest.h"

// Returns the last row the first pass made.
int AccumulateTrialBalance(const TLoadUnit& unit, BalanceTable& table, TCalcSisanhyoSettingRec Setting);

// The setting a load hands over for scope 6: no facility code (an empty
// facility group, so every facility), the request's BCODE as the department
// group, and its scope, tax mode, allocation, layout, selector and ZENTAX;
// no business kind.
TCalcSisanhyoSettingRec FacilityDepartmentSetting(const TrialBalanceRequest& request);
