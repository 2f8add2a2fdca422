// The data list that the database tool lays out for an installation: the
// fixed areas stand blank, each on its numbered folder, ready for the data
// that the selection screen creates, pastes or restores into them, and a
// registered data set takes the place of its area.

#include "SchemaTestSupport.h"

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DemoDataListTest : public dbtest::FirebirdTest {
protected:
    int RunTool(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), LEDRIX_DBTOOL);
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string());
        dbtest::SetTestLogin(options);
        return proc::RunAndWait(arguments, options).code;
    }
};

// Areas 1 to the count are made once, blank, on "<root>/nnnn" (a root given
// with a closing "/" too); registering data replaces its area's row, and
// laying the areas out again keeps the rows there are.
TEST_F(DemoDataListTest, FixedAreasStandBlankAroundTheRegisteredData)
{
    const fs::path root = folder_ / "data";
    fs::create_directories(root / "0003");
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), root / "0003" / "qhacc.fdb");

    schematest::Session((root / "0003" / "qhacc.fdb").string()).Exec("UPDATE ACCDEF1 SET SHOUGOU = 'デモ医院'");

    ASSERT_EQ(RunTool({"areas", root.string() + "/", "--count", "5"}), 0);
    ASSERT_EQ(RunTool({"register", root.string(), "--data", (root / "0003").string(), "--rec", "3"}), 0);
    ASSERT_EQ(RunTool({"areas", root.string(), "--count", "5"}), 0);

    schematest::Session s((root / "qhaccdef.fdb").string());
    std::vector<std::string> expected;
    for (int rec = 1; rec <= 5; ++rec) {
        const std::string path = root.string() + "/000" + std::to_string(rec);
        expected.push_back(std::to_string(rec) + "|" + (rec == 3 ? "デモ医院" : "") + "|" + path);
    }
    EXPECT_EQ(s.Lines("SELECT REC, ENTTEXT, PASNAME FROM DATALIST"
                      " WHERE GROUPID = 10000 ORDER BY REC"),
              expected);
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM DATALIST WHERE ENTTEXT = '' AND (NENDO <> 0 OR DATATYPE <> 0)"), 0);
}

}  // namespace
