#pragma once
// What one trial-balance or balance load shares between its steps: the
// table it fills, its request (a copy: a load may change its own tax mode
// or selector on the way), the open company it reads (its connection and
// facts), the unit of work it runs in once begun, its one query and its
// list of department codes.

#include "calc/engine/core/BalanceTable.h"
#include "calc/engine/core/LoadUnit.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "platform/db/Query.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A load that cannot go on for a reason of its own (not a database error):
// more accounts than rows, or a scope whose accumulation is not available.
class TTrialBalanceError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TTrialBalanceContext {
    TTrialBalanceContext(BalanceTable& table, TrialBalanceRequest request, const TCompanyBooks& books)
        : Table(table), Request(std::move(request)), Books(books)
    {}

    BalanceTable& Table;
    TrialBalanceRequest Request;
    TCompanyBooks Books;
    // The load's unit of work, while it runs (RunTrialBalanceLoad).
    const TLoadUnit* Unit = nullptr;

    const TOpenCompany& Company() const { return Books.Company; }

    db::Query* Query = nullptr;
    std::vector<std::string> Departments;
};
