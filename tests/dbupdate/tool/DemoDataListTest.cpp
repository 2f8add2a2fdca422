// The data list that the database tool lays out for an installation: the
// fixed areas stand blank, each on its numbered folder, ready for the data
// that the selection screen creates, pastes or restores into them, and a
// registered data set takes the place of its area.

#include "dbupdate/SchemaTestSupport.h"
#include "dbupdate/tool/DbToolFixture.h"

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/ScopedEnv.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tool's refusal of a folder that is no data folder.
std::string NotADataFolder(const fs::path& place)
{
    return "ledrix-dbtool: " + place.string() +
           ": not a data folder (it is or holds the home folder, the data root, a folder of the program or of"
           " the system, or lies among the system's own files)\n";
}

class DemoDataListTest : public dbtooltest::DbToolTest {
protected:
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

// A row that stands for other data (a company's books, a share area, taken
// or not) is refused with the reason and the list stays; --replace writes
// over it, and the row of the data itself is written again without it.
TEST_F(DemoDataListTest, ARowThatHoldsOtherDataIsRefusedUnlessToldToReplaceIt)
{
    const fs::path root = folder_ / "data";
    for (const char* folder : {"0003", "0004"}) {
        fs::create_directories(root / folder);
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), root / folder / "qhacc.fdb");
    }
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    schematest::Session((root / "0004" / "qhacc.fdb").string()).Exec("UPDATE ACCDEF1 SET SHOUGOU = 'デモ商店'");
    ASSERT_EQ(RunTool({"areas", root.string(), "--count", "5"}), 0);
    ASSERT_EQ(RunTool({"register", root.string(), "--data", (root / "0003").string(), "--rec", "3"}), 0) << Errors();
    schematest::Session((root / "qhaccdef.fdb").string())
        .Exec(
            "UPDATE DATALIST SET ENTTEXT = '', SHOUGOU = '', NETDRIVE = 1, KYOYULOCK = 1,"
            " PASNAME = 'Z:/ledrixzaimu/sv0001' WHERE REC = 5");
    schematest::Session s((root / "qhaccdef.fdb").string());
    const std::string rows = "SELECT REC, ENTTEXT, PASNAME, KYOYULOCK FROM DATALIST WHERE REC IN (3, 5) ORDER BY REC";
    const std::vector<std::string> before = s.Lines(rows);

    for (const char* rec : {"3", "5"}) {
        SCOPED_TRACE(rec);
        EXPECT_EQ(RunTool({"register", root.string(), "--data", (root / "0004").string(), "--rec", rec}), 2)
            << Errors();
        EXPECT_NE(Errors().find(std::string("data-list row ") + rec + " holds"), std::string::npos) << Errors();
        EXPECT_NE(Errors().find("--replace"), std::string::npos) << Errors();
        EXPECT_EQ(s.Lines(rows), before);
    }
    // The row of the data itself.
    EXPECT_EQ(RunTool({"register", root.string(), "--data", (root / "0003").string(), "--rec", "3"}), 0) << Errors();
    EXPECT_EQ(RunTool({"register", root.string(), "--data", (root / "0004").string(), "--rec", "3", "--replace"}), 0)
        << Errors();
    EXPECT_EQ(s.Lines("SELECT ENTTEXT FROM DATALIST WHERE REC = 3"), std::vector<std::string>{"デモ商店"});
}

// Data that is not there, or no database, is said in the tool's words, and
// the data list stays as it was.
TEST_F(DemoDataListTest, RegisteringWhatIsNoCompanyDataSaysSoInTheToolsWords)
{
    const fs::path root = folder_ / "data";
    fs::create_directories(root / "empty");
    fs::create_directories(root / "text");
    std::ofstream(root / "text" / "qhacc.fdb") << std::string(20000, 'x');
    fs::create_directories(root / "short");
    std::ofstream(root / "short" / "qhacc.fdb") << "x";
    fs::create_directories(root / "system");
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "system" / "qhacc.fdb");
    std::ofstream(root / "plain-file") << "x";
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    fs::create_directories(root / "0003");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), root / "0003" / "qhacc.fdb");
    struct FaultCase {
        const char* what;
        std::vector<std::string> arguments;
        std::string told;
    };
    const std::vector<FaultCase> cases{
        {"a folder without company data",
         {"register", root.string(), "--data", (root / "empty").string(), "--rec", "3"},
         (root / "empty").string() + ": no qhacc.fdb in this folder"},
        {"a file that is no database",
         {"register", root.string(), "--data", (root / "text").string(), "--rec", "3"},
         (root / "text" / "qhacc.fdb").string() + ": not a Firebird database"},
        {"a file too short for a database",
         {"register", root.string(), "--data", (root / "short").string(), "--rec", "3"},
         (root / "short" / "qhacc.fdb").string() + ": not a Firebird database"},
        {"a database that is no company data",
         {"register", root.string(), "--data", (root / "system").string(), "--rec", "3"},
         (root / "system" / "qhacc.fdb").string() + ": not company data (no ACCDEF1 or ACCVERSION table)"},
        {"a file for the data folder",
         {"register", root.string(), "--data", (root / "plain-file").string(), "--rec", "3"},
         (root / "plain-file").string() + ": not a folder"},
        {"a system folder without the system database",
         {"register", (root / "empty").string(), "--data", (root / "0003").string(), "--rec", "3"},
         (root / "empty").string() + ": no qhaccdef.fdb in this folder"},
        {"a data list in a folder that does not exist",
         {"areas", (root / "missing").string(), "--count", "3"},
         (root / "missing").string() + ": no such folder"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunTool(c.arguments), 1);
        EXPECT_EQ(Errors(), "ledrix-dbtool: " + c.told + "\n");
    }
    schematest::Session s((root / "qhaccdef.fdb").string());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM DATALIST WHERE REC = 3"), 0);
}

