#pragma once
// One statement on the data module's system database, in a transaction of
// its own: the tests' way to set up and look at the rows a screen or store
// works on.

#include "foundation/data/DataModule.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <string>

namespace dbtest {

inline void ExecOnSystemDb(const std::string& sql)
{
    db::Transaction tr(DM->IBDatabaseDEF);
    tr.Start();
    db::Query(DM->IBDatabaseDEF, tr, sql).ExecSQL();
    tr.Commit();
}

// The first column of the first row; whenNone when there is no row.
inline std::string SingleFromSystemDb(const std::string& sql, const std::string& whenNone = {})
{
    db::Transaction tr(DM->IBDatabaseDEF);
    tr.Start();
    db::Query q(DM->IBDatabaseDEF, tr, sql);
    q.Open();
    std::string value = q.Eof() ? whenNone : q.FieldByIndex(0).AsString();
    q.Close();
    tr.Commit();
    return value;
}

}  // namespace dbtest
