/*
 * Builds one pass of the facility x department trial balance. TPairBuilder reads the account list
 * of the layout and finds, or in the first pass makes, one table row per account or layout line.
 * Into that row it adds the pair's opening and period debits and credits, the tax-table tax of the
 * two suspense tax accounts in tax-exclusive mode and, in the all-accounts layout, per-sub-account
 * figures. Run sets the pair and facility conditions before any figure query uses them. Rows keep
 * running totals in KAR and KAS, and changes and balances are recomputed from those totals after
 * each addition, so later passes add onto earlier ones.
 */
#include "calc/engine/accumulation/TrialBalancePair.h"

#include "calc/engine/accumulation/AccumulationConditions.h"
#include "calc/engine/accumulation/AccumulationStatements.h"
#include "calc/engine/core/BusinessKinds.h"
#include "calc/engine/accumulation/AllocationPasses.h"
#include "calc/engine/core/SettlementRegrouping.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRecord.h"
#include "foundation/text/StringUtils.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

// The department whose figures are shared out under allocation; a pass whose BCODE is this code is
// the common pass.
constexpr const char* CommonDepartment = "00";

// The debits and credits of periods 1 to 16 (index 0 unused).
struct TPeriodFigures {
    std::array<Currency, 17> Debit{};
    std::array<Currency, 17> Credit{};

    // True when every debit and credit is zero; SubAccount uses it to drop an empty part without a
    // sub-account.
    bool Empty() const
    {
        return std::all_of(Debit.begin(), Debit.end(), [](Currency c) { return c == 0; }) &&
               std::all_of(Credit.begin(), Credit.end(), [](Currency c) { return c == 0; });
    }
};

// Sums per period of KAMOKU_MS with no WHERE: callers append the account, the pair or facility
// condition and GROUP BY MNUM. The column names are the ones TakePeriod reads.
const char* const PeriodSums =
    "SELECT MNUM,SUM(KAR_NUK) AS SUM_KARI_NUKI,SUM(KAR_TAX) AS SUM_KARI_TAX,SUM(KAS_NUK) AS SUM_KASI_NUKI,"
    "SUM(KAS_TAX) AS SUM_KASI_TAX,\r\n"
    "SUM(KAR_IKKATSU) AS SUM_KARI_IKKATSU,SUM(KAS_IKKATSU) AS SUM_KASI_IKKATSU\r\n"
    "FROM KAMOKU_MS";
// One aggregate row of KAMOKU_SZ openings, tax-inclusive and tax-exclusive; callers append the
// WHERE.
const char* const OpeningSums = "SELECT SUM(KISHU_KOMI) AS SUM_KOMI,SUM(KISHU_NUKI) AS SUM_NUKI\r\nFROM KAMOKU_SZ";

// The period's debit and credit of one record of the period sums (or of
// the sub-account statement, which has the same columns), by tax mode.
void TakePeriod(const db::Query& q, TTaxMode tax, TPeriodFigures& figures)
{
    // Periods outside 1 to 16 have no slot and are dropped. A slot is assigned, not added; the
    // queries group by MNUM (and HCODE), so each slot is met once per read.
    const int mnum = q.FieldByName("MNUM").AsInteger();
    if (mnum < 1 || mnum > 16)
        return;
    const auto sum = [&](const char* name) { return q.FieldByName(name).AsCurrency(); };
    // Tax-exclusive takes the net amount less the lump-sum column, so net 1000 and lump 50 give
    // 950. Any other mode adds the tax, so net 1000 and tax 100 give 1100.
    if (tax == TTaxMode::Exclusive) {
        figures.Debit[mnum] = sum("SUM_KARI_NUKI") - sum("SUM_KARI_IKKATSU");
        figures.Credit[mnum] = sum("SUM_KASI_NUKI") - sum("SUM_KASI_IKKATSU");
    } else {
        figures.Debit[mnum] = sum("SUM_KARI_NUKI") + sum("SUM_KARI_TAX");
        figures.Credit[mnum] = sum("SUM_KASI_NUKI") + sum("SUM_KASI_TAX");
    }
}

TPeriodFigures ReadPeriods(db::Query& q, TTaxMode tax)
{
    // Periods without a record stay zero.
    TPeriodFigures figures;
    q.Open();
    for (; !q.Eof(); q.Next())
        TakePeriod(q, tax, figures);
    q.Close();
    return figures;
}

