// The trial balance that walks the accounts (update 15.0.0) on data already
// stamped 15.0.0 without it: the next update run brings the walk of the
// data's chart and its two indexes, measured, and the trial balance gives
// the same rows as before. Alike the layout and settlement trial balances
// that found an account's period rows by its code alone: they come to read
// them through the index of the rows that hold an amount, with the same
// rows.

#include "CompanyUpdateTestSupport.h"
#include "LaterUnitTestSupport.h"
#include "dbupdate/apply/DatabaseBuilder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using dbtest::DataKind;
using laterunittest::LaterUnitDbTest;
using schematest::Session;

struct Case {
    DataKind kind;
    bool dropIndexes;
    bool otherBody;
    const char* call;  // the whole company in tax mode 0, as the chart's loader calls it
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << dbtest::DataKindName(c.kind) << (c.dropIndexes ? " without the indexes" : "")
               << (c.otherBody ? " with another body" : "");
}

class SalesPostedTest : public LaterUnitDbTest {
protected:
    // Two customers of the receivable and a sale to each in two periods,
    // posted through the journal's triggers.
    static void PostSales(Session& s)
    {
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '01', 'North')");
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '02', 'South')");
        const char* const insert =
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH,"
            " NUK, ZEI) VALUES ";
        s.Exec(std::string(insert) + "(1, 1, 1, 0, 1, ' ', '1202', '01', ' ', 2, 0, 1100, 0)");
        s.Exec(std::string(insert) + "(2, 1, 1, 0, 2, ' ', '4101', ' ', ' ', 2, 1, 1000, 100)");
        s.Exec(std::string(insert) + "(3, 2, 2, 0, 1, ' ', '1202', '02', ' ', 7, 0, 2200, 0)");
        s.Exec(std::string(insert) + "(4, 2, 2, 0, 2, ' ', '4101', ' ', ' ', 7, 1, 2000, 200)");
    }
};

// Writes the procedure's body again with every occurrence of from replaced
// by to, under its own arguments and result row (the types these
// procedures declare).
void ReplaceInBody(Session& s, const std::string& procedure, const std::string& from, const std::string& to)
{
    std::string source =
        *s.Value("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '" + procedure + "'");
    for (auto at = source.find(from); at != std::string::npos; at = source.find(from, at + to.size()))
        source.replace(at, from.size(), to);
    std::string declared[2];
    for (int direction = 0; direction < 2; ++direction) {
        const std::vector<std::string> parameters = s.Lines(
            "SELECT TRIM(P.RDB$PARAMETER_NAME) || ' ' || IIF(F.RDB$FIELD_TYPE = 37, 'VARCHAR(' ||"
            " F.RDB$CHARACTER_LENGTH || ')' || IIF(F.RDB$CHARACTER_SET_ID = 2, ' CHARACTER SET ASCII',"
            " ''), IIF(F.RDB$FIELD_TYPE = 8, 'INTEGER', 'NUMERIC(16,4)'))"
            " FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE"
            " WHERE P.RDB$PROCEDURE_NAME = '" +
            procedure + "' AND P.RDB$PARAMETER_TYPE = " + std::to_string(direction) +
            " ORDER BY P.RDB$PARAMETER_NUMBER");
        for (const std::string& parameter : parameters)
            declared[direction] += (declared[direction].empty() ? "" : ", ") + parameter;
    }
    s.Exec("ALTER PROCEDURE " + procedure + " (" + declared[0] + ") RETURNS (" + declared[1] + ") AS " + source);
}

class TrialBalanceWalkUpdateTest : public SalesPostedTest, public ::testing::WithParamInterface<Case> {};

const char* const IndexesSql =
    "SELECT TRIM(RDB$INDEX_NAME) || ':' || TRIM(IIF(RDB$STATISTICS > 0, 'measured', 'unmeasured'))"
    " FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('KAMOKU_SZ_KCODE_HCODE', 'KAMOKU_MS_NONZERO') ORDER BY 1";
const char* const WalkSql =
    "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_SISANHYO'"
    " AND RDB$PROCEDURE_SOURCE CONTAINING 'KAMOKU_MS_NONZERO'";

