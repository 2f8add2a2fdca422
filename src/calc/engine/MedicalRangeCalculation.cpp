/*
 * Computes the medical chart's range columns over loaded rows in a fixed order, where each step
 * reads what the one before wrote. Run normalises the period range, clears every row's range
 * columns, fills each account's columns and, when the range restarts profit, moves earlier profit
 * into retained earnings. Totals then sums accounts into the total rows, Formulas derives further
 * totals from them, Names picks total names by the sign of their closing, and Ratios divides
 * closings by totals 11, 24 and 32. CalcBalancePeriodsMedical builds one MedicalRange per call and
 * runs it.
 */
#include "calc/engine/MedicalRangeCalculation.h"

#include "calc/tables/FiscalDates.h"
#include "calc/engine/MedicalTotals.h"
#include "calc/engine/RangeAccountColumns.h"
#include "calc/engine/TrialBalanceContext.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Title under which database errors while reading total names are shown.
constexpr const char* TotalNameTitle = "合計名称読込";

// Exact match against these group codes; only total rows of these groups get a name from
// ACCTOTALNAME.
bool NamedTotal(const std::string& code)
{
    static constexpr const char* named[] = {"3480", "6950", "7300", "8300", "9280", "9380", "9600"};
    return std::any_of(std::begin(named), std::end(named), [&](const char* n) { return code == n; });
}

class MedicalRange final {
public:
    MedicalRange(std::span<TBALANCE> rows, int last, std::int32_t businessKind)
        : rows_(rows), last_(last), kind_(businessKind), side_(MedicalSide(businessKind))
    {
        // Unlike InitBalanceRows, a negative last is refused too, so row 0 exists for T's
        // fallback.
        if (last < 0 || static_cast<std::size_t>(last) >= rows.size())
            throw std::out_of_range("last row index " + std::to_string(last) + " outside the rows");
    }

    void Run(std::int32_t noOpening, std::int32_t kind, std::int32_t first, std::int32_t lastPeriod);

private:
    // Total n; the scratch row 0 when the rows do not reach it.
    TBALANCE& T(int n) { return rows_[static_cast<std::size_t>(n <= last_ ? n : 0)]; }
    void MoveProfitIntoRetainedEarnings();
    void Totals();
    void Formulas();
    void Names();
    void Ratios();

    std::span<TBALANCE> rows_;
    int last_;
    std::int32_t kind_;
    int side_;
};

void MedicalRange::Run(std::int32_t noOpening, std::int32_t kind, std::int32_t first, std::int32_t lastPeriod)
{
    // Both messages only inform: the calculation continues, and the clamp below lifts a start
    // below 1 to 1.
    if (!ValidBusinessKind(kind_))
        ShowCommaMessage("事業区分の設定が必要です。", TMsgDlgType::mtError);
    if (kind == 0 && first < 1) {
        char text[96];
        std::snprintf(text, sizeof text, "期間番号は「1～16」です。 [%d-%d]", first, lastPeriod);
        ShowCommaMessage(text, TMsgDlgType::mtError);
    }
    // Indexed by range kind; entry 0 is never read. Kind 3 becomes periods 9 to 12 and kind 5
    // periods 1 to 8; kinds 0 and 7 keep the periods passed.
    static constexpr std::array<std::pair<int, int>, 7> kindRanges{
        {{0, 0}, {1, 4}, {5, 8}, {9, 12}, {13, 16}, {1, 8}, {9, 16}}};
    if (kind >= 1 && kind <= 6) {
        first = kindRanges[static_cast<std::size_t>(kind)].first;
        lastPeriod = kindRanges[static_cast<std::size_t>(kind)].second;
    }
    if (kind > 0) {
        // A short year ends in an earlier period: its last range runs to
        // the settlement period 16.
        const int yearEnd = MonthToPeriodNo(MonthsBetween(AccInf.SIME, AccInf.KISHU, AccInf.KIMATU));
        // For example, kind 3 (periods 9 to 12) in a year whose last period number is 8 becomes 9
        // to 16.
        if (yearEnd < lastPeriod)
            lastPeriod = 16;
    }
    // The period arrays hold nothing outside 1 to 16.
    first = std::max(first, 1);
    lastPeriod = std::min(lastPeriod, 16);

    // Every row, totals included, is cleared first: ComputeAccountRangeColumns expects cleared
    // columns, and Totals adds onto the totals' columns.
    for (int i = 0; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        row.RangeOpening = row.RangeDebit = row.RangeCredit = row.RangeClosing = row.RangeRatio = row.RangeCompare = 0;
        for (THOJOUTIWAKE& sub : row.Hojo)
            sub.RangeOpening = sub.RangeDebit = sub.RangeCredit = sub.RangeClosing = 0;
    }
    // Rows before FirstAccountRowMedical are total rows; they get their columns only from Totals
    // and Formulas.
    for (int i = FirstAccountRowMedical; i <= last_; ++i)
        ComputeAccountRangeColumns(rows_[static_cast<std::size_t>(i)], noOpening, kind, first, lastPeriod);
    if (ProfitOpeningRestarts(kind, first))
        MoveProfitIntoRetainedEarnings();
    Totals();
    Formulas();
    Names();
    Ratios();
}

