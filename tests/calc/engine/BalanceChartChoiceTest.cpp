// The chart of the open data, chosen once from its chart flag.

#include "calc/engine/BalanceChartChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(BalanceChartChoiceTest, CapacityFollowsTheChartFlagNotTheDataType)
{
    // A medical corporation may keep the general chart: only the flag counts.
    EXPECT_EQ(ChooseBalanceChart(0).Capacity(), 500);
    EXPECT_EQ(ChooseBalanceChart(1).Capacity(), 700);
    EXPECT_EQ(ChooseBalanceChart(2).Capacity(), 500);
    EXPECT_EQ(ChooseBalanceChart(1).NewTable().Capacity(), 700);
}

}  // namespace
