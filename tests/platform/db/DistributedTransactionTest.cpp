/*
 * Tests db::StartDistributed, which starts two Transaction objects on two databases as one
 * transaction. INSTANTIATE_TEST_SUITE_P runs each test twice: once with both databases embedded,
 * and once with the second reached over loopback TCP on a server that SetUp starts.
 * DistributedPair creates both databases, each with an empty table T. InsertBoth writes the same
 * row to each side, and Rows counts a table in a fresh transaction, so the checks see only
 * committed work.
 */
#include "platform/db/DistributedTransaction.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace dbtest;

// Two databases with one table each: the first always an embedded file,
// the second embedded or on the private server.
class DistributedPair {
public:
    DistributedPair(const std::string& firstName, const std::string& secondName)
    {
        // A structured binding over pairs of a Database pointer and a name, so one loop creates
        // both databases alike and commits each table.
        for (auto [database, name] : {std::pair{&first, firstName}, std::pair{&second, secondName}}) {
            CreateTestDatabase(*database, name);
            db::Transaction ddl(*database);
            ddl.Start();
            db::Query(*database, ddl, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)").ExecSQL();
            ddl.Commit();
        }
    }

    // The rows of each database as a new transaction of its own sees them.
    static int Rows(db::Database& database)
    {
        db::Transaction reader(database);
        reader.Start();
        db::Query query(database, reader, "SELECT COUNT(*) AS N FROM T");
        query.Open();
        return query.FieldByName("N").AsInteger();
    }

    void InsertBoth(db::Transaction& one, db::Transaction& two)
    {
        db::Query(first, one, "INSERT INTO T (ID) VALUES (1)").ExecSQL();
        db::Query(second, two, "INSERT INTO T (ID) VALUES (1)").ExecSQL();
    }

    db::Database first;
    db::Database second;
};

struct Placement {
    const char* name;
    bool secondOnServer;
};

class DbDistributedTransactionTest : public FirebirdTest, public ::testing::WithParamInterface<Placement> {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        if (GetParam().secondOnServer)
            TestFirebird::Get().StartServer();
        const std::string secondPath = DbPath("second.fdb");
        // pair_ is optional so it can be built here, after the server is started, rather than when
        // the fixture is constructed.
        pair_.emplace(DbPath("first.fdb"),
                      GetParam().secondOnServer ? db::ConnectionString("127.0.0.1", secondPath) : secondPath);
    }
    std::optional<DistributedPair> pair_;
};

TEST_P(DbDistributedTransactionTest, CommitOnEitherSideKeepsTheWorkOfBoth)
{
    DistributedPair& pair = *pair_;
    db::Transaction one(pair.first);
    db::Transaction two(pair.second);
    db::StartDistributed(one, two);
    EXPECT_TRUE(one.InTransaction() && two.InTransaction());
    pair.InsertBoth(one, two);
    // CommitRetaining is refused for the distributed transaction; the inserted rows stay pending
    // and the plain Commit below still keeps them.
    EXPECT_THROW(two.CommitRetaining(), db::FbError);

    // Committing through one side ends both objects' transaction and keeps one row in each
    // database.
    two.Commit();
    EXPECT_FALSE(one.InTransaction());
    EXPECT_FALSE(two.InTransaction());
    EXPECT_EQ(1, DistributedPair::Rows(pair.first));
    EXPECT_EQ(1, DistributedPair::Rows(pair.second));

    // Ended, the two work alone again.
    one.Start();
    db::Query(pair.first, one, "INSERT INTO T (ID) VALUES (2)").ExecSQL();
    one.Commit();
    EXPECT_EQ(2, DistributedPair::Rows(pair.first));
    EXPECT_EQ(1, DistributedPair::Rows(pair.second));
}

// Every way a distributed transaction ends without a commit takes back the
// work of both databases.
TEST_P(DbDistributedTransactionTest, EveryOtherEndTakesBackTheWorkOfBoth)
{
    enum class End { Rollback, DetachOneDatabase, DestroyOneObject };
    for (End end : {End::Rollback, End::DetachOneDatabase, End::DestroyOneObject}) {
        DistributedPair& pair = *pair_;
        // Reattaches if an earlier pass left the second database detached, so each pass starts
        // with both attached.
        if (!pair.second.Connected())
            pair.second.Attach(pair.second.DatabaseName(), User, Password);
        db::Transaction one(pair.first);
        // Held in an optional so the DestroyOneObject case can destroy it early with reset.
        std::optional<db::Transaction> two(std::in_place, pair.second);
        db::StartDistributed(one, *two);
        pair.InsertBoth(one, *two);
        switch (end) {
        case End::Rollback:
            one.Rollback();
            break;
        case End::DetachOneDatabase:
            // Detaching one database ends the whole transaction; it is attached again by its
            // DatabaseName so the counts below can run.
            pair.second.Detach();
            pair.second.Attach(pair.second.DatabaseName(), User, Password);
            break;
        case End::DestroyOneObject:
            two.reset();
            break;
        }
        // In every case one ends outside a transaction and neither database keeps its row.
        EXPECT_FALSE(one.InTransaction());
        EXPECT_EQ(0, DistributedPair::Rows(pair.first));
        EXPECT_EQ(0, DistributedPair::Rows(pair.second));
    }
}

TEST_P(DbDistributedTransactionTest, RefusesWhatCannotTakePart)
{
    DistributedPair& pair = *pair_;
    db::Transaction one(pair.first);
    db::Transaction sameDatabase(pair.first);
    // Refused both for the same object twice and for two objects on one database.
    EXPECT_THROW(db::StartDistributed(one, one), db::FbError);
    EXPECT_THROW(db::StartDistributed(one, sameDatabase), db::FbError);

    db::Transaction two(pair.second);
    two.Start();
    // two already runs a transaction of its own, so the start is refused and one is left not
    // started.
    EXPECT_THROW(db::StartDistributed(one, two), db::FbError);
    EXPECT_FALSE(one.InTransaction());
    two.Rollback();

    pair.second.Detach();
    // With the second database detached the start fails too, again leaving one without a
    // transaction.
    EXPECT_THROW(db::StartDistributed(one, two), db::FbError);
    EXPECT_FALSE(one.InTransaction());
}

// The name function gives each instance the readable name TwoEmbedded or EmbeddedAndServer in test
// output.
INSTANTIATE_TEST_SUITE_P(Placements, DbDistributedTransactionTest,
                         ::testing::Values(Placement{"TwoEmbedded", false}, Placement{"EmbeddedAndServer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
