#pragma once
// Loading one trial balance of the general chart of accounts into the
// balance rows (BalanceRows.h) from the company database's trial-balance
// procedures: for every account its opening balance, its debit and credit in
// periods 1 to 16, the change and running balance of each period and, in the
// all-accounts layout, its sub-accounts; the total rows from ACCTOTALNAME;
// the order entries keyed and sorted.
//
// Scope: 0 the company (or a department total when BCODE is not blank),
// 1 a branch group (SCODE), 2 a branch, 3 a department (SCODE, BCODE), 4 the
// departments of a group (BCODE), one after the other into the same rows;
// 6 the departments of the group BCODE over every facility, summed from the
// balance tables (TrialBalanceAccumulation.h). Layout: 0 all accounts, 1 and 2 the fixed-form A4 and A3
// trial balances (whose line names are first fixed in EXTERA4 / EXTERA3),
// 4 the settlement statements (Scope then the statement kind 10, 20 or 30).
// Other scopes and layouts read nothing.
//
// The whole load runs in a unit of work of its own on the company's
// connection, committed at the end (LoadSnapshot.h); a transaction someone
// else left open there is not touched. Before the commit it reads the names
// of the profit rows' totals for the range calculation (RangeCalculation.h).
//
// Failures end the load with TBalanceLoadError and leave the table as far as
// it was filled; the caller must not use it:
//  - a database error: rolled back, the error carried;
//  - more accounts than rows: rolled back, the reason carried. Nothing is
//    ever written past the table.
// Any other exception is rolled back and passed on.
//
// The request's SCODE, BCODE, TAX, Scope, Layout, KESKUBUN, HAIBUN and
// ZENTAX are read; its business kind is not.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/LoadSnapshot.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "foundation/companydata/OpenCompany.h"

void LoadTrialBalanceGeneral(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books);

// The same load on its context (its table and request; the query is the
// load's own), followed in the same snapshot, before the commit, by more
// (when given) on that context with its query still open. A failure of more
// rolls the snapshot back and passes on.
void LoadTrialBalanceGeneralThen(TTrialBalanceContext& load, const TLoadStep& more);
