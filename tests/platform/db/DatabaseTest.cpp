/*
 * Tests db::Database on the embedded Firebird engine and, in DbDatabaseServerTest, on a server
 * reached over TCP. The tests create, attach, detach and drop files, and check the settings a new
 * database gets and the error codes of failed attaches. Several tests track the data file lock
 * through platform::DataFileLock::Test, which reports who holds a file. The lock must follow an
 * attachment's life and cover company files this process's engine uses. A file another process
 * holds must make attach, backup, restore and validate throw DataInUseError. Protocol and
 * CreateTable each run their own transaction on the attachment they are given.
 */
#include "platform/db/Database.h"

#include "platform/Cp932.h"
#include "platform/PeerProcess.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/ServiceManager.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace dbtest;

// The protocol of the current attachment: empty for the embedded engine,
// "TCPv4" through a server.
std::string Protocol(db::Database& database)
{
    // MON$ATTACHMENTS is filtered to CURRENT_CONNECTION, so the single row read belongs to this
    // attachment and not to others open on the file.
    db::Transaction transaction(database);
    transaction.Start();
    db::Query query(
        database, transaction,
        "SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    query.Open();
    return query.FieldByName("P").AsString();
}

void CreateTable(db::Database& database)
{
    db::Transaction transaction(database);
    transaction.Start();
    // The CREATE is committed and a fresh transaction started before the insert uses the table.
    db::Query(database, transaction, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))").ExecSQL();
    transaction.Commit();
    transaction.Start();
    db::Query insert(database, transaction, "INSERT INTO T VALUES (1, :NAME)");
    // The name goes in as a bound parameter and is later read back both through this library and
    // through isql.
    insert.ParamByName("NAME").SetString("㈱表示");
    insert.ExecSQL();
    transaction.Commit();
}

class DbDatabaseTest : public FirebirdTest {};

TEST_F(DbDatabaseTest, CreateAttachDetachDrop)
{
    const std::string path = DbPath("life.fdb");
    db::Database database;
    EXPECT_FALSE(database.Connected());
    database.Create(path, User, Password);
    EXPECT_TRUE(database.Connected());
    EXPECT_THROW(database.Attach(path, User, Password), db::FbError);  // already connected

    db::Transaction transaction(database);
    transaction.Start();
    db::Query query(database, transaction,
                    "SELECT MON$PAGE_SIZE AS PS, MON$SQL_DIALECT AS D, RDB$CHARACTER_SET_NAME AS CS,"
                    " (SELECT MON$CHARACTER_SET_ID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION)"
                    " AS CONN FROM MON$DATABASE CROSS JOIN RDB$DATABASE");
    query.Open();
    EXPECT_EQ(16384, query.FieldByName("PS").AsInteger());
    EXPECT_EQ(3, query.FieldByName("D").AsInteger());
    // substr(0, 9) compares only the first nine characters, the length of SJIS_0208, so anything
    // padded after the name is ignored.
    EXPECT_EQ("SJIS_0208", query.FieldByName("CS").AsString().substr(0, 9));
    EXPECT_EQ(5, query.FieldByName("CONN").AsInteger());  // SJIS_0208
    EXPECT_EQ("", Protocol(database));                    // embedded

    database.Detach();
    EXPECT_FALSE(database.Connected());
    EXPECT_NO_THROW(database.Detach());
    database.Attach(path, User, Password);
    database.Drop();
    EXPECT_FALSE(database.Connected());
    EXPECT_FALSE(std::filesystem::exists(path));
    // Unlike a second Detach, dropping with nothing attached throws.
    EXPECT_THROW(database.Drop(), db::FbError);
}

