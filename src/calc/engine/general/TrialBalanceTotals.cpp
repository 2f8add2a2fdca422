/*
 * Gives the load's total rows their groups, names, sides and order entries from ACCTOTALNAME and
 * hides the totals that a statement kind or department setting leaves out. It also lists a group's
 * departments, maps a mid-year start to the periods before it, and finds and merges the note
 * accounts for the notes offset. Each query step runs on the load's one query, and QueryCloser
 * closes it on every way out so the next step can set new SQL.
 */
#include "calc/engine/general/TrialBalanceTotals.h"

#include "calctables/AccountCodeTables.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Closes the load's query however the step ends.
class QueryCloser final {
public:
    explicit QueryCloser(db::Query& query) : query_(query) {}
    // The destructor closes the query even when a read throws; copying is deleted so the query is
    // closed by one owner.
    ~QueryCloser() { query_.Close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    db::Query& query_;
};

int TotalRow(int total)
{
    // The at call throws std::out_of_range for a number past the table of totals.
    return AccountCodeTables().TotalRow.at(static_cast<std::size_t>(total));
}

// The settlement heading as a total position shows it; nothing for the
// positions that keep PLUSNAME.
std::optional<std::string> SettlementHeading(int position, const std::string& text)
{
    // position is the ACCTOTALNAME row number: the listed rows get 【】, rows 6 to 8 full-width
    // parentheses, and rows 19 and 22 the bare text.
    static constexpr std::array bracketed{5, 9, 10, 12, 13, 14, 23, 24, 25, 28, 30, 31, 32, 33, 37, 39, 40, 42, 43, 46};
    if (std::find(bracketed.begin(), bracketed.end(), position) != bracketed.end())
        return "【" + text + "】";
    if (position >= 6 && position <= 8)
        return "（" + text + "）";
    if (position == 19 || position == 22)
        return text;
    return std::nullopt;
}

// Clearing both group codes and moving the key to LastOrderKey takes the total out of its group;
// the name stays unless clearName is set.
void HideTotal(TTrialBalanceContext& load, int total, bool clearName)
{
    const int row = TotalRow(total);
    if (!load.Table.HasRow(row))
        return;
    TBALANCE& r = load.Table.Row(row);
    r.KMK.GROUPM1.clear();
    r.KMK.GROUPM2.clear();
    if (clearName)
        r.KMK.KNAME.clear();
    if (load.Table.HasRow(row))
        load.Table.OrderEntry(row).Key = LastOrderKey;
}

}  // namespace

void SetupTotalRows(TTrialBalanceContext& load, bool departmentScope)
{
    db::Query& query = *load.Query;
    {
        const QueryCloser closer(query);
        // Ordered by group, so two records for one row number leave the later group's values.
        query.SetSQL("SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ");
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const std::int32_t a = query.FieldByName("ARRAYNUM").AsInteger();
            // Only rows from 1 to the one before the first account row are total rows, so account
            // rows are never touched here.
            if (a < 1 || a >= FirstAccountRowGeneral || !load.Table.HasRow(a))
                continue;
            TBALANCE& row = load.Table.Row(a);
            const std::string group = query.FieldByName("KGROUP").AsString();
            row.KMK.GROUPM1 = group;
            row.KMK.GROUPM2 = group;
            row.KMK.KCODE.clear();
            row.KMK.KNAME = query.FieldByName("PLUSNAME").AsString();
            // Settlement kind 10 and the prior year show KESSAN_TEXT where KESSAN_USE is 1 and the
            // row has a heading form.
            if ((load.Request.Scope == TBalanceScope::SettlementKind10 ||
                 load.Request.Scope == TBalanceScope::SettlementPriorYear) &&
                query.FieldByName("KESSAN_USE").AsInteger() == 1) {
                if (auto heading = SettlementHeading(a, query.FieldByName("KESSAN_TEXT").AsString()))
                    row.KMK.KNAME = std::move(*heading);
            }
            const auto kind = static_cast<TStatementKind>(query.FieldByName("KESKUBUN").AsInteger());
            // Only totals common to all statements or of the requested kind get a side and an
            // order entry; groups compare as text, so "3340" is B and "5100" is P.
            if (kind == TStatementKind::Common || kind == load.Request.KESKUBUN) {
                row.KMK.BSPL = group < "4000" ? "B" : "P";
                if (load.Table.HasRow(a))
                    load.Table.OrderEntry(a) = TQSORT{row.KMK.GROUPM1, a};
            }
        }
        // Total 29 copies the name of total 35, the manufacturing cost.
        if (load.Table.HasRow(TotalRow(29)) && load.Table.HasRow(TotalRow(35)))
            load.Table.Row(TotalRow(29)).KMK.KNAME = load.Table.Row(TotalRow(35)).KMK.KNAME;
        // The settlement kind hides totals 3, 4 and 2 but keeps their names; every other kind
        // hides total 47.
        if (load.Request.KESKUBUN == TStatementKind::Settlement) {
            for (int total : {3, 4, 2})
                HideTotal(load, total, false);
        } else {
            HideTotal(load, 47, false);
        }
    }
    if (!departmentScope)
        return;
    const QueryCloser closer(query);
    query.SetSQL("SELECT BUMON FROM ACCDEF1 WHERE REC=1");
    query.Open();
    // A missing ACCDEF1 record, or a BUMON other than 1, hides nothing.
    if (!query.Eof() && query.FieldByName("BUMON").AsInteger() == 1) {
        // Department statements show neither the balance sheet nor the
        // non-operating, extraordinary and tax totals.
        for (int total = 1; total <= 27; ++total)
            HideTotal(load, total, true);
        for (int total = 42; total <= 45; ++total)
            HideTotal(load, total, true);
    }
}