Currency ReadOpening(db::Query& q, TTaxMode tax)
{
    q.Open();
    // The exclusive mode reads SUM_NUKI, every other mode SUM_KOMI.
    const Currency opening = q.FieldByName(tax == TTaxMode::Exclusive ? "SUM_NUKI" : "SUM_KOMI").AsCurrency();
    q.Close();
    return opening;
}

void AddWeighted(TPeriodFigures& figures, const TPeriodFigures& common, const TAllocationRatios& ratios)
{
    // Period p of the common figures is weighted by ratio p; index 0 is left alone.
    for (int p = 1; p <= 16; ++p) {
        figures.Debit[p] += WeightedShare(common.Debit[p], ratios[p]);
        figures.Credit[p] += WeightedShare(common.Credit[p], ratios[p]);
    }
}

void Weigh(TPeriodFigures& figures, const TAllocationRatios& ratios)
{
    // The copy is needed because AddWeighted adds into its target; the result is only the weighted
    // share of the figures, which is what the common pass keeps.
    TPeriodFigures own = figures;
    figures = TPeriodFigures{};
    AddWeighted(figures, own, ratios);
}

// The opening's ratio: the one numbered KAISINO.
double OpeningRatio(const TAllocationRatios& ratios, std::int32_t dataStartMonth)
{
    // A KAISINO outside 1 to 16 gives ratio 0, so the common opening then adds nothing.
    return dataStartMonth >= 1 && dataStartMonth <= 16 ? ratios[static_cast<std::size_t>(dataStartMonth)] : 0.0;
}

// Adds an opening and period figures into a row or a sub-account and
// derives its opening copies, changes and running balances.
template <typename Row>
void AddFigures(Row& row, Currency opening, const TPeriodFigures& figures, std::int32_t taishaku)
{
    // The opening is added, and both opening copies follow the running total. KAR and KAS are
    // added too, but changes and balances are recomputed from the totals each time. For example,
    // an opening of 100 with SignedMovement changes of 30 and -10 gives balances 130 and 120,
    // however many passes contributed.
    row.KAISIZAN += opening;
    row.OpeningByYear[0] = row.KAISIZAN;
    row.OpeningByYear[1] = row.KAISIZAN;
    for (int p = 1; p <= 16; ++p) {
        row.KAR[p] += figures.Debit[static_cast<std::size_t>(p)];
        row.KAS[p] += figures.Credit[static_cast<std::size_t>(p)];
    }
    row.PeriodChange[0] = row.KAISIZAN;
    row.PeriodBalance[0] = row.KAISIZAN;
    for (int p = 1; p <= 16; ++p) {
        row.PeriodChange[p] = SignedMovement(taishaku, row.KAR[p], row.KAS[p]);
        row.PeriodBalance[p] = row.PeriodBalance[p - 1] + row.PeriodChange[p];
    }
}

class TPairBuilder final {
public:
    // The unit, table and setting are held by reference and must outlive the builder. last_ starts
    // one before the first account row, so the first NewRow returns first_.
    TPairBuilder(const TLoadUnit& unit, BalanceTable& rows, const TCalcSisanhyoSettingRec& setting, bool firstPass)
        : unit_(unit),
          company_(unit.Company),
          rows_(rows),
          setting_(setting),
          firstPass_(firstPass),
          first_(company_.DATATYPE == TDataKind::MedicalCorporation ? FirstAccountRowMedical : FirstAccountRowGeneral),
          last_(first_ - 1),
          statements_(unit)
    {}

    int Run()
    {
        {
            // The list statement lives only in this block and is released before the main
            // statement opens.
            const std::unique_ptr<db::Query> lists = unit_.NewStatement();
            conditions_ = BuildPairConditions(setting_, company_.DATATYPE, *lists);
        }
        // pair_ is the pair's condition and facility_ the facility's alone, which the common
        // department's queries use; both must be set before Record runs any figure query.
        pair_ = conditions_.Pair();
        facility_ = conditions_.Facility.Text();
        db::Query& main = statements_.Prepare(MainStatement());
        main.Open();
        for (; !main.Eof(); main.Next())
            Record(main);
        main.Close();
        return last_;
    }

private:
    bool Allocating() const { return setting_.HAIBUN == TAllocation::ByRatios; }
    bool CommonPass() const { return setting_.BCODE == CommonDepartment; }
    bool Settlement() const
    {
        return setting_.Layout == TBalanceLayout::Settlement || setting_.Layout == TBalanceLayout::SettlementStatements;
    }

