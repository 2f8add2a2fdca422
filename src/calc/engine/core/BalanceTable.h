#pragma once
// The balance rows of one load and their order entries, held together at
// one capacity (the chart's: BalanceChart.h), with the totals' names the
// load read beside them.
//
// Row 0 is a scratch row: sums aimed at a total the table does not reach
// land there and are never read. Order entry i names a row and its sort key;
// after a load the entries, read in order, give the rows as they are to be
// written. The table has as many order entries as rows: every row a load
// fills has its entry.
//
// Every index is checked: an index outside 0 to Last throws
// std::out_of_range rather than reaching past the table.

#include "calc/engine/core/TotalNames.h"
#include "calctables/BalanceRows.h"
#include "foundation/text/KeySort.h"

#include <span>
#include <utility>
#include <vector>

// The key of a row that sorts last: the single half-width "ﾟ" (0xDF in
// CP932), after digits, letters and kana.
inline constexpr const char* LastOrderKey = "\xEF\xBE\x9F";

class BalanceTable final {
public:
    // Rows and order entries 0 to capacity - 1, cleared (Clear); a capacity
    // below 1 leaves no scratch row and throws std::out_of_range.
    explicit BalanceTable(int capacity);

    int Capacity() const { return static_cast<int>(rows_.size()); }
    // The last index of the rows and of the order entries.
    int Last() const { return Capacity() - 1; }
    bool HasRow(int index) const { return index >= 0 && index <= Last(); }

    const TBALANCE& Row(int index) const;
    TBALANCE& Row(int index) { return const_cast<TBALANCE&>(std::as_const(*this).Row(index)); }
    const TQSORT& OrderEntry(int index) const;
    TQSORT& OrderEntry(int index) { return const_cast<TQSORT&>(std::as_const(*this).OrderEntry(index)); }
    // The row at index, or the scratch row 0 when the table does not reach
    // it (a total that a short table has no room for).
    TBALANCE& RowOrScratch(int index) { return rows_[static_cast<std::size_t>(HasRow(index) ? index : 0)]; }

    std::span<TBALANCE> Rows() { return rows_; }
    std::span<const TBALANCE> Rows() const { return rows_; }
    std::span<TQSORT> Order() { return order_; }
    std::span<const TQSORT> Order() const { return order_; }

    // Empties every row and its sub-accounts, sets order entry i to ("ﾟ", i)
    // and forgets the totals' names: a table that a load reuses keeps
    // nothing of the previous load.
    void Clear();

    // Sorts the order entries first to last (cut to the table) by key.
    void SortOrder(int first, int last);

    TTotalNames& TotalNames() { return totalNames_; }
    const TTotalNames& TotalNames() const { return totalNames_; }

private:
    std::vector<TBALANCE> rows_;
    std::vector<TQSORT> order_;
    TTotalNames totalNames_;
};
