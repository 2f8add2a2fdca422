// The load settings cross into the stored procedures as numbers and come
// back from stored columns as numbers: each name must stand for the number
// the procedures and the tables use.

#include "calc/engine/core/BalanceSettingKinds.h"
#include "calc/engine/core/SettlementRegrouping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct ParameterCase {
    const char* name;
    std::int32_t sent;
    std::int32_t expected;
};

// :TAX 0 reads amounts with their tax, 1 without; :HAIBUN 1 allocates the
// common department; :ZENTAX 1 keeps the request's tax mode for the earlier
// years and -1 leaves them in the previous year's own.
TEST(BalanceSettingKindsTest, EachSettingReachesItsProcedureAsTheNumberItExpects)
{
    const ParameterCase cases[] = {
        {"TAX inclusive", TaxParameter(TTaxMode::Inclusive), 0},
        {"TAX exclusive", TaxParameter(TTaxMode::Exclusive), 1},
        {"HAIBUN none", AllocationParameter(TAllocation::None), 0},
        {"HAIBUN by ratios", AllocationParameter(TAllocation::ByRatios), 1},
        {"ZENTAX not chosen", PreviousTaxParameter(TPreviousTax::NotChosen), -1},
        {"ZENTAX previous year's mode", PreviousTaxParameter(TPreviousTax::PreviousYearMode), -1},
        {"ZENTAX request's mode", PreviousTaxParameter(TPreviousTax::RequestMode), 1},
    };
    for (const ParameterCase& c : cases)
        EXPECT_EQ(c.sent, c.expected) << c.name;
}

// The totals table stores the statement kind of each total row as 0
// common, 1 settlement, 2 monthly; a row read from it must meet the
// selector of the same name.
TEST(BalanceSettingKindsTest, StoredStatementKindsMeetTheSelectorsOfTheirName)
{
    const std::pair<std::int32_t, TStatementKind> cases[] = {
        {0, TStatementKind::Common},
        {1, TStatementKind::Settlement},
        {2, TStatementKind::Monthly},
    };
    for (const auto& [stored, kind] : cases)
        EXPECT_EQ(static_cast<TStatementKind>(stored), kind) << "stored " << stored;
}

// The code type stored with an individual's data (1 general, 2 real estate,
// 3 clinic, 4 agriculture) chooses the regrouping rules.
TEST(BalanceSettingKindsTest, StoredCodeTypesChooseTheirRegrouping)
{
    struct Case {
        std::int32_t stored;
        std::string group;
        std::int32_t mstrec;
        std::string expected;
    };
    const Case cases[] = {
        {1, "4100", 98, "7100"}, {1, "6100", 64, "6100"}, {2, "6100", 64, "7200"}, {2, "4100", 98, "4100"},
        {3, "4100", 98, "4100"}, {4, "4100", 79, "7100"}, {4, "7200", 78, "6100"}, {0, "4100", 98, "4100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegroupedForIndividual(c.group, c.mstrec, static_cast<TCodeKind>(c.stored)), c.expected)
            << "code type " << c.stored << ", " << c.group << " at " << c.mstrec;
}

}  // namespace
