/*
 * Checks how a fiscal year is laid out on a strip of period cells. SetupKikan16 fills sixteen
 * cells as three month cells and a ・ cell, four times, with 決 in the last cell when settlement is
 * asked for. SetupKikan12 fills twelve cells with months, and SetupKikan4 fills four cells with
 * quarters or halves. Each setup takes a closing day, the year's start and end, and the date to
 * start from. It returns captions, enabled cells, the last cell number and the chosen range. The
 * layout functions place the cells in pixels.
 */
#include "controlrules/KikanPeriods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controlrules/SystemBeep.h"

namespace {

// Collects the captions in cell order so a whole strip is compared at once.
std::vector<std::string> Captions(const TKikanYear& y)
{
    std::vector<std::string> out;
    for (const TKikanCell& c : y.Cells)
        out.push_back(c.Caption);
    return out;
}

std::vector<bool> Enabled(const TKikanYear& y)
{
    std::vector<bool> out;
    for (const TKikanCell& c : y.Cells)
        out.push_back(c.Enabled);
    return out;
}

// A beeps value of -1 means any number above zero.
struct SetupCase {
    const char* name;
    int closingDay;
    TDateTime start, end, from;
    bool kessan;
    std::vector<std::string> captions;
    int first, lastSelectable, lastNo, stno, edno;
    int beeps;
};

void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class Kikan16Setup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(Kikan16Setup, LaysTheYearOut)
{
    const SetupCase& c = GetParam();
    int beeps = 0;
    // The hook is set just before the setup and cleared after it, so only this call's beeps are
    // counted.
    SetSystemBeepHook([&] { ++beeps; });
    const TKikanYear y = SetupKikan16(c.closingDay, c.start, c.end, c.from, c.kessan, true);
    SetSystemBeepHook({});
    EXPECT_EQ(Captions(y), c.captions);
    EXPECT_EQ(y.FirstSelectable, c.first);
    EXPECT_EQ(y.LastSelectable, c.lastSelectable);
    EXPECT_EQ(y.LastNo, c.lastNo);
    EXPECT_EQ(y.Stno, c.stno);
    EXPECT_EQ(y.Edno, c.edno);
    // Cells are enabled from the first selectable cell to the last and nowhere else.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(y.Cells[i].Enabled, i >= c.first && i <= c.lastSelectable) << "cell " << i;
    if (c.beeps >= 0)
        EXPECT_EQ(beeps, c.beeps);
    else
        EXPECT_GT(beeps, 0);
}

// Captions of a calendar year: a ・ cell follows every three months, and 決 sits in the last cell.
const std::vector<std::string> kCalendar{"1", "2", "3", "・", "4",  "5",  "6",  "・",
                                         "7", "8", "9", "・", "10", "11", "12", "決"};

// A closing day of 99 goes with month-end years. With closing day 20, a year from 21 April is
// captioned from 5, so the month running 21 April to 20 May is named 5. A six-month year fills
// cells 0 to 6 and puts 決 in cell 7, leaving the rest blank. Without 決, LastNo is still 7 but the
// last selectable cell is 6.
INSTANTIATE_TEST_SUITE_P(
    Years, Kikan16Setup,
    ::testing::Values(SetupCase{"calendar year, month end", 99, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31),
                                EncodeDate(2024, 1, 1), true, kCalendar, 0, 15, 15, 0, 15, 0},
                      SetupCase{"21 April, closing day 20",
                                20,
                                EncodeDate(2024, 4, 21),
                                EncodeDate(2025, 4, 20),
                                EncodeDate(2024, 4, 21),
                                true,
                                {"5", "6", "7", "・", "8", "9", "10", "・", "11", "12", "1", "・", "2", "3", "4", "決"},
                                0,
                                15,
                                15,
                                0,
                                15,
                                0},
                      SetupCase{"six months from April",
                                99,
                                EncodeDate(2024, 4, 1),
                                EncodeDate(2024, 9, 30),
                                EncodeDate(2024, 4, 1),
                                true,
                                {"4", "5", "6", "・", "7", "8", "9", "決", "", "", "", "", "", "", "", ""},
                                0,
                                7,
                                7,
                                0,
                                7,
                                0},
                      SetupCase{"six months, no settlement cell",
                                99,
                                EncodeDate(2024, 4, 1),
                                EncodeDate(2024, 9, 30),
                                EncodeDate(2024, 4, 1),
                                false,
                                {"4", "5", "6", "・", "7", "8", "9", "", "", "", "", "", "", "", "", ""},
                                0,
                                6,
                                7,
                                0,
                                6,
                                0},
                      SetupCase{"start in the fourth month keeps the captions", 99, EncodeDate(2024, 1, 1),
                                EncodeDate(2024, 12, 31), EncodeDate(2024, 4, 1), true, kCalendar, 4, 15, 15, 4, 15, 0},
                      // A fiscal end outside the year: the settlement cell stays on the strip.
                      SetupCase{"fiscal end before the start",
                                99,
                                EncodeDate(2024, 4, 1),
                                EncodeDate(2024, 3, 31),
                                EncodeDate(2024, 4, 1),
                                true,
                                {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", "決"},
                                0,
                                15,
                                15,
                                0,
                                15,
                                0}));

// Closing days 0, 29 and 30 make the setup beep more than twelve times. Every month cell falls
// back to the start month's caption, while the strip still ends at cell 15.
TEST(Kikan16Setup, BadClosingDaysBeepAndShowTheStartMonth)
{
    for (int day : {0, 29, 30}) {
        int beeps = 0;
        SetSystemBeepHook([&] { ++beeps; });
        const TKikanYear y =
            SetupKikan16(day, EncodeDate(2024, 4, 1), EncodeDate(2025, 3, 31), EncodeDate(2024, 4, 1), true, true);
        SetSystemBeepHook({});
        EXPECT_GT(beeps, 12) << day;
        for (int j : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})
            EXPECT_EQ(y.Cells[j].Caption, "4") << day << " cell " << j;
        EXPECT_EQ(y.LastNo, 15);
    }
}

