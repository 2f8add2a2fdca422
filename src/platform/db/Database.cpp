#include "platform/db/Database.h"

#include "platform/db/CompanyFileHold.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbState.h"
#include "platform/db/EngineSharedState.h"
#include "platform/db/FbConstants.h"
#include "platform/db/FbError.h"
#include "platform/db/ParameterBlock.h"
#include "platform/TerminationSignals.h"

#include <ibase.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace db {

namespace detail {

DatabaseState::~DatabaseState()
{
    ReleaseDependents();
    attachment.End();
    for (TransactionState* transaction : transactions)
        transaction->database = nullptr;
    for (QueryState* query : queries)
        query->database = nullptr;
}

void DatabaseState::ReleaseDependents() noexcept
{
    // Statements first: closing a cursor needs its transaction still alive.
    for (QueryState* query : queries)
        query->Unprepare();
    for (TransactionState* transaction : transactions)
        transaction->RollbackQuietly();
}

}  // namespace detail

namespace {

void CheckConnectArguments(std::string_view connectionString, std::string_view user, std::string_view password)
{
    if (connectionString.empty())
        throw FbError("no database name given");
    for (std::string_view text : {connectionString, user, password}) {
        if (text.find('\0') != std::string_view::npos)
            throw FbError("a database name, user name or password holds a NUL character");
        if (text.size() > 255)
            throw FbError("a database name, user name or password is longer than 255 bytes");
    }
}

// One connect of this process's own engine, run on a thread of its own: a
// connect that waits on a memory whose holder is killed while it waits
// never comes back, so the caller does not wait in it but beside it. The
// call keeps copies of what it reads: an abandoned one outlives its caller.
class WatchedConnect final : public std::enable_shared_from_this<WatchedConnect> {
public:
    WatchedConnect(bool create, std::string name, const unsigned char* dpb, unsigned length)
        : create_(create), name_(std::move(name)), dpb_(dpb, dpb + length)
    {}

