#pragma once
// The period-range calculation of the medical-corporation chart: over rows
// a medical trial-balance or balance load has filled, every account's and
// sub-account's range opening, debit, credit and closing for one range of
// the sixteen periods and its comparison with the same range a year
// earlier; the totals 1 to 53 by code ranges and the fixed formulas (see
// MedicalTotals.h for the basis of each total); the names of the totals
// that change with their sign or the business kind; each row's share of
// its base total.
//
// Range kinds as the general chart: 0 first to last as passed, 1 to 6 the
// quarters and halves, 7 first to last with the year-opening rule. A range
// that does not start the year starts the profit-and-loss accounts from 0,
// and the profit brought into the range moves into the retained-earnings
// account (the system account 繰越利益剰余金 of the data) on top of its own
// opening, so that the balance sheet still balances.
//
// An invalid business kind or a start below 1 with range kind 0 is
// returned as a warning and the calculation goes on; periods outside 1 to 16
// are never read. The names of the totals come from what the load read into
// the table (ReadMedicalTotalNames): the calculation reads no database, and
// a table no load filled keeps the names it has.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/PeriodRange.h"
#include "foundation/companydata/OpenCompany.h"
#include "platform/db/Query.h"

RangeWarnings CalcBalancePeriodsMedical(BalanceTable& table, const PeriodRange& range, const TOpenCompany& company);

// What a load reads for the range calculation, in its snapshot: the records
// of ACCTOTALNAME of the totals whose names follow their sign or the
// business kind (3480, 6950, 7300, 8300, 9280, 9380, 9600), with the kinds
// they serve. The calculation takes a group's first record that serves all
// the bits of its business kind. Database errors pass on.
void ReadMedicalTotalNames(BalanceTable& table, db::Query& query);
