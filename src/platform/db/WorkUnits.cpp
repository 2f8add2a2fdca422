#include "platform/db/WorkUnits.h"

namespace db {

WriteUnit::WriteUnit(Database& database, const TransactionOptions& options)
    : database_(database), transaction_(database, options)
{
    transaction_.Start();
}

WriteUnit::~WriteUnit()
{
    if (transaction_.InTransaction())
        transaction_.RollbackQuietly();
}

void WriteUnit::Commit()
{
    transaction_.Commit();
}

const TransactionOptions& ReadSnapshot::Options()
{
    static const TransactionOptions options = TransactionOptions(TransactionOptions::Snapshot()).SetReadOnly(true);
    return options;
}

ReadSnapshot::ReadSnapshot(Database& database) : database_(database), transaction_(database, Options())
{
    transaction_.Start();
}

ReadSnapshot::~ReadSnapshot()
{
    // A read-only snapshot has nothing to keep; committing ends it as
    // cheaply as a rollback and keeps the engine's statistics quiet.
    if (transaction_.InTransaction()) {
        try {
            transaction_.Commit();
        } catch (...) {
            transaction_.RollbackQuietly();
        }
    }
}

}  // namespace db