void MedicalRange::MoveProfitIntoRetainedEarnings()
{
    // A: the assets' openings, B: the liabilities' and net assets'. Their
    // difference is the profit of the periods before the range, which the
    // profit-and-loss accounts no longer carry.
    Currency assets = 0;
    Currency others = 0;
    // Row 0 takes the difference when no account carries system code 4, or when that code is
    // empty.
    TBALANCE* retained = &rows_[0];
    for (int i = FirstAccountRowMedical; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        const std::string& group = row.KMK.GROUPM1;
        // Group codes compare as strings: below "2000" counts as assets, "2000" up to below "4000"
        // as the other side, and higher groups are skipped.
        if (group < "2000")
            assets += DebitBalanceSide(row.KMK.TAISHAKU) ? row.RangeOpening : -row.RangeOpening;
        else if (group < "4000")
            others += DebitBalanceSide(row.KMK.TAISHAKU) ? -row.RangeOpening : row.RangeOpening;
        if (!AccInf.SystemCodes[4].empty() && row.KMK.KCODE == AccInf.SystemCodes[4])
            retained = &row;
    }
    // For example, assets of 1000 and others of 800 raise the retained opening by 200, and the
    // closing below is recomputed from the raised opening.
    retained->RangeOpening += assets - others;
    retained->RangeClosing =
        retained->RangeOpening + SignedMovement(retained->KMK.TAISHAKU, retained->RangeDebit, retained->RangeCredit);
}