    // Non-medical accounts alias their first and second groups as GROUPR1 and GROUPR2, so
    // FindOrMakeRow can read those names for both data kinds. The all-accounts list takes each
    // account with a KAMOKU_SZ row under the facility condition, whatever its department. The
    // other layouts list each account linked to a line of their layout table through EXT1_A4,
    // EXT1_A3 or EXT1_KS, and the settlement layouts only accounts in use.
    std::string MainStatement() const
    {
        const bool medical = company_.DATATYPE == TDataKind::MedicalCorporation;
        const char* const accountColumns = ",KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC";
        std::string sql;
        if (setting_.Layout == TBalanceLayout::AllAccounts) {
            // Medical-corporation accounts keep no third group of their own:
            // their settlement grouping is the first one.
            AddLine(sql, "SELECT DISTINCT KM.GROUPM1,KM.GROUPM2");
            AddLine(sql, medical ? ",KM.GROUPR1,KM.GROUPR2,KM.GROUPM1 AS GROUPM3"
                                 : ",GROUPM1 AS GROUPR1,GROUPM2 AS GROUPR2,GROUPM1 AS GROUPM3");
            AddLine(sql, accountColumns);
            AddLine(sql, "FROM  KAMOKU_SZ MAIN");
            AddLine(sql, "INNER JOIN SISETUMST SM ON(MAIN.SCODE=SM.SCODE)");
            AddLine(sql, "INNER JOIN BUMONMST  BM ON(MAIN.BCODE=BM.BCODE)");
            AddLine(sql, "INNER JOIN KAMOKUMST KM ON(MAIN.KCODE=KM.KCODE)");
            AddLine(sql, "INNER JOIN HOJOMST   HM ON(MAIN.KCODE=HM.KCODE AND MAIN.HCODE=HM.HCODE)");
            AddConditionLine(sql, "WHERE ", conditions_.Facility.Text("MAIN."));
            AddLine(sql, "ORDER BY KM.GROUPM1,KM.USERCODE");
            return sql;
        }
        const char* alias = setting_.Layout == TBalanceLayout::FixedFormA4   ? "A4"
                            : setting_.Layout == TBalanceLayout::FixedFormA3 ? "A3"
                                                                             : "KS";
        const char* table = setting_.Layout == TBalanceLayout::FixedFormA4   ? "EXTERA4"
                            : setting_.Layout == TBalanceLayout::FixedFormA3 ? "EXTERA3"
                                                                             : "EXTERKS";
        const std::string a = alias;
        AddLine(sql, "SELECT " + a + ".REC," + a + ".KGROUP," + a + ".SUBREC," + a + ".KNAME1,KM.GROUPM1,KM.GROUPM2");
        AddLine(sql, medical ? ",KM.GROUPM2,KM.GROUPR1,KM.GROUPR2,KM.GROUPM1 AS GROUPM3"
                             : ",KM.GROUPM1 AS GROUPR1,KM.GROUPM2 AS GROUPR2,KM.GROUPM1 AS GROUPM3");
        AddLine(sql, std::string(accountColumns) + (Settlement() ? ",KM.BLDAC" : ""));
        AddLine(sql, "FROM " + std::string(table) + " " + a);
        AddLine(sql, "INNER JOIN KAMOKUMST KM ON (" + a + ".REC=KM.EXT1_" + (Settlement() ? "KS" : a) + ")");
        if (Settlement())
            AddLine(sql, "WHERE (KM.USE>0)");
        AddLine(sql, "ORDER BY " + a + ".KGROUP," + a + ".SUBREC,KM.USERCODE");
        return sql;
    }

