/*
 * Keeps each Transaction's engine handle in a TransactionState that adds itself to its database's
 * list and clears its queries' link to it when destroyed, so a database or a query can outlive it.
 * A plain commit or rollback closes the queries' cursors and ends the one handle. A state in a
 * joint group commits in two phases: every member is prepared with a description naming all of
 * them, then each is committed in order, and an observer is told after each write. While a thread
 * collects members, Start only records the state instead of starting it. The public Transaction
 * checks for a moved-from or inactive object before handing each call to its state.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"
#include "platform/db/DbState.h"
#include "platform/db/FbError.h"
#include "platform/db/TwoPhaseDescription.h"

#include <ibase.h>

#include <exception>

namespace db {

namespace detail {

TransactionState::TransactionState(DatabaseState* owner, const TransactionOptions& transactionOptions)
    : database(owner), options(transactionOptions), tpb(transactionOptions.Build())
{
    database->transactions.push_back(this);
}

TransactionState::~TransactionState()
{
    // The rollback ends any active handle, or the whole joint group, while the queries still point
    // here; RollbackQuietly keeps the destructor from throwing.
    RollbackQuietly();
    // A query that outlives this state then sees a null transaction rather than a pointer to freed
    // memory.
    for (QueryState* query : queries)
        query->transaction = nullptr;
    // Removing itself keeps the database's list free of a pointer to this state once it is freed.
    if (database != nullptr)
        Unlink(database->transactions, this);
}

void TransactionState::CloseCursors() noexcept
{
    for (QueryState* query : queries)
        query->CloseCursor();
}

void TransactionState::RollbackQuietly() noexcept
{
    try {
        Rollback();
    } catch (...) {
        // Ended on this side all the same; the caller is already failing.
    }
}

namespace {

// The answer is the item tag, a two-byte little-endian length, then that many little-endian bytes
// of the number: a length of 4 followed by 2A 00 00 00 gives 42.
std::uint64_t TransactionNumber(Firebird::ITransaction* transaction)
{
    const unsigned char items[] = {isc_info_tra_id};
    unsigned char answer[32] = {};
    Status status;
    transaction->getInfo(&status, sizeof items, items, sizeof answer, answer);
    if (answer[0] != isc_info_tra_id)
        throw FbError("the engine did not give the transaction's number");
    const unsigned length = answer[1] | (answer[2] << 8);
    // More than 8 bytes would not fit 64 bits, and none means no number at all.
    if (length == 0 || length > 8)
        throw FbError("the engine gave a transaction number of " + std::to_string(length) + " bytes");
    std::uint64_t number = 0;
    for (unsigned i = 0; i < length; ++i)
        number |= static_cast<std::uint64_t>(answer[3 + i]) << (8 * i);
    return number;
}

// Reads the slot at each call; while no observer is set, nothing is called.
void Notify(TwoPhaseWrite write, std::size_t member)
{
    if (TwoPhaseWriteObserver observer = TwoPhaseObserverSlot())
        observer(write, member);
}

}  // namespace

// One slot for the whole process: whatever is stored through the returned reference receives every
// later prepare and commit notice.
TwoPhaseWriteObserver& TwoPhaseObserverSlot()
{
    static TwoPhaseWriteObserver observer = nullptr;
    return observer;
}

void TransactionState::Commit()
{
    if (joint) {
        CommitJoint();
        return;
    }
    CloseCursors();
    Status status;
    // If the commit throws, the handle is kept and the transaction stays active for the caller's
    // rollback; once it succeeds, the engine has ended it and the handle is only let go.
    handle->commit(&status);
    handle.Disown();
}

// Prepares every member, each with the description that names all of them,
// then commits them in their order. Until the first commit a failure leaves
// them all active for the caller's rollback. Once the first has committed,
// the others must follow it: a later commit that fails leaves its member
// prepared (in limbo) instead of rolling it back, and the next open of that
// database completes it (LimboRecovery.h).
void TransactionState::CommitJoint()
{
    // A copy of the shared list, so it lives on while the members reset their own joint pointers
    // below.
    const std::shared_ptr<std::vector<TransactionState*>> members = joint;
    for (TransactionState* member : *members)
        member->CloseCursors();

    // Every number is gathered before any prepare, because each member's description names all of
    // them.
    TwoPhaseDescription description;
    for (TransactionState* member : *members)
        description.members.push_back({TransactionNumber(member->handle.get()), member->database->connectionString});
    for (std::size_t i = 0; i < members->size(); ++i) {
        // The position tells which member a description belongs to: with three members, member 1
        // is prepared with "position 1" and all three member lines.
        description.position = i;
        const std::string text = WriteTwoPhaseDescription(description);
        Status status;
        (*members)[i]->handle->prepare(&status, static_cast<unsigned>(text.size()),
                                       reinterpret_cast<const unsigned char*>(text.data()));
        Notify(TwoPhaseWrite::Prepared, i);
    }

    for (std::size_t i = 0; i < members->size(); ++i) {
        TransactionState& member = *(*members)[i];
        try {
            Status status;
            member.handle->commit(&status);
        } catch (...) {
            // Nothing has committed yet, so the group stays joint and a rollback of any member
            // rolls back all of them.
            if (i == 0)
                throw;
            // From the failed member on, the handles are released instead of finished, so no
            // rollback is sent for those prepared transactions.
            for (std::size_t rest = i; rest < members->size(); ++rest)
                (*members)[rest]->handle.Release();
            // With the group dissolved, each member's later Rollback treats it alone.
            for (TransactionState* each : *members)
                each->joint.reset();
            throw;
        }
        member.handle.Disown();
        Notify(TwoPhaseWrite::Committed, i);
    }
    for (TransactionState* member : *members)
        member->joint.reset();
}

void TransactionState::Rollback()
{
    // A transaction already ended has nothing to undo, so the destructor after a commit does no
    // more.
    if (!handle)
        return;
    if (joint) {
        RollbackJoint();
        return;
    }
    CloseCursors();
    handle.Finish();
}

// Every member goes back, whatever the others' rollbacks answer; the first
// error is thrown afterwards.
void TransactionState::RollbackJoint()
{
    // Moving the list out of this member, and resetting each member's pointer in the loop, keeps
    // any member's Rollback from entering the joint path again.
    const std::shared_ptr<std::vector<TransactionState*>> members = std::move(joint);
    std::exception_ptr failure;
    for (TransactionState* member : *members) {
        member->joint.reset();
        member->CloseCursors();
        try {
            member->handle.Finish();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// A pointer private to each thread: while a caller points it at a vector, Start on that thread
// adds its state there and starts no engine transaction.
std::vector<TransactionState*>*& CollectingMembers()
{
    thread_local std::vector<TransactionState*>* members = nullptr;
    return members;
}

void TransactionState::Start()
{
    if (CollectingMembers() != nullptr) {
        CollectingMembers()->push_back(this);
        return;
    }
    if (handle)
        throw FbError("the transaction is already active");
    if (database == nullptr || !database->attachment)
        throw FbError("the database of the transaction is not connected");
    Status status;
    handle = Handle<Firebird::ITransaction>(
        database->attachment->startTransaction(&status, static_cast<unsigned>(tpb.size()), tpb.data()));
}

void TransactionState::Reconnect(std::uint64_t number)
{
    if (handle)
        throw FbError("the transaction is already active");
    if (database == nullptr || !database->attachment)
        throw FbError("the database of the transaction is not connected");
    // The engine reads the number in as many bytes as it is given.
    unsigned char bytes[8];
    // A number that fits 32 bits goes as 4 bytes, otherwise 8: 70000 goes as 70 11 01 00, and
    // 5000000000 takes all 8.
    unsigned length = number > 0xFFFFFFFFu ? 8 : 4;
    for (unsigned i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(number >> (8 * i));
    Status status;
    handle = Handle<Firebird::ITransaction>(database->attachment->reconnectTransaction(&status, length, bytes));
}

}  // namespace detail

Transaction::Transaction(Database& database, const TransactionOptions& options)
{
    // A Database without state yet gets one here, so the transaction always has a list to join.
    if (!database.state_)
        database.state_ = std::make_unique<detail::DatabaseState>();
    state_ = std::make_unique<detail::TransactionState>(database.state_.get(), options);
}

Transaction::~Transaction() = default;
Transaction::Transaction(Transaction&& other) noexcept = default;
Transaction& Transaction::operator=(Transaction&& other) noexcept = default;

void Transaction::Start()
{
    if (!state_)
        throw FbError("the transaction object was moved from");
    state_->Start();
}

void Transaction::Reconnect(std::uint64_t transactionNumber)
{
    if (!state_)
        throw FbError("the transaction object was moved from");
    state_->Reconnect(transactionNumber);
}

bool Transaction::InTransaction() const noexcept
{
    // Active means the object still has its state and that state holds an engine handle.
    return state_ && static_cast<bool>(state_->handle);
}

void Transaction::RollbackQuietly() noexcept
{
    try {
        if (InTransaction())
            Rollback();
    } catch (...) {
        // The failure being handled is the one worth reporting.
    }
}

void Transaction::Commit()
{
    if (!InTransaction())
        throw FbError("the transaction is not active");
    state_->Commit();
}

void Transaction::CommitRetaining()
{
    if (!InTransaction())
        throw FbError("the transaction is not active");
    // Committing and going on would skip the prepare step the members of a joint group need.
    if (state_->joint)
        throw FbError("a distributed transaction cannot commit and go on");
    detail::Status status;
    state_->handle->commitRetaining(&status);
}

void Transaction::Rollback()
{
    if (!InTransaction())
        throw FbError("the transaction is not active");
    // A rollback the server cannot do (the connection is gone, say) still
    // ends the transaction on this side.
    state_->Rollback();
}

const TransactionOptions& Transaction::Options() const
{
    if (!state_)
        throw FbError("the transaction object was moved from");
    return state_->options;
}

}  // namespace db
