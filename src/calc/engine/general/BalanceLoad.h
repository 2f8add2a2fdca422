#pragma once
// Loading balances and budgets of the general chart of accounts: the trial
// balance of the scope (TrialBalanceLoad.h), then from the company
// database's earlier-year and budget procedures the balances of three
// fiscal years (the current one, the previous one, the one before) per
// period, the openings by year, the budgets and actual figures per period;
// then every period of the three years and every budget period rolled up
// into the total rows (BalanceLoadRollUp.h). The result is the multi-year,
// per-period picture that comparison and budget reports read.
//
// Scope and layout as the trial-balance load takes them (0 company, with a
// department code its department total; 1 a branch group, its code in
// SCODE; 2 a branch; 3 a department of a branch; 4 every department of the
// group BCODE, added up in the same rows; layouts 0 all accounts, 1 the A4
// and 2 the A3 layout). Other scopes and layouts load the trial balance
// only; the department total has no A3 form and reads nothing more there.
// Scope 6 accumulates the departments of the group BCODE over every
// facility (BalanceAccumulation.h).
//
// The request's TrialBalanceMode 1 loads the trial balance for the
// notes-offset statements (KESKUBUN 3) and then takes the tax mode of the
// earlier years from the data's carry-forward setting (ACCDEF1.KURIKOSI1: 1
// without tax, anything else with tax); any other value loads KESKUBUN 2
// and keeps TAX. The trial balance is loaded with ZENTAX -1. The request's
// SCODE, BCODE, TAX, Scope, Layout, HAIBUN and TrialBalanceMode are read;
// its KESKUBUN, ZENTAX, business kind and carry-over are not.
//
// A trial balance that cannot be loaded throws TBalanceLoadError (the
// trial-balance load's failures): the table must then not be used, and
// nothing more was read. The earlier years and budgets are read in the
// trial-balance load's own snapshot transaction before it commits, so that
// every figure comes from one state of the data (LoadSnapshot.h); a
// database error there rolls it back and passes to the caller. Amounts are
// added into the rows that the trial-balance load cleared. Main thread
// only.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "foundation/companydata/OpenCompany.h"

void LoadBalancesGeneral(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books);
