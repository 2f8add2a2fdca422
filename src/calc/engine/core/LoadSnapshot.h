#pragma once
// One load's state of the company data. A trial-balance or balance load
// reads every figure in a unit of work of its own on the company database
// (concurrency: one state of the books from its start to its end), through
// one query bound to it; the load commits the unit at its end, so that the
// fixed-form line names it wrote stay. Dropped before Commit, the unit rolls
// back quietly: a failed load leaves nothing behind. The load never touches
// a transaction that someone else started on the connection.

#include "calc/engine/core/LoadUnit.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <functional>

class TLoadSnapshot final {
public:
    // Throws the database's error when the unit cannot start.
    TLoadSnapshot(db::Database& database, const TOpenCompany& company);
    ~TLoadSnapshot();
    TLoadSnapshot(const TLoadSnapshot&) = delete;
    TLoadSnapshot& operator=(const TLoadSnapshot&) = delete;

    db::Query& Query() { return query_; }
    const TLoadUnit& Unit() const { return load_; }
    void Commit();

private:
    db::WriteUnit unit_;
    TLoadUnit load_;
    db::Query query_;
};

// One step of a load on its context.
using TLoadStep = std::function<void(TTrialBalanceContext&)>;

// A trial-balance load in its own snapshot, the same for both charts: the
// load's query and unit become the snapshot's, and readTrialBalance reads
// through them; a database error or a TTrialBalanceError there (or in
// beginning the snapshot) rolls back and throws TBalanceLoadError with the
// database's error or the reason. Then more, when given, reads on through
// the same query before the commit (the balance loads' earlier years and
// budgets, so that they and the trial balance come from one state of the
// data); its failures roll back and pass on, as do exceptions of any other
// kind. Returns once committed.
void RunTrialBalanceLoad(TTrialBalanceContext& load, const TLoadStep& readTrialBalance, const TLoadStep& more);

// A step that every trial-balance load takes once it has read its trial
// balance, before it reads on or commits: the point where reads of their
// own transaction would meet another state of the data. Tests put a change
// committed from a second attachment there; an empty function (the
// program's) takes no step. What the step throws rolls the load back and
// passes on.
void SetAfterTrialBalanceRead(std::function<void()> step);
