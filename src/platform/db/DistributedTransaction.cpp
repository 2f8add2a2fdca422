#include "platform/db/DistributedTransaction.h"

#include "platform/db/DbState.h"
#include "platform/db/FbError.h"
#include "platform/db/Transaction.h"

#include <memory>
#include <vector>

namespace db {

namespace {

// The states of the two transactions: each Start only reports its state
// while the collection runs (see TransactionState::Start).
std::vector<detail::TransactionState*> Members(Transaction& first, Transaction& second)
{
    std::vector<detail::TransactionState*> members;
    detail::CollectingMembers() = &members;
    try {
        first.Start();
        second.Start();
    } catch (...) {
        detail::CollectingMembers() = nullptr;
        throw;
    }
    detail::CollectingMembers() = nullptr;
    if (members.size() != 2)
        throw FbError("the transaction object was moved from");
    return members;
}

}  // namespace

void StartDistributed(Transaction& first, Transaction& second)
{
    const std::vector<detail::TransactionState*> members = Members(first, second);
    detail::TransactionState& one = *members[0];
    detail::TransactionState& two = *members[1];
    if (&one == &two || one.database == two.database)
        throw FbError("a distributed transaction needs two databases");
    for (const detail::TransactionState* member : members) {
        if (member->handle)
            throw FbError("the transaction is already active");
        if (member->database == nullptr || !member->database->attachment)
            throw FbError("the database of the transaction is not connected");
    }

    // Each side runs in a transaction of its own database; the members end
    // together (TransactionState::CommitJoint, RollbackJoint).
    one.Start();
    try {
        two.Start();
    } catch (...) {
        one.RollbackQuietly();
        throw;
    }
    auto joint = std::make_shared<std::vector<detail::TransactionState*>>(members);
    one.joint = joint;
    two.joint = joint;
}

void SetTwoPhaseWriteObserver(TwoPhaseWriteObserver observer)
{
    detail::TwoPhaseObserverSlot() = observer;
}

}  // namespace db
