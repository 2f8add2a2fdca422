// The trial balance that walks the accounts (update 15.0.0) on data already
// stamped 15.0.0 without it: the next update run brings the walk of the
// data's chart and its two indexes, measured, and the trial balance gives
// the same rows as before.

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

class TrialBalanceWalkUpdateTest : public LaterUnitDbTest, public ::testing::WithParamInterface<Case> {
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
            std::string source =
                *s.Value("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_SISANHYO'");
            const std::string parameters =
                c.kind == DataKind::Medical ? "(PSCODE VARCHAR(6) CHARACTER SET ASCII, PTAX INTEGER, PJIGYOU INTEGER)"
                                            : "(PTAX INTEGER, PSCODE VARCHAR(6) CHARACTER SET ASCII,"
                                              " PSITENGROUP VARCHAR(6) CHARACTER SET ASCII)";
            for (auto at = source.find("KAMOKU_MS_NONZERO"); at != std::string::npos;
                 at = source.find("KAMOKU_MS_NONZERO"))
                source.replace(at, 17, "the rows' index");
            const std::vector<std::string> outputs = s.Lines(
                "SELECT TRIM(P.RDB$PARAMETER_NAME) || ' ' || IIF(F.RDB$FIELD_TYPE = 37, 'VARCHAR(' ||"
                " F.RDB$CHARACTER_LENGTH || ')' || IIF(F.RDB$CHARACTER_SET_ID = 2, ' CHARACTER SET ASCII',"
                " ''), IIF(F.RDB$FIELD_TYPE = 8, 'INTEGER', 'NUMERIC(16,4)'))"
                " FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE"
                " WHERE P.RDB$PROCEDURE_NAME = 'SP_SISANHYO' AND P.RDB$PARAMETER_TYPE = 1"
                " ORDER BY P.RDB$PARAMETER_NUMBER");
            std::string returns;
            for (const std::string& output : outputs)
                returns += (returns.empty() ? "" : ", ") + output;
            s.Exec("ALTER PROCEDURE SP_SISANHYO " + parameters + " RETURNS (" + returns + ") AS " + source);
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

}  // namespace
