#include "calc/engine/core/LoadSnapshot.h"

#include "calc/engine/core/BalanceLoadError.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "platform/db/TransactionOptions.h"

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

// The fixed-form layouts blank some line names in the load's own unit, so
// the unit may write; it is a concurrency one all the same, so that every
// figure of the load comes from one state of the books.
TLoadSnapshot::TLoadSnapshot(db::Database& database, const TOpenCompany& company)
    : unit_(database, db::TransactionOptions::Snapshot()),
      load_{database, unit_.Tx(), company},
      query_(database, unit_.Tx())
{}

TLoadSnapshot::~TLoadSnapshot() = default;

void TLoadSnapshot::Commit()
{
    query_.Close();
    unit_.Commit();
}

void RunTrialBalanceLoad(TTrialBalanceContext& load, const TLoadStep& readTrialBalance, const TLoadStep& more)
{
    std::optional<TLoadSnapshot> snapshot;
    try {
        snapshot.emplace(load.Books.Data, load.Books.Company);
        load.Query = &snapshot->Query();
        load.Unit = &snapshot->Unit();
        readTrialBalance(load);
    } catch (const db::FbError& error) {
        load.Query = nullptr;
        load.Unit = nullptr;
        snapshot.reset();
        throw TBalanceLoadError(error);
    } catch (const TTrialBalanceError& error) {
        load.Query = nullptr;
        load.Unit = nullptr;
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
