#pragma once
// The logon rows of the system database (LOGONUSERLIST): the logon
// procedure records an operator there, and the program takes its own row
// away again when it ends or gives up a logon.
//
// Runs on the data module's system query in its ordinary transaction,
// started and committed here when none is active.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

class TLogonUserList final {
public:
    TLogonUserList(db::Transaction& system, db::Query& query) : system_(system), query_(query) {}
    TLogonUserList(const TLogonUserList&) = delete;
    TLogonUserList& operator=(const TLogonUserList&) = delete;

    // Removes the logged-on operator's logon row of this computer (the
    // computer name of the logon); rows of the same operator on other
    // computers stay. Program kinds 1 and 2 log on as operator 1, kind 3 as
    // operator 2. Failures are reported ("TDM.DeleteLogonInfo") and give
    // false.
    bool DeleteLogonInfo();

private:
    db::Transaction& system_;
    db::Query& query_;
};
