/*
 * Runs one accumulation pass for a setting. It picks the accounts to visit: every account and
 * sub-account code with records under the pair condition, or the lines of an A4, A3 or KS layout
 * joined to the account master. For each account it finds the trial balance row, then adds the
 * earlier years from KAKOZAN and, for accounts flagged "P", the budgets and actual figures from
 * KAMOKU_MS. Run builds the pair condition once, every per-account statement reuses it, and
 * TStatementSet prepares each text once. Afterwards BuildBalancePair empties the periods past a
 * shorter earlier year's end.
 */
#include "calc/engine/accumulation/BalancePair.h"

#include "calctables/FiscalDates.h"
#include "calc/engine/accumulation/AccumulationConditions.h"
#include "calc/engine/accumulation/AccumulationStatements.h"
#include "calc/engine/accumulation/AllocationPasses.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRecord.h"

#include <array>
#include <memory>
#include <string>

namespace {

// The department whose figures are shared out by the ratios to the other departments of its
// facility.
constexpr const char* CommonDepartment = "00";

// One year of KAKOZAN: its opening and the movements of periods 1 to 16.
struct TYearFigures {
    int Nendo = 0;
    Currency Opening = 0;
    std::array<Currency, 17> Movement{};
};

// The four lines of period sums of KAKOZAN in the tax mode.
std::string YearSumLines(TTaxMode tax)
{
    // Tax-exclusive mode sums the NUKIZAN_ columns; every other mode sums the KOMIZAN_ ones.
    const std::string column = tax == TTaxMode::Exclusive ? "NUKIZAN_" : "KOMIZAN_";
    std::string lines;
    for (int n = 1; n <= 16; ++n) {
        // A line break before periods 5, 9 and 13 puts four sums on each line. The last sum,
        // ZAN16, has no comma, so the FROM line can follow.
        if (n > 1 && n % 4 == 1)
            lines += "\r\n";
        lines += "SUM(" + column + std::to_string(n) + ") AS " + TwoDigits("ZAN", n) + (n < 16 ? "," : "");
    }
    return lines;
}

// Reads the aliases the statements give: KAISIZAN for the summed KISHU and ZAN01 to ZAN16 for the
// period sums.
TYearFigures TakeYear(const db::Query& q)
{
    TYearFigures year;
    year.Nendo = q.FieldByName("NENDO").AsInteger();
    year.Opening = q.FieldByName("KAISIZAN").AsCurrency();
    for (int n = 1; n <= 16; ++n)
        year.Movement[static_cast<std::size_t>(n)] = q.FieldByName(TwoDigits("ZAN", n)).AsCurrency();
    return year;
}

// The side block of a record's booked net movement by the account's side.
std::string SideBlock(TTaxMode tax)
{
    // Tax-exclusive takes the net amount less its IKKATSU part; inclusive takes the net amount
    // plus its tax.
    const std::string debit = tax == TTaxMode::Exclusive ? "(MS.KAR_NUK-MS.KAR_IKKATSU)" : "(MS.KAR_NUK+MS.KAR_TAX)";
    const std::string credit = tax == TTaxMode::Exclusive ? "(MS.KAS_NUK-MS.KAS_IKKATSU)" : "(MS.KAS_NUK+MS.KAS_TAX)";
    // DAC 1 and 4 give debit minus credit, DAC 2 and 3 give credit minus debit, and any other DAC
    // gives 0.
    return "      (CASE KM.DAC\r\n"
           "       WHEN 1 THEN " +
           debit + "-" + credit +
           "\r\n"
           "       WHEN 2 THEN " +
           credit + "-" + debit +
           "\r\n"
           "       WHEN 3 THEN " +
           credit + "-" + debit +
           "\r\n"
           "       WHEN 4 THEN " +
           debit + "-" + credit +
           "\r\n"
           "       ELSE 0\r\n"
           "      END)";
}

// The budgets and actual figures of periods 1 to 16 of one account.
struct TBudgetFigures {
    // Budget[0] to Budget[2] hold the summed BYOSAN, BYOSAN2 and BYOSAN3, Actual holds JISSEKI,
    // and Stored holds the summed RW_JISSEKI_KBN of each month; index 0 stays unused.
    std::array<std::array<Currency, 17>, 3> Budget{};
    std::array<Currency, 17> Actual{};
    std::array<std::int32_t, 17> Stored{};
};

template <typename Row>
void PlaceYear(Row& row, const TYearFigures& year, Currency sign, int periodsBeforeStart)
{
    const Currency opening = sign * year.Opening;
    // Year n's opening goes to OpeningByYear[n + 1]. Year 0's also goes into OpeningByYear[0], and
    // year 2's also into the balance of period -32, the one just before year 2's first period.
    row.OpeningByYear[static_cast<std::size_t>(year.Nendo + 1)] += opening;
    if (year.Nendo == 0)
        row.OpeningByYear[0] += opening;
    if (year.Nendo == 2)
        row.PeriodBalance[-32] += opening;
    // Year 0 fills periods from 1, year 1 periods -15 to 0, and year 2 periods -31 to -16. Year 0
    // stops before the data's start: with periodsBeforeStart 4 it fills periods 1 to 3, and with 1
    // it fills none.
    const int start = year.Nendo == 0 ? 1 : year.Nendo == 1 ? -15 : -31;
    const int count = year.Nendo == 0 ? periodsBeforeStart - 1 : 16;
    for (int i = 1; i <= count; ++i) {
        const int p = start + i - 1;
        row.PeriodChange[p] += sign * year.Movement[static_cast<std::size_t>(i)];
        // Only the first period's balance is added to. Each later balance is recomputed from the
        // previous balance plus the summed change, so after several passes the running balances
        // still match their combined totals. A sign of -1 turns both the opening and the
        // movements.
        if (i == 1)
            row.PeriodBalance[p] += sign * (year.Opening + year.Movement[1]);
        else
            row.PeriodBalance[p] = row.PeriodBalance[p - 1] + row.PeriodChange[p];
    }
}

template <typename Row>
void PlaceBudgets(Row& row, const TBudgetFigures& figures, bool allAccounts)
{
    // YOSAN takes the first budget for all 16 periods in every layout. The three budgets (months 1
    // to 15 only) and the actual figures are kept only in the all-accounts layout.
    for (int m = 1; m <= 16; ++m)
        row.YOSAN[static_cast<std::size_t>(m)] += figures.Budget[0][static_cast<std::size_t>(m)];
    if (!allAccounts)
        return;
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t m = 1; m <= 15; ++m)
            row.Budgets[k][m] += figures.Budget[k][m];
    // A quarter's settlement period counts with the quarter's last month.
    for (std::size_t j = 1; j <= 16; ++j) {
        // Periods 4, 8, 12 and 16 go to slots 3, 7, 11 and 15; for example, period 8's actual
        // figure is added to period 7's.
        const std::size_t slot = j % 4 == 0 ? j - 1 : j;
        row.JISSEKI[slot] += figures.Actual[j];
        row.PeriodFlags[slot] += figures.Stored[j];
    }
}

