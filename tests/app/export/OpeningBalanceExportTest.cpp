// The opening balance the export writes, end to end: the opening of the tax
// mode (KISHU_KOMI with tax, KISHU_NUKI without) after the cash-book merge
// wrote the pair and cleared the entered opening, on an account's own part
// and on sub-accounts, and after the year-end carry-forward, in either
// chart, each exported in both tax modes and held against the pair and the
// journal lines of the test.

#include "app/export/UtiwakesyoDataExport.h"

#include "CompanyExportSupport.h"
#include "ExportFileReader.h"
#include "JournalSums.h"
#include "app/export/RendoFile.h"
#include "calctables/AccountCodeTables.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace exporttest;

constexpr Currency Yen(long long yen)
{
    return yen * CurrencyScale;
}

constexpr const char* Cash = "1101";
constexpr const char* ReceivedTax = "2109";  // 仮受消費税
constexpr const char* PaidTax = "1304";      // 仮払消費税
constexpr const char* Receivable = "1202";

// The year before the carry-forward: a cash sale and a cash purchase, both
// with tax.
const std::vector<JournalSide> LastYear = {
    {1, Cash, " ", 2, "22000", "0", 0},
    {2, "4101", " ", 2, "20000", "2000", 1},
    {1, "5102", " ", 5, "10000", "1000", 2},
    {2, Cash, " ", 5, "11000", "0", 0},
};

// The year exported: another cash sale with tax.
const std::vector<JournalSide> ThisYear = {
    {1, Cash, " ", 3, "5500", "0", 0},
    {2, "4101", " ", 3, "5000", "500", 1},
};

enum class Scenario { CashBookMerge, SubAccountsAfterCashBookMerge, CarryForwardWithTax, CarryForwardWithoutTax };

struct OpeningCase {
    const char* label;
    dbtest::DataKind kind;
    Scenario scenario;
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.label;
}

// An opening of both tax modes.
struct Pair {
    Currency komi = 0;
    Currency nuki = 0;
    Currency Of(int taxMode) const { return taxMode == 0 ? komi : nuki; }
};

class OpeningBalanceExportTest : public CompanyExportTest, public testing::WithParamInterface<OpeningCase> {
protected:
    void SetUp() override
    {
        CompanyExportTest::SetUp();
        if (GetParam().kind == dbtest::DataKind::Medical)
            companytest::CopyCompanyMaster(companytest::CompanyMaster("", dbtest::DataKind::Medical), dataDir_);
    }
    void TearDown() override
    {
        CompanyExportTest::TearDown();
        SetupAccountCodeTables(0);
    }

    bool Medical() const { return GetParam().kind == dbtest::DataKind::Medical; }

    // The balance row of the account's part (its own part ' ' or a
    // sub-account), as the merge writes a row of the received data: the
    // entered opening cleared, the pair given.
    void WriteAsTheCashBookMerge(const std::string& kcode, const Pair& pair, const std::string& hcode = " ")
    {
        Exec("UPDATE KAMOKU_SZ SET KAISIZAN=0,KISHU_KOMI=" + CurrToStr(pair.komi) +
             ",KISHU_NUKI=" + CurrToStr(pair.nuki) + " WHERE (SCODE=' ')AND(KCODE='" + kcode + "')AND(HCODE='" + hcode +
             "')AND(BCODE=' ')");
    }

    // A sub-account of the account with its balance row.
    void AddSubAccount(const std::string& kcode, const std::string& hcode, const std::string& name)
    {
        Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('" + kcode + "', '" + hcode + "', '" + name + "')");
        Exec("UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES (' ', '" + kcode + "', '" + hcode +
             "', ' ') MATCHING (SCODE, KCODE, HCODE, BCODE)");
    }