    // Adds one listed account. Group 9900 is passed over, and so, outside the all-accounts layout,
    // is an account with no balance rows for the pair. In a later pass, an account whose row the
    // first pass did not make is dropped.
    void Record(const db::Query& m)
    {
        const std::string kcode = m.FieldByName("KCODE").AsString();
        if (m.FieldByName("GROUPM1").AsString() == "9900")
            return;
        if (setting_.Layout != TBalanceLayout::AllAccounts && !HasBalanceRows(kcode))
            return;
        const int index = FindOrMakeRow(m);
        if (index < 0)
            return;
        TBALANCE& row = rows_.Row(index);
        // Only the first pass takes the account's side and flag; later passes reuse them.
        if (firstPass_) {
            row.KMK.BSPL = m.FieldByName("BPFLG").AsString();
            row.KMK.TAISHAKU = m.FieldByName("DAC").AsInteger();
        }
        TAllocationRatios ratios{};
        if (Allocating())
            ratios = ReadRatios(kcode);
        Currency sign = 1;
        // On a settlement line that also holds debit-side accounts, a credit-side account (DAC 2
        // or 4) takes the line's BLDAC and only its opening is negated. Its period debits and
        // credits are added unchanged and turned into changes by the line's side.
        if (Settlement()) {
            const std::int32_t dac = m.FieldByName("DAC").AsInteger();
            if ((dac == 2 || dac == 4) && DebitSideAccountsOnLine(row.MSTREC)) {
                row.KMK.TAISHAKU = m.FieldByName("BLDAC").AsInteger();
                sign = -1;
            }
        }
        const Currency opening = AccountOpening(kcode, ratios);
        TPeriodFigures figures = AccountPeriods(kcode, ratios);
        AddTaxOfTaxAccount(kcode, ratios, figures);
        AddFigures(row, sign * opening, figures, row.KMK.TAISHAKU);
        // The order entry is rewritten each time an account is added to the row.
        rows_.OrderEntry(index) = TQSORT{OrderKey(row), index};
        if (setting_.Layout == TBalanceLayout::AllAccounts)
            SubAccounts(row, kcode, ratios);
    }

    bool HasBalanceRows(const std::string& kcode) { return statements_.HasBalanceRows(kcode, pair_); }

    bool DebitSideAccountsOnLine(std::int32_t mstrec) { return statements_.DebitSideAccountsOnLine(mstrec); }

    // Rows are made ones (a code) from the first account row on; rows past
    // the ones made are empty.
    int FindRow(const std::function<bool(const TBALANCE&)>& match)
    {
        for (int i = first_; i <= rows_.Last(); ++i) {
            const TBALANCE& row = rows_.Row(i);
            if (!row.KMK.KCODE.empty() && match(row))
                return i;
        }
        return -1;
    }

    int NewRow()
    {
        // Throws TTrialBalanceError once the rows from first_ on are used up; the message gives
        // their count, rows_.Last() - first_ + 1.
        if (last_ + 1 > rows_.Last())
            throw TTrialBalanceError("科目数が集計できる上限（" + std::to_string(rows_.Last() - (first_ - 1)) +
                                     "科目）を超えています。");
        return ++last_;
    }

    int FindOrMakeRow(const db::Query& m)
    {
        const std::string kcode = m.FieldByName("KCODE").AsString();
        // In the all-accounts layout the first pass makes one row per listed account, and later
        // passes find it by KCODE. Medical data whose business kind uses the second grouping takes
        // GROUPR1 and GROUPR2 as groups; the third and fourth group codes copy the first two.
        if (setting_.Layout == TBalanceLayout::AllAccounts) {
            if (!firstPass_)
                return FindRow([&](const TBALANCE& row) { return row.KMK.KCODE == kcode; });
            const int index = NewRow();
            TBALANCE& row = rows_.Row(index);
            const bool second = company_.DATATYPE == TDataKind::MedicalCorporation &&
                                businesskind::UsesSecondGrouping(setting_.MB_JIGYOU);
            const std::string g1 = m.FieldByName(second ? "GROUPR1" : "GROUPM1").AsString();
            const std::string g2 = m.FieldByName(second ? "GROUPR2" : "GROUPM2").AsString();
            row.KMK.GROUPM1 = g1;
            row.KMK.GROUPM2 = g2;
            row.KMK.GroupCode3 = g1;
            row.KMK.GroupCode4 = g2;
            row.KMK.USERCODE = m.FieldByName("USERCODE").AsString();
            row.KMK.KCODE = kcode;
            row.KMK.KNAME = m.FieldByName("KNAME").AsString();
            return index;
        }
        const std::string kgroup = m.FieldByName("KGROUP").AsString();
        const std::int32_t subrec = m.FieldByName("SUBREC").AsInteger();
        // In the other layouts a row is keyed by line group and sub-line; a later pass returns
        // that row, or -1.
        int index = FindRow([&](const TBALANCE& row) { return row.KMK.GROUPM2 == kgroup && row.SUBREC == subrec; });
        if (!firstPass_)
            return index;
        // A second account on the same line shares the first one's row. A new row is named by
        // KNAME1, or by the account's name when KNAME1 is blank. A line with its own differing
        // name, or a shared line, shows "-" as code and user code; being non-empty, it still
        // counts as a made row in FindRow.
        const bool shared = index >= 0;
        const std::string kname1 = m.FieldByName("KNAME1").AsString();
        const std::string kname = m.FieldByName("KNAME").AsString();
        if (!shared) {
            index = NewRow();
            TBALANCE& row = rows_.Row(index);
            row.KMK.USERCODE = m.FieldByName("USERCODE").AsString();
            row.KMK.KCODE = kcode;
            row.KMK.KNAME = TrimZen(kname1).empty() ? kname : kname1;
        }
        TBALANCE& row = rows_.Row(index);
        row.MSTREC = m.FieldByName("REC").AsInteger();
        row.SUBREC = subrec;
        row.KMK.GROUPM1 = kgroup;
        row.KMK.GROUPM2 = kgroup;
        if ((!TrimZen(kname1).empty() && kname1 != kname) || shared) {
            row.KMK.USERCODE = "-";
            row.KMK.KCODE = "-";
        }
        return index;
    }

