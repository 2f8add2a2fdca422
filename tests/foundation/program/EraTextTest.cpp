/*
 * Tests era date text: period text, slash-pattern and kanji-pattern formatting with the era
 * display on and off, the empty era table, and a text-to-date parser that ignores the current
 * format settings. The fixture builds the era table before each test, clears it after, and saves
 * and restores SystemDef.EraDisplay. The parameterised suites share FormatCase, which pairs a
 * pattern, an era kind and a date with the expected text. Each suite derives from the fixture, so
 * it gets the same table set-up.
 */
#include "foundation/program/EraText.h"

#include "calctables/FiscalDates.h"
#include "foundation/program/SystemDef.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Shortens EncodeDate so expected dates read as year, month, day.
TDateTime D(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

// Every test starts from the built-in era table and the given era display,
// and leaves both as it found them.
class EraTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDisplay_ = SystemDef.EraDisplay;
        // Built for every test because EmptyEraTableShowsTheWesternYear clears it partway through.
        BuildGengoTable();
    }
    void TearDown() override
    {
        SystemDef.EraDisplay = savedDisplay_;
        ClearGengoTable();
    }
    // Writes only 1 or 0; the test that needs the value 2 sets it directly.
    static void EraDisplay(bool on) { SystemDef.EraDisplay = on ? 1 : 0; }

private:
    std::int32_t savedDisplay_ = 0;
};

TEST_F(EraTextTest, KikanTextInEraForm)
{
    EraDisplay(true);
    EXPECT_EQ(GetKikanText(D(2024, 4, 1), D(2025, 3, 31)), "R 06/04/01 ～ R 07/03/31");
    // A period that crosses an era change formats each end in its own era: 2019/04/01 gives H 31,
    // and 2019/05/01 gives R 01.
    EXPECT_EQ(GetKikanText(D(2019, 4, 1), D(2019, 5, 1)), "H 31/04/01 ～ R 01/05/01");
}

TEST_F(EraTextTest, KikanTextInWesternForm)
{
    EraDisplay(false);
    EXPECT_EQ(GetKikanText(D(2024, 4, 1), D(2025, 3, 31)), "2024/04/01 ～ 2025/03/31");
    // Only the value 1 turns the era display on.
    SystemDef.EraDisplay = 2;
    EXPECT_EQ(GetKikanText(D(2024, 4, 1), D(2025, 3, 31)), "2024/04/01 ～ 2025/03/31");
}

struct FormatCase {
    const char* pattern;
    int eraKind;
    TDateTime date;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << "\" kind " << c.eraKind;
}

std::string Slash(const FormatCase& c)
{
    // Starting from "stale" proves that a case expecting empty text was cleared by the formatter,
    // not left as it was.
    std::string result = "stale";
    FormatWarekiDate(c.pattern, c.eraKind, result, c.date);
    return result;
}

std::string Kanji(const FormatCase& c)
{
    std::string result = "stale";
    FormatWarekiDateJ(c.pattern, c.eraKind, result, c.date);
    return result;
}

// 2024/04/01 is year 6 of the era that, by the period test above, begins in 2019.
const TDateTime R6 = D(2024, 4, 1);
const TDateTime Y2005 = D(2005, 4, 1);  // Heisei 17

class SlashEraOn : public EraTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SlashEraOn, Formats)
{
    EraDisplay(true);
    EXPECT_EQ(Slash(GetParam()), GetParam().expected);
}

