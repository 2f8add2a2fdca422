/*
 * Fills account rows from the first account row onward, one per record of an open trial-balance
 * result, with master fields, periods, layout-specific columns and an order key. The settlement
 * and fixed-form layouts remember where the three note accounts landed; after the result is
 * closed, OffsetNotes merges the discounted and endorsed notes into the receivable notes row and
 * shows each of them in row 48 or 49.
 */
#include "calc/engine/general/TrialBalanceRead.h"

#include "calc/engine/core/SettlementRegrouping.h"
#include "calc/engine/core/TrialBalanceRecord.h"
#include "calc/engine/general/TrialBalanceTotals.h"
#include "foundation/text/StringUtils.h"

#include <array>
#include <optional>
#include <span>
#include <cstdio>
#include <string>

namespace {

// Notes not seen while reading are looked up in the filled rows or the account master; 0 means not
// found.
void OffsetNotes(TTrialBalanceContext& load, bool notesOffset, std::array<int, 3> remembered, int last)
{
    // 受取手形, 割引手形, 裏書手形
    for (std::size_t i = 0; i < remembered.size(); ++i)
        if (remembered[i] == 0)
            remembered[i] = FindSpecialAccountRow(load, load.Company().NoteAccountCodes[i], notesOffset, last);
    // When the discounted and endorsed notes resolve to one row, that row is merged once, into row
    // 48.
    if (remembered[1] == remembered[2])
        remembered[2] = 0;
    const int receivable = remembered[0];
    if (receivable == 0)
        return;
    if (remembered[1] != 0)
        MergeIntoSpecialRow(load, receivable, remembered[1], 48);
    if (remembered[2] != 0)
        MergeIntoSpecialRow(load, receivable, remembered[2], 49);
}

}  // namespace

int ReadTrialBalanceRows(TTrialBalanceContext& load, bool Settlement, bool NotesOffset)
{
    db::Query& query = *load.Query;
    std::array<int, 3> noteRows{};  // 受取手形, 割引手形, 裏書手形
    int last = FirstAccountRowGeneral - 1;
    query.Open();
    // Columns are looked up from the first record and reused for every record and sub-account; an
    // empty result never builds them.
    std::optional<TTrialBalanceColumns> columns;
    while (!query.Eof()) {
        if (!columns)
            columns.emplace(query);
        // Group 9900 records are skipped before the limit check, so they take no row.
        if (query.FieldByName("GROUPM1").AsString() == "9900") {
            query.Next();
            continue;
        }
        // With a last table row of 550 the message names 500 accounts, and the 501st account
        // throws before any write.
        if (last + 1 > load.Table.Last())
            throw TTrialBalanceError("科目数が集計できる上限（" +
                                     std::to_string(load.Table.Last() - (FirstAccountRowGeneral - 1)) +
                                     "科目）を超えています。");
        const int index = ++last;
        TBALANCE& row = load.Table.Row(index);
        row.KMK.GROUPM1 = query.FieldByName("GROUPM1").AsString();
        row.KMK.GROUPM2 = query.FieldByName("GROUPM2").AsString();
        row.KMK.USERCODE = query.FieldByName("USERCODE").AsString();
        row.KMK.KCODE = query.FieldByName("KCODE").AsString();
        row.KMK.KNAME = query.FieldByName("KNAME").AsString();
        row.KMK.BSPL = query.FieldByName("BSPL").AsString();
        row.KMK.TAISHAKU = query.FieldByName("TAISHAKU").AsInteger();

        int n = 0;
        if (load.Request.Layout == TBalanceLayout::AllAccounts && !Settlement) {
            n = query.FieldByName("HOJCNT").AsInteger();
        } else if (load.Request.Layout == TBalanceLayout::FixedFormA4 ||
                   load.Request.Layout == TBalanceLayout::FixedFormA3 || Settlement) {
            row.MSTREC = query.FieldByName("MSTREC").AsInteger();
            row.SUBREC = query.FieldByName("SUBREC").AsInteger();
            // An empty note code matches nothing; an account code seen twice keeps the later row.
            for (std::size_t i = 0; i < noteRows.size(); ++i)
                if (!load.Company().NoteAccountCodes[i].empty() && row.KMK.KCODE == load.Company().NoteAccountCodes[i])
                    noteRows[i] = index;
        }
        AddTrialBalancePeriods(row, query, *columns, row.KMK.TAISHAKU);

        if (Settlement && load.Request.Scope == TBalanceScope::SettlementPriorYear) {
            // The prior year's periods, from its opening KISHU1.
            const Currency opening = query.FieldByName("KISHU1").AsCurrency();
            // Chained from KISHU1: an opening of 100 with changes of 10 and -5 gives balances of
            // 110 and then 105.
            for (int j = -15; j <= 0; ++j) {
                const Currency value = query.FieldByName(TwoDigits("ZANM", -j)).AsCurrency();
                row.PeriodChange[j] = value;
                row.PeriodBalance[j] = (j == -15 ? opening : row.PeriodBalance[j - 1]) + value;
            }
        }
        if (Settlement && load.Company().KAISINO > 1) {
            // Data that starts during the year: the periods before its start.
            const int m = PeriodsBeforeStart(load.Company().KAISINO, 0);
            row.KISHU0 = query.FieldByName("KISHU0").AsCurrency();
            for (int j = 1; j <= m; ++j) {
                const Currency value = query.FieldByName(TwoDigits("ZANP", j)).AsCurrency();
                row.PeriodChange[j] = value;
                row.PeriodBalance[j] = (j == 1 ? row.KISHU0 : row.PeriodBalance[j - 1]) + value;
            }
        }

        std::string key;
        if (load.Request.Layout == TBalanceLayout::AllAccounts)
            key = (row.KMK.GROUPM1 == "5300" ? std::string("5881") : row.KMK.GROUPM2) + FixLenStrL(row.KMK.USERCODE, 4);
        else if (load.Request.Layout == TBalanceLayout::FixedFormA4 ||
                 load.Request.Layout == TBalanceLayout::FixedFormA3)
            key = TwoDigits(row.KMK.GROUPM2, row.SUBREC);
        else {
            // Individual companies regroup GROUPM1 before it forms the key.
            if (load.Company().DATATYPE == TDataKind::Individual)
                row.KMK.GROUPM1 = RegroupedForIndividual(row.KMK.GROUPM1, row.MSTREC, load.Company().CODETYPE);
            key = TwoDigits(row.KMK.GROUPM1, row.SUBREC);
        }
        load.Table.OrderEntry(index) = TQSORT{key, index};

        // Moving past the account first puts the query on the first of its sub-account records.
        query.Next();
        if (load.Request.Layout == TBalanceLayout::AllAccounts && !Settlement && n >= 1)
            ReadTrialBalanceSubAccounts(query, *columns, row, n);
    }
    query.Close();
    // The offset runs only for corporations with SettlementBillOffset, after the whole result is
    // read, so every note row exists.
    if ((Settlement || NotesOffset) && load.Company().DATATYPE == TDataKind::Corporation &&
        load.Company().SettlementBillOffset)
        OffsetNotes(load, NotesOffset, noteRows, last);
    return last;
}
