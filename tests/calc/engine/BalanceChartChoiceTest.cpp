// The chart of the open data, chosen once from its chart flag.

#include "calc/engine/BalanceChartChoice.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"

#include <gtest/gtest.h>

namespace {

// The company as opening the data makes it: the chart flag and the data
// type as the data's records hold them.
TOpenCompany CompanyOf(std::uint8_t medicalChart, std::int32_t dataType)
{
    TACCINF info;
    info.MedicalChart = medicalChart;
    info.DATATYPE = dataType;
    return OpenCompanyOf(info, TSystemDef{});
}

TEST(BalanceChartChoiceTest, CapacityFollowsTheChartFlagNotTheDataType)
{
    // A medical corporation may keep the general chart: only the flag counts,
    // and only its value 1 names the medical chart.
    EXPECT_EQ(ChooseBalanceChart(CompanyOf(0, 3)).Capacity(), 500);
    EXPECT_EQ(ChooseBalanceChart(CompanyOf(1, 3)).Capacity(), 700);
    EXPECT_EQ(ChooseBalanceChart(CompanyOf(2, 3)).Capacity(), 500);
    EXPECT_EQ(ChooseBalanceChart(CompanyOf(1, 1)).Capacity(), 700);
    EXPECT_EQ(ChooseBalanceChart(CompanyOf(1, 3)).NewTable().Capacity(), 700);
}

}  // namespace