// With the era display on, the kind picks the prefix. Kind 2 gives a letter and a blank, kind 1
// the era name, kind 0 no prefix, and kind 3 a letter with no blanks. A single m or d pads to two
// columns with a blank except under kind 3. Day-first and upper-case patterns give empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlashEraOn,
    ::testing::Values(FormatCase{"yyyy/mm/dd", 2, R6, "R 06/04/01"}, FormatCase{"yy/mm/dd", 1, R6, "令和 06/04/01"},
                      FormatCase{"yy/mm/dd", 0, R6, "06/04/01"},   // trimmed
                      FormatCase{"yy/mm/dd", 3, R6, "R06/04/01"},  // no blank at all
                      FormatCase{"yyyy/mm", 2, R6, "R 06/04"}, FormatCase{"yy", 2, Y2005, "H 17"},
                      FormatCase{"yyyy/m/d", 2, R6, "R  6/ 4/ 1"}, FormatCase{"yyyy/m/d", 3, R6, "R6/4/1"},
                      FormatCase{"y/m/d", 0, R6, "6/ 4/ 1"}, FormatCase{"yy/m", 1, R6, "令和  6/ 4"},
                      FormatCase{"y", 2, R6, "R  6"}, FormatCase{"yy2/mm/dd", 2, R6, "R06/04/01"},
                      FormatCase{"yy2/mm/dd", 0, R6, "06/04/01"},
                      FormatCase{"yyyy/mm/dd", 9, R6, "令和 06/04/01"},  // other kinds: the era name
                      FormatCase{"yyyy/mm/dd", 2, D(2019, 4, 30), "H 31/04/30"},
                      FormatCase{"dd/mm/yyyy", 2, R6, ""},  // outside the table
                      FormatCase{"YYYY/MM/DD", 2, R6, ""}));

class SlashEraOff : public EraTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SlashEraOff, Formats)
{
    EraDisplay(false);
    EXPECT_EQ(Slash(GetParam()), GetParam().expected);
}

// With the era display off, the year is western: "yyyy" gives 2024 and "yy" gives 24. Single m and
// d still pad with a blank. A pattern outside the table is filled in as written rather than
// emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlashEraOff,
    ::testing::Values(FormatCase{"yyyy/mm/dd", 2, R6, "2024/04/01"}, FormatCase{"yy/mm/dd", 3, R6, "24/04/01"},
                      FormatCase{"yyyy/mm", 1, R6, "2024/04"}, FormatCase{"yy", 1, Y2005, "05"},
                      FormatCase{"yyyy/m/d", 2, R6, "2024/ 4/ 1"}, FormatCase{"yy/m/d", 2, Y2005, " 5/ 4/ 1"},
                      FormatCase{"yyyy/m", 0, R6, "2024/ 4"}, FormatCase{"y/m", 0, R6, "24/ 4"},
                      FormatCase{"y", 0, Y2005, "05"}, FormatCase{"yy2/mm/dd", 2, R6, "24/04/01"},
                      FormatCase{"dd.mm.yyyy", 2, R6, "01.04.2024"}));  // outside: the pattern as it is