// A folder that holds more than data is never registered as a data folder:
// the data root, a folder holding it, the user's home folder (also through
// a link), the program folder, the documents folder the
// program keeps its files in and the one holding it, the system's folders
// and the file system's root are refused in the tool's words even where
// company data lies in them, and the list stays. The tool's list is the
// program's: without a program folder, the program's built-in folder
// names.
TEST_F(DemoDataListTest, RegisteringRefusesAFolderThatHoldsMoreThanData)
{
    const fs::path root = folder_ / "data";
    fs::create_directories(root);
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    const fs::path program = Installation();
    const fs::path user = folder_ / "user";
    fs::create_directories(user);
    fs::create_directory_symlink(user, folder_ / "to-user");
    const ScopedEnv home("HOME", user.string());
    const ScopedEnv documents("LEDRIX_DOCUMENTS", (user / "Documents").string());
    struct Case {
        fs::path place;
        bool withProgram;
    };
    const std::vector<Case> cases{
        {root, true},
        {folder_, true},
        {user, true},
        {folder_ / "to-user", true},
        {program, true},
        {user / "Documents", false},
        {user / "Documents/norvel/ledrixzaimu", false},
        {"/", true},
        {"/etc", false},
        {"/var", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.string());
        if (c.place.string().rfind(folder_.string(), 0) == 0 && !fs::exists(c.place / "qhacc.fdb")) {
            fs::create_directories(c.place);
            dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), c.place / "qhacc.fdb");
        }
        std::vector<std::string> arguments{"register", root.string(), "--data", c.place.string(), "--rec", "3"};
        if (c.withProgram)
            arguments.insert(arguments.end(), {"--program", program.string()});
        EXPECT_EQ(RunTool(arguments), 1);
        EXPECT_EQ(Errors(), NotADataFolder(c.place));
    }

    schematest::Session s((root / "qhaccdef.fdb").string());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM DATALIST WHERE REC = 3"), 0);

    int rec = 3;
    for (const fs::path& data : {user / "0003", user / "Documents/clients"}) {
        fs::create_directories(data);
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), data / "qhacc.fdb");
        EXPECT_EQ(RunTool({"register", root.string(), "--data", data.string(), "--rec", std::to_string(rec++)}), 0)
            << Errors();
    }
}

// The home folder bound at another path is the home folder: the tool runs
// in a mount namespace of its own where it is bound (private, so the mount
// never reaches the test or the host).
TEST_F(DemoDataListTest, RegisteringRefusesTheHomeFolderBoundAtAnotherPath)
{
    const fs::path root = folder_ / "data";
    fs::create_directories(root);
    dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
    const fs::path user = folder_ / "user";
    fs::create_directories(user);
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("15.0.0"), user / "qhacc.fdb");
    const ScopedEnv home("HOME", user.string());
    const fs::path bound = folder_ / "x" / "hb";
    fs::create_directories(bound);
    const std::vector<std::string> bindHome{"unshare",
                                            "--mount",
                                            "--propagation",
                                            "private",
                                            "sh",
                                            "-c",
                                            "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"",
                                            "sh",
                                            user.string(),
                                            bound.string()};
    proc::ChildOptions quiet;
    quiet.stderrTarget = proc::OutputTarget::Discard();
    if (!testsupport::RunBounded({"unshare", "--mount", "--propagation", "private", "true"}, quiet,
                                 testsupport::EndLimit)
             .Succeeded())
        GTEST_SKIP() << "no private mount namespace here (needs root)";
    EXPECT_EQ(RunToolUnder(bindHome, {"register", root.string(), "--data", bound.string(), "--rec", "3"}), 1);
    EXPECT_EQ(Errors(), NotADataFolder(bound));
    EXPECT_TRUE(fs::is_empty(bound)) << "the mount stayed in the tool's own namespace";

    schematest::Session s((root / "qhaccdef.fdb").string());
    EXPECT_EQ(s.Count("SELECT COUNT(*) FROM DATALIST WHERE REC = 3"), 0);
}

}  // namespace
