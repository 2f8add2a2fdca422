// The export end to end without windows: journal lines posted to a company
// database built by the project's own updates, the export run for a range of
// months in each tax mode, and every account and sub-account element of the
// written file compared with figures computed here from the journal lines.

#include "app/export/UtiwakesyoDataExport.h"

#include "CompanyExportSupport.h"
#include "ExportFileReader.h"
#include "JournalSums.h"
#include "app/export/DataExportError.h"
#include "app/export/RendoFile.h"
#include "app/export/XmlValueText.h"
#include "foundation/text/StringUtils.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace {

using namespace exporttest;

// Cash, bank with two named sub-accounts and its own part, receivables with
// one, payables with one (a credit-side account's sub-account, its name
// padded with full-width blanks), capital, sales, purchases, supplies (in the settlement
// period too), interest and a half-yen expense; consumption tax on sales,
// purchases and supplies.
const std::vector<JournalSide> Journal = {
    {1, "1101", " ", 1, "100000", "0", 0},   {2, "3101", " ", 1, "100000", "0", 0},
    {1, "1202", "001", 1, "22000", "0", 0},  {2, "4101", " ", 1, "20000", "2000", 1},
    {1, "5102", " ", 2, "10000", "1000", 2}, {2, "2102", "A1", 2, "11000", "0", 0},
    {1, "1103", "01", 3, "50000", "0", 0},   {2, "1101", " ", 3, "50000", "0", 0},
    {1, "1103", "02", 5, "15000", "0", 0},   {2, "1202", "001", 5, "15000", "0", 0},
    {1, "6108", " ", 6, "3000", "300", 2},   {2, "1101", " ", 6, "3300", "0", 0},
    {1, "6113", " ", 9, "1234.5", "0", 0},   {2, "1101", " ", 9, "1234.5", "0", 0},
    {1, "1103", " ", 14, "7", "0", 0},       {2, "7101", " ", 14, "7", "0", 0},
    {1, "6108", " ", 16, "1000", "100", 2},  {2, "2104", " ", 16, "1100", "0", 0},
};

// One row of KAMOKUMST with USE = 1: the codes and name, the two group codes that place the
// account in the expected order and choose how its figure is found, and DAC, which goes to Written
// with every figure of the account and of its sub-accounts.
struct Account {
    std::string kcode, usercode, name, groupm1, groupm2;
    int dac;
};

// One export run: the tax mode, the EndCell and LastCell handed to the export, and lastPeriod, the
// last journal period the expected figures take in.
struct RangeCase {
    const char* label;
    int taxMode;
    int endCell;
    int lastCell;
    int lastPeriod;  // what the range must reach
};

// Lets gtest name a failing case by its label instead of printing its bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.label;
}

// Builds the company once per case, posts Journal and reads back the accounts and sub-account
// names the expected elements are made from.
class ExportEndToEndTest : public CompanyExportTest, public testing::WithParamInterface<RangeCase> {
protected:
    void SetUp() override
    {
        CompanyExportTest::SetUp();
        // The four named sub-accounts mix circled, enclosed, IBM-extended, half-width and
        // full-width characters, so the names also test the file's encoding.
        AddSubAccount("1103", "01", "みずほ銀行");
        AddSubAccount("1103", "02", "①髙橋信金");
        AddSubAccount("1202", "001", "㈱山田＆ｶﾝﾊﾟﾆｰ");
        AddSubAccount("2102", "A1", "　～仕入先－A　");
        Post(Journal);
        schematest::Session s(DataFile());
        // Only accounts in use take part, both as expected elements and in the balancing sum.
        for (const auto& r : s.Rows("SELECT KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, DAC FROM KAMOKUMST"
                                    " WHERE USE = 1"))
            accounts_.push_back({r[0], r[1], r[2], r[3], r[4], std::stoi(r[5])});
        // The blank code is each account's own part, so only named sub-accounts land in subNames_,
        // keyed by account code and sub code.
        for (const auto& r : s.Rows("SELECT KCODE, HCODE, HNAME FROM HOJOMST WHERE HCODE <> ' '"))
            subNames_[{r[0], r[1]}] = r[2];
    }

    Currency DebitLessCredit(const std::string& kcode, const std::string& hcode, int taxMode, int lastPeriod) const
    {
        // Always sums the fixed Journal, the same lines SetUp posted.
        return exporttest::DebitLessCredit(Journal, kcode, hcode, taxMode, lastPeriod);
    }