    std::string OrderKey(TBALANCE& row) const
    {
        // All-accounts key: the group (5881 in place of 5300; GROUPM1 for medical data, GROUPM2
        // otherwise) followed by USERCODE at four characters. Fixed forms use the line group with
        // the sub-line, and settlement layouts GROUPM1 with the sub-line.
        if (setting_.Layout == TBalanceLayout::AllAccounts) {
            const std::string group = row.KMK.GROUPM1 == "5300"                            ? std::string("5881")
                                      : company_.DATATYPE == TDataKind::MedicalCorporation ? row.KMK.GROUPM1
                                                                                           : row.KMK.GROUPM2;
            return group + FixLenStrL(row.KMK.USERCODE, 4);
        }
        if (!Settlement())
            return TwoDigits(row.KMK.GROUPM2, row.SUBREC);
        // For individual data the row's GROUPM1 is rewritten in place before the key is built,
        // with the clinic code kind treated as general.
        if (company_.DATATYPE == TDataKind::Individual)
            row.KMK.GROUPM1 =
                RegroupedForIndividual(row.KMK.GROUPM1, row.MSTREC,
                                       company_.CODETYPE == TCodeKind::Clinic ? TCodeKind::General : company_.CODETYPE);
        return TwoDigits(row.KMK.GROUPM1, row.SUBREC);
    }

    TAllocationRatios ReadRatios(const std::string& kcode)
    {
        // The pair's sixteen allocation percentages of the account's row without a sub-account
        // (HCODE a blank), scaled by 0.01, so 25 becomes 0.25.
        std::string sql =
            "SELECT HAIBUN01*0.01 AS HAIBUN01,HAIBUN02*0.01 AS HAIBUN02,HAIBUN03*0.01 AS HAIBUN03,"
            "HAIBUN04*0.01 AS HAIBUN04,\r\n"
            "       HAIBUN05*0.01 AS HAIBUN05,HAIBUN06*0.01 AS HAIBUN06,HAIBUN07*0.01 AS HAIBUN07,"
            "HAIBUN08*0.01 AS HAIBUN08,\r\n"
            "       HAIBUN09*0.01 AS HAIBUN09,HAIBUN10*0.01 AS HAIBUN10,HAIBUN11*0.01 AS HAIBUN11,"
            "HAIBUN12*0.01 AS HAIBUN12,\r\n"
            "       HAIBUN13*0.01 AS HAIBUN13,HAIBUN14*0.01 AS HAIBUN14,HAIBUN15*0.01 AS HAIBUN15,"
            "HAIBUN16*0.01 AS HAIBUN16\r\n"
            "FROM KAMOKU_SZ\r\n"
            "WHERE (KCODE=:KCODE) AND (HCODE=:HCODE)";
        AddConditionLine(sql, " AND ", pair_);
        return ReadAllocationRatios(statements_.Prepare(sql, {{"KCODE", kcode}, {"HCODE", " "}}));
    }

    // The opening of the pair's own rows (KISHU_KOMI or KISHU_NUKI), and
    // of the common department's of the facility, both for the account or
    // for one of its sub-accounts.
    Currency OwnOpening(const std::string& kcode, const std::string* hcode)
    {
        // Without hcode, HCODE is bound but not filtered on, so the opening covers every
        // sub-account of the account.
        std::string sql = std::string(OpeningSums) + "\r\nWHERE (KCODE=:KCODE)" + (hcode ? " AND (HCODE=:HCODE)" : "");
        AddConditionLine(sql, " AND ", pair_);
        return ReadOpening(statements_.Prepare(sql, {{"KCODE", kcode}, {"HCODE", hcode ? *hcode : ""}}), setting_.TAX);
    }

