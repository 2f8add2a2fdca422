// The server set-up (scripts/setup-firebird-server.sh) against a server
// root of its own: what it sets up, that a second run changes nothing, and
// that a wrong password or a missing Firebird package changes nothing.

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/SetUpServerRoot.h"
#include "support/DatabaseMasters.h"
#include "support/FileSnapshot.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

using namespace dbtest;

constexpr const char* ServerPassword = "Sh1-ki'x";

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path OutsideBooks(const fs::path& standAlone)
{
    return standAlone.parent_path() / "clients" / "yamada";
}

// A stand-alone data folder as the program leaves one: the system database
// and one company below it, registered with its stand-alone path.
fs::path StandAloneData(const fs::path& folder)
{
    fs::create_directories(folder / "0001");
    CopyMasterFile(SystemMasterFile(), folder / "qhaccdef.fdb");
    CopyMasterFile(CompanyMasterFile(""), folder / "0001" / "qhacc.fdb");
    db::Database system;
    system.Attach((folder / "qhaccdef.fdb").string(), User, Password);
    db::Transaction transaction(system);
    transaction.Start();
    db::Query(system, transaction,
              "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO,"
              " KISHU, KIMATU, KYOYULOCK, GASSAN, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, UPDATE_LOCK)"
              " VALUES (1, 10000, '連動元商事', '連動元商事', '" +
                  (folder / "0001").string() +
                  "', 0, 1, 1, 1, '2024/04/01', '2025/03/31', 0, 0, 'A1', 15, 0, 0, '15.0', 0)")
        .ExecSQL();
    // Books an office registered from a folder of its own, outside the
    // data folder: they do not move with it.
    db::Query(system, transaction,
              "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO,"
              " KISHU, KIMATU, KYOYULOCK, GASSAN, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, UPDATE_LOCK)"
              " VALUES (3, 10000, '山田商店', '山田商店', '" +
                  OutsideBooks(folder).string() +
                  "', 0, 1, 1, 1, '2024/04/01', '2025/03/31', 0, 0, 'A3', 15, 0, 0, '15.0', 0)")
        .ExecSQL();
    transaction.Commit();
    return folder;
}

class ServerSetUpTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        server_ = std::make_unique<SetUpServerRoot>(folder_ / "server-root");
        serverDir_ = folder_ / "srv" / "ledrixzaimu" / "data";
    }

    std::vector<std::string> ServerRows(const std::string& password, const std::string& sql)
    {
        db::Database system;
        system.Attach(server_->Host() + ":" + (serverDir_ / "qhaccdef.fdb").string(), User, password);
        return QueryRows(system, sql);
    }

    std::unique_ptr<SetUpServerRoot> server_;
    fs::path serverDir_;
};

