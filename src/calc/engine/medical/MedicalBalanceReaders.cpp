/*
 * Adapts the shared earlier-year and budget line readers to the medical chart. For each statement
 * it supplies a row finder that matches result lines to the rows the trial balance filled. The
 * finder indexes the account rows once, when it receives the result columns, then looks each line
 * up by key.
 */
#include "calc/engine/medical/MedicalBalanceReaders.h"
#include "calc/engine/core/BusinessKinds.h"

#include "calc/engine/core/BalanceLines.h"
#include "calc/engine/core/TrialBalanceRecord.h"

#include <map>
#include <string>

namespace {

// Finds the row of a line as the trial balance placed it: the first
// account row of the key, else the scratch row 0.
class TRowFinder final {
public:
    // Column positions are looked up by name once and read by index on each line. Rows with an
    // empty code are skipped, and emplace keeps the first row of a key, so a repeated key resolves
    // to its lowest row.
    TRowFinder(const TMedicalReadSetting& setting, const db::Query& query, const TResultColumns& columns)
        : setting_(setting), query_(query), byCode_(setting.Layout == TBalanceLayout::AllAccounts)
    {
        if (byCode_) {
            first_ = columns("KCODE");
            second_ = columns("HCODE");
        } else {
            first_ = columns("KGROUP");
            second_ = columns("SUBREC");
        }
        const bool fourth = businesskind::UsesSecondGrouping(setting.BusinessKind);
        for (int i = FirstAccountRowMedical; i <= setting.Table.Last(); ++i) {
            const TBALANCE& row = setting.Table.Row(i);
            const std::string& code = byCode_ ? row.KMK.KCODE : fourth ? row.KMK.GroupCode4 : row.KMK.GROUPM2;
            // A row the load left empty is no line's.
            if (!code.empty())
                index_.emplace(byCode_ ? code : TwoDigits(code + "|", row.SUBREC), i);
        }
    }

    TBalanceLineTarget operator()() const
    {
        const std::string first = query_.FieldByIndex(first_).AsString();
        // Built the same way as the index key in the constructor, so the two match.
        const std::string key = byCode_ ? first : TwoDigits(first + "|", query_.FieldByIndex(second_).AsInteger());
        const auto found = index_.find(key);
        // An unmatched key lands in the scratch row 0 rather than being dropped.
        TBALANCE& row = setting_.Table.Row(found == index_.end() ? 0 : found->second);
        if (!byCode_ || found == index_.end())
            return {&row, nullptr};
        const std::string hcode = query_.FieldByIndex(second_).AsString();
        for (THOJOUTIWAKE& sub : row.Hojo)
            if (sub.HCODE == hcode)
                return {&row, &sub};
        return {&row, nullptr};
    }

private:
    // References: the setting, its table and the query must outlive the finder.
    const TMedicalReadSetting& setting_;
    const db::Query& query_;
    bool byCode_;
    std::size_t first_ = 0;
    std::size_t second_ = 0;
    std::map<std::string, int> index_;  // the first row of each key
};

TMakeLineTargetFinder RowFinder(const TMedicalReadSetting& setting)
{
    // The factory captures the setting by reference, so the setting must outlive every finder made
    // from it.
    return [&setting](const db::Query& query, const TResultColumns& columns) -> TLineTargetFinder {
        return TRowFinder(setting, query, columns);
    };
}

}  // namespace

void ClearOpeningsForEarlierYears(BalanceTable& table, std::int32_t dataStartMonth)
{
    if (dataStartMonth <= 1)
        return;
    for (TBALANCE& row : table.Rows()) {
        // Every row, total rows and scratch row included.
        row.OpeningByYear[0] = 0;
        row.OpeningByYear[1] = 0;
    }
}

void ReadMedicalEarlierYears(db::Query& query, const TMedicalReadSetting& setting)
{
    // The chart's account whose opening is its first period's change.
    AddEarlierYearLines(query, RowFinder(setting), "9301", setting.DataStartMonth);
}

void ReadMedicalBudgets(db::Query& query, const TMedicalReadSetting& setting)
{
    AddBudgetLines(query, RowFinder(setting), setting.Layout == TBalanceLayout::AllAccounts);
}
