// The balance-row helpers and the account-code tables.

#include "calctables/AccountCodeTables.h"
#include "calctables/BalanceRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Rounding works to one decimal of percent. For example, 123.45649 is 12345.649 percent, kept as
// 12345.6 and held as 123456000, and -0.12349 rounds to -12.3, giving -123000.
TEST(RatioToPercentTest, RoundsHalfAwayFromZeroToOneDecimal)
{
    struct Case {
        double ratio;
        Currency percent;
    };
    const Case cases[] = {
        {0.5, 500000},     {-0.12349, -123000}, {0.00049, 0},           {0.00051, 1000},
        {0.12345, 123000}, {-0.00051, -1000},   {123.45649, 123456000}, {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatioToPercent(c.ratio), c.percent) << c.ratio;
    // Far beyond any amount: the amount's limit, never an overflow.
    EXPECT_GT(RatioToPercent(1e300), 0);
    EXPECT_LT(RatioToPercent(-1e300), 0);
    // Clamping caps a percent at 9999 and floors it at -999.
    EXPECT_EQ(ClampPercent(RatioToPercent(1e300)), 9999 * CurrencyScale);
    EXPECT_EQ(ClampPercent(RatioToPercent(-20.0)), -999 * CurrencyScale);
}

// Both ends, -32 and 19, are usable, and one step beyond either throws std::out_of_range.
TEST(PeriodArrayTest, CoversMinusThirtyTwoToNineteenOnly)
{
    TPeriodArray a;
    a[-32] = 1;
    a[19] = 2;
    EXPECT_EQ(a[-32], 1);
    EXPECT_EQ(a[19], 2);
    EXPECT_THROW(a[20], std::out_of_range);
    EXPECT_THROW(a[-33], std::out_of_range);
}

TEST(PeriodArrayTest, SubAccountMovementsCoverPeriodsOneToSixteenOnly)
{
    THOJOUTIWAKE sub;
    sub.KAR[1] = 1;
    sub.KAS[16] = 2;
    EXPECT_EQ(sub.KAR[1], 1);
    EXPECT_EQ(sub.KAS[16], 2);
    // Only periods 1 to 16 exist for KAR and KAS, so 0, 17 and -15 all throw.
    for (const int outside : {0, 17, -15})
        EXPECT_THROW(sub.KAR[outside], std::out_of_range) << outside;
}

// A sub-account's rarely filled figures are stored once written: an
// untouched one reads zero and costs nothing, a copy owns its figures, and
// clearing one gives its storage back.
TEST(SubAccountFiguresTest, StoredOnWriteCopiedDeepAndReleasedWhenCleared)
{
    THOJOUTIWAKE sub;
    // Reads go through a const reference so they cannot create storage, and Made stays false after
    // them.
    const THOJOUTIWAKE& reading = sub;
    EXPECT_EQ(reading.PeriodBalance[-32], 0);
    EXPECT_EQ(reading.Budgets[2][15], 0);
    EXPECT_FALSE(sub.PeriodBalance.Made());
    EXPECT_FALSE(sub.Budgets.Made());

    sub.PeriodBalance[-32] = 7;
    sub.Budgets[2][15] = 9;
    // The copy is taken after both figures are written, so changing the copy afterwards must leave
    // the source's 7 and 9 as they were.
    THOJOUTIWAKE copy = sub;
    EXPECT_EQ(copy.PeriodBalance[-32], 7);
    copy.PeriodBalance[-32] = 1;
    copy.Budgets[2][15] = 2;
    EXPECT_EQ(sub.PeriodBalance[-32], 7);
    EXPECT_EQ(sub.Budgets[2][15], 9);
    EXPECT_THROW(sub.PeriodBalance[20], std::out_of_range);

    // Filling with empty months and calling Clear both release storage, so the source reads zero
    // again while the copy still holds its own 2.
    sub.Budgets.fill(TBudgetMonths{});
    sub.PeriodBalance.Clear();
    EXPECT_FALSE(sub.Budgets.Made());
    EXPECT_FALSE(sub.PeriodBalance.Made());
    EXPECT_EQ(reading.Budgets[2][15], 0);
    EXPECT_EQ(copy.Budgets[2][15], 2);
}

TEST(RollUpTotalTest, FirstEnclosingRangeTopToBottom)
{
    struct Case {
        const char* code;
        std::optional<int> range;
        std::optional<int> balanceLoad;
    };
    const Case cases[] = {
        {"1100", 1, 1},   {"1120", {}, {}}, {"1130", 2, 2},   {"3340", {}, {}}, {"3330", {}, {}},
        {"3380", {}, {}}, {"3390", 23, 23}, {"5820", 34, 34}, {"5785", {}, 34}, {"5684", 46, 46},
        {"5850", 36, 36}, {"8400", {}, {}}, {"0999", {}, {}}, {"9900", {}, {}}, {"", {}, {}},
    };
    // The second lookup uses the balance-load table, which here differs only for 5785.
    for (const Case& c : cases) {
        EXPECT_EQ(RollUpTotal(c.code), c.range) << c.code;
        EXPECT_EQ(RollUpTotal(c.code, TRollUpTable::BalanceLoad), c.balanceLoad) << c.code;
    }
}

TEST(AccountCodeTablesTest, LastChartFlagWins)
{
    // Setup order matters: the second call replaces every table the first one built, so flag 0's
    // values must show in full.
    SetupAccountCodeTables(1);
    EXPECT_EQ(AccountCodeTables().RetainedEarningsGroup, "****");
    EXPECT_EQ(AccountCodeTables().TotalRow[29], 0);
    SetupAccountCodeTables(0);
    EXPECT_EQ(AccountCodeTables().RetainedEarningsGroup, "3340");
    EXPECT_EQ(AccountCodeTables().ManufacturingCostGroup, "5880");
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(AccountCodeTables().TotalRow[static_cast<std::size_t>(n)], n);
}

}  // namespace