TEST_F(ServerSetUpTest, SetsTheServerUpOnceAndChangesNothingTheSecondTime)
{
    const fs::path standAlone = StandAloneData(folder_ / "standalone");
    const ToolRun first = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, ServerPassword);
    ASSERT_TRUE(first.status.Succeeded()) << first.output;
    // The workstation's settings as printed: the login and the mode its
    // logon box then offers first.
    for (const std::string& setting :
         std::vector<std::string>{"HOSTNAME=", "SYSDIR=" + serverDir_.string(), "USER=LEDRIX",
                                  "PASSWORD=<the password given here>", "[APPLICATION]", "    CONNECT=1\n"})
        EXPECT_NE(first.output.find(setting), std::string::npos) << setting << " missing in\n" << first.output;
    EXPECT_EQ(first.output.find(ServerPassword), std::string::npos) << "the password is echoed";
    EXPECT_NE(first.output.find("data-list row 3 (山田商店): its books at " + OutsideBooks(standAlone).string() +
                                " lie outside " + standAlone.string() + " and were not moved"),
              std::string::npos)
        << first.output;
    EXPECT_FALSE(fs::exists(standAlone / "qhaccdef.fdb"));
    // No server runs on the root yet: the set-up says how to start one.
    const std::string root = server_->Root().string();
    EXPECT_NE(first.output.find("no server runs on " + root + " (127.0.0.1, port " + std::to_string(server_->Port()) +
                                "): start it with FIREBIRD=" + root + " /usr/sbin/firebird"),
              std::string::npos)
        << first.output;
    EXPECT_EQ(first.output.find("holds the changed settings"), std::string::npos) << first.output;
    server_->Start();

    // The data answers through the server with the new password, at the
    // server's paths, and the file procedures reach it.
    const std::string company = (serverDir_ / "0001").string();
    EXPECT_EQ(ServerRows(ServerPassword, "SELECT PASNAME FROM DATALIST ORDER BY REC"),
              (std::vector<std::string>{company, OutsideBooks(standAlone).string()}));
    EXPECT_EQ(ServerRows(ServerPassword, "SELECT WBOOL FROM FILEOPERATION('FEXIST', '" + company + "/qhacc.fdb', '')"),
              std::vector<std::string>{"1"});
    // The login is no administrator of the server, and the server keeps
    // its databases in the data folders: one outside them is refused.
    EXPECT_EQ(ServerRows(ServerPassword, "SELECT COUNT(*) FROM SEC$GLOBAL_AUTH_MAPPING"),
              std::vector<std::string>{"0"});
    const fs::path outside = folder_ / "srv" / "ledrixzaimu" / "outside.fdb";
    try {
        db::Database created;
        created.Create(server_->Host() + ":" + outside.string(), User, ServerPassword, db::Database::DefaultPageSize,
                       false);
        ADD_FAILURE() << "a database was created outside the data folder";
    } catch (const db::FbError& error) {
        EXPECT_NE(std::string(error.what()).find("is not allowed by server configuration"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(outside));

    const std::vector<fs::path> touched{server_->Root(), folder_ / "srv", standAlone};
    const auto before = FileSnapshot(touched);
    const ToolRun second = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, ServerPassword);
    ASSERT_TRUE(second.status.Succeeded()) << second.output;
    EXPECT_NE(second.output.find("Nothing to change"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("no server runs"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("holds the changed settings"), std::string::npos) << second.output;
    EXPECT_EQ(FileSnapshot(touched), before);

    const ToolRun wrong = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, "not-it");
    EXPECT_FALSE(wrong.status.Succeeded());
    EXPECT_NE(wrong.output.find("the password does not log LEDRIX in"), std::string::npos) << wrong.output;
    EXPECT_EQ(FileSnapshot(touched), before);
    EXPECT_EQ(ServerRows(ServerPassword, "SELECT PASNAME FROM DATALIST ORDER BY REC"),
              (std::vector<std::string>{company, OutsideBooks(standAlone).string()}));

    // A confinement taken out of the root's settings while its server runs:
    // put back, and the running server named as the one that needs a new start.
    const fs::path conf = server_->Root() / "firebird.conf";
    std::string settings = ReadAll(conf);
    const std::size_t access = settings.find("DatabaseAccess = Restrict");
    ASSERT_NE(access, std::string::npos) << settings;
    settings.erase(access, settings.find('\n', access) + 1 - access);
    std::ofstream(conf, std::ios::binary | std::ios::trunc) << settings;
    const ToolRun third = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, ServerPassword);
    ASSERT_TRUE(third.status.Succeeded()) << third.output;
    EXPECT_NE(third.output.find("the server running on " + root +
                                " holds the changed settings from its next start: stop it and start it again"),
              std::string::npos)
        << third.output;
    EXPECT_EQ(third.output.find("no server runs"), std::string::npos) << third.output;

    // Run again with the root's server stopped: the login cannot be checked,
    // and the set-up gives the same start line as its first run.
    server_->Stop();
    const auto stopped = FileSnapshot(touched);
    const ToolRun fourth = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, ServerPassword);
    EXPECT_FALSE(fourth.status.Succeeded());
    EXPECT_NE(fourth.output.find("start it with FIREBIRD=" + root + " /usr/sbin/firebird and run this again"),
              std::string::npos)
        << fourth.output;
    EXPECT_EQ(FileSnapshot(touched), stopped);
}

TEST_F(ServerSetUpTest, WithoutTheFirebirdPackageItSaysSoAndChangesNothing)
{
    const fs::path standAlone = StandAloneData(folder_ / "standalone");
    const fs::path noTools = folder_ / "no-tools";
    fs::create_directories(noTools);
    const ToolRun run = server_->SetUp({"--from", standAlone.string(), serverDir_.string()}, ServerPassword,
                                       {{"LEDRIX_FIREBIRD_BIN", noTools.string()}});
    EXPECT_FALSE(run.status.Succeeded());
    EXPECT_NE(run.output.find("apt-get install firebird3.0-utils; nothing was changed"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(server_->Root()));
    EXPECT_FALSE(fs::exists(serverDir_));
    EXPECT_TRUE(fs::exists(standAlone / "qhaccdef.fdb"));
}

}  // namespace
