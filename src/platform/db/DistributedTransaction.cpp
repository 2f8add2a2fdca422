#include "platform/db/DistributedTransaction.h"

#include "platform/db/DbState.h"
#include "platform/db/FbError.h"
#include "platform/db/Transaction.h"

#include <memory>
#include <vector>

namespace db {

void StartDistributed(Transaction& first, Transaction& second)
{
    if (!first.state_ || !second.state_)
        throw FbError("the transaction object was moved from");
    detail::TransactionState& one = *first.state_;
    detail::TransactionState& two = *second.state_;
    if (&one == &two || one.database == two.database)
        throw FbError("a distributed transaction needs two databases");
    for (const detail::TransactionState* member : {&one, &two}) {
        if (member->handle)
            throw FbError("the transaction is already active");
        if (member->database == nullptr || !member->database->attachment)
            throw FbError("the database of the transaction is not connected");
    }

    detail::Status status;
    detail::Handle<Firebird::IDtcStart> builder(detail::Master()->getDtc()->startBuilder(&status));
    for (detail::TransactionState* member : {&one, &two})
        builder->addWithTpb(&status, member->database->attachment.get(), static_cast<unsigned>(member->tpb.size()),
                            member->tpb.data());
    // A start that works disposes of the builder itself.
    Firebird::ITransaction* started = builder->start(&status);
    builder.Disown();

    started->addRef();
    one.handle = detail::Handle<Firebird::ITransaction>(started);
    two.handle = detail::Handle<Firebird::ITransaction>(started);
    auto members = std::make_shared<std::vector<detail::TransactionState*>>(
        std::vector<detail::TransactionState*>{&one, &two});
    one.joint = members;
    two.joint = members;
}

bool IsDistributed(const Transaction& transaction) noexcept
{
    return transaction.state_ && transaction.state_->handle && transaction.state_->joint;
}

}  // namespace db
