#pragma once
// Loading the balances of three fiscal years and the budgets of the
// medical-corporation chart into the balance rows: the trial balance of the
// scope and layout first (MedicalTrialBalanceLoad.h), then the earlier
// years and the periods before the data's start month from the chart's
// earlier-year procedures, the budgets and actual figures from its budget
// procedures, and the total rows rolled up for every period of the three
// years (indexes -32 to 16), for the openings by year and for every budget
// period.
//
// The request as the trial-balance load reads it, and its carry-over: with
// CarryOver 1 the earlier years and budgets are read in the tax mode in
// which the previous year was carried forward (ACCDEF1.KURIKOSI1) instead
// of TAX. The business kind binds the procedures' kind and chooses the
// grouping the totals roll up by. ZENTAX and TrialBalanceMode are not read.
//
// Scope 4 reads each department of the group within the facility in turn
// into the same rows. Scope 6 accumulates the departments of the group
// BCODE over every facility (BalanceAccumulation.h); layouts and scopes
// without statements of their own load the trial balance alone (layout 2
// reads no budgets).
//
// A trial balance that cannot be loaded throws TBalanceLoadError (the table
// must not be used). The later reads run in the trial-balance load's own
// snapshot transaction before it commits, so that every figure comes from
// one state of the data; a database error there rolls it back and passes
// on, as does any other exception.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "foundation/companydata/OpenCompany.h"

void LoadBalancesMedical(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books);
