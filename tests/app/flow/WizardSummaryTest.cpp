/*
 * Checks the summary lines the wizard shows, built by MakeSummaryLines from a TWizardSummary. It
 * also checks the period helpers GetKikanDate and KikanMonth. Year fills one company: year 7, 1
 * April 2025 to 31 March 2026, closing day 99. Each test then varies only the range cells, the tax
 * mode, the year number or the intermediate file. The expected strings pin the exact layout,
 * including the spaced labels and the two-digit years after the "～".
 */
#include "app/flow/WizardSummary.h"

#include "platform/DateTime.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// The summary of a corporation's year from April 2025, month-end closing.
TWizardSummary Year(int startCell, int endCell, int lastCell = 15)
{
    // Only StartCell, EndCell and LastCell come from the caller, so each case differs in its range
    // alone.
    TWizardSummary s;
    s.Company.Name = "A&B商事";
    s.Company.Nendo = 7;
    s.Company.FiscalStart = EncodeDate(2025, 4, 1);
    s.Company.FiscalEnd = EncodeDate(2026, 3, 31);
    s.Company.ClosingDay = 99;
    s.Conditions.StartCell = startCell;
    s.Conditions.EndCell = endCell;
    s.Conditions.LastCell = lastCell;
    return s;
}

TEST(WizardSummaryTest, WholeYearWithAFileUnderTheDocumentsFolder)
{
    // Points the documents folder at /tmp for this scope, so a bare file name is shown under it.
    ScopedEnv documents("LEDRIX_DOCUMENTS", "/tmp");
    TWizardSummary s = Year(0, 15);
    s.Conditions.TaxMode = TTaxMode::Exclusive;
    s.WithFile = true;
    s.FileName = "ug.xml";
    EXPECT_EQ(MakeSummaryLines(s), (std::vector<std::string>{
                                       "【連動元情報】",
                                       " 会社名        : A&B商事",
                                       " 会計年度      : 7 期",
                                       " 会計期間      : 2025年 4月 1日 ～ 2026年 3月31日",
                                       "",
                                       "【計算条件】",
                                       // The annual settlement falls in the twelfth month.
                                       " 計算対象期間  : 2025年 4月 ～ 26年 3月",
                                       " 消費税計算区分: 税抜き",
                                       "",
                                       "【中間ファイル】",
                                       " /tmp/ug.xml",
                                   }));
    // An absolute file name is shown as given, not joined to the documents folder.
    s.FileName = "/srv/out/ug.xml";
    EXPECT_EQ(MakeSummaryLines(s).back(), " /srv/out/ug.xml");
}

TEST(WizardSummaryTest, RangeLines)
{
    // Each case gives the start, end and last cells and the range line expected for them.
    struct Case {
        int start, end, last;
        const char* line;
    } cases[] = {
        // A data set that starts in the fourth month of its year.
        {4, 15, 15, " 計算対象期間  : 2025年 7月 ～ 26年 3月"},
        {4, 4, 15, " 計算対象期間  : 2025年 7月"},
        // A quarter settlement falls in the month before it.
        {0, 7, 15, " 計算対象期間  : 2025年 4月 ～ 25年 9月"},
        // A short year ending on its last cell takes the month before.
        {0, 11, 11, " 計算対象期間  : 2025年 4月 ～ 25年12月"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = MakeSummaryLines(Year(c.start, c.end, c.last));
        // Without a file the summary has eight lines: no intermediate-file section.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[6], c.line) << c.start << "-" << c.end << "/" << c.last;
        // TaxMode is left unset here, and the summary shows it as tax-inclusive.
        EXPECT_EQ(lines[7], " 消費税計算区分: 税込み");
    }
}

TEST(WizardSummaryTest, YearNumberZeroShowsADash)
{
    TWizardSummary s = Year(0, 15);
    s.Company.Nendo = 0;
    // Year number 0 is shown as "-" instead of "0 期".
    EXPECT_EQ(MakeSummaryLines(s)[2], " 会計年度      : - 期");
}

TEST(WizardSummaryTest, KikanDatesFollowTheClosingDay)
{
    // With closing day 20 and a year starting on 21 April 2025, cells 1 to 14 run from 20 June
    // 2025 to 20 April 2026.
    const TKikanRange range = GetKikanDate(1, 14, 15, 20, EncodeDate(2025, 4, 21));
    EXPECT_EQ(range.Start, EncodeDate(2025, 6, 20));
    EXPECT_EQ(range.End, EncodeDate(2026, 4, 20));
    EXPECT_EQ(KikanMonth(15), 12);
    // Cell 15 maps to month 12, and a cell past it gives 0.
    EXPECT_EQ(KikanMonth(16), 0);
}

}  // namespace
