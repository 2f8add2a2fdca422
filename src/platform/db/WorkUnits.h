#pragma once
// Scoped units of work on one connection, for code that must not depend on
// what a caller left open on a shared transaction.
//
// Each unit owns a transaction of its own, started when the unit is made and
// ended when it goes: a WriteUnit rolls back unless Commit ran, so a unit left
// by an exception leaves the books as they were; a ReadSnapshot sees one state
// of the database from its start to its end and changes nothing. Neither is
// movable: a unit is a scope, and the queries made in it hold its transaction.

#include "platform/db/Transaction.h"
#include "platform/db/TransactionOptions.h"

namespace db {

class Database;

class WriteUnit final {
public:
    // Throws FbError when the transaction cannot be started.
    explicit WriteUnit(Database& database, const TransactionOptions& options = TransactionOptions::ReadCommitted());
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    WriteUnit(WriteUnit&&) = delete;
    WriteUnit& operator=(WriteUnit&&) = delete;

    Database& Db() noexcept { return database_; }
    Transaction& Tx() noexcept { return transaction_; }
    // Commits the unit's work; the unit is done afterwards. A failed commit
    // throws and leaves the work to the unit's rollback.
    void Commit();

private:
    Database& database_;
    Transaction transaction_;
};

class ReadSnapshot final {
public:
    // Throws FbError when the transaction cannot be started.
    explicit ReadSnapshot(Database& database);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    ReadSnapshot(ReadSnapshot&&) = delete;
    ReadSnapshot& operator=(ReadSnapshot&&) = delete;

    Database& Db() noexcept { return database_; }
    Transaction& Tx() noexcept { return transaction_; }

    // "concurrency", "read", "nowait".
    static const TransactionOptions& Options();

private:
    Database& database_;
    Transaction transaction_;
};

}  // namespace db