    // Retained earnings brought forward (group "3340") balances the sheet:
    // whatever the other balance-sheet accounts leave, so that it carries
    // the year's profit on top of its own lines.
    Currency BalancingDebitLessCredit(const Account& balancing, int taxMode, int lastPeriod) const
    {
        // The sum skips the balancing account itself, every GROUPM1 "9900" account and every
        // account whose GROUPM2 is not below "4000" as a string; negating it makes all the counted
        // balances add up to zero.
        Currency others = 0;
        for (const Account& a : accounts_)
            if (a.kcode != balancing.kcode && a.groupm1 != "9900" && a.groupm2 < "4000")
                others += DebitLessCredit(a.kcode, "*", taxMode, lastPeriod);
        return -others;
    }

    std::vector<KamokuElement> Expected(int taxMode, int lastPeriod) const
    {
        // Each account is keyed by its group and its user code padded or cut to four characters,
        // for example "12" becomes "12  " and "12345" becomes "1234"; a blank sorts below a digit,
        // so "12  " comes before "123 ".
        std::vector<std::pair<std::string, Account>> keyed;
        for (const Account& a : accounts_) {
            // GROUPM1 "9900" accounts get no element at all.
            if (a.groupm1 == "9900")
                continue;
            // GROUPM1 "5300" accounts sort under "5881" whatever their own GROUPM2.
            const std::string group = a.groupm1 == "5300" ? "5881" : a.groupm2;
            keyed.emplace_back(group + (a.usercode + "    ").substr(0, 4), a);
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

        std::vector<KamokuElement> expected;
        for (const auto& [key, a] : keyed) {
            // Elements are numbered from 1 in sorted order, so the number is the position in the
            // file.
            KamokuElement e{std::to_string(expected.size() + 1),
                            a.usercode,
                            a.name,
                            Written(a.dac, a.groupm2 == "3340" ? BalancingDebitLessCredit(a, taxMode, lastPeriod)
                                                               : DebitLessCredit(a.kcode, "*", taxMode, lastPeriod)),
                            {}};
            // std::map orders subNames_ by account and then sub code, so sub elements follow their
            // codes: "01" before "02".
            std::vector<std::string> named;
            for (const auto& [k, name] : subNames_)
                if (k.first == a.kcode)
                    named.push_back(k.second);
            // In this journal only 1103, 1202 and 2102 have named sub-accounts; every other
            // element has no subs.
            if (!named.empty()) {
                // The own part comes first, only when it has lines at all.
                if (exporttest::DebitLessCredit(Journal, a.kcode, " ", taxMode) != 0 ||
                    std::any_of(Journal.begin(), Journal.end(),
                                [&](const JournalSide& j) { return j.kcode == a.kcode && j.hcode == " "; }))
                    e.subs.push_back(
                        {"1", " ", a.name, Written(a.dac, DebitLessCredit(a.kcode, " ", taxMode, lastPeriod)), {}});
                // The 2102 name is stored with full-width blanks around it and is expected back
                // through TrimZen.
                for (const std::string& h : named)
                    e.subs.push_back({std::to_string(e.subs.size() + 1),
                                      h,
                                      TrimZen(subNames_.at({a.kcode, h})),
                                      Written(a.dac, DebitLessCredit(a.kcode, h, taxMode, lastPeriod)),
                                      {}});
            }
            expected.push_back(e);
        }
        return expected;
    }

    std::vector<Account> accounts_;
    std::map<std::pair<std::string, std::string>, std::string> subNames_;
};

TEST_P(ExportEndToEndTest, EveryAccountAndSubAccountMatchesTheJournal)
{
    const RangeCase& c = GetParam();
    OpenCompany();
    const std::string file = (folder_ / "ug.xml").string();
    {
        // The exporter lives only in this block, so it is destroyed before the file is read back.
        TUtiwakesyoDataExport e(3, file);
        e.Company.Name = "A&B商事";
        e.Company.FiscalStart = EncodeDate(2025, 4, 1);
        e.Company.FiscalEnd = EncodeDate(2026, 3, 31);
        e.Company.DataType = 1;
        // Every case starts at cell 0; only the end cell, the last cell and the tax mode vary.
        e.Conditions.StartCell = 0;
        e.Conditions.EndCell = c.endCell;
        e.Conditions.LastCell = c.lastCell;
        e.Conditions.TaxMode = TTaxMode{c.taxMode};
        WriteRendoFile(e, e.OutputFileName, Books());
    }
    // A run that succeeds shows no message.
    EXPECT_TRUE(messages_.shown.empty());
    const ExportFileContents contents = ReadExportFile(file);
    // The file holds exactly these three parts, in this order.
    EXPECT_EQ(contents.parts, (std::vector<std::string>{"SYSTEM", "BASIC", "DATA"}));
    EXPECT_EQ(contents.companyName, "A&B商事");
    const std::vector<KamokuElement> expected = Expected(c.taxMode, c.lastPeriod);
    // Stops on a count mismatch so the loop below never indexes past contents.accounts.
    ASSERT_EQ(contents.accounts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(contents.accounts[i], expected[i]) << "element " << i + 1;
}

// Journal periods are 1, 2, 3, 5, 6, 9, 14 and 16. When EndCell equals LastCell, as in 15/15 or
// the short year's 11/11, the figures must reach period 16, the settlement lines; otherwise they
// stop at EndCell + 1, so 14 gives 15 and leaves out the period-16 supplies, and 6 gives 7 and
// leaves out periods 9, 14 and 16.
INSTANTIATE_TEST_SUITE_P(Ranges, ExportEndToEndTest,
                         testing::Values(RangeCase{"WholeYearTaxIncluded", 0, 15, 15, 16},
                                         RangeCase{"WholeYearTaxExcluded", 1, 15, 15, 16},
                                         RangeCase{"WithoutSettlementTaxIncluded", 0, 14, 15, 15},
                                         RangeCase{"FirstSixMonthsTaxExcluded", 1, 6, 15, 7},
                                         RangeCase{"ShortYearReachesSettlement", 0, 11, 11, 16}),
                         [](const auto& info) { return std::string(info.param.label); });

class ExportFailureTest : public CompanyExportTest {
protected:
    // Runs the export of the whole year into file; the error it raised.
    EDataExportError Fails(const std::string& file)
    {
        // Each call opens the company itself, so a test may close it and change the data between
        // calls.
        OpenCompany();
        TUtiwakesyoDataExport e(3, file);
        e.Company.DataType = 1;
        // The whole year, the same cells as the WholeYear cases.
        e.Conditions.EndCell = e.Conditions.LastCell = 15;
        try {
            WriteRendoFile(e, file, Books());
        } catch (const EDataExportError& error) {
            return error;
        }
        // Returns a blank error so the caller's checks still run after the failure is recorded.
        ADD_FAILURE() << "the export did not fail";
        return EDataExportError("", "", 0);
    }
};

// A balance load that fails writes nothing and leaves an existing file of
// that name as it was.
TEST_F(ExportFailureTest, FailedLoadWritesNoFileAndKeepsTheOldOne)
{
    // Without the procedure the balance load cannot run, which is the failure this test needs.
    DropProcedureAndCallers("SP_SISANHYO");
    const std::string file = (folder_ / "ug.xml").string();
    {
        // The block closes the stream so the old text is on disk before the export starts.
        std::ofstream(file) << "the previous export";
    }
    // Counts the folder's entries, so a temporary file left beside the target would change the
    // count.
    const auto entries = [this] {
        return std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator());
    };
    const auto before = entries();
    const EDataExportError error = Fails(file);
    EXPECT_EQ(error.Code, ExportErrorCalculation);
    EXPECT_STREQ(error.what(), "科目の集計処理に失敗しました。");
    EXPECT_EQ(error.Detail, "");
    EXPECT_FALSE(messages_.shown.empty()) << "the calculation shows why it failed";
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the previous export");
    EXPECT_EQ(entries(), before) << "no temporary file is left behind";

    // A second run to a name that does not exist yet must not create it.
    const std::string fresh = (folder_ / "new.xml").string();
    EXPECT_EQ(Fails(fresh).Code, ExportErrorCalculation);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST_F(ExportFailureTest, BlankNamesStopTheExport)
{
    const std::string file = (folder_ / "ug.xml").string();
    // A name of full-width blanks only counts as blank.
    Exec("UPDATE KAMOKUMST SET KNAME = '　　' WHERE KCODE = '6108'");
    EDataExportError error = Fails(file);
    EXPECT_EQ(error.Code, ExportErrorAccountName);
    EXPECT_STREQ(error.what(), "空の科目名が設定されています。");
    // Detail carries the code of the account with the blank name.
    EXPECT_EQ(error.Detail, "科目ｺｰﾄﾞ:6108");
    // Fails opens the company again for the next run.
    CloseCompany();

    Exec("UPDATE KAMOKUMST SET KNAME = '消耗品費' WHERE KCODE = '6108'");
    // With the account name restored, the next failure can only come from this sub-account, whose
    // name is a single full-width blank.
    AddSubAccount("1103", "01", "　");
    // Posts a line to the new sub-account so it appears in the data the export reads.
    Post({{1, "1103", "01", 1, "10", "0", 0}, {2, "1101", " ", 1, "10", "0", 0}});
    error = Fails(file);
    EXPECT_EQ(error.Code, ExportErrorSubAccountName);
    EXPECT_STREQ(error.what(), "空の補助名が設定されています。");
    // The sub-account's code follows the account code after a hyphen.
    EXPECT_EQ(error.Detail, "科目ｺｰﾄﾞ:1103-01");
    // Neither failed run left a file at that name.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
