#include "calc/engine/core/LoadSnapshot.h"

#include "calc/engine/core/BalanceLoadError.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "foundation/data/DataModule.h"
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

void RunTrialBalanceLoad(TTrialBalanceContext& load, const TLoadStep& readTrialBalance, const TLoadStep& more)
{
    std::optional<TLoadSnapshot> snapshot;
    try {
        snapshot.emplace();
        load.Query = &snapshot->Query();
        readTrialBalance(load);
    } catch (const db::FbError& error) {
        snapshot.reset();
        throw TBalanceLoadError(error);
    } catch (const TTrialBalanceError& error) {
        snapshot.reset();
        throw TBalanceLoadError(error.what());
    }
    if (const std::function<void()>& step = AfterTrialBalanceRead())
        step();
    if (more)
        more(load);
    snapshot->Commit();
}

void SetAfterTrialBalanceRead(std::function<void()> step)
{
    AfterTrialBalanceRead() = std::move(step);
}
