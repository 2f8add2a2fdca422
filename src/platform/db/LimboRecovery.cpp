/*
 * Ends the limbo transactions of one database whose owning process is gone, and reports what it
 * did with each. Orphans lists them with their raw descriptions. Resolve reads each description,
 * asks the first member's database when this one is not first, and then End reconnects and commits
 * or rolls back. Transactions still owned by a running attachment, or ended by another process
 * meanwhile, give no result. Every query runs in its own short reader transaction.
 */
#include "platform/db/LimboRecovery.h"

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/TwoPhaseDescription.h"

#include <ibase.h>

#include <optional>

namespace db {

namespace {

// The transaction number and its description blob, parsed later by ReadTwoPhaseDescription.
struct Prepared {
    std::uint64_t transaction = 0;
    std::string description;
};

// The transactions in limbo whose process is gone: one that a running
// attachment still owns shows in the monitoring tables.
std::vector<Prepared> Orphans(Database& database)
{
    Transaction reader(database);
    reader.Start();
    Query query(database, reader,
                "SELECT T.RDB$TRANSACTION_ID AS ID, T.RDB$TRANSACTION_DESCRIPTION AS DESCRIPTION "
                "FROM RDB$TRANSACTIONS T WHERE T.RDB$TRANSACTION_STATE = 1 AND NOT EXISTS "
                "(SELECT 1 FROM MON$TRANSACTIONS M WHERE M.MON$TRANSACTION_ID = T.RDB$TRANSACTION_ID)");
    // All rows are read and the reader committed before any transaction is ended.
    std::vector<Prepared> found;
    for (query.Open(); !query.Eof(); query.Next())
        found.push_back(
            {static_cast<std::uint64_t>(query.FieldByName("ID").AsInt64()), query.FieldByName("DESCRIPTION").AsBlob()});
    query.Close();
    reader.Commit();
    return found;
}

// Checks the first member's own database, which Orphans never looked at.
bool OwnedByARunningProcess(Database& database, std::uint64_t transaction)
{
    Transaction reader(database);
    reader.Start();
    Query query(database, reader, "SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :ID");
    query.ParamByName("ID").SetInt64(static_cast<std::int64_t>(transaction));
    query.Open();
    // COUNT(*) always yields one row, so no Eof check is needed.
    const bool owned = query.FieldByName("N").AsInteger() > 0;
    query.Close();
    reader.Commit();
    return owned;
}

enum class Fate { Committed, RolledBack, Running, Unknown };

// The state the engine gives a transaction that is not in limbo, from its
// refusal to take it over.
Fate FateOfEnded(const FbError& refusal)
{
    // The engine names the ended state as the refusal's last argument; "committed" gives
    // Committed. Any other code, or an unnamed state, gives Unknown.
    if (refusal.HasCode(isc_tra_state) && !refusal.Arguments().empty()) {
        const std::string& state = refusal.Arguments().back();
        if (state == "committed")
            return Fate::Committed;
        if (state == "rolled back")
            return Fate::RolledBack;
    }
    return Fate::Unknown;
}

// What became of the first member. One still in limbo is rolled back here:
// nothing has committed while the first has not.
Fate FirstMemberFate(const TwoPhaseMember& first, std::string_view user, std::string_view password, std::string& reason)
{
    Database database;
    try {
        database.Attach(first.database, user, password);
        if (OwnedByARunningProcess(database, first.transaction))
            return Fate::Running;
        Transaction transaction(database);
        try {
            // Reconnect succeeds only on a transaction still in limbo. A refusal tells how it
            // ended.
            transaction.Reconnect(first.transaction);
        } catch (const FbError& refusal) {
            const Fate fate = FateOfEnded(refusal);
            if (fate == Fate::Unknown)
                reason = refusal.Message();
            return fate;
        }
        // Rolling the first member back here fixes the outcome as rolled back for every member.
        transaction.Rollback();
        return Fate::RolledBack;
    } catch (const FbError& error) {
        reason = error.Message();
        return Fate::Unknown;
    }
}

// Ends one transaction in limbo of this database. False when another
// process ended it meanwhile.
bool End(Database& database, std::uint64_t number, bool commit)
{
    Transaction transaction(database);
    try {
        transaction.Reconnect(number);
    } catch (const FbError& refusal) {
        // A named state means another process ended it first. Other errors go up to Resolve.
        if (FateOfEnded(refusal) != Fate::Unknown)
            return false;
        throw;
    }
    if (commit)
        transaction.Commit();
    else
        transaction.Rollback();
    return true;
}

std::optional<LimboTransaction> Resolve(Database& database, const Prepared& prepared, std::string_view user,
                                        std::string_view password)
{
    LimboTransaction result;
    result.transaction = prepared.transaction;
    const std::optional<TwoPhaseDescription> description = ReadTwoPhaseDescription(prepared.description);
    // An unreadable description leaves the transaction Undecided with deciding empty.
    if (!description) {
        result.reason = "the transaction was prepared by another program";
        return result;
    }
    const TwoPhaseMember& first = description->members.front();
    result.deciding = first.database;

    bool commit = false;
    // At position 0 this transaction is the first member itself, so commit stays false and it is
    // rolled back without opening another database.
    if (description->position != 0) {
        // For example, at position 2 with the first member committed, commit becomes true and End
        // commits.
        switch (FirstMemberFate(first, user, password, result.reason)) {
        case Fate::Running:
            return std::nullopt;
        case Fate::Unknown:
            // Left Undecided, the default outcome, with the reason FirstMemberFate set.
            return result;
        case Fate::Committed:
            commit = true;
            break;
        case Fate::RolledBack:
            break;
        }
    }
    try {
        if (!End(database, prepared.transaction, commit))
            return std::nullopt;
    } catch (const FbError& error) {
        // A failure while reconnecting or ending leaves it Undecided with the engine's message.
        result.reason = error.Message();
        return result;
    }
    result.outcome = commit ? LimboOutcome::Committed : LimboOutcome::RolledBack;
    return result;
}

}  // namespace

std::vector<LimboTransaction> ResolveLimboTransactions(Database& database, std::string_view user,
                                                       std::string_view password)
{
    std::vector<LimboTransaction> results;
    // Each orphan is resolved on its own, so one Undecided transaction does not stop the rest.
    for (const Prepared& prepared : Orphans(database)) {
        if (std::optional<LimboTransaction> result = Resolve(database, prepared, user, password))
            results.push_back(std::move(*result));
    }
    return results;
}

}  // namespace db