// A lock handed to an attach lives exactly as long as the attachment:
// gone after a detach, a drop, a failed attach and the object's end, kept
// when the object moves.
TEST_F(DbDatabaseTest, AFileLockLivesExactlyAsLongAsTheAttachment)
{
    using platform::DataFileHolder;
    using platform::DataFileLock;
    const std::string path = DbPath("held.fdb");
    {
        db::Database created;
        created.Create(path, User, Password);
    }
    // The lock is taken before the attach and moved into it, so the Database owns it; an ASSERT
    // inside the lambda only returns from the lambda.
    const auto attachHeld = [&](db::Database& database, const std::string& file) {
        std::optional<DataFileLock> lock = DataFileLock::Take(file);
        ASSERT_TRUE(lock && lock->Held());
        database.Attach(file, User, Password, std::move(*lock));
    };

    db::Database database;
    attachHeld(database, path);
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(path));
    db::Database moved = std::move(database);
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(path));
    moved.Detach();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(path));

    {
        db::Database ending;
        attachHeld(ending, path);
    }
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(path));

    // Not a database, so the attach fails after the lock is taken, and the lock must not outlive
    // that failure.
    const std::string notData = DbPath("not-data.fdb");
    std::ofstream(notData) << "no database";
    db::Database failing;
    EXPECT_THROW(attachHeld(failing, notData), db::FbError);
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(notData));

    // A second name keeps the dropped file's inode for the look.
    const std::string second = DbPath("second-name");
    std::filesystem::create_hard_link(path, second);
    // moved was detached earlier, so it can attach again with a new lock before the drop.
    attachHeld(moved, path);
    moved.Drop();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(second));
}

// A company's data file is held by every attach and service of this
// process's engine for exactly as long as it uses the file, and one another
// process holds is refused before the engine opens it; the databases every
// program of an installation shares are never held.
TEST_F(DbDatabaseTest, ACompanyDataFileIsHeldByEveryEmbeddedUseAndOneHeldElsewhereIsRefused)
{
    using platform::DataFileHolder;
    using platform::DataFileLock;
    // The files differ by folder and name: qhacc.fdb in the 0001 subfolder is expected to be held,
    // qhaccdef.fdb at the top never.
    std::filesystem::create_directories(folder_ / "0001");
    const std::string company = DbPath("0001/qhacc.fdb");
    const std::string system = DbPath("qhaccdef.fdb");
    for (const std::string& path : {company, system}) {
        db::Database created;
        created.Create(path, User, Password);
    }

    db::Database database;
    // No lock is passed here, unlike the previous test, yet the company file is held by this
    // process while attached.
    database.Attach(company, User, Password);
    EXPECT_EQ(DataFileHolder::ThisProcess, DataFileLock::Test(company));
    database.Detach();
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(company));
    database.Attach(system, User, Password);
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(system));
    database.Detach();

    // An empty host means the service runs in this process's engine, so it too must take the lock.
    const db::ServiceManager services("", User, Password);
    std::vector<DataFileHolder> during;
    // The callback is called while the backup runs, so sampling Test inside it shows the lock held
    // during the work; once Backup returns it is released.
    services.Backup(company, DbPath("company.fbk"), {},
                    [&](const std::string&) { during.push_back(DataFileLock::Test(company)); });
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(DataFileHolder::ThisProcess, during.front());
    EXPECT_EQ(DataFileHolder::Nobody, DataFileLock::Test(company));

    // The peer program prints held once it holds the company file, so waiting for that line puts
    // the checks below after the lock exists; the peer is killed when holder is destroyed.
    testing_support::PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {company});
    ASSERT_EQ("held", holder.ReadLine());
    // The refusal comes before the engine opens the file, leaving the object detached and, for the
    // backup, no output file written.
    EXPECT_THROW(database.Attach(company, User, Password), db::DataInUseError);
    EXPECT_FALSE(database.Connected());
    EXPECT_THROW(services.Backup(company, DbPath("again.fbk")), db::DataInUseError);
    EXPECT_FALSE(std::filesystem::exists(DbPath("again.fbk")));
    EXPECT_THROW(services.Restore(DbPath("company.fbk"), company), db::DataInUseError);
    EXPECT_THROW(services.Validate(company), db::DataInUseError);
    // Others' files as before.
    database.Attach(system, User, Password);
    EXPECT_TRUE(database.Connected());
}