void ListGroupDepartments(TTrialBalanceContext& load)
{
    // Cleared first so an earlier group's members do not remain; a group with no members gives an
    // empty list.
    load.Departments.clear();
    db::Query& query = *load.Query;
    const QueryCloser closer(query);
    // The group code is a parameter, never text spliced into the statement.
    query.SetSQL("SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE");
    query.ParamByName("GCODE").SetString(load.Request.BCODE);
    query.Open();
    for (; !query.Eof(); query.Next())
        load.Departments.push_back(query.FieldByName("BCODE").AsString());
}

std::int32_t PeriodsBeforeStart(std::int32_t kaisino, std::int32_t fallback)
{
    // Every fourth period is skipped: a start of 4 gives 4, 7 gives 8 and 12 gives 14; outside 1
    // to 12 the fallback is returned.
    static constexpr std::array<std::int32_t, 12> before{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    if (kaisino < 1 || kaisino > 12)
        return fallback;
    return before[static_cast<std::size_t>(kaisino - 1)];
}

std::int32_t FindSpecialAccountRow(TTrialBalanceContext& load, const std::string& code, bool notesOffsetMode, int last)
{
    // last is clamped to the table, and 0 stands for no row because account rows start later.
    last = std::min(last, load.Table.Last());
    if (code.empty())
        return 0;  // the data names no such account
    // In notes-offset mode the code is matched against KCODE; otherwise the account master's
    // EXT1_KS line is matched against MSTREC.
    if (notesOffsetMode) {
        for (int i = FirstAccountRowGeneral; i <= last; ++i)
            if (load.Table.Row(i).KMK.KCODE == code)
                return i;
        return 0;
    }
    // Outside a running load there is no unit to read in.
    if (!load.Unit)
        return 0;
    const std::unique_ptr<db::Query> statement = load.Unit->NewStatement();
    statement->SetSQL("SELECT EXT1_KS FROM KAMOKUMST WHERE KCODE=:TOKUTEI AND USE>0 ");
    statement->ParamByName("TOKUTEI").SetString(code);
    statement->ExecSQL();
    if (statement->Eof())
        return 0;
    const std::int32_t line = statement->FieldByName("EXT1_KS").AsInteger();
    statement->Close();
    for (int i = FirstAccountRowGeneral; i <= last; ++i)
        if (load.Table.Row(i).MSTREC == line)
            return i;
    return 0;
}

void MergeIntoSpecialRow(TTrialBalanceContext& load, int r, int s, int t)
{
    // Adds source s into receiving row r, copies s's account fields and figures into the shown row
    // t, then empties s and moves its key to LastOrderKey.
    TBALANCE& receiving = load.Table.Row(r);
    TBALANCE& source = load.Table.Row(s);
    TBALANCE& shown = load.Table.Row(t);
    shown.KMK.GROUPM1 = source.KMK.GROUPM1;
    shown.KMK.GROUPM2 = source.KMK.GROUPM2;
    shown.KMK.USERCODE = source.KMK.USERCODE;
    shown.KMK.KCODE = source.KMK.KCODE;
    shown.KMK.KNAME = source.KMK.KNAME;
    shown.KMK.BSPL = source.KMK.BSPL;
    shown.KMK.TAISHAKU = source.KMK.TAISHAKU;
    shown.KAISIZAN = source.KAISIZAN;
    // The opening joins the receiving row on its balance side: an account of
    // the other side (the notes given away are credit balances) lowers it.
    // This keeps KAISIZAN equal to the merged PeriodBalance[0] below.
    if (DebitBalanceSide(source.KMK.TAISHAKU) == DebitBalanceSide(receiving.KMK.TAISHAKU))
        receiving.KAISIZAN += source.KAISIZAN;
    else
        receiving.KAISIZAN -= source.KAISIZAN;
    // The loop climbs from -15, so PeriodBalance[0] is adjusted before period 1 builds on it.
    for (int i = -15; i <= 16; ++i) {
        if (i >= 1) {
            receiving.KAR[i] += source.KAR[i];
            receiving.KAS[i] += source.KAS[i];
            // Periods 1 to 16 of r are rebuilt from the summed debits and credits on r's own side.
            receiving.PeriodChange[i] = SignedMovement(receiving.KMK.TAISHAKU, receiving.KAR[i], receiving.KAS[i]);
            receiving.PeriodBalance[i] = receiving.PeriodBalance[i - 1] + receiving.PeriodChange[i];
            shown.KAR[i] = source.KAR[i];
            shown.KAS[i] = source.KAS[i];
            shown.PeriodChange[i] = source.PeriodChange[i];
            shown.PeriodBalance[i] = source.PeriodBalance[i];
            // s's debits and credits are zeroed only after t has copied them.
            source.KAR[i] = 0;
            source.KAS[i] = 0;
        } else if (DebitBalanceSide(receiving.KMK.TAISHAKU)) {
            receiving.PeriodBalance[i] -= source.PeriodBalance[i];
            receiving.PeriodChange[i] -= source.PeriodChange[i];
        } else {
            receiving.PeriodBalance[i] += source.PeriodBalance[i];
            receiving.PeriodChange[i] += source.PeriodChange[i];
        }
        source.PeriodChange[i] = 0;
        source.PeriodBalance[i] = 0;
    }
    source.KAISIZAN = 0;
    if (load.Table.HasRow(s))
        load.Table.OrderEntry(s).Key = LastOrderKey;
}