// Carries one pass over the rows. Run sets conditions_ and pair_ before any per-account statement
// is built from them, and every statement runs through statements_ in the unit's transaction.
class TBalancePairBuilder final {
public:
    TBalancePairBuilder(const TLoadUnit& unit, BalanceTable& rows, const TCalcSisanhyoSettingRec& setting)
        : unit_(unit),
          company_(unit.Company),
          rows_(rows),
          setting_(setting),
          first_(company_.DATATYPE == TDataKind::MedicalCorporation ? FirstAccountRowMedical : FirstAccountRowGeneral),
          tax_(TaxMode(setting, company_)),
          periodsBeforeStart_(std::max(1, MonthToPeriodNo(company_.KAISINO - 1))),
          statements_(unit)
    {}

    void Run()
    {
        {
            // The group lists are read on a statement of their own, which is released as soon as
            // the conditions are built.
            const std::unique_ptr<db::Query> lists = unit_.NewStatement();
            conditions_ = BuildPairConditions(setting_, company_.DATATYPE, *lists);
        }
        // The unprefixed pair text serves KAMOKU_SZ, KAMOKU_VIEW and KAKOZAN, each of which is
        // read from a single table.
        pair_ = conditions_.Pair();
        db::Query& main = statements_.Prepare(MainStatement());
        main.Open();
        // Each record is handled while the main statement stays open. The per-account statements
        // are separate entries of the set, keyed by their own texts.
        for (; !main.Eof(); main.Next())
            Record(main);
        main.Close();
    }

private:
    // Settlement layouts with ZENTAX PreviousYearMode take the previous
    // year's tax mode; a stored mode other than tax-exclusive counts as
    // tax-inclusive.
    static TTaxMode TaxMode(const TCalcSisanhyoSettingRec& setting, const TOpenCompany& company)
    {
        const bool previous =
            (setting.Layout == TBalanceLayout::Settlement || setting.Layout == TBalanceLayout::SettlementStatements) &&
            setting.ZENTAX == TPreviousTax::PreviousYearMode;
        const TTaxMode mode = previous ? static_cast<TTaxMode>(company.YearTaxModes[1]) : setting.TAX;
        return mode == TTaxMode::Exclusive ? TTaxMode::Exclusive : TTaxMode::Inclusive;
    }