TEST_P(TrialBalanceWalkUpdateTest, DataStampedAtTheLastVersionWithoutTheWalkGetsIt)
{
    const Case& c = GetParam();
    companytest::CopyCompanyMaster(companytest::CompanyMaster("15.0.0", c.kind), SystemDef.DataDir);
    const std::string rows = std::string("SELECT * FROM ") + c.call;
    std::vector<std::string> before;
    {
        Session s(CompanyDbPath());
        PostSales(s);
        before = s.Lines(rows);
        ASSERT_GT(before.size(), 2u);
    }
    {
        // The sales are committed before the data is put back in its
        // earlier form.
        Session s(CompanyDbPath());
        if (c.dropIndexes) {
            s.Exec("DROP INDEX KAMOKU_SZ_KCODE_HCODE");
            s.Exec("DROP INDEX KAMOKU_MS_NONZERO");
        }
        if (c.otherBody) {
            // The same walk without the mark of the walk, as a body of an
            // earlier program would be.
            ReplaceInBody(s, "SP_SISANHYO", "KAMOKU_MS_NONZERO", "the rows' index");
        }
        ASSERT_TRUE(s.Lines(IndexesSql).size() < 2 || s.Value(WalkSql) == "0") << "nothing to mend";
    }

    const dbupdate::DatabaseBuildReport report = RunTo({15, 0, 0});
    ASSERT_TRUE(report.Succeeded());
    EXPECT_EQ(report.applied, std::vector<dbupdate::UpdateVersion>{});
    Session s(CompanyDbPath());
    EXPECT_EQ(s.Lines(IndexesSql),
              (std::vector<std::string>{"KAMOKU_MS_NONZERO:measured", "KAMOKU_SZ_KCODE_HCODE:measured"}));
    EXPECT_EQ(s.Value(WalkSql), "1");
    EXPECT_EQ(s.Lines(rows), before);
}

INSTANTIATE_TEST_SUITE_P(Charts, TrialBalanceWalkUpdateTest,
                         ::testing::Values(Case{DataKind::Corporation, true, false, "SP_SISANHYO(0, '', '')"},
                                           Case{DataKind::Corporation, false, true, "SP_SISANHYO(0, '', '')"},
                                           Case{DataKind::Medical, true, true, "SP_SISANHYO('', 0, 0)"}));

struct ReadCase {
    DataKind kind;
    const char* procedure;  // the body that reads the period rows
    const char* call;       // a form the trial-balance loader calls, which reads it
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << dbtest::DataKindName(c.kind) << " " << c.procedure;
}

class AccountRowsReadUpdateTest : public SalesPostedTest, public ::testing::WithParamInterface<ReadCase> {};

const char* const ByCodeAlone = "WHERE M.KCODE = :VK";
const char* const ThroughTheIndex =
    "WHERE IIF(M.KAR_NUK = 0 AND M.KAR_TAX = 0 AND M.KAS_NUK = 0 AND M.KAS_TAX = 0, NULL, M.KCODE) = :VK";

TEST_P(AccountRowsReadUpdateTest, DataStampedAtTheLastVersionReadingByCodeAloneReadsThroughTheIndex)
{
    const ReadCase& c = GetParam();
    companytest::CopyCompanyMaster(companytest::CompanyMaster("15.0.0", c.kind), SystemDef.DataDir);
    const std::string rows = std::string("SELECT * FROM ") + c.call;
    const std::string reads = std::string("SELECT TRIM(IIF(RDB$PROCEDURE_SOURCE CONTAINING '") + ByCodeAlone +
                              "', 'by code', '') || IIF(RDB$PROCEDURE_SOURCE CONTAINING '" + ThroughTheIndex +
                              "', ' through the index', '')) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '" +
                              c.procedure + "'";
    std::vector<std::string> before;
    {
        Session s(CompanyDbPath());
        ASSERT_EQ(s.Value(reads), "through the index");
        PostSales(s);
        before = s.Lines(rows);
        ASSERT_GT(before.size(), 2u);
    }
    {
        Session s(CompanyDbPath());
        ReplaceInBody(s, c.procedure, ThroughTheIndex, ByCodeAlone);
        ASSERT_EQ(s.Value(reads), "by code");
        ASSERT_EQ(s.Lines(rows), before);
    }

    const dbupdate::DatabaseBuildReport report = RunTo({15, 0, 0});
    ASSERT_TRUE(report.Succeeded());
    EXPECT_EQ(report.applied, std::vector<dbupdate::UpdateVersion>{});
    Session s(CompanyDbPath());
    EXPECT_EQ(s.Value(reads), "through the index");
    EXPECT_EQ(s.Lines(rows), before);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AccountRowsReadUpdateTest,
    ::testing::Values(ReadCase{DataKind::Corporation, "SP_SISANHYO_KAMOKU_A4", "SP_SISANHYO_A4(0, '', '')"},
                      ReadCase{DataKind::Individual, "SP_SISANHYO_KAMOKU_A3", "SP_SISANHYO_A3(1, '', '')"},
                      ReadCase{DataKind::Medical, "SP_SISANHYO_KESSAN", "SP_SISANHYO_KESSAN(1)"}));

}  // namespace
