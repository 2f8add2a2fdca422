/*
 * Runs a trial-balance read inside the data module's snapshot transaction and commits it only when
 * every step succeeded. TLoadSnapshot commits any transaction already open, starts a fresh one and
 * creates the ACCDAT query; its destructor rolls back unless Commit ran. RunTrialBalanceLoad turns
 * database and trial-balance errors of the read into a shown message and false. It then runs the
 * registered after-read step and more before committing.
 */
#include "calc/engine/LoadSnapshot.h"

#include "calc/engine/TrialBalanceContext.h"
#include "calc/engine/TrialBalanceLoad.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"

#include <optional>
#include <string>
#include <utility>

namespace {

std::function<void()>& AfterTrialBalanceRead()
{
    static std::function<void()> step;
    return step;
}

}  // namespace

db::Transaction& DataSnapshot()
{
    if (!DM)
        throw TTrialBalanceError("データモジュールがありません。");
    return DM->IBTransactionDATSS;
}

TLoadSnapshot::TLoadSnapshot() : transaction_(DataSnapshot())
{
    if (transaction_.InTransaction())
        transaction_.Commit();
    transaction_.Start();
    open_ = true;
    query_ = CreateAccQuery("ACCDAT", true);
    if (!query_) {
        // A destructor does not run when its constructor throws, so the transaction just started
        // must be rolled back here.
        transaction_.RollbackQuietly();
        open_ = false;
        throw TTrialBalanceError("会社データの問合せを作れません。");
    }
}

TLoadSnapshot::~TLoadSnapshot()
{
    query_.reset();
    if (open_)
        transaction_.RollbackQuietly();
}

void TLoadSnapshot::Commit()
{
    query_->Close();
    transaction_.Commit();
    open_ = false;
}

bool RunTrialBalanceLoad(const std::function<void(db::Query&)>& readTrialBalance,
                         const std::function<void(db::Query&)>& more)
{
    std::optional<TLoadSnapshot> snapshot;
    try {
        snapshot.emplace();
        readTrialBalance(snapshot->Query());
    } catch (const db::FbError& error) {
        // Resetting the snapshot rolls the transaction back before the message is shown.
        snapshot.reset();
        ShowFBError(error, TrialBalanceErrorTitle);
        return false;
    } catch (const TTrialBalanceError& error) {
        snapshot.reset();
        ShowCommaMessage(std::string(TrialBalanceErrorTitle) + "," + error.what(), TMsgDlgType::mtError);
        return false;
    }
    // Exceptions from this step or from more are not caught: they leave the function, and the
    // snapshot's destructor rolls the transaction back.
    if (const std::function<void()>& step = AfterTrialBalanceRead())
        step();
    if (more)
        more(snapshot->Query());
    snapshot->Commit();
    return true;
}

void SetAfterTrialBalanceRead(std::function<void()> step)
{
    AfterTrialBalanceRead() = std::move(step);
}