    bool AllAccounts() const { return setting_.Layout == TBalanceLayout::AllAccounts; }
    bool Settlement() const
    {
        return setting_.Layout == TBalanceLayout::Settlement || setting_.Layout == TBalanceLayout::SettlementStatements;
    }

    std::string MainStatement() const
    {
        std::string sql;
        if (AllAccounts()) {
            // All accounts: one line per account, sub-account and BPFLG with records under the
            // pair condition, so accounts without records never reach Record.
            AddLine(sql, "SELECT KCODE,HCODE,BPFLG");
            AddLine(sql, "FROM KAMOKU_VIEW");
            AddConditionLine(sql, "WHERE ", pair_);
            AddLine(sql, "GROUP BY KCODE,HCODE,BPFLG");
            AddLine(sql, "ORDER BY KCODE,HCODE");
            return sql;
        }
        // Any layout other than the A4 and A3 forms reads EXTERKS under the alias KS and joins it
        // by KM.EXT1_KS.
        const std::string a = setting_.Layout == TBalanceLayout::FixedFormA4   ? "A4"
                              : setting_.Layout == TBalanceLayout::FixedFormA3 ? "A3"
                                                                               : "KS";
        const std::string table = setting_.Layout == TBalanceLayout::FixedFormA4   ? "EXTERA4"
                                  : setting_.Layout == TBalanceLayout::FixedFormA3 ? "EXTERA3"
                                                                                   : "EXTERKS";
        AddLine(sql, "SELECT " + a + ".REC," + a + ".KGROUP," + a + ".SUBREC," + a +
                         ".KNAME1,KM.GROUPM1,KM.GROUPM2,KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC" +
                         (Settlement() ? ",KM.BLDAC" : ""));
        AddLine(sql, "FROM " + table + " " + a);
        AddLine(sql, "INNER JOIN KAMOKUMST KM ON (" + a + ".REC=KM.EXT1_" + a + ")");
        AddLine(sql, "ORDER BY " + a + ".KGROUP," + a + ".SUBREC,KM.USERCODE");
        return sql;
    }

    void Record(const db::Query& m)
    {
        const std::string kcode = m.FieldByName("KCODE").AsString();
        const std::string hcode = AllAccounts() ? m.FieldByName("HCODE").AsString() : std::string();
        // Fixed layouts carry no pair condition in the main statement and list every account on
        // their lines, so an account without balance rows under the pair is passed over here.
        if (!AllAccounts() && !HasBalanceRows(kcode))
            return;
        TBALANCE* row = nullptr;
        THOJOUTIWAKE* sub = nullptr;
        if (!FindTarget(m, kcode, hcode, row, sub))
            return;
        // Under settlement layouts, an account with DAC 2 or 4 takes its BLDAC into the row's side
        // when its line also holds a DAC 1 or 3 account in use. Such an account enters with sign
        // -1, so its earlier-year figures are subtracted from the line.
        Currency sign = 1;
        if (Settlement()) {
            const std::int32_t dac = m.FieldByName("DAC").AsInteger();
            if ((dac == 2 || dac == 4) && DebitSideAccountsOnLine(row->MSTREC)) {
                row->KMK.TAISHAKU = m.FieldByName("BLDAC").AsInteger();
                sign = -1;
            }
        }
        EarlierYears(kcode, hcode, sign, *row, sub);
        // Only accounts flagged P get budgets, and the same figures go into both the row and its
        // matched sub-account.
        if (m.FieldByName("BPFLG").AsString() == "P") {
            const TBudgetFigures budgets = Budgets(kcode, hcode);
            PlaceBudgets(*row, budgets, AllAccounts());
            if (sub)
                PlaceBudgets(*sub, budgets, AllAccounts());
        }
    }

