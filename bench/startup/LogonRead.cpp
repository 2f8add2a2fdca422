/*
 * Creates a Firebird file holding a 1,000-row list and times reading it back, from attaching to
 * the last row. MakeLogonDatabase has to run first; TimeLogonRead then attaches to the same file
 * with the same login.
 */
#include "LogonRead.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <chrono>
#include <string>

namespace {

constexpr const char* User = "LEDRIX";
constexpr const char* Password = "tolvaz";

void Execute(db::Database& database, db::Transaction& transaction, const std::string& sql)
{
    db::Query query(database, transaction, sql);
    query.ExecSQL();
}

}  // namespace

void MakeLogonDatabase(const std::filesystem::path& path)
{
    db::Database database;
    database.Create(path.string(), User, Password, db::Database::DefaultPageSize, false);
    {
        db::Transaction transaction(database);
        transaction.Start();
        // The table gets its own committed transaction before any rows go in, so the inserts run
        // against a committed definition.
        Execute(database, transaction, "CREATE TABLE DATALIST (REC INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60))");
        transaction.Commit();
    }
    db::Transaction transaction(database);
    transaction.Start();
    // All 1,000 inserts share one transaction and one commit.
    for (int company = 1; company <= 1000; ++company)
        Execute(database, transaction,
                "INSERT INTO DATALIST (REC, NAME) VALUES (" + std::to_string(company) + ", 'COMPANY " +
                    std::to_string(company) + "')");
    transaction.Commit();
    database.Detach();
}

double TimeLogonRead(const std::filesystem::path& path)
{
    const auto start = std::chrono::steady_clock::now();
    db::Database database;
    database.Attach(path.string(), User, Password);
    db::Transaction transaction(database);
    transaction.Start();
    db::Query query(database, transaction, "SELECT REC, NAME FROM DATALIST ORDER BY REC");
    std::size_t rows = 0;
    for (query.Open(); !query.Eof(); query.Next())
        rows += query.FieldByIndex(1).AsString().empty() ? 0 : 1;
    // The end time is taken before the close, commit and detach, so tearing down is not part of
    // the measured time.
    const auto end = std::chrono::steady_clock::now();
    query.Close();
    transaction.Commit();
    database.Detach();
    // Gives -1 unless exactly 1,000 rows were counted, so a short or broken read cannot pass for a
    // timing.
    return rows == 1000 ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}
