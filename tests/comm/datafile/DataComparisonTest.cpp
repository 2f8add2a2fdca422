/*
 * Tests the check TDataComparison makes before a restore replaces data, comparing the source's
 * company name, period end and journal count against the target's. The fixture swaps the consent
 * callback for a recorder, so each test sees whether it was asked, about which kind and with which
 * lines, while refusals reach the fixture's presenter instead. CompareWithTrailerInfo and
 * CompareWithRestoredCopy judge the folder paths first and compare only when the target holds
 * data. TearDown clears the era table that the era test builds, so it cannot reach later tests.
 */
#include "dataselect/DataListStoreFixture.h"

#include "calctables/FiscalDates.h"
#include "comm/datafile/DataComparison.h"
#include "dataselect/DataListAccess.h"
#include "foundation/companydata/DataInfoFile.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Only the name, period end and journal total vary between cases; the period start stays the same
// in every record.
TDataInfomationRec Info(const std::string& name, const std::string& kimatu, int total)
{
    TDataInfomationRec rec;
    rec.SHOUGOU = name;
    rec.KISHU = "2024/04/01";
    rec.KIMATU = kimatu;
    rec.TOTALSIWAKE = total;
    return rec;
}

class DataComparisonTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        // Each request is recorded, and the answer is the consent flag as it stands at call time,
        // so a test may change consent between calls.
        comparison.Consent = [this](const std::string& kind, const std::vector<std::string>& lines) {
            asked.push_back(kind);
            shownLines = lines;
            return consent;
        };
    }
    void TearDown() override
    {
        ClearGengoTable();
        DataListStoreTest::TearDown();
    }
    TDataComparison comparison;
    bool consent = false;
    std::vector<std::string> asked;
    std::vector<std::string> shownLines;
};

// The source carries 1200 journals against the target's 1199, and a higher count is not a
// difference, so no consent is asked for and nothing is shown.
TEST_F(DataComparisonTest, SameDataWithMoreJournalsGoesOnWithoutAsking)
{
    EXPECT_TRUE(
        comparison.CompareDataInfo("復元", Info("東京商事", "2025/03/31", 1200), Info("東京商事", "2025/03/31", 1199)));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataComparisonTest, DifferencesAreListedAndTheConsentDecides)
{
    // Each difference gives a heading, a source line, a target line and a blank; the counts carry
    // thousands separators, as in 1199 shown as "1,199 件".
    const std::vector<std::string> expected = {"会社名に違いがありました。",
                                               "　【復元元】：大阪商事",
                                               "　【復元先】：東京商事",
                                               "",
                                               "期末に違いがありました。",
                                               "　【復元元】：2025/02/28",
                                               "　【復元先】：2025/03/31",
                                               "",
                                               "仕訳件数(修正・削除仕訳含む)が減っています。",
                                               "　【復元元】：1,199 件",
                                               "　【復元先】：1,200 件",
                                               ""};
    // Both answers give the same lines, both to the callback and in Lines, while the result
    // follows consent alone; asked grows by one per call.
    for (const bool agreed : {false, true}) {
        consent = agreed;
        EXPECT_EQ(agreed, comparison.CompareDataInfo("復元", Info("大阪商事", "2025/02/28", 1199),
                                                     Info("東京商事", "2025/03/31", 1200)));
        EXPECT_EQ(expected, shownLines);
        EXPECT_EQ(expected, comparison.Lines);
    }
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("復元", asked[0]);
}

TEST_F(DataComparisonTest, EraDisplayShowsTheDatesInEraForm)
{
    // With era display on, 2025 shows as year 07 in the era table built here; only the period end
    // differs, which makes four lines.
    comparison.EraDates = true;
    BuildGengoTable();
    consent = true;
    ASSERT_TRUE(
        comparison.CompareDataInfo("復元", Info("東京商事", "2025/02/28", 5), Info("東京商事", "2025/03/31", 5)));
    ASSERT_EQ(4u, shownLines.size());
    EXPECT_EQ("期末に違いがありました。", shownLines[0]);
    EXPECT_NE(std::string::npos, shownLines[1].find("07/02/28")) << shownLines[1];
    EXPECT_NE(std::string::npos, shownLines[2].find("07/03/31")) << shownLines[2];
}

// A default record has no company facts; whichever side lacks them is refused with a message
// naming that side, before any consent is asked.
TEST_F(DataComparisonTest, DataWithoutCompanyFactsIsRefusedWithItsMessage)
{
    const TDataInfomationRec empty;
    const TDataInfomationRec good = Info("東京商事", "2025/03/31", 1);
    struct Case {
        TDataInfomationRec source, target;
        const char* message;
    };
    for (const Case& c : {Case{empty, good, "復元処理元のデータ情報が不正です。\r"},
                          Case{good, empty, "復元処理先のデータ情報が不正です。\r"}}) {
        presenter.shown.clear();
        EXPECT_FALSE(comparison.CompareDataInfo("復元", c.source, c.target));
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ(c.message, presenter.shown[0].Text);
    }
    EXPECT_TRUE(asked.empty());
}

// A target folder that does not exist passes and gets created, and the same folder, still without
// a data file, passes again; empty paths are refused with the target-path and source-path
// messages.
TEST_F(DataComparisonTest, TargetFolderStatesDecideBeforeAnyComparison)
{
    const fs::path missing = folder_ / "data" / "0003";
    EXPECT_TRUE(comparison.CompareWithTrailerInfo(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元",
                                                  Info("東京商事", "2025/03/31", 1), missing.string()));
    EXPECT_TRUE(fs::is_directory(missing));
    // A folder without a data file passes too.
    EXPECT_TRUE(comparison.CompareWithTrailerInfo(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元",
                                                  Info("東京商事", "2025/03/31", 1), missing.string()));

    EXPECT_FALSE(comparison.CompareWithTrailerInfo(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元",
                                                   Info("東京商事", "2025/03/31", 1), ""));
    EXPECT_FALSE(comparison.CompareWithRestoredCopy(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元", "127.0.0.1",
                                                    missing.string(), ""));
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_EQ("復元処理先のデータパスが不正です。\r", presenter.shown[0].Text);
    EXPECT_EQ("復元処理元のデータパスが不正です。\r", presenter.shown[1].Text);
    EXPECT_TRUE(asked.empty());
}

// Here the facts come from the copied company file in the target; a different name asks for
// consent, refusal returns false, and the data database is left closed.
TEST_F(DataComparisonTest, ATargetWithDataIsComparedWithWhatItsFileSays)
{
    const fs::path target = folder_ / "data" / "0001";
    fs::create_directories(target);
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), target / "qhacc.fdb");
    InstallDataModuleServices(*DM);
    consent = false;
    EXPECT_FALSE(comparison.CompareWithTrailerInfo(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元",
                                                   Info("別会社", "2099/03/31", 0), target.string()));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("会社名に違いがありました。", shownLines.at(0));
    EXPECT_EQ("　【復元元】：別会社", shownLines.at(1));
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

}  // namespace
