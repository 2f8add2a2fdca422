#pragma once
// The logged-on operator's facilities in the open company data: his rights,
// his usual facility and whether he may see every facility.
//
// The queries run on the data module's company query in its ordinary
// transaction, joined when the caller has one running. Errors are reported
// under the data module's names ("TDM.GetOpeDefSisetu"), as the operator
// knows them.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <string>

class TOperatorFacilities final {
public:
    TOperatorFacilities(db::Transaction& company, db::Query& query) : company_(company), query_(query) {}
    TOperatorFacilities(const TOperatorFacilities&) = delete;
    TOperatorFacilities& operator=(const TOperatorFacilities&) = delete;

    // Unrestricted: the rights switch is off (SYSTEMINI record 20), an
    // accounting-office operator, or job level 9.
    static bool IsOpeUnrestricted();
    // Whether the operator has a usual facility that he is licensed for in
    // the open company data (always, when unrestricted). Errors propagate.
    bool HasOpeDefSisetu();
    // The name of the operator's usual facility in the open company data;
    // also sets the facility code (" " for none), its copy, the business
    // kind and the facility colour in SystemDef. Failures are reported
    // ("TDM.GetOpeDefSisetu") and give an empty name.
    std::string GetOpeDefSisetu();
    // Whether the operator may see every facility of the open company data:
    // data without facility management, or the operator's facility list as
    // long as the list for everybody. Errors are reported as the facility
    // list reports them and propagate.
    bool IsAllSisetuPermitted(std::int32_t operatorCode);

private:
    db::Transaction& company_;
    db::Query& query_;
};
