#pragma once
// Questions about the company database's shape: whether it has a table, or
// a table a column (names as stored, upper case).
//
// They run on the data module's company query and leave the transaction as
// they find it, but for starting it when none is active. A database error is
// reported ("TDM.fnExistence_Table", ...) and answers false.

#include "platform/db/Query.h"

#include <string>

class TCompanySchemaQueries final {
public:
    explicit TCompanySchemaQueries(db::Query& query) : query_(query) {}
    TCompanySchemaQueries(const TCompanySchemaQueries&) = delete;
    TCompanySchemaQueries& operator=(const TCompanySchemaQueries&) = delete;

    bool fnExistence_Table(const std::string& table);
    bool fnExistence_Field(const std::string& table, const std::string& column);

private:
    db::Query& query_;
};
