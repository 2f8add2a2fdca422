/*
 * Computes the five range columns of every row for a chosen period range, and derives from them
 * the totals, the profit rows, their names and the ratios. RangeCalculator::Run drives a fixed
 * sequence: the account columns, the balancing row, the roll-up into totals, the note overrides,
 * the totals of totals, the names, the ratios and, for some range kinds, a view built from the
 * year's openings. Columns lets each formula act on all five columns at once. The names come from
 * the entries that ReadProfitTotalNames placed in the table's name store.
 */
#include "calc/engine/general/RangeCalculation.h"

#include "calctables/AccountCodeTables.h"
#include "calc/engine/core/RangeAccountColumns.h"
#include "calc/engine/general/TotalSections.h"

#include <string_view>

namespace {

// The five range columns the totals of totals work on.
struct Columns {
    Currency opening = 0;
    Currency debit = 0;
    Currency credit = 0;
    Currency closing = 0;
    Currency compare = 0;

    Columns operator+(const Columns& o) const
    {
        return {opening + o.opening, debit + o.debit, credit + o.credit, closing + o.closing, compare + o.compare};
    }
    Columns operator-(const Columns& o) const
    {
        return {opening - o.opening, debit - o.debit, credit - o.credit, closing - o.closing, compare - o.compare};
    }
};

Columns Get(const TBALANCE& row)
{
    return {row.RangeOpening, row.RangeDebit, row.RangeCredit, row.RangeClosing, row.RangeCompare};
}

void Put(TBALANCE& row, const Columns& c)
{
    row.RangeOpening = c.opening;
    row.RangeDebit = c.debit;
    row.RangeCredit = c.credit;
    row.RangeClosing = c.closing;
    row.RangeCompare = c.compare;
}

// A balance like the profit rows and the computed balancing figures: the
// opening, closing and comparison of a formula, no debit, and as credit the
// movement that leads from the opening to the closing.
void PutBalance(TBALANCE& row, const Columns& c)
{
    row.RangeOpening = c.opening;
    row.RangeClosing = c.closing;
    row.RangeCompare = c.compare;
    row.RangeDebit = 0;
    // Example: an opening of 100 and a closing of 160 give a credit of 60, so opening plus credit
    // equals closing.
    row.RangeCredit = c.closing - c.opening;
}

// The five profit rows, named by the sign of their amount.
constexpr int ProfitTotals[] = {36, 38, 41, 44, 45};

constexpr const char* ProfitTotalNameStatement =
    "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)";

class RangeCalculator final {
public:
    RangeCalculator(BalanceTable& table, const TOpenCompany& company)
        : table_(table), company_(company), last_(table.Last())
    {}

    TBALANCE& Row(int index) { return table_.Row(index); }
    // Total n; the scratch row when the table is too short to hold it.
    TBALANCE& T(int n) { return TotalRowOf(table_, n); }

    RangeWarnings Run(const PeriodRange& range);

private:
    void AddRowToRangeTotal(TBALANCE& total, int totalNumber, const TBALANCE& account);
    void TotalsOfTotals(TBALANCE& balancing);
    void RenameProfitRows();
    void Ratios();
    void YearOpeningView(TBALANCE& balancing);

