#pragma once
// One transaction over two databases, ended by a two-phase commit.
//
// StartDistributed starts the transactions of two Transaction objects, each
// bound to its own database (two embedded files, or an embedded file and one
// on a server), as one distributed transaction of the client. From then on
// every query runs on its own database as before, but the two objects end
// together: Commit on either prepares both databases and then commits both,
// first then second, so the two either keep all of the work or none of it;
// Rollback on either, a detach of either database and the destruction of
// either object roll back both. CommitRetaining is refused while they are
// joined. Once ended, the two are independent objects again and may start
// alone.
//
// Each prepare leaves with its database the description of both sides
// (TwoPhaseDescription.h). A process that ends between the first prepare
// and the second commit leaves prepared transactions behind (in limbo);
// ResolveLimboTransactions (LimboRecovery.h) ends them at the next open.

#include <cstddef>

namespace db {

class Transaction;

// Throws FbError when either is active already, either database is not
// connected, the two are one object or belong to one database, or the
// client cannot start the distributed transaction; nothing is started then.
void StartDistributed(Transaction& first, Transaction& second);

// The writes of a distributed commit, for the tests that kill a process
// between them: the observer runs after each member's prepare and after
// each member's commit (member 0 is the first). Null: none, as in the
// program.
enum class TwoPhaseWrite { Prepared, Committed };
using TwoPhaseWriteObserver = void (*)(TwoPhaseWrite write, std::size_t member);
void SetTwoPhaseWriteObserver(TwoPhaseWriteObserver observer);

}  // namespace db
