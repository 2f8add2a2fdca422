/*
 * Checks the connection's work units against a single table T. A WriteUnit keeps its inserts only
 * when Commit is called. A ReadSnapshot sees the table as it stood when it began, and a write
 * through it must throw. Neither unit may end or alter a plain Transaction already open on the
 * same connection.
 */
#include "platform/db/WorkUnits.h"

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace dbtest;

class DbWorkUnitsTest : public FirebirdTest {
protected:
    // Each test starts from a fresh database with an empty table T, created and committed in a
    // unit of its own.
    void SetUp() override
    {
        FirebirdTest::SetUp();
        database_.Create(DbPath("units.fdb"), User, Password);
        db::WriteUnit unit(database_);
        db::Query(database_, unit.Tx(), "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)").ExecSQL();
        unit.Commit();
    }

    static void Insert(db::Database& database, db::Transaction& transaction, int id)
    {
        db::Query insert(database, transaction, "INSERT INTO T (ID) VALUES (:ID)");
        insert.ParamByName("ID").SetInteger(id);
        insert.ExecSQL();
    }

    static int Count(db::Database& database, db::Transaction& transaction)
    {
        db::Query count(database, transaction, "SELECT COUNT(*) FROM T");
        count.Open();
        return count.FieldByIndex(0).AsInteger();
    }

    // Counts through a new snapshot, so it sees exactly what has been committed by the time it is
    // called.
    int Committed()
    {
        db::ReadSnapshot snapshot(database_);
        return Count(database_, snapshot.Tx());
    }

    db::Database database_;
};

TEST_F(DbWorkUnitsTest, WriteUnitKeepsOnlyCommittedWork)
{
    {
        db::WriteUnit unit(database_);
        Insert(database_, unit.Tx(), 1);
        unit.Commit();
    }
    try {
        db::WriteUnit unit(database_);
        Insert(database_, unit.Tx(), 2);
        // The throw leaves the unit's scope before Commit, so row 2 must not survive.
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    {
        db::WriteUnit unit(database_);
        Insert(database_, unit.Tx(), 3);
        // left without Commit
    }
    // Only row 1 was committed: row 2 was abandoned by the exception and row 3 by leaving the
    // scope.
    EXPECT_EQ(1, Committed());
}

TEST_F(DbWorkUnitsTest, SnapshotSeesOneStateAndWritesNothing)
{
    db::ReadSnapshot snapshot(database_);
    EXPECT_EQ(0, Count(database_, snapshot.Tx()));
    {
        db::WriteUnit unit(database_);
        Insert(database_, unit.Tx(), 1);
        unit.Commit();
    }
    // Committed after the snapshot began: not seen by it.
    EXPECT_EQ(0, Count(database_, snapshot.Tx()));
    // The test requires a write through the snapshot's transaction to raise FbError.
    EXPECT_THROW(Insert(database_, snapshot.Tx(), 2), db::FbError);
}

TEST_F(DbWorkUnitsTest, UnitsNeverTouchTheConnectionsOtherTransactions)
{
    db::Transaction shared(database_);
    shared.Start();
    Insert(database_, shared, 1);
    {
        db::WriteUnit unit(database_);
        Insert(database_, unit.Tx(), 2);
        unit.Commit();
    }
    {
        db::ReadSnapshot snapshot(database_);
    }
    EXPECT_TRUE(shared.InTransaction());
    // Two rows are expected: the shared transaction's own uncommitted row 1 and row 2, which the
    // unit committed.
    EXPECT_EQ(2, Count(database_, shared));
    shared.Rollback();
    // After the rollback only the unit's row 2 remains.
    EXPECT_EQ(1, Committed());
}

}  // namespace
