#pragma once
// Adding the lines of an earlier-year or a budget result into the balance
// rows a trial-balance load has filled, for either chart. The charts differ
// only in how a line finds its row (and sub-account); that they pass in as
// a finder made once per result from its columns.
//
// Both readers open the query (its SQL and parameters set), read every
// line, and close it; a result without lines asks nothing of its columns.
// Database errors pass on, as does db::FbError for a column the result does
// not have.

#include "calctables/BalanceRows.h"
#include "platform/db/Query.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The positions of the named columns of one open result, found once: the
// budget results carry some eighty columns a line, and finding each by
// name on every line cost more than reading it.
class TResultColumns final {
public:
    explicit TResultColumns(const db::Query& query);

    // The column's index; db::FbError when the result has none of that
    // (upper-case) name.
    std::size_t operator()(const std::string& name) const;

private:
    std::vector<std::string> names_;  // upper case, by index
};

// Where one result line adds into: its row, and the row's entry of the
// line's sub-account (null when the line has none or the row's list does
// not hold it).
struct TBalanceLineTarget {
    TBALANCE* row;
    THOJOUTIWAKE* sub;
};

// Finds the target of the line the query stands on.
using TLineTargetFinder = std::function<TBalanceLineTarget()>;
// Makes the finder of one open result from its columns.
using TMakeLineTargetFinder = std::function<TLineTargetFinder(const db::Query&, const TResultColumns&)>;

// The lines of an earlier-year statement (NENDO, KISHU, ZAN01 to ZAN16):
// NENDO 0 fills this year's periods before the data's start month from 1
// on, 1 the previous year (-15 to 0), 2 the one before (-31 to -16, its
// opening also at -32); each year's opening adds into the row's
// OpeningByYear[1 + NENDO], this year's also into [0], and is set there on
// the sub-account. A year's first period takes its opening and movement,
// every later one the balance before it plus its movement, so that results
// added one after the other still give running balances. The row of the
// account openingAsChange (none when empty) also counts its opening as its
// first period's change. Lines of any other NENDO are passed over.
// dataStartMonth is the month number (1-16) the open data starts with.
void AddEarlierYearLines(db::Query& query, const TMakeLineTargetFinder& makeFinder, std::string_view openingAsChange,
                         std::int32_t dataStartMonth);

// The lines of a budget statement: the first budget YOSAN01 to YOSAN15
// always; with allAccounts also the three budgets by month (YOSAN, YOSAN2,
// YOSAN3) and the actual figures JISSEKI01 to JISSEKI16 with their
// entered-figure counts JKUBUN01 to JKUBUN16. A quarter's settlement figure
// (4, 8, 12, 16) joins the quarter's last month while that month has no
// entered figure.
void AddBudgetLines(db::Query& query, const TMakeLineTargetFinder& makeFinder, bool allAccounts);
