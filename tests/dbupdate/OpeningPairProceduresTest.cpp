// Every trial balance of company data at the last version that reads the
// balance rows itself, or through one that does, opens with the pair of its
// tax mode (KISHU_KOMI with tax, KISHU_NUKI without), in both charts: the
// cash account's row written as the cash-book merge writes it, the entered
// opening cleared.

#include "SchemaTestSupport.h"

#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using schematest::Session;

struct ChartCase {
    dbtest::DataKind kind;
    // Each a FROM clause, %d the tax mode.
    std::vector<std::string> readers;
};

void PrintTo(const ChartCase& c, std::ostream* os)
{
    *os << dbtest::DataKindName(c.kind);
}

const ChartCase Charts[] = {
    {dbtest::DataKind::Corporation,
     {"SP_SISANHYO(%d, '', '')", "SP_SISANHYO_BUMON(%d, 0, ' ', ' ')", "SP_SISANHYO_BUMON_GROUP(%d, ' ', 'G1')",
      "SP_SISANHYO_A4(%d, '', '')", "SP_SISANHYO_A3(%d, '', '')", "SP_SISANHYO_BUMON_A4(%d, 0, ' ', ' ')",
      "SP_SISANHYO_BUMON_A3(%d, 0, ' ', ' ')", "SP_SISANHYO_KESSAN(%d, %d)", "SP_KURIKOSIZANDAKA(%d, ' ')",
      "SP_KURIKOSIBUMONZANDAKA(%d, ' ')"}},
    {dbtest::DataKind::Medical,
     {"SP_SISANHYO('', %d, 0)", "SP_SISANHYO_BUMON(' ', ' ', %d, 0)", "SP_SISANHYO_BUMON_A4(' ', ' ', %d, 0)",
      "SP_SISANHYO_BUMON_A3(' ', ' ', %d, 0)", "SP_SISANHYO_A4('', %d, 0)", "SP_SISANHYO_SISETU(' ', %d)",
      "SP_SISANHYO_BUMON_GROUP(%d, ' ', 'G1')", "SP_SISANHYO_KESSAN(%d)", "SP_KURIKOSIZANDAKA(%d, ' ')",
      "SP_KURIKOSIBUMONZANDAKA(%d, ' ')"}},
};

std::string WithTax(const std::string& from, int tax)
{
    std::string text = from;
    for (auto at = text.find("%d"); at != std::string::npos; at = text.find("%d"))
        text.replace(at, 2, std::to_string(tax));
    return text;
}

class OpeningPairProceduresTest : public dbtest::FirebirdTest, public testing::WithParamInterface<ChartCase> {};

TEST_P(OpeningPairProceduresTest, EveryTrialBalanceOpensWithThePairOfItsTaxMode)
{
    const std::string path = DbPath("qhacc.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("", GetParam().kind), path);
    {
        Session s(path);
        s.Exec(
            "UPDATE KAMOKU_SZ SET KAISIZAN=0,KISHU_KOMI=400,KISHU_NUKI=500"
            " WHERE (SCODE=' ')AND(KCODE='1101')AND(HCODE=' ')AND(BCODE=' ')");
        // A settlement-period line, which the carry-forward readers need to
        // list the key.
        s.Exec(
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH,"
            " NUK, ZEI) VALUES (1, 1, 1, 0, 1, ' ', '1101', ' ', ' ', 16, 0, 7, 0)");
        s.Exec(
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH,"
            " NUK, ZEI) VALUES (2, 1, 1, 0, 2, ' ', '4101', ' ', ' ', 16, 0, 7, 0)");
        s.Exec("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', ' ')");
    }
    Session s(path);
    for (int tax : {0, 1})
        for (const std::string& from : GetParam().readers) {
            // Only the cash account holds an opening, and each reader lists
            // it once.
            EXPECT_EQ(s.Value("SELECT CAST(SUM(KAISIZAN) AS BIGINT) FROM " + WithTax(from, tax)),
                      tax == 0 ? "400" : "500")
                << WithTax(from, tax);
        }
}

// The capital carry-forwards write each opening column from the same column
// of the balance-sheet rows: a corporation's retained earnings take the
// balance of the other rows, an individual's capital the year's net worth.
struct CapitalCase {
    const char* label;
    dbtest::DataKind kind;
    const char* account;  // the system account that takes the balance
    const char* carry;    // the procedure's call
};

void PrintTo(const CapitalCase& c, std::ostream* os)
{
    *os << c.label;
}

class CapitalCarryForwardTest : public dbtest::FirebirdTest, public testing::WithParamInterface<CapitalCase> {};

TEST_P(CapitalCarryForwardTest, EachOpeningColumnIsCarriedFromItsOwnColumn)
{
    const std::string path = DbPath("qhacc.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("", GetParam().kind), path);
    Session s(path);
    const std::string kcode =
        s.Value(std::string("SELECT CODE FROM SYSKMKCODEINF('") + GetParam().account + "')").value();
    // Cash (a debit balance) and a credit balance, each with its own three
    // openings.
    const std::string credit =
        s.Value("SELECT MIN(KCODE) FROM KAMOKUMST WHERE BPFLG = 'B' AND DAC = 2 AND KCODE <> '" + kcode + "'").value();
    for (const auto& [account, figures] : std::vector<std::pair<std::string, std::string>>{
             {"1101", "KAISIZAN = 100, KISHU_KOMI = 110, KISHU_NUKI = 120"},
             {credit, "KAISIZAN = 30, KISHU_KOMI = 30, KISHU_NUKI = 60"}})
        s.Exec("UPDATE KAMOKU_SZ SET " + figures + " WHERE SCODE = ' ' AND KCODE = '" + account +
               "' AND HCODE = ' ' AND BCODE = ' '");
    EXPECT_EQ(s.Rows(std::string("SELECT * FROM ") + GetParam().carry).size(), 1u);
    EXPECT_EQ(s.Value("SELECT CAST(KAISIZAN AS BIGINT) || '/' || CAST(KISHU_KOMI AS BIGINT) || '/' ||"
                      " CAST(KISHU_NUKI AS BIGINT) FROM KAMOKU_SZ"
                      " WHERE SCODE = ' ' AND KCODE = '" +
                      kcode + "' AND HCODE = ' ' AND BCODE = ' '"),
              "70/80/60");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CapitalCarryForwardTest,
                         testing::Values(CapitalCase{"RetainedEarnings", dbtest::DataKind::Corporation,
                                                     "繰越利益剰余金", "SP_ZENKURI(' ', '')"},
                                         CapitalCase{"OwnersCapital", dbtest::DataKind::Individual, "元入金",
                                                     "SP_MOTOIREKIN_KURIIRE(' ')"}),
                         [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(Charts, OpeningPairProceduresTest, testing::ValuesIn(Charts),
                         [](const auto& info) { return std::string(dbtest::DataKindName(info.param.kind)); });

}  // namespace