    // An opening entered before the pair was split: the same in all three.
    void EnterOpening(const std::string& kcode, Currency opening)
    {
        const std::string o = CurrToStr(opening);
        Exec("UPDATE KAMOKU_SZ SET KAISIZAN=" + o + ",KISHU_KOMI=" + o + ",KISHU_NUKI=" + o +
             " WHERE SCODE=' ' AND KCODE='" + kcode + "' AND HCODE=' ' AND BCODE=' '");
    }

    // Runs the year-end carry-forward in the tax mode, then clears the year
    // carried (the delete trigger takes its lines out of the totals).
    void CarryForward(int taxMode)
    {
        schematest::Session s(DataFile());
        ASSERT_EQ(s.Rows("SELECT BCOUNT FROM SP_SETHOJOKAISIZAN(" + std::to_string(taxMode) + ")").size(), 1u);
        s.Exec("DELETE FROM SIWAKE");
        s.Commit();
    }

    Pair Stored(const std::string& kcode)
    {
        schematest::Session s(DataFile());
        const auto row = s.Rows("SELECT SUM(KISHU_KOMI), SUM(KISHU_NUKI) FROM KAMOKU_SZ WHERE KCODE = '" + kcode + "'");
        return {StrToCurr(row.at(0).at(0)), StrToCurr(row.at(0).at(1))};
    }

    // The account elements of the year exported in the tax mode, by code.
    std::map<std::string, KamokuElement> Export(int taxMode)
    {
        if (Medical())
            OpenMedicalCompany(EncodeDate(2025, 4, 1), EncodeDate(2026, 3, 31));
        else
            OpenCompany();
        const std::string file = (folder_ / ("ug" + std::to_string(taxMode) + ".xml")).string();
        {
            TUtiwakesyoDataExport e(3, file);
            e.Company.Name = "開始残高商事";
            e.Company.FiscalStart = EncodeDate(2025, 4, 1);
            e.Company.FiscalEnd = EncodeDate(2026, 3, 31);
            e.Company.DataType = Medical() ? 3 : 1;
            e.Conditions.StartCell = 0;
            e.Conditions.EndCell = 15;
            e.Conditions.LastCell = 15;
            e.Conditions.TaxMode = TTaxMode{taxMode};
            WriteRendoFile(e, e.OutputFileName, Books());
        }
        CloseCompany();
        EXPECT_TRUE(messages_.shown.empty());
        std::map<std::string, KamokuElement> byCode;
        for (const KamokuElement& e : ReadExportFile(file).accounts)
            byCode[e.code] = e;
        return byCode;
    }

    // What the export must write for the account (or one of its parts):
    // its opening of the tax mode and this year's lines, on the account's
    // side.
    std::string ExpectedZandaka(const std::string& kcode, const Pair& opening, int taxMode,
                                const std::string& hcode = "*")
    {
        schematest::Session s(DataFile());
        const int dac = std::stoi(s.Value("SELECT DAC FROM KAMOKUMST WHERE KCODE = '" + kcode + "'").value());
        const bool debitSide = dac == 1 || dac == 4;
        const Currency debitLessCredit =
            (debitSide ? opening.Of(taxMode) : -opening.Of(taxMode)) + DebitLessCredit(ThisYear, kcode, hcode, taxMode);
        return Written(dac, debitLessCredit);
    }

    std::string UserCode(const std::string& kcode)
    {
        schematest::Session s(DataFile());
        return s.Value("SELECT USERCODE FROM KAMOKUMST WHERE KCODE = '" + kcode + "'").value();
    }
};

