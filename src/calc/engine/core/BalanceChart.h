#pragma once
// A chart of accounts as the balance engine knows it: how many rows its
// tables hold, how it loads a trial balance and the balances of three
// years into them, and how it computes a range of periods on what it
// loaded. The general chart and the medical-corporation chart are the two
// (GeneralBalanceChart.h, MedicalBalanceChart.h), each made of its own
// loads and range calculation; which one serves the open
// data is chosen once, from the data's chart flag (BalanceChartChoice.h),
// and the caller keeps it for the loads and calculations of that data.
//
// A caller makes a table of the chart (NewTable), loads it and then
// computes period ranges on the same table, as often as it likes: the range
// calculation reads no database.
//
// A load reads the open company it is given (its connection and facts) in
// a unit of work of its own (LoadSnapshot.h), and shows nothing; the range
// calculation reads the company's facts. Neither reads the program's
// records of the open data. A trial balance that cannot be loaded (a database error,
// more accounts than rows) rolls back and throws TBalanceLoadError
// (BalanceLoadError.h); the table must not be used then. What the balance
// load reads after its trial balance passes its failures on as they are
// (db::FbError, ...), rolled back too. Main thread only.

#include "calc/engine/core/BalanceLoadError.h"
#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/PeriodRange.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "foundation/companydata/OpenCompany.h"

class BalanceChart final {
public:
    using TLoad = void (*)(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books);
    using TRangeCalculation = RangeWarnings (*)(BalanceTable& table, const PeriodRange& range,
                                                const TOpenCompany& company);

    // A chart of its capacity and its three operations.
    BalanceChart(int capacity, TLoad loadTrialBalance, TLoad loadBalances, TRangeCalculation calcBalancePeriods)
        : capacity_(capacity),
          loadTrialBalance_(loadTrialBalance),
          loadBalances_(loadBalances),
          calcBalancePeriods_(calcBalancePeriods)
    {}

    // Rows and order entries of a table of the chart.
    int Capacity() const { return capacity_; }
    BalanceTable NewTable() const { return BalanceTable(capacity_); }

    // Clears the table and loads the trial balance of the request into it:
    // every account's opening, debit and credit in periods 1 to 16, its
    // period changes and balances, its sub-accounts, the total rows and the
    // order entries sorted, and the totals' names the range calculation
    // chooses from.
    void LoadTrialBalance(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books) const
    {
        loadTrialBalance_(table, request, books);
    }

    // The trial balance, then the balances of the two earlier fiscal years
    // and the budgets per period, rolled up into the totals; all in the
    // trial balance's own snapshot.
    void LoadBalances(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books) const
    {
        loadBalances_(table, request, books);
    }

    // Computes the range columns of every row and the totals for the range,
    // from what the load put in the table.
    RangeWarnings CalcBalancePeriods(BalanceTable& table, const PeriodRange& range, const TOpenCompany& company) const
    {
        return calcBalancePeriods_(table, range, company);
    }

private:
    int capacity_;
    TLoad loadTrialBalance_;
    TLoad loadBalances_;
    TRangeCalculation calcBalancePeriods_;
};
