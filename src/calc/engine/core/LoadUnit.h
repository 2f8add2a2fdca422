#pragma once
// TLoadUnit: where one load reads and writes: the company database, the
// transaction of the unit of work the load runs in (the load's own, or one
// its caller opened and hands down) and the open company's facts. The load
// makes its statements in that transaction and never starts, commits or
// probes another; the unit's owner ends it.

#include "foundation/companydata/OpenCompany.h"
#include "platform/db/Query.h"

#include <memory>

namespace db {
class Transaction;
}

struct TLoadUnit {
    db::Database& Data;
    db::Transaction& Tx;
    const TOpenCompany& Company;

    // A statement of its own in the unit's transaction, with an empty SQL
    // text; it runs only while the unit is open.
    std::unique_ptr<db::Query> NewStatement() const;
};