TEST_P(OpeningBalanceExportTest, TheExportWritesTheOpeningOfItsTaxMode)
{
    // The openings each account must start this year from, by tax mode.
    std::map<std::string, Pair> openings;
    // The same of each sub-account, by account and sub-account.
    std::map<std::string, std::map<std::string, Pair>> subOpenings;
    switch (GetParam().scenario) {
    case Scenario::CashBookMerge:
        Post(ThisYear);
        WriteAsTheCashBookMerge(Cash, {Yen(400000), Yen(500000)});
        openings[Cash] = {Yen(400000), Yen(500000)};
        openings[ReceivedTax] = {};
        break;
    case Scenario::SubAccountsAfterCashBookMerge:
        Post(ThisYear);
        AddSubAccount(Receivable, "01", "北商店");
        AddSubAccount(Receivable, "02", "南商店");
        subOpenings[Receivable] = {{"01", {Yen(330000), Yen(300000)}}, {"02", {Yen(55000), Yen(50000)}}};
        for (const auto& [hcode, pair] : subOpenings[Receivable])
            WriteAsTheCashBookMerge(Receivable, pair, hcode);
        openings[Receivable] = {Yen(385000), Yen(350000)};
        break;
    case Scenario::CarryForwardWithTax:
    case Scenario::CarryForwardWithoutTax:
        EnterOpening(Cash, Yen(1000000));
        Post(LastYear);
        CarryForward(GetParam().scenario == Scenario::CarryForwardWithTax ? 0 : 1);
        Post(ThisYear);
        // Last year's closing of each mode; the tax of the suspense
        // accounts only without tax.
        for (const char* kcode : {Cash, ReceivedTax, PaidTax}) {
            const Currency start = std::string(kcode) == Cash ? Yen(1000000) : 0;
            const auto closing = [&](int taxMode) {
                const Currency d = DebitLessCredit(LastYear, kcode, "*", taxMode);
                return std::string(kcode) == ReceivedTax ? start - d : start + d;
            };
            openings[kcode] = {closing(0), closing(1)};
            EXPECT_EQ(Stored(kcode).komi, openings[kcode].komi) << kcode;
            EXPECT_EQ(Stored(kcode).nuki, openings[kcode].nuki) << kcode;
        }
        ASSERT_NE(openings[ReceivedTax].komi, openings[ReceivedTax].nuki);
        break;
    }
    for (int taxMode : {0, 1}) {
        const std::map<std::string, KamokuElement> written = Export(taxMode);
        for (const auto& [kcode, opening] : openings) {
            const auto element = written.find(UserCode(kcode));
            ASSERT_NE(element, written.end()) << kcode;
            EXPECT_EQ(element->second.zandaka, ExpectedZandaka(kcode, opening, taxMode))
                << kcode << " in tax mode " << taxMode;
        }
        for (const auto& [kcode, subs] : subOpenings) {
            const auto element = written.find(UserCode(kcode));
            ASSERT_NE(element, written.end()) << kcode;
            std::map<std::string, std::string> shown, wanted;
            for (const KamokuElement& sub : element->second.subs)
                shown[sub.code] = sub.zandaka;
            for (const auto& [hcode, opening] : subs)
                wanted[hcode] = ExpectedZandaka(kcode, opening, taxMode, hcode);
            EXPECT_EQ(shown, wanted) << kcode << " in tax mode " << taxMode;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Charts, OpeningBalanceExportTest,
    testing::Values(
        OpeningCase{"GeneralAfterCashBookMerge", dbtest::DataKind::Corporation, Scenario::CashBookMerge},
        OpeningCase{"GeneralSubAccountsAfterCashBookMerge", dbtest::DataKind::Corporation,
                    Scenario::SubAccountsAfterCashBookMerge},
        OpeningCase{"GeneralAfterCarryForwardWithTax", dbtest::DataKind::Corporation, Scenario::CarryForwardWithTax},
        OpeningCase{"GeneralAfterCarryForwardWithoutTax", dbtest::DataKind::Corporation,
                    Scenario::CarryForwardWithoutTax},
        OpeningCase{"MedicalAfterCashBookMerge", dbtest::DataKind::Medical, Scenario::CashBookMerge},
        OpeningCase{"MedicalSubAccountsAfterCashBookMerge", dbtest::DataKind::Medical,
                    Scenario::SubAccountsAfterCashBookMerge},
        OpeningCase{"MedicalAfterCarryForwardWithoutTax", dbtest::DataKind::Medical, Scenario::CarryForwardWithoutTax}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
