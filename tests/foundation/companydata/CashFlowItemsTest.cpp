/*
 * SetupCashFlowItems rebuilds the global CashFlowItems list for a chart flag, replacing any
 * earlier list. The medical flag 1 gives 38 items, and flags 0 and 2 give the same 39. Every list
 * starts with code 0, ends with code 99, and numbers the items between from 11 up without gaps.
 */
#include "foundation/companydata/CashFlowItems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins code, name and section with single spaces, so an item without a section ends in a trailing
// space.
std::string Describe(const TCashFlowItem& item)
{
    return item.Code + " " + item.Name + " " + item.Section;
}

TEST(SetupCashFlowItems, PublishesTheListOfTheChart)
{
    const struct {
        std::uint8_t flag;
        std::size_t count;
        const char* item35;
        const char* item47;
    } cases[] = {
        {1, 38, "35 その他の支出 （設備等収支）", ""},
        {0, 39, "35 法人税等 ", "47 その他の支出 （財務収支）"},
        {2, 39, "35 法人税等 ", "47 その他の支出 （財務収支）"},
    };
    // Each list replaces the one before, whatever it was.
    for (const std::uint8_t first : {0, 1}) {
        // Both earlier lists are tried first, to show a build does not depend on what was there
        // before.
        SetupCashFlowItems(first);
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.flag));
            SetupCashFlowItems(c.flag);
            // ASSERT stops the case on a wrong count, since the later indexing depends on it.
            ASSERT_EQ(CashFlowItems.size(), c.count);
            EXPECT_EQ(Describe(CashFlowItems.front()), "0 － ");
            EXPECT_EQ(Describe(CashFlowItems.back()), "99 流動性現預金 ");
            std::string item35, item47;
            for (const TCashFlowItem& item : CashFlowItems) {
                if (item.Code == "35")
                    item35 = Describe(item);
                if (item.Code == "47")
                    item47 = Describe(item);
            }
            // Under flag 1 no item has code 47, so an empty string is expected.
            EXPECT_EQ(item35, c.item35);
            EXPECT_EQ(item47, c.item47);
            // Codes run 11 upward without a gap between the first and the last.
            for (std::size_t i = 1; i + 1 < CashFlowItems.size(); ++i)
                EXPECT_EQ(CashFlowItems[i].Code, std::to_string(10 + i));
        }
    }
}

}  // namespace
