#pragma once
// Statements on the company database of a data folder, attached on their
// own beside whatever the program has open: the tests' way to set up and
// look at what a data set holds.

#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <string>

namespace dbtest {

// Runs the statements that work hands to its argument in one transaction
// on the folder's "qhacc.fdb".
inline void ExecOnCompanyDb(const std::string& folder,
                            const std::function<void(const std::function<void(const std::string&)>&)>& work)
{
    db::Database database;
    database.Attach(folder + "/qhacc.fdb", User, Password);
    db::Transaction tr(database);
    tr.Start();
    work([&](const std::string& sql) { db::Query(database, tr, sql).ExecSQL(); });
    tr.Commit();
}

// The first column of the first row of the folder's "qhacc.fdb"; empty when
// there is no row.
inline std::string SingleFromCompanyDb(const std::string& folder, const std::string& sql)
{
    db::Database database;
    database.Attach(folder + "/qhacc.fdb", User, Password);
    db::Transaction tr(database);
    tr.Start();
    db::Query q(database, tr, sql);
    q.Open();
    std::string value = q.Eof() ? std::string() : q.FieldByIndex(0).AsString();
    q.Close();
    tr.Commit();
    return value;
}

}  // namespace dbtest
