/*
 * Builds owned queries bound to the data module's system or company database by name; the two
 * entry points differ only in whether the query starts its transaction by itself.
 */
#include "foundation/data/QueryFactory.h"

#include "foundation/data/DataModule.h"

namespace {

std::unique_ptr<db::Query> CreateBound(const std::string& databaseName, bool snapshot, bool autoStart)
{
    try {
        if (!DM)
            return nullptr;
        std::unique_ptr<db::Query> query;
        if (databaseName == "ACCDEF")
            query = std::make_unique<db::Query>(DM->IBDatabaseDEF, DM->IBTransactionDEF);
        else if (snapshot)
            query = std::make_unique<db::Query>(DM->IBDatabaseDAT, DM->IBTransactionDATSS);
        else
            query = std::make_unique<db::Query>(DM->IBDatabaseDAT, DM->IBTransactionDAT);
        // True for CreateAccQuery and false for CreateAccSQL.
        query->SetAutoStart(autoStart);
        query->SetSQL("");
        return query;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<db::Query> CreateAccQuery(const std::string& databaseName, bool snapshot)
{
    return CreateBound(databaseName, snapshot, true);
}

std::unique_ptr<db::Query> CreateAccSQL(const std::string& databaseName, bool snapshot)
{
    return CreateBound(databaseName, snapshot, false);
}