void MedicalRange::Totals()
{
    // Counts restart at 0 for every total the rows reach. The callback then adds each account into
    // each total it belongs to: debit and credit as they are, the balances with the total's sign.
    // The total takes the side of the last account added.
    for (int t = 1; t <= MedicalLastTotal && t <= last_; ++t)
        T(t).SumCount = 0;
    ForEachAccountInTotal(rows_, last_, side_, [](int t, TBALANCE& total, const TBALANCE& account) {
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
    // These counts are carried over before the formulas, so totals 26, 28 and 30 also count the
    // accounts of 25, 27 and 29.
    for (auto [to, from] : {std::pair{26, 25}, std::pair{28, 27}, std::pair{30, 29}})
        T(to).SumCount += T(from).SumCount;
    // Formulas run in list order and read the rows live, so a later formula sees an earlier
    // target's new values; a negative sign subtracts that total.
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
    // Only the closing of row 54 is set here; its other columns keep their earlier values.
    T(54).RangeClosing = T(49).RangeClosing - T(45).RangeClosing - T(46).RangeClosing;
}

void MedicalRange::Names()
{
    if (!DM)
        return;  // no data module: nothing to read the names from
    const std::unique_ptr<db::Query> query = CreateAccQuery("ACCDAT", false);
    if (!query)
        return;
    // Each named total is read in its own transaction on IBTransactionDAT, which is committed per
    // row.
    db::Transaction& transaction = DM->IBTransactionDAT;
    // Only total rows carry a total's name: an account whose group code
    // happens to be a named total's keeps its own.
    for (int i = 0; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        if (!row.KMK.KCODE.empty() || !NamedTotal(row.KMK.GROUPM1))
            continue;
        // A database error is shown and the loop goes on with the next row; any other exception is
        // rolled back and propagates.
        try {
            if (!transaction.InTransaction())
                transaction.Start();
            query->SetSQL(
                "SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (BIN_AND( MB_JIGYOU,CAST(:KIND AS "
                "INTEGER))=CAST(:KIND2 AS INTEGER) ) AND (KGROUP=:KGROUP)");
            query->ParamByName("KIND").SetInteger(kind_);
            query->ParamByName("KIND2").SetInteger(kind_);
            query->ParamByName("KGROUP").SetString(row.KMK.GROUPM1);
            query->Open();
            // When no row matches, the name is unchanged. With MODIFY 1 the name depends on the
            // sign of the closing Formulas computed, so Names must run after Formulas.
            if (!query->Eof()) {
                if (query->FieldByName("MODIFY").AsInteger() == 1) {
                    std::string name = query->FieldByName(row.RangeClosing >= 0 ? "PLUSNAME" : "MINUSNAME").AsString();
                    if (kind_ == 0 || kind_ == 255)
                        ReplaceAll(name, "医業", "事業");
                    row.KMK.KNAME = name;
                } else {
                    row.KMK.KNAME = query->FieldByName("PLUSNAME").AsString();
                }
            }
            query->Close();
            transaction.Commit();
        } catch (const db::FbError& error) {
            query->Close();
            if (transaction.InTransaction())
                transaction.Rollback();
            ShowFBError(error, TotalNameTitle);
        } catch (...) {
            query->Close();
            if (transaction.InTransaction())
                transaction.Rollback();
            throw;
        }
    }
}

void MedicalRange::Ratios()
{
    // The bases are read once: codes 1000 to 1900 divide by total 11, 2000 to 3900 by total 24,
    // and 4000 to 9500 by total 32.
    const Currency bases[] = {T(11).RangeClosing, T(24).RangeClosing, T(32).RangeClosing};
    for (int i = 0; i <= last_; ++i) {
        TBALANCE& row = rows_[static_cast<std::size_t>(i)];
        const std::string& code = ComparisonCode(row.KMK, side_);
        int number = 0;
        // A code that does not parse leaves number 0, and the row is skipped and keeps the 0 ratio
        // Run set; a zero base is skipped the same way.
        std::from_chars(code.data(), code.data() + code.size(), number);
        const int range = number >= 1000 && number <= 1900   ? 0
                          : number >= 2000 && number <= 3900 ? 1
                          : number >= 4000 && number <= 9500 ? 2
                                                             : -1;
        if (range < 0 || bases[range] == 0)
            continue;
        // For example, a closing of 250 over a base of 1000 passes 0.25 to RatioToPercent, and
        // that result goes through ClampPercent.
        row.RangeRatio =
            ClampPercent(RatioToPercent(static_cast<double>(row.RangeClosing) / static_cast<double>(bases[range])));
    }
}

}  // namespace

// Throws std::out_of_range for a last outside the rows, before anything is computed.
void CalcBalancePeriodsMedical(std::span<TBALANCE> rows, int last, std::int32_t noOpening, std::int32_t kind,
                               std::int32_t first, std::int32_t lastPeriod, std::int32_t businessKind)
{
    MedicalRange(rows, last, businessKind).Run(noOpening, kind, first, lastPeriod);
}
