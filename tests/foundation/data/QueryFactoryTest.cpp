/*
 * Tests CreateAccQuery and CreateAccSQL against two real databases: a system one in SYSDIR and a
 * company one in DataDir, each holding a table T with one row. SetUp points SystemDef at the
 * test's own folder and builds a fresh TDM. TearDown drops the TDM first, then restores SystemDef
 * and ConnectionMode from copies taken when the fixture was constructed. The tests check which
 * database and transaction a name and snapshot flag pick. They also check how a query behaves with
 * no connection and with no module, how far snapshot isolation goes, and that the module recovers
 * after a failed statement.
 */
#include "foundation/data/QueryFactory.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/data/DataModule.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

// Builds a database file whose table T holds the single row ID 1. The table is created and
// committed in one transaction, and the row is inserted in a second one.
void CreateWithTable(const fs::path& path)
{
    // The sys and data subfolders are created nowhere else, so the parent folder is made here.
    fs::create_directories(path.parent_path());
    db::Database database;
    dbtest::CreateTestDatabase(database, path.string());
    db::Transaction transaction(database);
    transaction.Start();
    db::Query(database, transaction, "CREATE TABLE T (ID INTEGER)").ExecSQL();
    transaction.Commit();
    transaction.Start();
    db::Query(database, transaction, "INSERT INTO T VALUES (1)").ExecSQL();
    transaction.Commit();
}

class QueryFactoryTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        // An empty host name and ConnectionMode 0 keep both connections local, unlike the server
        // tests, which set mode 1 and a loopback host.
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = folder_.string();
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.DataDir = (folder_ / "data").string();
        ConnectionMode = 0;
        DM = std::make_unique<TDM>();
    }
    void TearDown() override
    {
        DM.reset();
        SystemDef = saved_;
        ConnectionMode = savedMode_;
    }

    void ConnectBoth()
    {
        // The file names are the ones the module opens in SYSDIR and DataDir. An ASSERT failing
        // here leaves only this helper, so the calling test goes on running.
        CreateWithTable(folder_ / "sys" / "qhaccdef.fdb");
        CreateWithTable(folder_ / "data" / "qhacc.fdb");
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
    }

    // The file the query's database is, by asking the engine.
    static std::string FileOf(db::Query& query)
    {
        // This overwrites whatever SQL the query held, and it runs on the query's own database and
        // transaction. Only the file name is returned, so the comparison does not depend on
        // folder_.
        query.SetSQL("SELECT MON$DATABASE_NAME AS N FROM MON$DATABASE");
        query.Open();
        const std::string name = query.FieldByName("N").AsString();
        query.Close();
        return fs::path(name).filename().string();
    }

    RecordingMessagePresenter presenter;

private:
    // Both members are initialised when the fixture is constructed, before SetUp changes the
    // globals, so they hold the values from before the test.
    const TSystemDef saved_ = SystemDef;
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(QueryFactoryTest, BindsByNameAndSnapshotFlag)
{
    ConnectBoth();
    struct Case {
        const char* name;
        bool snapshot;
        const char* file;
        db::Transaction TDM::*transaction;
    };
    // Each case names the file and the TDM transaction member that a name and flag should bind to.
    // The match is exact, so the lower-case "accdef" falls to the company database. Only "ACCDAT"
    // with the snapshot flag reaches IBTransactionDATSS.
    const Case cases[] = {
        {"ACCDEF", false, "qhaccdef.fdb", &TDM::IBTransactionDEF},
        {"ACCDEF", true, "qhaccdef.fdb", &TDM::IBTransactionDEF},  // snapshot ignored
        {"accdef", false, "qhacc.fdb", &TDM::IBTransactionDAT},    // exact match only
        {"ACCDAT", false, "qhacc.fdb", &TDM::IBTransactionDAT},
        {"ACCDAT", true, "qhacc.fdb", &TDM::IBTransactionDATSS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.snapshot ? " snapshot" : ""));
        // CreateAccQuery returns a query with empty SQL. Opening it starts its bound transaction,
        // which is why the transaction is active after FileOf and is committed before the next
        // case.
        const std::unique_ptr<db::Query> query = CreateAccQuery(c.name, c.snapshot);
        ASSERT_TRUE(query);
        EXPECT_EQ("", query->SQL());
        EXPECT_EQ(c.file, FileOf(*query));  // a query starts its own transaction
        // The pointer to member selects that transaction on the current DM.
        db::Transaction& transaction = (*DM).*c.transaction;
        EXPECT_TRUE(transaction.InTransaction());
        transaction.Commit();

        // A statement runs only in a transaction its caller started.
        const std::unique_ptr<db::Query> statement = CreateAccSQL(c.name, c.snapshot);
        ASSERT_TRUE(statement);
        // A statement from CreateAccSQL does not start its transaction. While that transaction is
        // idle, opening throws db::FbError. Once the caller starts it, the same statement answers.
        EXPECT_THROW(FileOf(*statement), db::FbError);
        transaction.Start();
        EXPECT_EQ(c.file, FileOf(*statement));
        transaction.Commit();
    }
}

