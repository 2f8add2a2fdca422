// The balance table: its rows and order entries at one capacity, cleared
// for a load, and every index checked.

#include "calc/engine/core/BalanceTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BalanceTableTest, ClearEmptiesEveryRowAndPresetsEveryOrderEntry)
{
    BalanceTable table(4);
    for (int i = 0; i <= table.Last(); ++i) {
        TBALANCE& row = table.Row(i);
        row.KMK.KCODE = "X";
        row.RangeClosing = 5;
        row.HOJCNT = 1;
        row.Hojo.resize(1);
        table.OrderEntry(i) = TQSORT{"1100", 99};
    }
    table.Clear();
    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.Row(i).KMK.KCODE, "");
        EXPECT_EQ(table.Row(i).RangeClosing, 0);
        EXPECT_EQ(table.Row(i).HOJCNT, 0);
        EXPECT_TRUE(table.Row(i).Hojo.empty());
        EXPECT_EQ(table.OrderEntry(i).Key, "ﾟ");
        EXPECT_EQ(table.OrderEntry(i).Value, i);
    }
    // Rows and order entries end together: an index past either is refused
    // rather than reaching past the table.
    EXPECT_EQ(table.Rows().size(), table.Order().size());
    for (int outside : {-1, 4}) {
        EXPECT_THROW(table.Row(outside), std::out_of_range) << outside;
        EXPECT_THROW(table.OrderEntry(outside), std::out_of_range) << outside;
    }
    EXPECT_THROW(BalanceTable(0), std::out_of_range);
    // A total the table does not reach is the scratch row.
    EXPECT_EQ(&table.RowOrScratch(7), &table.Row(0));
    EXPECT_EQ(&table.RowOrScratch(3), &table.Row(3));
}

}  // namespace
