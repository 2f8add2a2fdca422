/*
 * Serves the cash-book import's TCompanyDataConnection through the program's open company
 * database, each call forwarding to it.
 */
#include "comm/screens/DataModuleCompanyConnection.h"

#include "foundation/data/DataModule.h"

db::Database& TDataModuleCompanyConnection::Database()
{
    return DM->IBDatabaseDAT;
}

bool TDataModuleCompanyConnection::InUseElsewhere(const std::string& host, const std::string& folder)
{
    return DM->AccDatInConnection(1, host, folder, false);
}

bool TDataModuleCompanyConnection::Connect(const std::string& host, const std::string& folder)
{
    // Connects only when not yet connected. The answer is the state afterwards, so an existing
    // connection counts as success.
    if (!DM->IBDatabaseDAT.Connected())
        DM->fnAccDatConnected(host, folder, false);
    return DM->IBDatabaseDAT.Connected();
}

void TDataModuleCompanyConnection::Disconnect(const std::string& folder)
{
    DM->fnAccDatDisConnected(folder, false, false);
}
