/*
 * Adds the lines of earlier-year and budget results into balance rows and their sub-account
 * entries. Each reader opens its query, resolves column positions once through TResultColumns, and
 * builds a finder with the caller's factory. It then walks the lines, asking the finder for each
 * line's target. AddYear builds running balances per period and AddBudget spreads the budget and
 * actual columns.
 */
#include "calc/engine/core/BalanceLines.h"

#include "calctables/FiscalDates.h"
#include "calc/engine/core/TrialBalanceRecord.h"
#include "platform/AsciiText.h"
#include "platform/db/FbError.h"

#include <array>

namespace {

// Adds a year's opening and movements into periods first to first + count
// - 1 of a row or a sub-account entry.
template <typename Target>
void AddYear(Target& target, int first, int count, Currency opening, const std::array<Currency, 17>& movement,
             bool openingIsChange)
{
    // Period p runs from first for count periods: year 1 (first -15, count 16) fills -15 to 0, and
    // a count of 0 fills nothing.
    for (int i = 1; i <= count; ++i) {
        const int p = first + i - 1;
        const Currency change = movement[static_cast<std::size_t>(i)];
        // The first period adds, so several lines for one row accumulate; later periods take the
        // previous balance plus the change summed so far, which already includes earlier lines'
        // changes.
        if (i == 1) {
            target.PeriodBalance[p] += opening + change;
            target.PeriodChange[p] += change + (openingIsChange ? opening : 0);
        } else {
            target.PeriodChange[p] += change;
            target.PeriodBalance[p] = target.PeriodBalance[p - 1] + target.PeriodChange[p];
        }
    }
}

// Column positions of one budget result; index 0 of each period array is unused because periods
// start at 1.
struct TBudgetColumns {
    std::array<std::array<std::size_t, 3>, 16> budget{};  // periods 1 to 15: YOSAN, YOSAN2, YOSAN3
    std::array<std::size_t, 17> actual{};
    std::array<std::size_t, 17> entered{};
};

// Values of the current line, reused across lines; without allAccounts only budget slot 0 is read
// and filled.
struct TBudgetLine {
    std::array<std::array<Currency, 3>, 16> budget{};
    std::array<Currency, 17> actual{};
    std::array<std::int32_t, 17> entered{};
};

template <typename Target>
void AddBudget(Target& target, const TBudgetLine& line, bool allAccounts)
{
    for (std::size_t j = 1; j <= 15; ++j)
        target.YOSAN[j] += line.budget[j][0];
    if (!allAccounts)
        return;
    for (std::size_t b = 0; b < 3; ++b)
        for (std::size_t j = 1; j <= 15; ++j)
            target.Budgets[b][j] += line.budget[j][b];
    // Example: j 4 gives s 3, and period 3 was handled just before, so a JKUBUN03 count on this
    // line (or flags from earlier lines) keeps the quarter figure out of period 3.
    for (std::size_t j = 1; j <= 16; ++j) {
        // A quarter's settlement shows with the quarter's last month,
        // unless that month's figure was entered.
        const std::size_t s = j % 4 == 0 ? j - 1 : j;
        if (s == j || target.PeriodFlags[s] == 0) {
            target.JISSEKI[s] += line.actual[j];
            target.PeriodFlags[s] += line.entered[j];
        }
    }
}

}  // namespace

// Names are upper-cased once, so lookups by upper-case name match however the driver reports them.
TResultColumns::TResultColumns(const db::Query& query)
{
    names_.reserve(query.FieldCount());
    for (std::size_t i = 0; i < query.FieldCount(); ++i)
        names_.push_back(ascii::Upper(query.FieldByIndex(i).Name()));
}

// Linear search, where the first column of a repeated name wins; a missing name throws
// db::FbError, which passes on to the reader's caller.
std::size_t TResultColumns::operator()(const std::string& name) const
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return i;
    throw db::FbError("the query has no field " + name);
}

