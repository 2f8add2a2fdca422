/*
 * Checks that ApplyEditionColors sets the three default accent colours from EditionFlag: editions
 * 1 and 2 share one set, and editions 0 and 3 share the other. Each case first applies the
 * opposite set, so a colour the function failed to assign would keep a wrong value. TearDown goes
 * back to edition 0 so later tests see the default colours.
 */
#include "foundation/program/ColourDefaults.h"

#include "foundation/program/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

struct EditionColorCase {
    std::uint8_t edition;
    std::int32_t clientColor2;
    std::int32_t totalColor;
    std::int32_t activeColor;
};

// Lets gtest name a failing case by its edition instead of dumping the struct's raw bytes.
void PrintTo(const EditionColorCase& c, std::ostream* os)
{
    *os << "EditionFlag " << int(c.edition);
}

class EditionColors : public ::testing::TestWithParam<EditionColorCase> {
protected:
    void TearDown() override
    {
        EditionFlag = 0;
        ApplyEditionColors();
    }
};

TEST_P(EditionColors, AccentColoursFollowTheEdition)
{
    const EditionColorCase& c = GetParam();
    // Start from the other edition's colours so a missed assignment shows.
    EditionFlag = (c.edition == 1 || c.edition == 2) ? 0 : 1;
    ApplyEditionColors();

    EditionFlag = c.edition;
    ApplyEditionColors();
    EXPECT_EQ(DefClientColor2, c.clientColor2);
    EXPECT_EQ(DefTotalColor, c.totalColor);
    EXPECT_EQ(DefActiveColor, c.activeColor);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionColors,
                         ::testing::Values(EditionColorCase{0, 14807295, 9357311, 2386943},
                                           EditionColorCase{1, 15925230, 14090184, 32768},
                                           EditionColorCase{2, 15925230, 14090184, 32768},
                                           EditionColorCase{3, 14807295, 9357311, 2386943}));

}  // namespace