// Here kinds 1 and 3 both give the era name with its blank, and kind 0 drops the prefix. A bare
// "y" still gets the year suffix. Blanks between the parts are kept. A slash pattern or one
// without a year gives empty text.
class KanjiEraOn : public EraTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(KanjiEraOn, Formats)
{
    EraDisplay(true);
    EXPECT_EQ(Kanji(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KanjiEraOn,
    ::testing::Values(
        FormatCase{"yyyy年mm月dd日", 1, R6, "令和 06年04月01日"}, FormatCase{"yy年mm月dd日", 2, R6, "R 06年04月01日"},
        FormatCase{"yyyy年mm月dd日", 0, R6, "06年04月01日"},
        FormatCase{"yyyy年mm月dd日", 3, R6, "令和 06年04月01日"},  // 3 is the name, blanks kept
        FormatCase{"yyyy年mm月", 2, R6, "R 06年04月"}, FormatCase{"yy年", 2, R6, "R 06年"},
        FormatCase{"yyyy年m月d日", 1, R6, "令和  6年 4月 1日"}, FormatCase{"y年m月d日", 0, R6, "6年 4月 1日"},
        FormatCase{"yyyy年m月", 2, R6, "R  6年 4月"}, FormatCase{"y年m月", 2, R6, "R  6年 4月"},
        FormatCase{"y年", 1, R6, "令和 6年"}, FormatCase{"y", 2, Y2005, "H 17年"},
        FormatCase{"yyyy年 m月 d日", 2, R6, "R  6年 4月 1日"}, FormatCase{"yy年 m月 d日", 1, R6, "令和  6年 4月 1日"},
        FormatCase{"y年 m月", 2, R6, "R  6年 4月"}, FormatCase{"yyyy年 mm月 dd日", 2, R6, "R 06年 04月 01日"},
        FormatCase{"yy年 mm月", 0, R6, "06年 04月"}, FormatCase{"yyyy/mm/dd", 2, R6, ""},  // outside the table
        FormatCase{"mm月dd日", 2, R6, ""}));

// With the era display off, "y年" and a bare "y" give the four-digit year with its suffix, for
// example 2024年. A pattern outside the table comes back filled in as written.
class KanjiEraOff : public EraTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(KanjiEraOff, Formats)
{
    EraDisplay(false);
    EXPECT_EQ(Kanji(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KanjiEraOff,
    ::testing::Values(FormatCase{"yyyy年mm月dd日", 1, R6, "2024年04月01日"},
                      FormatCase{"yy年mm月dd日", 1, R6, "24年04月01日"}, FormatCase{"yyyy年", 1, R6, "2024年"},
                      FormatCase{"yyyy年m月d日", 1, R6, "2024年 4月 1日"},
                      FormatCase{"yy年m月d日", 1, Y2005, " 5年 4月 1日"}, FormatCase{"yyyy年m月", 1, R6, "2024年 4月"},
                      FormatCase{"yy年m月", 1, Y2005, "05年 4月"}, FormatCase{"y年", 1, R6, "2024年"},
                      FormatCase{"y", 1, R6, "2024年"}, FormatCase{"yyyy年 m月 d日", 1, R6, "2024年 4月 1日"},
                      FormatCase{"y年 m月 d日", 1, Y2005, "05年 4月 1日"},
                      FormatCase{"yyyy年 m月", 1, R6, "2024年 4月"}, FormatCase{"yy年 m月", 1, Y2005, "05年 4月"},
                      FormatCase{"yyyy年 mm月 dd日", 1, R6, "2024年 04月 01日"},
                      FormatCase{"yy年 mm月", 1, R6, "24年 04月"},
                      FormatCase{"yyyy-mm", 1, R6, "2024-04"}));  // outside: the pattern as it is

TEST_F(EraTextTest, EmptyEraTableShowsTheWesternYear)
{
    EraDisplay(true);
    // With no era for any date, kind 2 still puts a blank before the western year, while kind 0
    // does not.
    ClearGengoTable();
    std::string result;
    FormatWarekiDate("yyyy/mm/dd", 2, result, R6);
    EXPECT_EQ(result, " 2024/04/01");
    FormatWarekiDate("yyyy/mm/dd", 0, result, R6);
    EXPECT_EQ(result, "2024/04/01");
}

TEST(TextToDateTime, ReadsTheFixedFormatsWhateverTheCurrentSettings)
{
    const TFormatSettings saved = FormatSettings;
    // Dashes, a day-first format and a dot time separator would make any parser that used the
    // current settings fail on the slash input below.
    FormatSettings.DateSeparator = '-';
    FormatSettings.ShortDateFormat = "dd-MM-yyyy";
    FormatSettings.TimeSeparator = '.';

    EXPECT_EQ(TextToDateTime("2024/04/01"), D(2024, 4, 1));
    EXPECT_EQ(TextToDateTime(" 2024/4/1 "), D(2024, 4, 1));
    EXPECT_EQ(TextToDateTime("2024/04/01 13:45"), D(2024, 4, 1) + EncodeTime(13, 45, 0, 0));
    EXPECT_EQ(TextToDateTime("2024/04/01 13:45:10"), D(2024, 4, 1) + EncodeTime(13, 45, 10, 0));
    EXPECT_EQ(TextToDateTime("1880/05/01"), D(1880, 5, 1));
    // Empty text, letters, an impossible day, the day-first form, an hour out of range and the
    // kanji form all give 0.
    for (const char* bad : {"", "abc", "2024/02/30", "01-04-2024", "2024/04/01 25:00", "2024年04月01日"})
        EXPECT_EQ(TextToDateTime(bad), 0) << bad;

    // The program's own settings are back afterwards.
    EXPECT_EQ(FormatSettings.DateSeparator, '-');
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd-MM-yyyy");
    EXPECT_EQ(FormatSettings.TimeSeparator, '.');
    // Puts back the process-wide settings for later tests.
    FormatSettings = saved;
}

}  // namespace