    bool HasBalanceRows(const std::string& kcode) { return statements_.HasBalanceRows(kcode, pair_); }

    bool DebitSideAccountsOnLine(std::int32_t mstrec) { return statements_.DebitSideAccountsOnLine(mstrec); }

    // The row the trial balance made for the record and, when that row has
    // sub-accounts, the record's sub-account; false when there is none.
    bool FindTarget(const db::Query& m, const std::string& kcode, const std::string& hcode, TBALANCE*& row,
                    THOJOUTIWAKE*& sub)
    {
        const std::string kgroup = AllAccounts() ? std::string() : m.FieldByName("KGROUP").AsString();
        const std::int32_t subrec = AllAccounts() ? 0 : m.FieldByName("SUBREC").AsInteger();
        // The first row from first_ with a matching code wins: by KCODE for all accounts,
        // otherwise by GROUPM2 and SUBREC against the layout's KGROUP and SUBREC. Rows with an
        // empty KCODE are passed over.
        for (int i = first_; i <= rows_.Last() && !row; ++i) {
            TBALANCE& candidate = rows_.Row(i);
            if (candidate.KMK.KCODE.empty())
                continue;
            if (AllAccounts() ? candidate.KMK.KCODE == kcode
                              : candidate.KMK.GROUPM2 == kgroup && candidate.SUBREC == subrec)
                row = &candidate;
        }
        if (!row)
            return false;
        // A row without sub-accounts takes the figures itself, and sub stays null.
        if (row->HOJCNT <= 0)
            return true;
        const std::size_t count = std::min(static_cast<std::size_t>(row->HOJCNT), row->Hojo.size());
        // Only the all-accounts layout matches sub-accounts, by HCODE. Under a fixed layout, a row
        // with sub-accounts therefore yields false and the record adds nothing.
        for (std::size_t k = 0; k < count && !sub; ++k)
            if (AllAccounts() && row->Hojo[k].HCODE == hcode)
                sub = &row->Hojo[k];
        return sub != nullptr;
    }

    void EarlierYears(const std::string& kcode, const std::string& hcode, Currency sign, TBALANCE& row,
                      THOJOUTIWAKE* sub)
    {
        // One line per year, summed under the pair. The text depends only on the layout and pair_,
        // both fixed for the builder, so it is prepared once and rerun for each account.
        std::string sql = "SELECT NENDO,SUM(KISHU) AS KAISIZAN,\r\n" + YearSumLines(tax_) +
                          "\r\nFROM KAKOZAN\r\nWHERE (KCODE=:KCODE)";
        if (AllAccounts())
            AddLine(sql, "AND (HCODE=:HCODE)");
        AddConditionLine(sql, " AND ", pair_);
        AddLine(sql, "GROUP BY NENDO");
        AddLine(sql, "ORDER BY NENDO");
        // HCODE is always offered; Prepare leaves it out when the text has no :HCODE.
        db::Query& q = statements_.Prepare(sql, {{"KCODE", kcode}, {"HCODE", hcode}});
        q.Open();
        for (; !q.Eof(); q.Next()) {
            TYearFigures year = TakeYear(q);
            if (year.Nendo < 0 || year.Nendo > 2)
                continue;  // no place for it in the rows
            // With allocation, the year is scaled or topped up with shares before it is placed.
            if (setting_.HAIBUN == TAllocation::ByRatios)
                Allocate(kcode, hcode, year);
            PlaceYear(row, year, sign, periodsBeforeStart_);
            if (sub)
                PlaceYear(*sub, year, sign, periodsBeforeStart_);
        }
        q.Close();
    }

