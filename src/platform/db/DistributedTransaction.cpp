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

    detail::Status status;
    detail::Handle<Firebird::IDtcStart> builder(detail::Master()->getDtc()->startBuilder(&status));
    for (detail::TransactionState* member : members)
        builder->addWithTpb(&status, member->database->attachment.get(), static_cast<unsigned>(member->tpb.size()),
                            member->tpb.data());
    // A start that works disposes of the builder itself.
    Firebird::ITransaction* started = builder->start(&status);
    builder.Disown();

    started->addRef();
    one.handle = detail::Handle<Firebird::ITransaction>(started);
    two.handle = detail::Handle<Firebird::ITransaction>(started);
    auto joint = std::make_shared<std::vector<detail::TransactionState*>>(members);
    one.joint = joint;
    two.joint = joint;
}

}  // namespace db