void AddEarlierYearLines(db::Query& query, const TMakeLineTargetFinder& makeFinder, std::string_view openingAsChange,
                         std::int32_t dataStartMonth)
{
    // The current year's periods before the data's first month; none when
    // the data starts with the year.
    const int before = MonthToPeriodNo(dataStartMonth - 1) - 1;
    query.Open();
    if (!query.Eof()) {
        // Columns and finder are made only after a line is seen, so an empty result never looks up
        // a column.
        const TResultColumns columns(query);
        const TLineTargetFinder find = makeFinder(query, columns);
        const std::size_t nendo = columns("NENDO");
        const std::size_t kishu = columns("KISHU");
        std::array<std::size_t, 17> zan{};
        for (int i = 1; i <= 16; ++i)
            zan[static_cast<std::size_t>(i)] = columns(TwoDigits("ZAN", i));
        std::array<Currency, 17> movement{};
        for (; !query.Eof(); query.Next()) {
            const std::int32_t n = query.FieldByIndex(nendo).AsInteger();
            // Lines of an unknown year are dropped before the finder runs.
            if (n < 0 || n > 2)
                continue;
            const TBalanceLineTarget target = find();
            const Currency opening = query.FieldByIndex(kishu).AsCurrency();
            for (std::size_t i = 1; i <= 16; ++i)
                movement[i] = query.FieldByIndex(zan[i]).AsCurrency();
            // Year n starts at period 1, -15 or -31; the earlier years take all 16 periods, this
            // year only those before the data's start.
            static constexpr int firstIndex[] = {1, -15, -31};
            const int first = firstIndex[n];
            const int count = n == 0 ? before : 16;
            const auto year = static_cast<std::size_t>(1 + n);

            TBALANCE& row = *target.row;
            if (n == 0)
                row.OpeningByYear[0] += opening;
            row.OpeningByYear[year] += opening;
            // Period -32 keeps only the opening of the year before last; AddYear never reads it.
            if (n == 2)
                row.PeriodBalance[-32] += opening;
            const bool openingIsChange = !openingAsChange.empty() && row.KMK.KCODE == openingAsChange;
            AddYear(row, first, count, opening, movement, openingIsChange);
            if (THOJOUTIWAKE* sub = target.sub) {
                // Sub-account openings are assigned, so a later line for the same sub-account
                // replaces them, while the row's openings add up.
                if (n == 0)
                    sub->OpeningByYear[0] = opening;
                sub->OpeningByYear[year] = opening;
                if (n == 2)
                    sub->PeriodBalance[-32] += opening;
                AddYear(*sub, first, count, opening, movement, false);
            }
        }
    }
    query.Close();
}

void AddBudgetLines(db::Query& query, const TMakeLineTargetFinder& makeFinder, bool allAccounts)
{
    query.Open();
    if (!query.Eof()) {
        const TResultColumns columns(query);
        const TLineTargetFinder find = makeFinder(query, columns);
        TBudgetColumns at;
        for (int j = 1; j <= 15; ++j) {
            auto& b = at.budget[static_cast<std::size_t>(j)];
            b[0] = columns(TwoDigits("YOSAN", j));
            // The second and third budgets, actuals and entered counts are looked up only with
            // allAccounts, so a result without those columns still loads.
            if (allAccounts) {
                b[1] = columns(TwoDigits("YOSAN2", j));
                b[2] = columns(TwoDigits("YOSAN3", j));
            }
        }
        if (allAccounts) {
            for (int j = 1; j <= 16; ++j) {
                at.actual[static_cast<std::size_t>(j)] = columns(TwoDigits("JISSEKI", j));
                at.entered[static_cast<std::size_t>(j)] = columns(TwoDigits("JKUBUN", j));
            }
        }
        TBudgetLine line;
        const std::size_t budgets = allAccounts ? 3 : 1;
        for (; !query.Eof(); query.Next()) {
            for (std::size_t j = 1; j <= 15; ++j)
                for (std::size_t b = 0; b < budgets; ++b)
                    line.budget[j][b] = query.FieldByIndex(at.budget[j][b]).AsCurrency();
            if (allAccounts) {
                for (std::size_t j = 1; j <= 16; ++j) {
                    line.actual[j] = query.FieldByIndex(at.actual[j]).AsCurrency();
                    line.entered[j] = query.FieldByIndex(at.entered[j]).AsInteger();
                }
            }
            // The finder reads the line the query stands on; it must return a row, while sub may
            // be null.
            const TBalanceLineTarget target = find();
            AddBudget(*target.row, line, allAccounts);
            if (target.sub)
                AddBudget(*target.sub, line, allAccounts);
        }
    }
    query.Close();
}
