// The data list that the database tool lays out for an installation: the
// fixed areas stand blank, each on its numbered folder, ready for the data
// that the selection screen creates, pastes or restores into them, and a
// registered data set takes the place of its area.

#include "SchemaTestSupport.h"

#include "platform/ChildProcess.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
        if (!registry_.empty())
            options.SetEnv("LEDRIX_REGISTRY_DIR", registry_.string());
        options.stderrTarget = proc::OutputTarget::ToFile((folder_ / "stderr.txt").string());
        return proc::RunAndWait(arguments, options).code;
    }
    std::string Errors() const
    {
        std::ifstream in(folder_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // An installation's program folder whose AppInfo.ini names the product
    // key, and the registry store where the installer recorded product 15
    // and its edition name.
    fs::path Installation()
    {
        const fs::path program = folder_ / "program";
        fs::create_directories(program);
        IniFile ini((program / "AppInfo.ini").string());
        ini.WriteString("Application", "OEM", "Ledrix");
        ini.WriteString("Application", "RegKey", "\\SOFTWARE\\NORVEL");
        ini.WriteString("Zaimu", "RegKey", "LedrixZaimu");
        registry_ = folder_ / "registry";
        fs::create_directories(registry_);
        const ScopedEnv store("LEDRIX_REGISTRY_DIR", registry_.string());
        Registry product(RootKey::HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(product.OpenKey("\\SOFTWARE\\NORVEL\\LedrixZaimu15_0", true));
        product.WriteString("Product", "Ledrix財務");
        product.WriteString("Version", "15.0.1");
        product.WriteString("Type", "15版");
        return program;
    }

    fs::path registry_;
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

// The version and its text come from the data: books at 14.0.0 are listed
// as 14.0 even where the installation's edition is 15版, and a text that
// names another version is refused without touching the list; the
// edition's own name is taken for data of its version.
TEST_F(DemoDataListTest, RegisteringTakesTheVersionAndItsTextFromTheData)
{
    const fs::path root = folder_ / "data";
    fs::create_directories(root / "0003");
    fs::create_directories(root / "0004");
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("14.0.0"), root / "0003" / "qhacc.fdb");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), root / "0004" / "qhacc.fdb");
    const fs::path program = Installation();
    schematest::Session s((root / "qhaccdef.fdb").string());
    const std::string row3 = "SELECT VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT FROM DATALIST WHERE REC = 3";

    EXPECT_EQ(RunTool({"register", root.string(), "--data", (root / "0003").string(), "--rec", "3", "--version-text",
                       "15版", "--program", program.string()}),
              2);
    EXPECT_NE(Errors().find("does not name the data's version 14.0.0 (14.0)"), std::string::npos) << Errors();
    EXPECT_TRUE(s.Lines(row3).empty());

    ASSERT_EQ(RunTool({"register", root.string(), "--data", (root / "0003").string(), "--rec", "3", "--program",
                       program.string()}),
              0)
        << Errors();
    EXPECT_EQ(s.Lines(row3), std::vector<std::string>{"14|0|0|14.0"});

    ASSERT_EQ(RunTool({"register", root.string(), "--data", (root / "0004").string(), "--rec", "4", "--version-text",
                       "15版", "--program", program.string()}),
              0)
        << Errors();
    EXPECT_EQ(s.Lines("SELECT VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT FROM DATALIST WHERE REC = 4"),
              std::vector<std::string>{"15|0|0|15版"});
}

}  // namespace
