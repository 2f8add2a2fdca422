#pragma once
// The rows a query gives, as text a test can compare: each row the texts of
// its fields joined by ",".

#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <string>
#include <vector>

namespace dbtest {

// Runs the query on the connection in a transaction of its own.
inline std::vector<std::string> QueryRows(db::Database& database, const std::string& sql)
{
    db::Transaction transaction(database);
    transaction.Start();
    db::Query query(database, transaction, sql);
    std::vector<std::string> rows;
    for (query.Open(); !query.Eof(); query.Next()) {
        std::string row;
        for (std::size_t i = 0; i < query.FieldCount(); ++i)
            row += (i ? "," : "") + query.FieldByIndex(i).AsString();
        rows.push_back(row);
    }
    return rows;
}

// The same on a connection of its own to the database file.
inline std::vector<std::string> QueryRows(const std::string& path, const std::string& sql)
{
    db::Database database;
    database.Attach(path, User, Password);
    return QueryRows(database, sql);
}

}  // namespace dbtest