    BalanceTable& table_;
    const TOpenCompany& company_;
    int last_;
};

RangeWarnings RangeCalculator::Run(const PeriodRange& range)
{
    RangeWarnings warnings;
    // The warnings are filled only while the range is resolved, and are returned as they are.
    const TRangePeriods periods = ResolveRangePeriods(range, warnings);
    ComputeRangeColumns(table_, FirstAccountRowGeneral, range, periods, company_.KAISINO);

    // The balancing row: the last account of the retained-earnings group,
    // whose own opening and closing the totals replace.
    TBALANCE* balancing = &Row(0);
    for (int i = FirstAccountRowGeneral; i <= last_; ++i) {
        TBALANCE& row = Row(i);
        if (row.KMK.GROUPM2 == AccountCodeTables().RetainedEarningsGroup) {
            // Debit and credit keep their computed values. Zeroed before the roll-up, the other
            // columns add nothing to the row's total; a corporation later fills them with the gap,
            // and for other data kinds they stay zero.
            row.RangeOpening = row.RangeClosing = row.RangeCompare = 0;
            balancing = &row;
        }
    }

    for (int i = FirstAccountRowGeneral; i <= last_; ++i) {
        const TBALANCE& row = Row(i);
        if (const auto total = RollUpTotal(row.KMK.GROUPM2))
            AddRowToRangeTotal(T(*total), *total, row);
    }

    if (company_.SettlementBillOffset) {
        for (int n : {NotesDiscountedRow, NotesEndorsedRow})
            T(n).RangeClosing = T(n).PeriodBalance[periods.Last];
    }

    TotalsOfTotals(*balancing);
    // The names follow the totals because they depend on the sign of each profit row's final
    // closing.
    RenameProfitRows();
    Ratios();
    if (company_.KAISINO > 1 && (range.Kind == TRangeKind::OpeningView || range.Kind == TRangeKind::FromDataStart))
        YearOpeningView(*balancing);
    return warnings;
}

void RangeCalculator::AddRowToRangeTotal(TBALANCE& total, int totalNumber, const TBALANCE& account)
{
    // SumCount counts every account rolled in. Debit and credit are added unsigned, even for a
    // side code outside 1 to 4, which skips only the signed columns.
    ++total.SumCount;
    total.RangeDebit += account.RangeDebit;
    total.RangeCredit += account.RangeCredit;
    total.KMK.TAISHAKU = account.KMK.TAISHAKU;
    if (account.KMK.TAISHAKU < 1 || account.KMK.TAISHAKU > 4)
        return;
    const int sign = SectionSign(totalNumber, account.KMK.TAISHAKU);
    total.RangeOpening += sign * account.RangeOpening;
    total.RangeClosing += sign * account.RangeClosing;
    total.RangeCompare += sign * account.RangeCompare;
}

void RangeCalculator::TotalsOfTotals(TBALANCE& balancing)
{
    auto t = [&](int n) { return Get(T(n)); };
    auto set = [&](int n, const Columns& c) { Put(T(n), c); };
    set(2, t(2) + t(1));
    set(5, t(2) + t(3) + t(4));
    set(9, t(6) + t(7) + t(8));
    set(11, t(5) + t(9) + t(10));
    set(15, t(12) + t(13) + t(14));
    set(19, t(17) + t(18));
    const bool corporation = company_.DATATYPE == TDataKind::Corporation;
    if (corporation) {
        // Retained earnings brought forward is whatever balances the sheet.
        const Columns others = t(15) + t(16) + t(19) + t(20) + t(21) + t(23) + t(24) + t(25);
        const Columns assets = t(11);
        balancing.RangeOpening = assets.opening - others.opening;
        balancing.RangeClosing = assets.closing - others.closing;
        balancing.RangeCompare = assets.compare - others.compare;
        // The credit makes opening plus credit minus the kept debit equal the closing: an opening
        // of 50, a closing of 80 and a debit of 10 give a credit of 40.
        balancing.RangeCredit = balancing.RangeClosing - balancing.RangeOpening + balancing.RangeDebit;
        set(21, t(21) + Get(balancing));
    }
    set(22, t(20) + t(21));
    if (corporation) {
        set(23, t(23) + t(16) + t(19) + t(22));
        set(26, t(23) + t(24) + t(25));
    } else {
        // For a non-corporation, total 23 is the gap itself. In both branches the opening, closing
        // and comparison of total 27 end up equal to those of total 11.
        PutBalance(T(23), t(11) - (t(15) + t(16) + t(19) + t(22)));
        set(26, t(16) + t(19) + t(22) + t(23));
    }
    set(27, t(15) + t(26));
    set(47, t(31) + t(32) + t(46) + t(33));
    set(35, t(31) + t(32) + t(46) + t(33) + t(34));
    set(30, t(29) + t(35) + t(30));
    set(29, t(35));
    // Above, total 47 is total 35 without total 34, and total 30 uses the old total 29 before it
    // is overwritten. The profit rows use PutBalance, so each has a zero debit and a credit of
    // closing minus opening; total 45 reads its own input before it is overwritten.
    PutBalance(T(36), t(28) - t(30));
    PutBalance(T(38), t(36) - t(37));
    PutBalance(T(41), t(38) + t(39) - t(40));
    PutBalance(T(44), t(41) + t(42) - t(43));
    PutBalance(T(45), t(44) - t(45));
}

void RangeCalculator::RenameProfitRows()
{
    for (int n : ProfitTotals) {
        TBALANCE& row = T(n);
        row.KMK.KNAME = GetTotalNameBySign(table_.TotalNames(), row.KMK.GROUPM2, row.KMK.KNAME, row.RangeClosing,
                                           company_.KingakuPlus);
    }
}

void RangeCalculator::Ratios()
{
    const Currency assets = T(11).RangeClosing;
    const Currency liabilitiesAndNetAssets = T(27).RangeClosing;
    const Currency sales = T(28).RangeClosing;
    for (int i = 0; i <= last_; ++i) {
        TBALANCE& row = Row(i);
        const std::string_view code = row.KMK.GROUPM2;
        Currency base = 0;
        // Unlike the open bounds above, this sales range includes 8400 itself; a zero base leaves
        // the ratio as it was.
        if (code > "1000" && code < "1900")
            base = assets;
        else if (code > "2000" && code < "3900")
            base = liabilitiesAndNetAssets;
        else if (code > "4000" && code <= "8400")
            base = sales;
        if (base != 0)
            row.RangeRatio = ShareOf(row.RangeClosing, base);
    }
    // The three base totals are then set to exactly 100 percent in Currency scale, whatever
    // ShareOf gave them.
    for (int n : {11, 27, 28})
        T(n).RangeRatio = 100 * CurrencyScale;
}

void RangeCalculator::YearOpeningView(TBALANCE& balancing)
{
    for (int n : {11, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27})
        T(n).RangeOpening = 0;
    struct OpeningRange {
        const char* lower;
        const char* upper;
        int total;
    };
    // The bounds are open and the first match wins, so a code at a bound, or in a gap such as 3330
    // to 3380, maps to no total.
    static constexpr OpeningRange openingRanges[] = {{"1000", "1900", 11}, {"1900", "2800", 15}, {"2800", "3180", 16},
                                                     {"3180", "3210", 17}, {"3210", "3270", 18}, {"3270", "3280", 19},
                                                     {"3280", "3310", 20}, {"3310", "3330", 21}, {"3380", "3480", 23},
                                                     {"3480", "3580", 24}, {"3580", "3680", 25}, {"3680", "3800", 26}};
    TBALANCE* drawings = nullptr;
    TBALANCE* contributions = nullptr;
    TBALANCE* capital = nullptr;
    for (int i = FirstAccountRowGeneral; i <= last_; ++i) {
        TBALANCE& row = Row(i);
        const std::string_view code = row.KMK.GROUPM2;
        if (!(code > "1000" && code < "3800"))
            continue;
        row.RangeOpening = row.KISHU0;
        int total = 0;
        for (const OpeningRange& range : openingRanges)
            if (code > range.lower && code < range.upper) {
                total = range.total;
                break;
            }
        if (row.KMK.TAISHAKU >= 1 && row.KMK.TAISHAKU <= 4) {
            TBALANCE& target = total == 0 ? Row(0) : T(total);
            // A row with no total adds into scratch row 0 with the sign of section 1.
            target.RangeOpening += SectionSign(total == 0 ? 1 : total, row.KMK.TAISHAKU) * row.KISHU0;
        }
        // These rows are kept for the capital fold below; a later match replaces an earlier one.
        if (row.KMK.GROUPM1 == "1100" && row.SUBREC == 24)
            drawings = &row;
        if (row.KMK.GROUPM1 == "2100" && row.SUBREC == 22)
            contributions = &row;
        if (row.KMK.GROUPM1 == "2100" && row.SUBREC == 23)
            capital = &row;
    }
    auto opening = [&](int n) { return T(n).RangeOpening; };
    if (company_.DATATYPE == TDataKind::Individual && capital) {
        const Currency drawn = drawings ? drawings->RangeOpening : 0;
        const Currency contributed = contributions ? contributions->RangeOpening : 0;
        // For an individual, drawings and contributions fold into capital together with the gap
        // between total 11 and totals 15 plus 16, and are then zeroed; without a capital row
        // nothing changes.
        capital->RangeOpening =
            contributed - drawn + capital->RangeOpening + (opening(11) - (opening(15) + opening(16)));
        if (drawings)
            drawings->RangeOpening = 0;
        if (contributions)
            contributions->RangeOpening = 0;
    }
    if (company_.DATATYPE == TDataKind::Corporation) {
        T(19).RangeOpening = opening(17) + opening(18);
        // Example: an opening of 500 in total 11 and 420 in the listed totals give the balancing
        // row 80, which is added to total 21 before totals 22, 23 and 26 are rebuilt.
        balancing.RangeOpening = opening(11) - (opening(15) + opening(16) + opening(19) + opening(20) + opening(21) +
                                                opening(23) + opening(24) + opening(25));
        T(21).RangeOpening += balancing.RangeOpening;
        T(22).RangeOpening = opening(20) + opening(21);
        T(23).RangeOpening = opening(23) + opening(16) + opening(19) + opening(22);
        T(26).RangeOpening = opening(23) + opening(24) + opening(25);
        // Total 45's credit becomes the balancing row's movement from its new opening to its
        // closing.
        T(45).RangeCredit = balancing.RangeClosing - balancing.RangeOpening;
    }
}

}  // namespace

RangeWarnings CalcBalancePeriodsGeneral(BalanceTable& table, const PeriodRange& range, const TOpenCompany& company)
{
    // Each call builds a fresh calculator, so nothing carries over between calls.
    return RangeCalculator(table, company).Run(range);
}

void ReadProfitTotalNames(BalanceTable& table, db::Query& query)
{
    for (int n : ProfitTotals)
        table.TotalNames().Read(query, ProfitTotalNameStatement, TotalRowOf(table, n).KMK.GROUPM2, false);
}

std::string GetTotalNameBySign(const TTotalNames& names, const std::string& groupCode, const std::string& currentName,
                               Currency amount, bool kingakuPlus)
{
    const TTotalName* found = names.Find(groupCode);
    if (!found)
        return currentName;
    std::string name = found->PLUSNAME;
    // When there is no entry for the group, the caller's current name is returned. With MODIFY
    // other than 1, the plus name is used whatever the sign. With 1, a negative amount takes the
    // minus name, zero and positive amounts take the plus name, and kingakuPlus appends the fixed
    // suffix.
    if (found->MODIFY == 1) {
        if (amount < 0)
            name = found->MINUSNAME;
        if (kingakuPlus)
            name += "金額";
    }
    return name;
}