    void Allocate(const std::string& kcode, const std::string& hcode, TYearFigures& year)
    {
        // HAIBUN_n*0.01 turns a stored percentage into a fraction: 25 becomes 0.25.
        std::string sql = "SELECT NENDO,";
        for (int n = 1; n <= 16; ++n)
            sql += std::string(n % 4 == 1 ? "\r\n" : "") + "HAIBUN_" + std::to_string(n) + "*0.01 AS " +
                   TwoDigits("HAIBUN", n) + (n < 16 ? "," : "");
        AddLine(sql, "FROM KAKOZAN");
        AddLine(sql, "WHERE (NENDO=:NENDO) AND (KCODE=:KCODE) AND (HCODE=:HCODE)");
        AddConditionLine(sql, " AND ", pair_);
        AddLine(sql, "ORDER BY NENDO");
        const TAllocationRatios ratios =
            ReadAllocationRatios(statements_.Prepare(sql, {{"KCODE", kcode}, {"HCODE", " "}}, {{"NENDO", year.Nendo}}));

        // When the pass's department is the common one, its own figures are scaled: the opening by
        // period 1's ratio and each movement by its own period's ratio.
        if (setting_.BCODE == CommonDepartment) {
            year.Opening = WeightedShare(year.Opening, ratios[1]);
            for (std::size_t n = 1; n <= 16; ++n)
                year.Movement[n] = WeightedShare(year.Movement[n], ratios[n]);
            return;
        }
        // Otherwise the common department's figures for the same year and account are read,
        // limited only by the facility part of the condition, and their shares are added to this
        // department's.
        std::string common = "SELECT NENDO,SUM(KISHU) AS KAISIZAN,\r\n" + YearSumLines(tax_) +
                             "\r\nFROM KAKOZAN\r\nWHERE (NENDO=:NENDO) AND (KCODE=:KCODE)";
        if (AllAccounts())
            AddLine(common, "AND (HCODE=:HCODE)");
        AddConditionLine(common, " AND ", conditions_.Facility.Text());
        AddLine(common, "AND (BCODE=:BCODE)");
        AddLine(common, "GROUP BY NENDO");
        db::Query& cq = statements_.Prepare(common, {{"KCODE", kcode}, {"HCODE", hcode}, {"BCODE", CommonDepartment}},
                                            {{"NENDO", year.Nendo}});
        cq.Open();
        for (; !cq.Eof(); cq.Next()) {
            const TYearFigures shared = TakeYear(cq);
            year.Opening += WeightedShare(shared.Opening, ratios[1]);
            for (std::size_t n = 1; n <= 16; ++n)
                year.Movement[n] += WeightedShare(shared.Movement[n], ratios[n]);
        }
        cq.Close();
    }