// With nothing attached, the factory still hands out a query, and only Open fails: it throws
// FbError and shows the user no message. Once DM is gone, both factories return null.
TEST_F(QueryFactoryTest, CompanyQueryWithoutConnectionFailsOnlyWhenRun)
{
    const std::unique_ptr<db::Query> query = CreateAccQuery("ACCDAT", false);
    ASSERT_TRUE(query);
    query->SetSQL("SELECT ID FROM T");
    EXPECT_THROW(query->Open(), db::FbError);
    EXPECT_TRUE(presenter.shown.empty());

    DM.reset();
    EXPECT_FALSE(CreateAccQuery("ACCDAT", false));
    EXPECT_FALSE(CreateAccSQL("ACCDEF", false));
}

TEST_F(QueryFactoryTest, SnapshotKeepsItsStateWhileOrdinarySeesCommits)
{
    ConnectBoth();
    const std::unique_ptr<db::Query> snapshot = CreateAccQuery("ACCDAT", true);
    const std::unique_ptr<db::Query> ordinary = CreateAccQuery("ACCDAT", false);
    const auto count = [](db::Query& query) {
        query.SetSQL("SELECT COUNT(*) AS C FROM T");
        query.Open();
        const std::int32_t value = query.FieldByName("C").AsInteger();
        query.Close();
        return value;
    };
    EXPECT_EQ(1, count(*snapshot));
    EXPECT_EQ(1, count(*ordinary));

    // A separate attachment commits a second row, so the module's two transactions see it only as
    // their own isolation allows.
    db::Database other;
    other.Attach((folder_ / "data" / "qhacc.fdb").string(), User, Password);
    db::Transaction write(other);
    write.Start();
    db::Query(other, write, "INSERT INTO T VALUES (2)").ExecSQL();
    write.Commit();

    // Closing the query leaves IBTransactionDATSS running, so the snapshot still counts 1 while
    // the ordinary query already counts 2.
    EXPECT_EQ(1, count(*snapshot));
    EXPECT_EQ(2, count(*ordinary));
    // Committing ends the snapshot, so the next Open starts a new one that sees both rows.
    DM->IBTransactionDATSS.Commit();
    EXPECT_EQ(2, count(*snapshot));
}

TEST_F(QueryFactoryTest, AFailedStatementLeavesTheModuleUsable)
{
    ConnectBoth();
    {
        const std::unique_ptr<db::Query> statement = CreateAccSQL("ACCDAT", false);
        ASSERT_TRUE(statement);
        // The caller starts the transaction. The insert of 3 runs in it, the insert into the
        // missing table then throws, and the Rollback undoes the 3 as well.
        DM->IBTransactionDAT.Start();
        statement->SetSQL("INSERT INTO T VALUES (3)");
        statement->ExecSQL();
        try {
            statement->SetSQL("INSERT INTO MISSING VALUES (1)");
            statement->ExecSQL();
            FAIL() << "ran on a missing table";
        } catch (const db::FbError&) {
            DM->IBTransactionDAT.Rollback();  // as the caller does
        }
    }
    // The module's transaction is idle again, so the next query can start it itself.
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
    const std::unique_ptr<db::Query> query = CreateAccQuery("ACCDAT", false);
    ASSERT_TRUE(query);
    query->SetSQL("SELECT COUNT(*) AS C FROM T");
    query->Open();
    EXPECT_EQ(1, query->FieldByName("C").AsInteger());  // the failed work was undone
    query->Close();
    // IBQACC1 is owned by the module, and it still opens on the same connection after the
    // rollback.
    DM->IBQACC1.SetSQL("SELECT ID FROM T");
    DM->IBQACC1.Open();
    EXPECT_EQ(1, DM->IBQACC1.FieldByName("ID").AsInteger());
}

}  // namespace
