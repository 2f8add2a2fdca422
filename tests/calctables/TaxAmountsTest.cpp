/*
 * Checks tax rounding and the tax split of entries whose amounts are fixed-point Currency. Each
 * test makes its own TestTaxContext, which holds the settings the code reads and collects the
 * messages it reports. CalcEntryTax works on both sides of an entry, filling each side's NUK, ZEI
 * and RIT and the entry's ZEIGAKU and OLDRATE. CalcSideTax does one side and reports what it
 * cannot compute.
 */
#include "calctables/TaxAmounts.h"

#include "calctables/TestTaxContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Rounds half away from zero to the nearest Currency unit, so 12.9 or -12.9 is not left one unit
// short by truncation.
Currency Yen(double value)
{
    return static_cast<Currency>(value * CurrencyScale + (value < 0 ? -0.5 : 0.5));
}

TEST(RoundTaxAmount, CutsRoundsOrTakesTheNextYen)
{
    // Mode 0 cuts toward zero, and mode 1 rounds half away from zero. Mode 2 rounds away from zero
    // to the next yen, so 0.0001 gives 1. Mode 7 acts like 1.
    const struct {
        std::int32_t mode;
        double amount, expected;
    } cases[] = {
        {0, 12.9, 12},   {0, -12.9, -12}, {1, 12.5, 13},   {1, 12.4999, 12}, {1, -12.5, -13},
        {1, -12.4, -12}, {2, 12.1, 13},   {2, 12.0, 12},   {2, 0.0001, 1},   {2, -12.1, -13},
        {7, 12.5, 13},   {7, -12.5, -13}, {-1, 12.49, 12}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " of " + std::to_string(c.amount));
        EXPECT_EQ(RoundTaxAmount(c.mode, Yen(c.amount)), Yen(c.expected));
        // The double overload must agree with the Currency one.
        EXPECT_EQ(RoundTaxAmount(c.mode, c.amount), c.expected);
    }
}

// An entry of 1 yen units with the automatic calculation on.
TSWKREC Entry(double amount, std::int32_t taxCalcu, std::int32_t debitCode, std::int32_t creditCode)
{
    // The account codes 5000 and 1000 are not the suspense accounts used further down.
    TSWKREC e;
    e.HIZUKE = EncodeDate(2024, 4, 1);
    e.KINGAKU = Yen(amount);
    e.AUTCALCU = 1;
    e.TAXCALCU = taxCalcu;
    e.Debit.KCODE = "5000";
    e.Debit.TAXCODE = debitCode;
    e.Credit.KCODE = "1000";
    e.Credit.TAXCODE = creditCode;
    return e;
}

TEST(CalcEntryTax, TaxIncludedAndExcludedWithTheDataRounding)
{
    TestTaxContext context;
    struct Case {
        const char* name;
        double amount;
        std::int32_t taxCalcu, rateCode, hasuu;
        double tax, nuk;
    };
    // Rate codes 0, 3 and 2 give 10%, 8% and 5%. Included tax is taken out of the amount: 1100 at
    // 10% is 1100 * 10 / 110 = 100, leaving 1000. Excluded tax is added on top: 1001 at 8% is
    // 80.08, cut to 80 or taken up to 81.
    const Case cases[] = {
        {"included 10% of 1100", 1100, 0, 0, 0, 100, 1000},
        {"excluded 8% of 1001, cut", 1001, 1, 3, 0, 80, 1001},
        {"excluded 8% of 1001, next yen", 1001, 1, 3, 2, 81, 1001},
        {"included 8% of 1000, half up", 1000, 0, 3, 1, 74, 926},   // 74.07
        {"included 10% of 1000, cut", 1000, 0, 0, 0, 90, 910},      // 90.909
        {"excluded 5% of 1010, half up", 1010, 1, 2, 1, 51, 1010},  // 50.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The debit code 511 is rounded with TAXH_HASUU.
        context.settings.TAXH_HASUU = c.hasuu;
        TSWKREC e = Entry(c.amount, c.taxCalcu, 511, 910);
        e.OLDRATE = c.rateCode;
        e.Debit.RateCode = c.rateCode;
        e.Credit.RateCode = c.rateCode;
        ASSERT_TRUE(CalcEntryTax(e));
        EXPECT_EQ(e.Debit.TAXUH, 2);
        EXPECT_EQ(e.Debit.ZEI, Yen(c.tax));
        EXPECT_EQ(e.Debit.NUK, Yen(c.nuk));
        EXPECT_EQ(e.ZEIGAKU, Yen(c.tax));
        EXPECT_EQ(e.Credit.ZEI, 0);
        EXPECT_EQ(e.Credit.RIT, 0);
        if (c.taxCalcu == 1)
            EXPECT_EQ(e.Credit.NUK, Yen(c.nuk + c.tax));  // the smaller side carries the whole sum
        else
            EXPECT_EQ(e.Credit.NUK, Yen(c.amount));
    }
}