    Currency CommonOpening(const std::string& kcode, const std::string* hcode)
    {
        // The common department's rows are narrowed by the facility alone, not the pair.
        std::string sql = std::string(OpeningSums) + "\r\nWHERE (BCODE=:BCODE) AND (KCODE=:KCODE)" +
                          (hcode ? " AND (HCODE=:HCODE)" : "");
        AddConditionLine(sql, "AND ", facility_);
        return ReadOpening(
            statements_.Prepare(sql, {{"BCODE", CommonDepartment}, {"KCODE", kcode}, {"HCODE", hcode ? *hcode : ""}}),
            setting_.TAX);
    }

    TPeriodFigures OwnPeriods(const std::string& kcode)
    {
        // There is no HCODE filter, so these are the account's periods over all its sub-accounts.
        std::string sql = std::string(PeriodSums) + "\r\nWHERE (KCODE=:KCODE)";
        AddConditionLine(sql, " AND ", pair_);
        AddLine(sql, "GROUP BY MNUM");
        AddLine(sql, "ORDER BY MNUM");
        return ReadPeriods(statements_.Prepare(sql, {{"KCODE", kcode}}), setting_.TAX);
    }

    TPeriodFigures CommonPeriods(const std::string& kcode, const std::string* hcode)
    {
        std::string sql = std::string(PeriodSums) + "\r\nWHERE (BCODE=:BCODE) AND (KCODE=:KCODE)" +
                          (hcode ? " AND (HCODE=:HCODE)" : "");
        AddConditionLine(sql, "AND ", facility_);
        AddLine(sql, "GROUP BY MNUM");
        AddLine(sql, "ORDER BY MNUM");
        return ReadPeriods(
            statements_.Prepare(sql, {{"BCODE", CommonDepartment}, {"KCODE", kcode}, {"HCODE", hcode ? *hcode : ""}}),
            setting_.TAX);
    }

    Currency AccountOpening(const std::string& kcode, const TAllocationRatios& ratios)
    {
        Currency own = OwnOpening(kcode, nullptr);
        // The common opening is shared only under allocation, and only when KAISINO is above 1, or
        // is 1 with DepartmentBooks set; otherwise the pair's own opening stands. In the common
        // pass the own opening is the common one, and only its weighted share is kept.
        if (!Allocating() || !(company_.KAISINO > 1 || (company_.KAISINO == 1 && company_.DepartmentBooks)))
            return own;
        Currency common = 0;
        if (CommonPass()) {
            common = own;
            own = 0;
        } else {
            common = CommonOpening(kcode, nullptr);
        }
        return own + WeightedShare(common, OpeningRatio(ratios, company_.KAISINO));
    }

    TPeriodFigures AccountPeriods(const std::string& kcode, const TAllocationRatios& ratios)
    {
        TPeriodFigures figures = OwnPeriods(kcode);
        // The common pass keeps only the weighted share of its own periods. Any other pass keeps
        // its own periods in full and adds the weighted share of the common department's periods.
        if (Allocating()) {
            if (CommonPass())
                Weigh(figures, ratios);
            else
                AddWeighted(figures, CommonPeriods(kcode, nullptr), ratios);
        }
        return figures;
    }

    // The tax of the tax table (KAMOKU_TAX, class 1 received, 2 paid) that
    // the tax-exclusive figures of the two suspense tax accounts carry.
    void AddTaxOfTaxAccount(const std::string& kcode, const TAllocationRatios& ratios, TPeriodFigures& figures)
    {
        // Only tax-exclusive figures lack the tax, so other modes return at once. An account
        // matching neither system code, or matching an empty one, adds nothing.
        if (setting_.TAX != TTaxMode::Exclusive)
            return;
        std::int32_t kind = 0;
        if (!company_.SystemCodes[2].empty() && kcode == company_.SystemCodes[2])
            kind = 1;  // 仮受消費税
        else if (!company_.SystemCodes[1].empty() && kcode == company_.SystemCodes[1])
            kind = 2;  // 仮払消費税
        if (kind == 0)
            return;
        // Without allocation the pair's own tax is added plain; the common pass adds its own tax
        // weighted.
        if (!Allocating()) {
            AddTaxSums(kind, false, nullptr, figures);
        } else if (CommonPass()) {
            AddTaxSums(kind, false, &ratios, figures);
        } else {
            // Like the other figures: the common department's tax weighted,
            // the pair's own plain.
            AddTaxSums(kind, true, &ratios, figures);
            AddTaxSums(kind, false, nullptr, figures);
        }
    }

