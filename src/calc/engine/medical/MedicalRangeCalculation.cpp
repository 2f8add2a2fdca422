#include "calc/engine/medical/MedicalRangeCalculation.h"
#include "calc/engine/core/BusinessKinds.h"

#include "calctables/FiscalDates.h"
#include "calc/engine/medical/MedicalTotals.h"
#include "calc/engine/core/RangeAccountColumns.h"

#include <algorithm>

namespace {

// The totals whose names follow their sign or the business kind.
constexpr const char* NamedTotals[] = {"3480", "6950", "7300", "8300", "9280", "9380", "9600"};

constexpr const char* TotalNameStatement =
    "SELECT MB_JIGYOU,PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)";

bool NamedTotal(const std::string& code)
{
    return std::any_of(std::begin(NamedTotals), std::end(NamedTotals), [&](const char* n) { return code == n; });
}

class MedicalRange final {
public:
    MedicalRange(BalanceTable& table, std::int32_t businessKind, const TOpenCompany& company)
        : table_(table),
          company_(company),
          rows_(table.Rows()),
          last_(table.Last()),
          kind_(businessKind),
          side_(MedicalSide(businessKind))
    {}

    RangeWarnings Run(const PeriodRange& range);

private:
    // Total n; the scratch row 0 when the rows do not reach it.
    TBALANCE& T(int n) { return table_.RowOrScratch(n); }
    void MoveProfitIntoRetainedEarnings();
    void Totals();
    void Formulas();
    void Names();
    void Ratios();

    BalanceTable& table_;
    const TOpenCompany& company_;
    std::span<TBALANCE> rows_;
    int last_;
    std::int32_t kind_;
    TBusinessKindSide side_;
};

RangeWarnings MedicalRange::Run(const PeriodRange& range)
{
    RangeWarnings warnings;
    if (!ValidBusinessKind(kind_))
        warnings.push_back("事業区分の設定が必要です。");
    TRangePeriods periods = ResolveRangePeriods(range, warnings);
    if (range.Kind > TRangeKind::Periods) {
        // A short year ends in an earlier period: its last range runs to
        // the settlement period 16.
        const int yearEnd = MonthToPeriodNo(MonthsBetween(company_.SIME, company_.KISHU, company_.KIMATU));
        if (yearEnd < periods.Last)
            periods.Last = 16;
    }
    // The period arrays hold nothing outside 1 to 16.
    periods.First = std::max(periods.First, 1);
    periods.Last = std::min(periods.Last, 16);

    ComputeRangeColumns(table_, FirstAccountRowMedical, range, periods, company_.KAISINO);
    if (ProfitOpeningRestarts(range.Kind, periods.First, company_.KAISINO))
        MoveProfitIntoRetainedEarnings();
    Totals();
    Formulas();
    Names();
    Ratios();
    return warnings;
}

void MedicalRange::MoveProfitIntoRetainedEarnings()
{
    // A: the assets' openings, B: the liabilities' and net assets'. Their
    // difference is the profit of the periods before the range, which the
    // profit-and-loss accounts no longer carry.
    Currency assets = 0;
    Currency others = 0;
    TBALANCE* retained = &rows_[0];
    for (int i = FirstAccountRowMedical; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        const std::string& group = row.KMK.GROUPM1;
        if (group < "2000")
            assets += DebitBalanceSide(row.KMK.TAISHAKU) ? row.RangeOpening : -row.RangeOpening;
        else if (group < "4000")
            others += DebitBalanceSide(row.KMK.TAISHAKU) ? -row.RangeOpening : row.RangeOpening;
        if (!company_.SystemCodes[4].empty() && row.KMK.KCODE == company_.SystemCodes[4])
            retained = &row;
    }
    retained->RangeOpening += assets - others;
    retained->RangeClosing =
        retained->RangeOpening + SignedMovement(retained->KMK.TAISHAKU, retained->RangeDebit, retained->RangeCredit);
}

void MedicalRange::Totals()
{
    for (int t = 1; t <= MedicalLastTotal && t <= last_; ++t)
        T(t).SumCount = 0;
    ForEachAccountInTotal(table_, side_, [](int t, TBALANCE& total, const TBALANCE& account) {
        ++total.SumCount;
        total.RangeDebit += account.RangeDebit;
        total.RangeCredit += account.RangeCredit;
        const int sign = MedicalSectionSign(t, account.KMK.TAISHAKU);
        total.RangeOpening += sign * account.RangeOpening;
        total.RangeClosing += sign * account.RangeClosing;
        total.RangeCompare += sign * account.RangeCompare;
        total.KMK.TAISHAKU = account.KMK.TAISHAKU;
    });
}

void MedicalRange::Formulas()
{
    for (auto [to, from] : {std::pair{26, 25}, std::pair{28, 27}, std::pair{30, 29}})
        T(to).SumCount += T(from).SumCount;
    for (const TMedicalFormula& f : MedicalFormulas()) {
        Currency opening = 0, debit = 0, credit = 0, closing = 0;
        for (const auto& [n, sign] : f.terms) {
            opening += sign * T(n).RangeOpening;
            debit += sign * T(n).RangeDebit;
            credit += sign * T(n).RangeCredit;
            closing += sign * T(n).RangeClosing;
        }
        TBALANCE& target = T(f.target);
        target.RangeOpening = opening;
        target.RangeClosing = closing;
        // A profit row shows no debit and, as credit, the movement that
        // leads from its opening to its closing.
        target.RangeDebit = f.balance ? 0 : debit;
        target.RangeCredit = f.balance ? closing - opening : credit;
    }
    T(54).RangeClosing = T(49).RangeClosing - T(45).RangeClosing - T(46).RangeClosing;
}

void MedicalRange::Names()
{
    // The first record that serves the business kind (all of its bits).
    const auto servesKind = [this](const TTotalName& name) {
        return name.MB_JIGYOU && (*name.MB_JIGYOU & kind_) == kind_;
    };
    // Only total rows carry a total's name: an account whose group code
    // happens to be a named total's keeps its own.
    for (TBALANCE& row : rows_) {
        if (!row.KMK.KCODE.empty() || !NamedTotal(row.KMK.GROUPM1))
            continue;
        const TTotalName* found = table_.TotalNames().Find(row.KMK.GROUPM1, servesKind);
        if (!found)
            continue;
        if (found->MODIFY == 1) {
            std::string name = row.RangeClosing >= 0 ? found->PLUSNAME : found->MINUSNAME;
            if (businesskind::IsAllKinds(kind_))
                ReplaceAll(name, "医業", "事業");
            row.KMK.KNAME = name;
        } else {
            row.KMK.KNAME = found->PLUSNAME;
        }
    }
}

void MedicalRange::Ratios()
{
    const Currency bases[] = {T(11).RangeClosing, T(24).RangeClosing, T(32).RangeClosing};
    for (int i = 0; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        const int base = MedicalShareBase(ComparisonCode(row.KMK, side_));
        if (base < 0 || bases[base] == 0)
            continue;
        row.RangeRatio = ShareOf(row.RangeClosing, bases[base]);
    }
}

}  // namespace

RangeWarnings CalcBalancePeriodsMedical(BalanceTable& table, const PeriodRange& range, const TOpenCompany& company)
{
    return MedicalRange(table, range.BusinessKind, company).Run(range);
}

void ReadMedicalTotalNames(BalanceTable& table, db::Query& query)
{
    for (const char* group : NamedTotals)
        table.TotalNames().Read(query, TotalNameStatement, group, true);
}
