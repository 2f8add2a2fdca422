#pragma once
// The settings of a facility x department accumulation: which facilities
// and departments a trial balance, its earlier years and its budgets are
// summed over, and how. The loaders of both charts fill one for scope 6.

#include "calc/engine/core/TrialBalanceRequest.h"

#include <cstdint>
#include <string>

struct TCalcSisanhyoSettingRec {
    // One facility code, a facility-group code (SISETUGROUPLIST.GCODE) or
    // empty.
    std::string SCODE;
    // 1: SCODE is one facility; 0: a facility group.
    std::int32_t SingleSCODE = 0;
    // One department code or a department-group code (GROUPLIST.GCODE).
    std::string BCODE;
    // 1: BCODE is one department; 0: a department group.
    std::int32_t SingleBCODE = 0;
    // The loader's scope: 6 here; 1 with a business kind selects the
    // facilities of that kind in medical-corporation data.
    TBalanceScope Scope = TBalanceScope::Company;
    TTaxMode TAX = TTaxMode::Inclusive;
    // With ByRatios the common department "00" is allocated by the pairs'
    // ratios.
    TAllocation HAIBUN = TAllocation::None;
    // 0 all accounts, 1 fixed-form A4, 2 fixed-form A3, 3 and 4 the
    // settlement statements.
    TBalanceLayout Layout = TBalanceLayout::AllAccounts;
    // The loaders' total-name selector; the accumulations do not read it
    // (Common: none given).
    TStatementKind KESKUBUN = TStatementKind::Common;
    // The earlier years of the settlement layouts take the previous year's
    // tax mode with PreviousYearMode, the setting's own otherwise.
    TPreviousTax ZENTAX = TPreviousTax::PreviousYearMode;
    // Medical corporations: business kind 1, 2, 4 or 8; 0 otherwise.
    std::int32_t MB_JIGYOU = 0;
};
