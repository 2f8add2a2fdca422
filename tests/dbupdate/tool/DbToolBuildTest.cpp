// The database tool's builds as a user starts them: from the build or from
// an installation's program folder without naming the sql folder, a --to
// that no update brings refused before anything is made, and a build that
// fails leaving the place as it found it.

#include "dbupdate/tool/DbToolFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DbToolBuildTest : public dbtooltest::DbToolTest {
protected:
    // Everything below the folder, as paths relative to it.
    static std::set<std::string> Contents(const fs::path& folder)
    {
        std::set<std::string> contents;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            contents.insert(fs::relative(entry.path(), folder).string());
        return contents;
    }
    // An sql folder as an installation keeps it: the base schemas.
    fs::path SqlFolder(const fs::path& folder) const
    {
        fs::create_directories(folder);
        fs::copy(fs::path(LEDRIX_SQL_DIR) / "base", folder / "base", fs::copy_options::recursive);
        return folder;
    }
};

// The tool run from the build finds the sql folder the build writes; the
// same tool in an installation's program folder finds the one beside it.
TEST_F(DbToolBuildTest, FindsTheSqlFolderOfTheBuildAndOfAnInstallation)
{
    ASSERT_EQ(RunTool({"fileman", (folder_ / "from-build").string()}), 0) << Errors();
    EXPECT_TRUE(fs::exists(folder_ / "from-build" / "qhfileman.fdb"));
    // The one build up to a version here (a few seconds, one update): a
    // --to that an update brings is taken.
    ASSERT_EQ(RunTool({"system", (folder_ / "system").string(), "--to", "0.3.1"}), 0) << Errors();
    EXPECT_TRUE(fs::exists(folder_ / "system" / "qhaccdef.fdb"));

    const fs::path installation = folder_ / "installation";
    SqlFolder(installation / "sql");
    fs::create_directories(installation / "program");
    const fs::path tool = installation / "program" / "ledrix-dbtool";
    std::error_code linked;
    fs::create_hard_link(LEDRIX_DBTOOL, tool, linked);
    if (linked)
        fs::copy_file(LEDRIX_DBTOOL, tool);
    ASSERT_EQ(RunTool({"fileman", (folder_ / "from-installation").string()}, tool), 0) << Errors();
    EXPECT_TRUE(fs::exists(folder_ / "from-installation" / "qhfileman.fdb"));
}

// A version that no update of the database's list brings would build
// another version and call it done: refused as a wrong command line, and
// the folder is never made.
TEST_F(DbToolBuildTest, AVersionNoUpdateBringsIsRefusedBeforeAnythingIsMade)
{
    struct VersionCase {
        const char* what;
        const char* kind;
        const char* to;
        std::string told;
    };
    const std::vector<VersionCase> cases{
        {"company data past the newest", "company", "16.0.0",
         "--to 16.0.0: no update of the company data brings that version (they go from 0.1.1 to 15.0.0)"},
        {"company data between two updates", "company", "14.0.1", "--to 14.0.1: no update of the company data"},
        {"a system database past the newest", "system", "13.0.0", "--to 13.0.0: no update of the system database"},
        {"the file manager's database", "fileman", "1.0.0", "fileman has no versions: leave --to out"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = folder_ / "new" / c.kind;
        EXPECT_EQ(RunTool({c.kind, target.string(), "--to", c.to}), 2);
        EXPECT_NE(Errors().find("ledrix-dbtool: " + c.told), std::string::npos) << Errors();
        EXPECT_FALSE(fs::exists(folder_ / "new"));
    }
}

// A build that fails takes away what it made: the folder when it made it,
// else its work folder, its half database and the Firebird root it laid
// out there; what was in the folder before stays.
TEST_F(DbToolBuildTest, AFailedBuildLeavesThePlaceAsItFoundIt)
{
    const fs::path broken = SqlFolder(folder_ / "broken-sql");
    std::ofstream(broken / "base" / "qhfileman.sql", std::ios::trunc) << "CREATE TABLE NOT SQL AT ALL;\n";

    const fs::path made = folder_ / "new" / "data";
    EXPECT_EQ(RunTool({"fileman", made.string(), "--sql", broken.string()}), 1);
    EXPECT_NE(Errors().find("ledrix-dbtool: "), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "new"));

    const fs::path existing = folder_ / "existing";
    fs::create_directories(existing / "kept");
    std::ofstream(existing / "kept" / "notes.txt") << "the office's own";
    const std::set<std::string> before = Contents(existing);
    EXPECT_EQ(RunTool({"fileman", existing.string(), "--sql", broken.string(), "--firebird-root",
                       (existing / ".firebird").string()}),
              1);
    EXPECT_EQ(Contents(existing), before);
}

}  // namespace
