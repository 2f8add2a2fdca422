/*
 * Turns each result line of an earlier-year or budget procedure into the row, and in the
 * all-accounts layout the sub-account, that it adds into, and then trims short earlier years.
 * ReadBalanceRows and ReadBudgetRows hand the load's query and a finder factory from TargetFinder
 * to the shared line readers. The finders capture the load and the query by reference, so they are
 * only valid while both live. ClearShortYears runs only after every balance line has been added,
 * so no later line refills the cleared periods.
 */
#include "calc/engine/general/BalanceLoadRead.h"

#include "calctables/FiscalDates.h"
#include "calc/engine/core/BalanceLines.h"

namespace {

// A line finds its row by account code in the all-accounts layout, and
// then its sub-account; by group and sub-record number in the others.
TMakeLineTargetFinder TargetFinder(TTrialBalanceContext& load)
{
    // The outer lambda looks up the column indexes once per result; the finder it returns then
    // only reads fields of the current line.
    return [&load](const db::Query& query, const TResultColumns& columns) -> TLineTargetFinder {
        if (load.Request.Layout != TBalanceLayout::AllAccounts) {
            const std::size_t group = columns("KGROUP");
            const std::size_t subrec = columns("SUBREC");
            return [&load, &query, group, subrec]() -> TBalanceLineTarget {
                const int index =
                    FindRowByGroup(load, query.FieldByIndex(group).AsString(), query.FieldByIndex(subrec).AsInteger());
                return {&load.Table.Row(index), nullptr};
            };
        }
        const std::size_t kcode = columns("KCODE");
        const std::size_t hcode = columns("HCODE");
        return [&load, &query, kcode, hcode]() -> TBalanceLineTarget {
            TBALANCE& row = load.Table.Row(FindRowByCode(load, query.FieldByIndex(kcode).AsString()));
            const int sub = FindSubAccount(row, query.FieldByIndex(hcode).AsString());
            // An unknown sub-account leaves the sub pointer null, so only the account row receives
            // the line.
            return {&row, sub < 0 ? nullptr : &row.Hojo[static_cast<std::size_t>(sub)]};
        };
    };
}

// A year of h - 1 periods (0 < h < 16) whose sixteen periods start at
// index first: the periods from h to 15 show nothing, and the settlement
// (the year's last index) moves from the last period the year has to the
// year's closing.
void ClearShortYear(TTrialBalanceContext& load, int first, int h)
{
    if (h <= 0 || h >= 16)
        return;
    const int settlement = first + 15;
    for (int i = 0; i <= load.Table.Last(); ++i) {
        TBALANCE& row = load.Table.Row(i);
        // Example: with first -15 and h 7, periods -9 to -1 are zeroed, and the settlement change
        // at index 0 becomes balance[0] minus balance[-10], which is period 6, the last one the
        // year has.
        for (int p = first + h - 1; p < settlement; ++p) {
            row.PeriodBalance[p] = 0;
            row.PeriodChange[p] = 0;
        }
        row.PeriodChange[settlement] = row.PeriodBalance[settlement] - row.PeriodBalance[first + h - 2];
    }
}

void ClearShortYears(TTrialBalanceContext& load)
{
    const TOpenCompany& company = load.Company();
    // A start date of 0 is taken as twelve months before the following year's start.
    const TDateTime previous = company.zKISHU != 0 ? company.zKISHU : IncMonthClamped(-12, company.KISHU);
    const TDateTime before = company.zzKISHU != 0 ? company.zzKISHU : IncMonthClamped(-12, previous);
    // The year before occupies indexes -31 to -16 and the previous year -15 to 0, each with its
    // settlement at the last index.
    ClearShortYear(load, -31, MonthsBetweenToPeriod(company.SIME, before, previous));
    ClearShortYear(load, -15, MonthsBetweenToPeriod(company.SIME, previous, company.KISHU));
}

}  // namespace

int FindRowByGroup(const TTrialBalanceContext& load, const std::string& group, std::int32_t subrec)
{
    for (int i = FirstAccountRowGeneral; i <= load.Table.Last(); ++i) {
        const TBALANCE& row = load.Table.Row(i);
        if (row.KMK.GROUPM2 == group && row.SUBREC == subrec)
            return i;
    }
    return 0;
}

int FindRowByCode(const TTrialBalanceContext& load, const std::string& kcode)
{
    for (int i = FirstAccountRowGeneral; i <= load.Table.Last(); ++i)
        if (load.Table.Row(i).KMK.KCODE == kcode)
            return i;
    return 0;
}

int FindSubAccount(const TBALANCE& row, const std::string& hcode)
{
    for (std::size_t k = 0; k < row.Hojo.size(); ++k)
        if (row.Hojo[k].HCODE == hcode)
            return static_cast<int>(k);
    return -1;
}

void ReadBalanceRows(TTrialBalanceContext& load)
{
    AddEarlierYearLines(*load.Query, TargetFinder(load), "", load.Company().KAISINO);
    ClearShortYears(load);
}

void ReadBudgetRows(TTrialBalanceContext& load)
{
    AddBudgetLines(*load.Query, TargetFinder(load), load.Request.Layout == TBalanceLayout::AllAccounts);
}
