/*
 * Keeps rows and order entries at one size and checks every indexed access against it.
 */
#include "calc/engine/core/BalanceTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Example: index 5 in a five-row table throws "balance row 5 outside 0 to 4".
void CheckIndex(const char* what, int index, int last)
{
    if (index < 0 || index > last)
        throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " outside 0 to " +
                                std::to_string(last));
}

}  // namespace

BalanceTable::BalanceTable(int capacity)
{
    if (capacity < 1)
        throw std::out_of_range("a balance table of " + std::to_string(capacity) + " rows has no scratch row");
    rows_.resize(static_cast<std::size_t>(capacity));
    // The order entries are sized with the rows so each row has an entry; Clear then gives each
    // one its row number and the last-sorting key.
    order_.resize(rows_.size());
    Clear();
}

const TBALANCE& BalanceTable::Row(int index) const
{
    CheckIndex("balance row", index, Last());
    return rows_[static_cast<std::size_t>(index)];
}

const TQSORT& BalanceTable::OrderEntry(int index) const
{
    CheckIndex("order entry", index, Last());
    return order_[static_cast<std::size_t>(index)];
}

void BalanceTable::Clear()
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ClearBalanceRow(rows_[i]);
        order_[i] = TQSORT{LastOrderKey, static_cast<std::int32_t>(i)};
    }
    totalNames_.Clear();
}

void BalanceTable::SortOrder(int first, int last)
{
    // Only last is cut to the table, so a range past the end sorts what exists.
    QuickSortStrInt(order_, first, std::min(last, Last()));
}
