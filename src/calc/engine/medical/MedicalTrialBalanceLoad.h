#pragma once
// Loading one trial balance of the medical-corporation chart into the
// balance rows (BalanceRows.h): the total rows 1 to 53 from ACCTOTALNAME
// for a business kind, the accounts from position 61 on in the order the
// trial-balance procedure of the scope and layout returns them, the keys of
// the business-kind totals by the facilities' kinds, in the
// facility-comparison layout the totals rolled up for every period, and
// the order entries sorted.
//
// Scope: 0 the whole data (a department total when BCODE is not blank), 1
// one business kind, 2 one facility (SCODE), 3 a department of a facility,
// 4 the departments of the group BCODE within the facility, one after the
// other into the same positions, 5 a facility group (SCODE); 6 the
// departments of the group BCODE over every facility, summed from the
// balance tables (TrialBalanceAccumulation.h). Layout: 0 standard, 1 A4, 2 A3, 3 settlement, 4 facility
// comparison. A scope without a statement for the layout reads nothing.
//
// The load clears the table and runs in a unit of work of its own on the
// company's connection (LoadSnapshot.h); before the
// commit it reads the names of the named totals for the range calculation
// (MedicalRangeCalculation.h). Failures end it with TBalanceLoadError, the
// table as far as filled; the caller must not use it:
//  - a database error: rolled back, the error carried;
//  - more accounts than positions 61 to the table's last index - 1:
//    rolled back, the reason carried. Nothing is written past the table.
// Other exceptions are rolled back and passed on.
//
// The request's SCODE, BCODE, TAX, Scope, Layout, KESKUBUN, HAIBUN and
// business kind are read; its ZENTAX is not.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/LoadSnapshot.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "foundation/companydata/OpenCompany.h"
#include "platform/db/Query.h"

#include <string>
#include <vector>

void LoadTrialBalanceMedical(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books);

// The same load on its context (its table and request; the query is the
// load's own), followed in the same snapshot, before the commit, by more
// (when given) on that context with its query still open. A failure of more
// rolls the snapshot back and passes on. The load may replace the request's
// business kind 0 by the facility's own kind.
void LoadTrialBalanceMedicalThen(TTrialBalanceContext& load, const TLoadStep& more);

// The departments of the department group that belong to the facility, in
// the order GROUPLIST gives them (the query's SQL is replaced).
std::vector<std::string> FacilityGroupDepartments(db::Query& query, const std::string& group,
                                                  const std::string& facility);
