// The demonstration data as a user first meets it: the database tool posts
// its year into company databases built by the project's own updates (a
// corporation and a medical corporation), the export writes the whole year,
// and the written file must read like a company's books.

#include "app/export/UtiwakesyoDataExport.h"

#include "CompanyExportSupport.h"
#include "ExportFileReader.h"
#include "app/export/RendoFile.h"
#include "calctables/AccountCodeTables.h"
#include "platform/NumberText.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace exporttest;

struct DemoCase {
    const char* label;
    dbtest::DataKind kind;
    const char* segmentsUsed;  // how many departments or facilities the journal names
    const char* chart;         // the chart the benchmark says it timed
    const char* receivables;   // the account the customers owe on
    // The revenue and cost accounts the year must show, code and name.
    std::vector<std::pair<const char*, const char*>> revenue, costs;
    // Accounts of the other kind's books that must stay untouched.
    std::vector<const char*> foreign;
    // Accounts and the chart's total that gathers them (the first total
    // after the account's group).
    std::vector<std::pair<const char*, const char*>> totals;
};

void PrintTo(const DemoCase& c, std::ostream* os)
{
    *os << c.label;
}

// The written balance as a number: an empty element is nothing.
long long Yen(const std::string& zandaka)
{
    return zandaka.empty() ? 0 : std::stoll(zandaka);
}

class DemonstrationExportTest : public CompanyExportTest, public testing::WithParamInterface<DemoCase> {
protected:
    void SetUp() override
    {
        CompanyExportTest::SetUp();
        if (GetParam().kind != dbtest::DataKind::Corporation)
            companytest::CopyCompanyMaster(companytest::CompanyMaster("", GetParam().kind), dataDir_);
    }
    void TearDown() override
    {
        CompanyExportTest::TearDown();
        SetupAccountCodeTables(0);
    }

    // The tool's journal step, as the demonstration's script runs it.
    int RunTool(const std::string& entries) const
    {
        const std::string command = "ISC_USER='" + std::string(dbtest::User) + "' ISC_PASSWORD='" + dbtest::Password +
                                    "' '" LEDRIX_DBTOOL "' journal '" + dataDir_.string() + "' --entries " + entries +
                                    " --firebird-root '" + dbtest::TestFirebird::Get().Root().string() + "' > '" +
                                    (folder_ / "tool.log").string() + "' 2>&1";
        return testsupport::RunBounded({"/bin/sh", "-c", command}, {}, testsupport::RunLimit,
                                       "ledrix-dbtool journal --entries " + entries)
            .code;
    }

    // The whole year, tax-inclusive, as the wizard writes it.
    ExportFileContents Export()
    {
        const bool medical = GetParam().kind == dbtest::DataKind::Medical;
        OpenCompany();
        if (medical) {
            Company.DATATYPE = TDataKind::MedicalCorporation;
            Company.MedicalChart = true;
        }
        SetupAccountCodeTables(medical ? 1 : 0);
        const std::string file = (folder_ / "demo.xml").string();
        TUtiwakesyoDataExport e(3, file);
        e.Company.Name = "デモ";
        e.Company.DataType = static_cast<std::int32_t>(Company.DATATYPE);
        e.Conditions.StartCell = 0;
        e.Conditions.EndCell = 15;
        e.Conditions.LastCell = 15;
        e.Conditions.TaxMode = TTaxMode::Inclusive;
        WriteRendoFile(e, file, Books());
        return ReadExportFile(file);
    }
};