    TBudgetFigures Budgets(const std::string& kcode, const std::string& hcode)
    {
        std::string sql =
            "SELECT MS.MNUM,SUM(MS.BYOSAN) AS YOSAN1,SUM(MS.BYOSAN2) AS YOSAN2,SUM(MS.BYOSAN3) AS YOSAN3,";
        // An RW_JISSEKI_KBN of 0 computes the actual figure from the booked debit and credit by
        // the account's side, 1 takes the stored RW_JISSEKI, and anything else counts 0.
        AddLine(sql, "SUM(CASE MS.RW_JISSEKI_KBN");
        AddLine(sql, "    WHEN 0 THEN");
        AddLine(sql, SideBlock(tax_));
        AddLine(sql, "    WHEN 1 THEN MS.RW_JISSEKI");
        AddLine(sql, "    ELSE 0");
        AddLine(sql, "   END) AS JISSEKI,");
        AddLine(sql, "SUM(MS.RW_JISSEKI_KBN) AS JISSEKI_KBN");
        AddLine(sql, "FROM KAMOKU_MS MS");
        AddLine(sql, "INNER JOIN KAMOKUMST KM ON (MS.KCODE=KM.KCODE)");
        AddLine(sql, "WHERE (MS.KCODE=:KCODE)");
        if (AllAccounts())
            AddLine(sql, "AND (MS.HCODE=:HCODE)");
        // The parts are prefixed with MS., so SCODE and BCODE are read from KAMOKU_MS rather than
        // from the joined master; an empty part adds no line.
        AddConditionLine(sql, " AND ", conditions_.Facility.Text("MS."));
        AddConditionLine(sql, " AND ", conditions_.Department.Text("MS."));
        AddLine(sql, "GROUP BY MS.MNUM");
        db::Query& q = statements_.Prepare(sql, {{"KCODE", kcode}, {"HCODE", hcode}});
        TBudgetFigures figures;
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int m = q.FieldByName("MNUM").AsInteger();
            // Months outside 1 to 16 have no slot and are skipped. GROUP BY gives at most one line
            // per month, so each slot is assigned rather than added to.
            if (m < 1 || m > 16)
                continue;
            const auto at = static_cast<std::size_t>(m);
            figures.Budget[0][at] = q.FieldByName("YOSAN1").AsCurrency();
            figures.Budget[1][at] = q.FieldByName("YOSAN2").AsCurrency();
            figures.Budget[2][at] = q.FieldByName("YOSAN3").AsCurrency();
            figures.Actual[at] = q.FieldByName("JISSEKI").AsCurrency();
            figures.Stored[at] = q.FieldByName("JISSEKI_KBN").AsInteger();
        }
        q.Close();
        return figures;
    }

    const TLoadUnit& unit_;
    const TOpenCompany& company_;
    BalanceTable& rows_;
    // Refers to the caller's setting, which outlives the builder, since BuildBalancePair uses the
    // builder only as a temporary.
    const TCalcSisanhyoSettingRec& setting_;
    const int first_;
    const TTaxMode tax_;
    const int periodsBeforeStart_;
    // Both are set in Run and read by every later statement; pair_ is conditions_.Pair() without a
    // prefix.
    TPairConditions conditions_;
    std::string pair_;
    TStatementSet statements_;
};

template <typename Row>
void ShortenYears(Row& row, int h2, int h1)
{
    // Skipped when h2 is 0 or 16 and more. With h2 12, periods -20 to -17 are cleared, and period
    // -16's change becomes its balance less period -21's balance; period -16's balance itself
    // stays.
    if (h2 > 0 && h2 < 16) {
        for (int p = h2 - 32; p <= -17; ++p) {
            row.PeriodChange[p] = 0;
            row.PeriodBalance[p] = 0;
        }
        row.PeriodChange[-16] = row.PeriodBalance[-16] - row.PeriodBalance[h2 - 33];
    }
    // The same for year 1: with h1 12, periods -4 to -1 are cleared, and period 0's change becomes
    // its balance less period -5's balance.
    if (h1 > 0 && h1 < 16) {
        for (int p = h1 - 16; p <= -1; ++p) {
            row.PeriodChange[p] = 0;
            row.PeriodBalance[p] = 0;
        }
        row.PeriodChange[0] = row.PeriodBalance[0] - row.PeriodBalance[h1 - 17];
    }
}

}  // namespace

void BuildBalancePair(const TLoadUnit& unit, BalanceTable& table, const TCalcSisanhyoSettingRec& Setting)
{
    // The builder and its statements live only for this statement and are released before the rows
    // are shortened.
    TBalancePairBuilder(unit, table, Setting).Run();
    const TOpenCompany& company = unit.Company;
    // A shorter earlier year: its periods past its last one hold nothing,
    // and its settlement period shows the movement since then.
    const int h2 = MonthsBetweenToPeriod(company.SIME, company.YearStarts[2], company.YearStarts[1]);
    const int h1 = MonthsBetweenToPeriod(company.SIME, company.YearStarts[1], company.YearStarts[0]);
    for (TBALANCE& row : table.Rows()) {
        ShortenYears(row, h2, h1);
        // Sub-accounts are shortened too, with HOJCNT held to the range 0..Hojo.size().
        const std::size_t count = std::min(static_cast<std::size_t>(std::max(row.HOJCNT, 0)), row.Hojo.size());
        for (std::size_t k = 0; k < count; ++k)
            ShortenYears(row.Hojo[k], h2, h1);
    }
}