    void AddTaxSums(std::int32_t kind, bool common, const TAllocationRatios* ratios, TPeriodFigures& figures)
    {
        // Adds the KAMOKU_TAX debit and credit sums of one class into periods 1 to 16. With common
        // it reads the facility's common department, otherwise the pair. Each period is weighted
        // by its ratio, or by 1.0 without ratios; BCODE is bound even where the SQL does not name
        // it.
        std::string sql =
            "SELECT MNUM,SUM(KAR) AS SUM_KARI_TAX,SUM(KAS) AS SUM_KASI_TAX\r\n"
            "FROM KAMOKU_TAX\r\n";
        sql += common ? "WHERE (KKUBUN=:KKUBUN) AND (BCODE=:BCODE)" : "WHERE (KKUBUN=:KKUBUN)";
        AddConditionLine(sql, "AND ", common ? facility_ : pair_);
        AddLine(sql, "GROUP BY MNUM");
        AddLine(sql, "ORDER BY MNUM");
        db::Query& q = statements_.Prepare(sql, {{"BCODE", CommonDepartment}}, {{"KKUBUN", kind}});
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int mnum = q.FieldByName("MNUM").AsInteger();
            if (mnum < 1 || mnum > 16)
                continue;
            const double ratio = ratios ? (*ratios)[static_cast<std::size_t>(mnum)] : 1.0;
            figures.Debit[static_cast<std::size_t>(mnum)] +=
                WeightedShare(q.FieldByName("SUM_KARI_TAX").AsCurrency(), ratio);
            figures.Credit[static_cast<std::size_t>(mnum)] +=
                WeightedShare(q.FieldByName("SUM_KASI_TAX").AsCurrency(), ratio);
        }
        q.Close();
    }

    // The sub-accounts of an account row in the all-accounts layout.
    void SubAccounts(TBALANCE& row, const std::string& kcode, const TAllocationRatios& ratios)
    {
        // The number of named sub-accounts (HCODE not a blank) of the pair sizes the first pass's
        // sub-rows; a blank HCODE is the part without a sub-account.
        std::string count = "SELECT DISTINCT HCODE FROM KAMOKU_SZ\r\nWHERE (KCODE=:KCODE) AND (HCODE<>:HCODE)";
        AddConditionLine(count, " AND ", pair_);
        db::Query& named = statements_.Prepare(count, {{"KCODE", kcode}, {"HCODE", " "}});
        int n = 0;
        named.Open();
        for (; !named.Eof(); named.Next())
            ++n;
        named.Close();
        // Only the first pass lays out the sub-rows; later passes add into those already there.
        if (firstPass_) {
            row.HOJCNT = n;
            row.Hojo.clear();
            row.Hojo.resize(static_cast<std::size_t>(n));
        }
        // A later pass whose pair has no named sub-account still brings the
        // part without one: the sub-rows must keep adding up to the row.
        if (n == 0 && (firstPass_ || row.Hojo.empty()))
            return;

        // Periods per sub-account and name, in HCODE then MNUM order.
        std::string sql =
            "SELECT MAIN.HCODE,MAIN.MNUM,SUM(MAIN.KAR_NUK) AS SUM_KARI_NUKI,SUM(MAIN.KAR_TAX) AS SUM_KARI_TAX,"
            "SUM(MAIN.KAS_NUK) AS SUM_KASI_NUKI,SUM(MAIN.KAS_TAX) AS SUM_KASI_TAX,\r\n"
            "SUM(MAIN.KAR_IKKATSU) AS SUM_KARI_IKKATSU,SUM(MAIN.KAS_IKKATSU) AS SUM_KASI_IKKATSU\r\n"
            ",HM.HNAME\r\n"
            "FROM KAMOKU_MS MAIN\r\n"
            "INNER JOIN HOJOMST HM ON (MAIN.KCODE=HM.KCODE AND MAIN.HCODE=HM.HCODE)\r\n"
            "WHERE (HM.KCODE=:KCODE)";
        AddConditionLine(sql, " AND ", conditions_.Pair("MAIN."));
        AddLine(sql, "GROUP BY MAIN.HCODE,MAIN.MNUM,HM.HNAME");
        AddLine(sql, "ORDER BY MAIN.HCODE,MAIN.MNUM");
        db::Query& q = statements_.Prepare(sql, {{"KCODE", kcode}});
        // Named sub-accounts are read into the sub-rows in reading order in
        // the first pass; the list keeps only the sub-rows that were filled,
        // so that no empty entry is left when a sub-account never reaches
        // its period 16.
        std::size_t filled = 0;
        TPeriodFigures figures;
        q.Open();
        // The figures gather period by period and are handed on when the period-16 record is read,
        // then cleared for the next sub-account.
        for (; !q.Eof(); q.Next()) {
            TakePeriod(q, setting_.TAX, figures);
            if (q.FieldByName("MNUM").AsInteger() != 16)
                continue;
            std::string hcode = q.FieldByName("HCODE").AsString();
            // A blank HCODE becomes a single space, the code of the part without a sub-account.
            if (TrimZen(hcode).empty())
                hcode = " ";
            SubAccount(row, kcode, hcode, q.FieldByName("HNAME").AsString(), ratios, figures, filled);
            figures = TPeriodFigures{};
        }
        q.Close();
        // For example, n 3 with only 2 sub-accounts handed on shrinks the list and HOJCNT to 2.
        if (firstPass_ && filled < row.Hojo.size()) {
            row.Hojo.resize(filled);
            row.HOJCNT = static_cast<std::int32_t>(filled);
        }
    }

    void SubAccount(TBALANCE& row, const std::string& kcode, const std::string& hcode, const std::string& hname,
                    const TAllocationRatios& ratios, TPeriodFigures figures, std::size_t& filled)
    {
        // Takes the sub-account's own opening; under allocation, it and its periods are weighted
        // as AccountOpening and AccountPeriods do for the account, with no KAISINO condition on
        // the opening.
        Currency opening = OwnOpening(kcode, &hcode);
        if (Allocating()) {
            if (CommonPass()) {
                opening = WeightedShare(opening, OpeningRatio(ratios, company_.KAISINO));
                Weigh(figures, ratios);
            } else {
                opening += WeightedShare(CommonOpening(kcode, &hcode), OpeningRatio(ratios, company_.KAISINO));
                AddWeighted(figures, CommonPeriods(kcode, &hcode), ratios);
            }
        }
        const bool ownPart = hcode == " ";
        // A part without a sub-account that has no figures is dropped; named sub-accounts are kept
        // even when zero.
        if (ownPart && opening == 0 && figures.Empty())
            return;
        std::size_t slot = row.Hojo.size();
        // The first pass fills slots in reading order, appending one slot for the blank part,
        // which the count of n left out. Later passes find the slot by HCODE: an unknown named
        // sub-account is dropped, an unknown blank part is appended.
        if (firstPass_) {
            if (ownPart)
                row.Hojo.emplace_back();
            if (filled >= row.Hojo.size())
                return;  // more sub-accounts than counted: nothing to add into
            slot = filled++;
        } else {
            for (std::size_t i = 0; i < row.Hojo.size(); ++i)
                if (row.Hojo[i].HCODE == hcode) {
                    slot = i;
                    break;
                }
            if (slot == row.Hojo.size()) {
                if (!ownPart)
                    return;
                row.Hojo.emplace_back();
            }
        }
        // HOJCNT follows the list's size after any append.
        row.HOJCNT = static_cast<std::int32_t>(row.Hojo.size());
        // The part without a sub-account is named after the account.
        AddSubAccountAmounts(row, slot, hcode, ownPart ? row.KMK.KNAME : hname, opening, figures);
    }

    static void AddSubAccountAmounts(TBALANCE& row, std::size_t slot, const std::string& hcode,
                                     const std::string& hname, Currency opening, const TPeriodFigures& figures)
    {
        THOJOUTIWAKE& sub = row.Hojo[slot];
        sub.HCODE = hcode;
        sub.HNAME = hname;
        // The sub-row's changes are signed by the account row's side, TAISHAKU.
        AddFigures(sub, opening, figures, row.KMK.TAISHAKU);
    }

    const TLoadUnit& unit_;
    const TOpenCompany& company_;
    BalanceTable& rows_;
    const TCalcSisanhyoSettingRec& setting_;
    const bool firstPass_;
    // Index of the first account row, which depends on whether the data is a medical corporation;
    // rows before it are neither searched nor made.
    const int first_;
    int last_;
    TPairConditions conditions_;
    std::string pair_;
    std::string facility_;
    TStatementSet statements_;
};

}  // namespace

int BuildTrialBalancePair(const TLoadUnit& unit, BalanceTable& table, const TCalcSisanhyoSettingRec& Setting,
                          bool FirstPass)
{
    // One builder per pass. The result is the last row made; a later pass makes none and returns
    // the row before the first account row.
    return TPairBuilder(unit, table, Setting, FirstPass).Run();
}