// Cash and deposits stand positive, sales on the credit side, customers,
// suppliers and banks as sub-accounts that add up to their account, the
// trial balance balances and the profit brought forward carries the year's
// profit.
TEST_P(DemonstrationExportTest, TheWrittenYearReadsLikeACompanysBooks)
{
    ASSERT_EQ(RunTool("20"), 0);
    const ExportFileContents contents = Export();
    EXPECT_TRUE(messages_.shown.empty());

    std::map<std::string, int> dac;
    std::string balancing;
    {
        schematest::Session s(DataFile());
        for (const auto& r : s.Rows("SELECT USERCODE, DAC, GROUPM2 FROM KAMOKUMST WHERE USE = 1")) {
            dac[r[0]] = std::stoi(r[1]);
            if (r[2] == "3340")
                balancing = r[0];
        }
        EXPECT_EQ(s.Count(GetParam().segmentsUsed), 2) << GetParam().segmentsUsed;
        if (GetParam().kind == dbtest::DataKind::Corporation) {
            // Sales at the standard 10% and the reduced 8% of the data's version.
            EXPECT_EQ(s.Count("SELECT COUNT(DISTINCT ZEIRITUNO) FROM SIWAKE WHERE KCODE = '4101'"), 2);
            EXPECT_EQ(s.Count("SELECT COUNT(*) FROM SIWAKE WHERE KCODE = '4101' AND ZEI <>"
                              " IIF(ZEIRITUNO = 4, FLOOR(NUK * 8 / 100), FLOOR(NUK / 10))"),
                      0);
        } else {
            // Treatment paid by the insurers carries no consumption tax.
            EXPECT_EQ(s.Count("SELECT COUNT(*) FROM SIWAKE WHERE KCODE STARTING WITH '41' AND ZEI <> 0"), 0);
        }
        for (const auto& [code, total] : GetParam().totals)
            EXPECT_EQ(s.Line(std::string("SELECT FIRST 1 T.PLUSNAME FROM ACCTOTALNAME T JOIN KAMOKUMST K") +
                             " ON T.KGROUP > K.GROUPM1 WHERE K.KCODE = '" + code + "' ORDER BY T.KGROUP"),
                      total)
                << code;
        for (const char* code : GetParam().foreign)
            EXPECT_EQ(s.Count(std::string("SELECT COUNT(*) FROM SIWAKE WHERE KCODE = '") + code + "'"), 0) << code;
    }
    std::map<std::string, KamokuElement> written;
    for (const KamokuElement& e : contents.accounts)
        written[e.code] = e;
    const std::string receivables = GetParam().receivables;
    ASSERT_TRUE(written.count("1101") && written.count("1103") && written.count(receivables));
    EXPECT_GT(Yen(written["1101"].zandaka), 0);
    EXPECT_GT(Yen(written["1103"].zandaka), 0);
    for (const std::string& code : {std::string("1103"), receivables, std::string("2102")}) {
        const KamokuElement& account = written[code];
        long long sum = 0;
        int named = 0;
        for (const KamokuElement& sub : account.subs) {
            sum += Yen(sub.zandaka);
            named += sub.code != " " ? 1 : 0;
        }
        EXPECT_EQ(named, 2) << code;
        EXPECT_EQ(sum, Yen(account.zandaka)) << code;
    }
    for (const KamokuElement& bank : written["1103"].subs)
        EXPECT_GT(Yen(bank.zandaka), 0) << bank.name;

    // Back to debit less credit: the export writes balance-sheet accounts as
    // debit less credit, revenue and expense accounts as credit less debit.
    const auto debitLessCredit = [&](const KamokuElement& e) {
        const int d = dac.at(e.code);
        return d == 3 || d == 4 ? -Yen(e.zandaka) : Yen(e.zandaka);
    };
    for (const auto& [code, name] : GetParam().revenue) {
        ASSERT_TRUE(written.count(code)) << code;
        EXPECT_EQ(written[code].name, name) << code;
        EXPECT_LT(debitLessCredit(written[code]), 0) << name << " on the credit side";
    }
    for (const auto& [code, name] : GetParam().costs) {
        ASSERT_TRUE(written.count(code)) << code;
        EXPECT_EQ(written[code].name, name) << code;
        EXPECT_GT(debitLessCredit(written[code]), 0) << name << " on the debit side";
    }
    long long all = 0;
    long long profitAndLoss = 0;
    for (const KamokuElement& e : contents.accounts) {
        if (e.code == balancing)
            continue;
        all += debitLessCredit(e);
        if (e.code >= "4")
            profitAndLoss += debitLessCredit(e);
    }
    EXPECT_EQ(all, 0) << "the trial balance balances";
    EXPECT_LT(profitAndLoss, 0) << "the year made a profit";
    if (!balancing.empty() && GetParam().kind == dbtest::DataKind::Corporation) {
        ASSERT_TRUE(written.count(balancing));
        EXPECT_EQ(debitLessCredit(written[balancing]), profitAndLoss) << "the balancing row is the year's profit";
    }
}

// The export benchmark on the same data times the trial-balance procedure
// of the data's own chart and prints its figures.
TEST_P(DemonstrationExportTest, ExportBenchTimesTheChartsOwnProcedure)
{
    ASSERT_EQ(RunTool("2"), 0);
    const std::string log = (folder_ / "bench.log").string();
    const std::string command = "'" LEDRIX_EXPORT_BENCH "' '" + DataFile() + "' 1-16 0 '" +
                                (folder_ / "bench.xml").string() + "' > '" + log + "' 2>&1";
    EXPECT_EQ(
        testsupport::RunBounded({"/bin/sh", "-c", command}, {}, testsupport::RunLimit, "the export benchmark").code, 0);
    std::ifstream in(log);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find(std::string("procedure alone")), std::string::npos) << printed;
    EXPECT_NE(printed.find(std::string("the ") + GetParam().chart + " chart's trial-balance procedure"),
              std::string::npos)
        << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DemonstrationExportTest,
    testing::Values(DemoCase{"Corporation",
                             dbtest::DataKind::Corporation,
                             "SELECT COUNT(DISTINCT S.BCODE) FROM SIWAKE S JOIN BUMONMST B ON B.BCODE = S.BCODE"
                             " WHERE S.BCODE <> ' '",
                             "general",
                             "1202",
                             {{"4101", "売上高"}},
                             {{"5102", "仕入高"}, {"6102", "給料手当"}, {"6110", "地代家賃"}},
                             {},
                             {}},
                    DemoCase{"MedicalCorporation",
                             dbtest::DataKind::Medical,
                             "SELECT COUNT(DISTINCT S.SCODE) FROM SIWAKE S JOIN SISETUMST F ON F.SCODE = S.SCODE"
                             " WHERE S.SCODE <> ' '",
                             "medical",
                             "1131",
                             {{"4111", "外来診療収益"}, {"4112", "入院診療収益"}},
                             {{"5111", "医薬品費"},
                              {"5211", "医師給"},
                              {"5212", "看護師給"},
                              {"5411", "地代家賃"},
                              {"5412", "減価償却費"},
                              {"5611", "水道光熱費"},
                              {"5612", "消耗品費"}},
                             {"1202", "1301", "4101", "5102", "6102", "6110", "6204"},
                             {{"1131", "医業未収金等合計"},
                              {"4111", "医業収益小計"},
                              {"4112", "医業収益小計"},
                              {"5111", "材料費合計"},
                              {"5211", "給与費合計"},
                              {"5212", "給与費合計"},
                              {"5411", "設備関係費合計"},
                              {"5412", "設備関係費合計"},
                              {"5611", "経費合計"},
                              {"5612", "経費合計"}}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
