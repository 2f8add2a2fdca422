// The opening of the trial balance is the pair of the tax mode (KISHU_KOMI
// with tax, KISHU_NUKI without), on the facility x department accumulation
// (scope 6) and on the chart's own trial-balance procedure (scope 0) alike:
// after the cash-book merge wrote the pair and cleared the entered opening,
// and after the year-end carry-forward, in both tax modes and both charts.

#include "calc/AccumulationTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace acctest;

constexpr const char* Cash = "1101";

// An opening of both tax modes.
struct Pair {
    long long komi = 0;
    long long nuki = 0;
    long long Of(int tax) const { return tax == 0 ? komi : nuki; }
};

// The year before the carry-forward, in department D1: a cash sale and a
// cash purchase, both with tax.
const std::vector<JournalSide> LastYear = {
    {1, 1, Cash, " ", "D1", 2, 0, 22000, 0},
    {2, 2, "4101", " ", "D1", 2, 1, 20000, 2000},
    {3, 1, "5102", " ", "D1", 5, 2, 10000, 1000},
    {4, 2, Cash, " ", "D1", 5, 0, 11000, 0},
};

// The year loaded: another cash sale with tax, in D1 and D2.
const std::vector<JournalSide> ThisYear = {
    {11, 1, Cash, " ", "D1", 3, 0, 5500, 0},
    {12, 2, "4101", " ", "D1", 3, 1, 5000, 500},
    {13, 1, Cash, " ", "D2", 7, 0, 1100, 0},
    {14, 2, "4101", " ", "D2", 7, 1, 1000, 100},
};

// Debit minus credit of the account's lines in the tax mode; without tax
// the tax of a line goes to the suspense account of its kind.
long long DebitLessCredit(const std::vector<JournalSide>& lines, const std::string& kcode, int tax)
{
    long long sum = 0;
    for (const JournalSide& j : lines) {
        const long long sign = j.taishaku == 1 ? 1 : -1;
        if (j.kcode == kcode)
            sum += sign * (j.nuk + (tax == 0 ? j.zei : 0));
        const std::string taxAccount = j.taxuh == 1 ? ReceivedTax : j.taxuh == 2 ? PaidTax : "";
        if (tax == 1 && kcode == taxAccount)
            sum += sign * j.zei;
    }
    return sum;
}

class OpeningPairTrialBalanceTest : public AccumulationTest, public testing::WithParamInterface<dbtest::DataKind> {
protected:
    // The data of the kind with department books, the suspense accounts'
    // balance rows of D1 among them, so that a carry-forward has their rows
    // to write.
    void Start()
    {
        Copy(GetParam(), "");
        Session s(Path());
        Prepare(s);
        for (const char* kcode : {ReceivedTax, PaidTax})
            Balance(s, " ", kcode, " ", "D1", 0);
    }

    // The sign of the account's side: debit minus credit counts up for
    // sides 1 and 4, down for 2 and 3.
    int Side(const std::string& kcode)
    {
        Session s(Path());
        const int dac = std::stoi(s.Value("SELECT DAC FROM KAMOKUMST WHERE KCODE = '" + kcode + "'").value());
        return dac == 1 || dac == 4 ? 1 : -1;
    }

    // Both loads in both tax modes: every account of openings opens with the
    // pair of the tax mode and ends the year with this year's lines on top.
    void ExpectOpenings(const std::map<std::string, Pair>& openings)
    {
        OpenData();
        for (int tax : {0, 1})
            for (int scope : {0, 6}) {
                SCOPED_TRACE("tax mode " + std::to_string(tax) + ", scope " + std::to_string(scope));
                const BalanceTable table = Load(scope, scope == 6 ? "G1" : " ", tax, 0);
                for (const auto& [kcode, opening] : openings) {
                    const TBALANCE* row = FindAccount(table, kcode);
                    ASSERT_NE(row, nullptr) << kcode;
                    EXPECT_EQ(row->KAISIZAN, Yen(opening.Of(tax))) << kcode;
                    EXPECT_EQ(row->PeriodBalance[16],
                              Yen(opening.Of(tax) + Side(kcode) * DebitLessCredit(ThisYear, kcode, tax)))
                        << kcode;
                }
            }
    }
};

// The merge writes the received cash opening into the pair and clears the
// entered opening, with the statement the cash-book import runs.
TEST_P(OpeningPairTrialBalanceTest, AfterTheCashBookMergeTheOpeningIsThePair)
{
    Start();
    {
        Session s(Path());
        Balance(s, " ", Cash, " ", "D1", 300000);
        for (const JournalSide& side : ThisYear)
            PostSide(s, side);
        s.Exec(
            "UPDATE KAMOKU_SZ SET KAISIZAN=0,KISHU_KOMI=400000,KISHU_NUKI=500000"
            " WHERE (SCODE=' ')AND(KCODE='1101')AND(HCODE=' ')AND(BCODE='D1')");
    }
    ExpectOpenings({{Cash, {400000, 500000}}});
}

// The year-end carry-forward in either tax mode leaves each mode's closing
// as that mode's opening: the suspense tax accounts carry their tax only
// without tax.
TEST_P(OpeningPairTrialBalanceTest, AfterTheCarryForwardTheOpeningIsEachModesClosing)
{
    for (int carried : {0, 1}) {
        SCOPED_TRACE("carried in tax mode " + std::to_string(carried));
        Start();
        {
            Session s(Path());
            Balance(s, " ", Cash, " ", "D1", 1000000);
            for (const JournalSide& side : LastYear)
                PostSide(s, side);
            s.Commit();
            EXPECT_EQ(s.Rows("SELECT BCOUNT FROM SP_SETHOJOKAISIZAN(" + std::to_string(carried) + ")").size(), 1u);
            s.Exec("DELETE FROM SIWAKE");
            s.Commit();
            for (const JournalSide& side : ThisYear)
                PostSide(s, side);
        }
        std::map<std::string, Pair> openings;
        for (const std::string kcode : {Cash, ReceivedTax, PaidTax}) {
            const long long start = kcode == Cash ? 1000000 : 0;
            openings[kcode] = {start + Side(kcode) * DebitLessCredit(LastYear, kcode, 0),
                               start + Side(kcode) * DebitLessCredit(LastYear, kcode, 1)};
        }
        ASSERT_NE(openings[ReceivedTax].komi, openings[ReceivedTax].nuki);
        ExpectOpenings(openings);
        DM.reset();
        std::filesystem::remove(Path());
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, OpeningPairTrialBalanceTest,
                         testing::Values(dbtest::DataKind::Corporation, dbtest::DataKind::Medical),
                         [](const auto& info) { return std::string(dbtest::DataKindName(info.param)); });

}  // namespace