// The credit code 110 uses TAXU_HASUU instead: 1001 at 8% is 80.08, taken up to 81. The only side
// with a rate code sets OLDRATE to 4.
TEST(CalcEntryTax, SalesUseTheirOwnRoundingAndTheSidesSetTheEntryRate)
{
    TestTaxContext context;
    context.settings.TAXU_HASUU = 2;
    context.settings.TAXH_HASUU = 0;
    TSWKREC e = Entry(1001, 1, 910, 110);
    e.OLDRATE = 0;
    e.Credit.RateCode = 4;  // reduced 8% on the sales side only
    ASSERT_TRUE(CalcEntryTax(e));
    EXPECT_EQ(e.Credit.RIT, 8 * CurrencyScale);
    EXPECT_EQ(e.Credit.ZEI, Yen(81));
    EXPECT_EQ(e.Debit.RIT, 0);
    EXPECT_EQ(e.OLDRATE, 4);
    EXPECT_EQ(e.ZEIGAKU, Yen(81));
}

// Neither suspense account takes tax. The debit keeps the 8% rate of code 3, while the credit code
// 810 leaves a rate of 0.
TEST(CalcEntryTax, SuspenseAccountsCarryTheRateButNoTax)
{
    TestTaxContext context;
    TSWKREC e = Entry(500, 0, 711, 810);
    e.Debit.KCODE = "1560";   // 仮払消費税
    e.Credit.KCODE = "2240";  // 仮受消費税 with an out-of-scope code
    e.OLDRATE = 3;
    e.Debit.RateCode = 3;
    e.Credit.RateCode = 3;
    ASSERT_TRUE(CalcEntryTax(e));
    EXPECT_EQ(e.Debit.NUK, Yen(500));
    EXPECT_EQ(e.Debit.ZEI, 0);
    EXPECT_EQ(e.Debit.RIT, 8 * CurrencyScale);
    EXPECT_EQ(e.Credit.RIT, 0);
    EXPECT_EQ(e.ZEIGAKU, 0);
}

TEST(CalcEntryTax, ManualTaxAndSpecifiedPurchases)
{
    TestTaxContext context;
    // Manual calculation: the entered tax (cut to whole yen) is taken as it is.
    TSWKREC e = Entry(1100.7, 0, 511, 910);
    e.AUTCALCU = 0;
    e.ZEIGAKU = Yen(99.9);
    ASSERT_TRUE(CalcEntryTax(e));
    // The amount is cut to 1100 and the tax to 99, so the side's NUK is 1100 - 99 = 1001.
    EXPECT_EQ(e.KINGAKU, Yen(1100));
    EXPECT_EQ(e.Debit.NUK, Yen(1001));
    EXPECT_EQ(e.Debit.ZEI, Yen(99));

    // A specified purchase switches the calculation off.
    e = Entry(1100, 0, 551, 910);
    ASSERT_TRUE(CalcEntryTax(e));
    // Code 551 sets TAXCALCU to 2, leaves the whole amount in NUK and reports nothing.
    EXPECT_EQ(e.TAXCALCU, 2);
    EXPECT_EQ(e.Debit.NUK, Yen(1100));
    EXPECT_EQ(e.ZEIGAKU, 0);
    EXPECT_TRUE(context.reports.empty());
}

TEST(CalcSideTax, ReportsAnAmountItCannotForm)
{
    TestTaxContext context;
    // A manual tax of the wrong sign beside the largest amount.
    TSWKREC e = Entry(0, 0, 511, 910);
    e.AUTCALCU = 0;
    e.KINGAKU = std::numeric_limits<Currency>::max();
    e.ZEIGAKU = -Yen(1);
    // The amount less a tax of -1 yen does not fit in Currency, so the side fails and exactly one
    // message is reported.
    EXPECT_FALSE(CalcSideTax(e, e.Debit));
    ASSERT_EQ(context.reports.size(), 1u);
    EXPECT_EQ(context.reports[0], "仕訳の消費税額が計算できません。");
}

}  // namespace