// The program's databases keep the engine's flush per commit; a throw-away
// database may go without it.
TEST_F(DbDatabaseTest, ForcedWritesStayOnUnlessTurnedOff)
{
    // The true case uses Create's defaults, so forced writes must be on without being asked for.
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced);
        const std::string path = DbPath(forced ? "forced.fdb" : "async.fdb");
        db::Database database;
        if (forced)
            database.Create(path, User, Password);
        else
            database.Create(path, User, Password, db::Database::DefaultPageSize, false);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction, "SELECT MON$FORCED_WRITES AS FW FROM MON$DATABASE");
        query.Open();
        EXPECT_EQ(forced ? 1 : 0, query.FieldByName("FW").AsInteger());
        // Query closed and transaction committed before Detach, so nothing is left open on the
        // attachment.
        query.Close();
        transaction.Commit();
        database.Detach();
    }
}

// An attachment's page cache: the engine's default until told, then the
// pages asked for, from the next attachment on.
TEST_F(DbDatabaseTest, PageCacheOfTheNextAttachments)
{
    const std::string path = DbPath("cache.fdb");
    db::Database database;
    database.Create(path, User, Password);
    database.Detach();
    // Each call runs its own transaction on whatever is attached at the time, so it reports that
    // attachment's page buffers.
    const auto pages = [&database] {
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction, "SELECT MON$PAGE_BUFFERS AS PB FROM MON$DATABASE");
        query.Open();
        return query.FieldByName("PB").AsInteger();
    };
    database.Attach(path, User, Password);
    const int engineDefault = pages();
    database.Detach();
    // If the engine's default were 2048, the next attachment would report 3048.
    database.SetPageCache(engineDefault + 1000);
    database.Attach(path, User, Password);
    EXPECT_EQ(pages(), engineDefault + 1000);
    database.Detach();
    // Zero goes back to the engine's default, so the next attachment again reports engineDefault.
    database.SetPageCache(0);
    database.Attach(path, User, Password);
    EXPECT_EQ(pages(), engineDefault);
}

TEST_F(DbDatabaseTest, OpensFilesInJapaneseFolders)
{
    // The folder name has Japanese characters and a circled digit, so the path must reach the
    // engine unchanged for create and attach to work.
    std::filesystem::create_directories(folder_ / "会社データ①");
    const std::string path = (folder_ / "会社データ①" / "qhacc.fdb").string();
    db::Database database;
    database.Create(path, User, Password);
    EXPECT_TRUE(std::filesystem::exists(path));
    database.Detach();
    database.Attach(path, User, Password);
    EXPECT_TRUE(database.Connected());
}

TEST_F(DbDatabaseTest, EmbeddedAttachmentSharesTheFileWithIsql)
{
    const std::string path = DbPath("shared.fdb");
    db::Database database;
    database.Create(path, User, Password);
    CreateTable(database);
    db::Transaction transaction(database);
    transaction.Start();  // held open while the other process works

    // isql runs as another process on the same file while this attachment holds a transaction
    // open, reading CreateTable's row and committing a second row.
    const ToolRun run = TestFirebird::Get().Isql(
        path, "SELECT NAME FROM T WHERE ID = 1;\nINSERT INTO T VALUES (2, 'isql');\nCOMMIT;\n");
    ASSERT_TRUE(run.status.Succeeded()) << run.output;
    // The name is looked for in its CP932 form, the byte form expected in isql's output.
    EXPECT_NE(std::string::npos, run.output.find(cp932::FromUtf8("㈱表示"))) << run.output;

    // The query runs in the transaction started before isql ran, and must still find isql's
    // committed row 2.
    db::Query query(database, transaction, "SELECT NAME FROM T WHERE ID = 2");
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ("isql", query.FieldByName("NAME").AsString());
}