    // The attachment; the connect's own error; or EngineStuckError once this
    // process waits on such a memory (looked for once a second: a wait on a
    // living holder is only work taking its time, and goes on).
    Firebird::IAttachment* Run()
    {
        std::thread(&WatchedConnect::Connect, shared_from_this()).detach();
        std::unique_lock lock(mutex_);
        while (!done_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) {
            lock.unlock();
            if (const std::optional<StuckEngineMemory> stuck = FindStuckEngineWait())
                throw EngineStuckError(*stuck);
            lock.lock();
        }
        if (error_)
            std::rethrow_exception(error_);
        return attachment_;
    }

private:
    void Connect() noexcept
    {
        Firebird::IAttachment* attachment = nullptr;
        std::exception_ptr error;
        try {
            detail::Status status;
            const auto length = static_cast<unsigned>(dpb_.size());
            attachment = create_ ? detail::Provider()->createDatabase(&status, name_.c_str(), length, dpb_.data())
                                 : detail::Provider()->attachDatabase(&status, name_.c_str(), length, dpb_.data());
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        attachment_ = attachment;
        error_ = error;
        finished_ = true;
        done_.notify_all();
    }

    const bool create_;
    const std::string name_;
    const std::vector<unsigned char> dpb_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    Firebird::IAttachment* attachment_ = nullptr;
    std::exception_ptr error_;
};

Firebird::IAttachment* Connect(bool create, const std::string& name, detail::ParameterBlock& dpb, bool watched)
{
    if (watched)
        return std::make_shared<WatchedConnect>(create, name, dpb.Buffer(), dpb.Length())->Run();
    detail::Status status;
    return create ? detail::Provider()->createDatabase(&status, name.c_str(), dpb.Length(), dpb.Buffer())
                  : detail::Provider()->attachDatabase(&status, name.c_str(), dpb.Length(), dpb.Buffer());
}

}  // namespace

Database::Database() : state_(std::make_unique<detail::DatabaseState>()) {}

Database::~Database() = default;
Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;

void Database::Open(bool create, std::string_view connectionString, std::string_view user, std::string_view password,
                    int pageSize, bool forcedWrites)
{
    if (!state_)
        state_ = std::make_unique<detail::DatabaseState>();
    if (state_->attachment)
        throw FbError("the database is already connected");
    CheckConnectArguments(connectionString, user, password);

    detail::Status status;
    detail::ParameterBlock dpb(status, Firebird::IXpbBuilder::DPB);
    // File names are UTF-8 here, whatever the process's locale says.
    dpb.Tag(isc_dpb_utf8_filename);
    dpb.Int(isc_dpb_sql_dialect, static_cast<int>(detail::SqlDialect));
    dpb.String(isc_dpb_user_name, user);
    dpb.String(isc_dpb_password, password);
    dpb.String(isc_dpb_lc_ctype, detail::ConnectionCharset);
    if (!create && state_->pageCache > 0)
        dpb.Int(isc_dpb_num_buffers, state_->pageCache);
    if (create) {
        dpb.Int(isc_dpb_page_size, pageSize);
        dpb.String(isc_dpb_set_db_charset, detail::ConnectionCharset);
        if (!forcedWrites)
            dpb.Int(isc_dpb_force_write, 0);
    }
    state_->connectionString = std::string(connectionString);
    const std::string& name = state_->connectionString;
    // This process's own engine opens a plain path; it is not asked to wait
    // for ever on a memory a killed process left locked: a new database is
    // told to the root's user mapping, an open takes the database's lock
    // table. One already locked refuses the call; one whose holder is
    // killed while the call waits ends it.
    const bool ownEngine = ConnectionPath(connectionString) == connectionString;
    if (ownEngine)
        ThrowIfEngineStuck(create ? EngineCall::MakeDatabase : EngineCall::Open, state_->connectionString);
    // A company's data file is held before the engine opens it, and the
    // hold goes with the attachment; one another program holds is refused
    // here, whoever asks (CompanyFileHold.h).
    platform::DataFileLock hold = create ? platform::DataFileLock() : HoldForEmbeddedUse(connectionString);
    // The client takes the termination signals over when it first
    // connects; the program's own end on them is put back.
    const struct TSignalsKept {
        ~TSignalsKept() { platform::KeepTerminationSignals(); }
    } signalsKept;
    if (create) {
        state_->attachment = detail::Handle<Firebird::IAttachment>(Connect(true, name, dpb, ownEngine));
        return;
    }
    // The engine closes a database after its last detach while other work
    // of this process (a service's backup or restore, a screen reopening its
    // data) may already attach again; such an attach is refused with
    // "shutdown in progress" for the moment the close takes, so it is tried
    // again for a while before the error stands.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        try {
            state_->attachment = detail::Handle<Firebird::IAttachment>(Connect(false, name, dpb, ownEngine));
            state_->fileLock = std::move(hold);
            return;
        } catch (const FbError& error) {
            if (error.IBErrorCode() != isc_shutinprog || std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Database::SetPageCache(int pages)
{
    if (!state_)
        state_ = std::make_unique<detail::DatabaseState>();
    state_->pageCache = pages > 0 ? pages : 0;
}

void Database::Attach(std::string_view connectionString, std::string_view user, std::string_view password)
{
    Open(false, connectionString, user, password, 0, true);
}

void Database::Attach(std::string_view connectionString, std::string_view user, std::string_view password,
                      platform::DataFileLock fileLock)
{
    Open(false, connectionString, user, password, 0, true);
    if (fileLock.Held())
        state_->fileLock = std::move(fileLock);
}

void Database::Create(std::string_view connectionString, std::string_view user, std::string_view password, int pageSize,
                      bool forcedWrites)
{
    Open(true, connectionString, user, password, pageSize, forcedWrites);
}

void Database::Detach()
{
    if (!state_ || !state_->attachment)
        return;
    state_->ReleaseDependents();
    try {
        state_->attachment.Finish();
    } catch (...) {
        // The connection is closed all the same.
        state_->fileLock.Release();
        throw;
    }
    state_->fileLock.Release();
}

void Database::Drop()
{
    if (!state_ || !state_->attachment)
        throw FbError("the database is not connected");
    state_->ReleaseDependents();
    detail::Status status;
    state_->attachment->dropDatabase(&status);
    state_->attachment.Disown();
    state_->fileLock.Release();
}

bool Database::Connected() const noexcept
{
    return state_ && static_cast<bool>(state_->attachment);
}

std::string Database::DatabaseName() const
{
    return state_ ? state_->connectionString : std::string();
}

}  // namespace db