// A fourteen-month year still ends at cell 15 with 決, and starting from May 2025 makes cell 14 the
// first selectable one.
TEST(Kikan16Setup, AYearLongerThanTwelveMonthsStaysOnTheStrip)
{
    const TKikanYear y =
        SetupKikan16(99, EncodeDate(2024, 4, 1), EncodeDate(2025, 5, 31), EncodeDate(2025, 5, 1), true, true);
    EXPECT_EQ(y.LastNo, 15);
    EXPECT_EQ(y.Cells.size(), 16u);
    EXPECT_EQ(y.FirstSelectable, 14);
    EXPECT_EQ(y.Cells[15].Caption, "決");
}

// With the last argument false, only the start cell is chosen: May in a calendar year is cell 5,
// after the ・ cell at 3.
TEST(Kikan16Setup, SingleCellModeSelectsTheStartOnly)
{
    const TKikanYear y =
        SetupKikan16(99, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), EncodeDate(2024, 5, 1), true, false);
    EXPECT_EQ(y.Stno, 5);
    EXPECT_EQ(y.Edno, 5);
}

// Month cells and ・ cells map to their own index, 決 maps to 15 wherever it sits, and blank cells
// give -1.
TEST(Kikan16Setup, PeriodMapFollowsTheCells)
{
    const TKikanYear y =
        SetupKikan16(99, EncodeDate(2024, 4, 1), EncodeDate(2024, 9, 30), EncodeDate(2024, 4, 1), true, true);
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(y.Cells[i].Period, expected[i]) << i;
}