TEST_F(DbDatabaseTest, MissingFileGivesTheFileError)
{
    db::Database database;
    try {
        database.Attach(DbPath("missing.fdb"), User, Password);
        FAIL();
    } catch (const db::FbError& error) {
        EXPECT_EQ(335544344, error.IBErrorCode()) << error.what();  // I/O error for "open"
        EXPECT_EQ(-902, error.SQLCode());
        EXPECT_NE(std::string::npos, error.Message().find("missing.fdb"));
    }
    EXPECT_FALSE(database.Connected());
}

class DbDatabaseServerTest : public FirebirdServerTest {};

// The server alone opens the files it serves: an attach through it holds
// no company data file here.
TEST_F(DbDatabaseServerTest, AnAttachThroughTheServerHoldsNoFileHere)
{
    std::filesystem::create_directories(folder_ / "0001");
    const std::string company = DbPath("0001/qhacc.fdb");
    db::Database database;
    // Created and attached by connection string through the server, so only the server opens the
    // file; the lock is then tested by its plain path.
    database.Create(db::ConnectionString("127.0.0.1", company), User, Password);
    database.Detach();
    database.Attach(db::ConnectionString("127.0.0.1", company), User, Password);
    EXPECT_EQ(platform::DataFileHolder::Nobody, platform::DataFileLock::Test(company));
}

TEST_F(DbDatabaseServerTest, ReachesTheServerByLoopbackAndByHostName)
{
    const std::string path = DbPath("remote.fdb");
    db::Database created;
    created.Create(db::ConnectionString("127.0.0.1", path), User, Password);
    CreateTable(created);
    EXPECT_EQ("TCPv4", Protocol(created));

    db::Database byName;
    // The host-name form with the test server's explicit port, against the same file created over
    // loopback.
    byName.Attach(db::ConnectionString("localhost", path, TestFirebird::Get().Port()), User, Password);
    EXPECT_EQ("TCPv4", Protocol(byName));

    // The server and this process's embedded engine share the file.
    db::Database embedded;
    embedded.Attach(path, User, Password);
    // The same file attached by plain path goes through the embedded engine while the server still
    // has it open.
    EXPECT_EQ("", Protocol(embedded));
    db::Transaction transaction(byName);
    transaction.Start();
    db::Query query(byName, transaction, "SELECT NAME FROM T");
    query.Open();
    // The row written over TCP by CreateTable reads back through the host-name attachment with its
    // characters intact.
    EXPECT_EQ("㈱表示", query.FieldByName("NAME").AsString());
}

TEST_F(DbDatabaseServerTest, LoginAndFileErrorsHaveTheirCodes)
{
    const std::string path = DbPath("login.fdb");
    db::Database database;
    database.Create(path, User, Password);
    database.Detach();

    struct Case {
        std::string name;
        const char* password;
        std::int32_t code;
        std::int32_t sqlCode;
    };
    // Three failures: a wrong password, a missing file on a running server, and port 1 where no
    // server listens; all share SQL code -902.
    const Case cases[] = {
        {db::ConnectionString("127.0.0.1", path), "wrong", 335544472, -902},                 // login
        {db::ConnectionString("127.0.0.1", DbPath("none.fdb")), Password, 335544344, -902},  // file
        {db::ConnectionString("127.0.0.1", path, 1), Password, 335544721, -902},             // no server there
    };
    for (const Case& c : cases) {
        try {
            database.Attach(c.name, User, c.password);
            ADD_FAILURE() << c.name << " attached";
        } catch (const db::FbError& error) {
            EXPECT_EQ(c.code, error.IBErrorCode()) << c.name << ": " << error.what();
            EXPECT_EQ(c.sqlCode, error.SQLCode()) << c.name << ": " << error.what();
        }
        // Each failure leaves the object detached, so the next case can attach with the same
        // object.
        EXPECT_FALSE(database.Connected());
    }
}

}  // namespace