// Switching settlement off blanks and disables its cell but keeps LastNo. Switching it on again
// when it is already at the end of the strip changes nothing.
TEST(Kikan16Kessan, SwitchingOffAndOnAgain)
{
    TKikanYear y =
        SetupKikan16(99, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 1), true, true);
    SwitchKessan(y, false);
    EXPECT_EQ(y.LastSelectable, 14);
    EXPECT_FALSE(y.Cells[15].Enabled);
    EXPECT_EQ(y.Cells[15].Caption, "");
    EXPECT_EQ(y.LastNo, 15);
    SwitchKessan(y, true);
    EXPECT_EQ(y.LastSelectable, 15);
    EXPECT_TRUE(y.Cells[15].Enabled);
    EXPECT_EQ(y.Cells[15].Caption, "決");
    SwitchKessan(y, true);  // already at the end of the strip
    EXPECT_EQ(y.LastSelectable, 15);
}

// The twelve-cell strip has no ・ or 決, and starting from June disables April and May.
// Kikan12Period turns a month cell into its cell on the sixteen-cell strip: 3 becomes 4 and 11
// becomes 14.
TEST(KikanTwins, TwelveCells)
{
    const TKikanYear y =
        SetupKikan12(99, EncodeDate(2024, 4, 1), EncodeDate(2025, 3, 31), EncodeDate(2024, 6, 1), true);
    EXPECT_EQ(Captions(y), (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3"}));
    EXPECT_EQ(y.LastNo, 11);
    EXPECT_EQ(y.Stno, 2);
    EXPECT_EQ(y.Edno, 11);
    EXPECT_EQ(Enabled(y),
              (std::vector<bool>{false, false, true, true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(Kikan12Period(3), 4);
    EXPECT_EQ(Kikan12Period(11), 14);
}

// With four parts and a start in August, the first quarter is disabled. With two parts captioned 上
// and 下, a six-month year enables and chooses only the first half.
TEST(KikanTwins, QuartersAndHalves)
{
    const TKikanYear q =
        SetupKikan4(4, 99, EncodeDate(2024, 4, 1), EncodeDate(2025, 3, 31), EncodeDate(2024, 8, 1), true);
    EXPECT_EQ(Captions(q), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Enabled(q), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(q.Stno, 1);
    EXPECT_EQ(q.Edno, 3);
    const TKikanYear h =
        SetupKikan4(2, 99, EncodeDate(2024, 4, 1), EncodeDate(2024, 9, 30), EncodeDate(2024, 4, 1), false);
    EXPECT_EQ(Captions(h), (std::vector<std::string>{"上", "下", "", ""}));
    EXPECT_EQ(h.Stno, 0);
    EXPECT_EQ(h.Edno, 0);
    EXPECT_EQ(h.LastSelectable, 0);
}

// ArrangeCells(248, 22, 16) leaves a 4-pixel left margin and a 3-pixel top margin, giving 16 cells
// 15 wide and 16 high. SnappedKikanWidth takes 242 down to 232, which leaves no spare pixels. At
// 242 there are 234 = 16 × 14 + 10 inner pixels, so cells 0 to 9 get one pixel more.
TEST(KikanLayout, CellsAndSnapping)
{
    const std::vector<TCellRect> cells = ArrangeCells(248, 22, 16);
    EXPECT_EQ(cells[0].Left, 4);
    EXPECT_EQ(cells[0].Top, 3);
    EXPECT_EQ(cells[0].Height, 16);
    for (const TCellRect& c : cells)
        EXPECT_EQ(c.Width, 15);
    EXPECT_EQ(SnappedKikanWidth(242, 16), 232);
    EXPECT_EQ(SnappedKikanWidth(248, 16), 248);
    // Spare pixels widen the first cells one each.
    const std::vector<TCellRect> spare = ArrangeCells(242, 22, 16);
    EXPECT_EQ(spare[0].Width, 15);
    EXPECT_EQ(spare[9].Width, 15);
    EXPECT_EQ(spare[10].Width, 14);
    EXPECT_EQ(spare[15].Left + spare[15].Width, 242 - 4);
}

}  // namespace
