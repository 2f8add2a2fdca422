/*
 * Disconnects the data folder's company database, passing refreshInfo on, only when connected.
 */
#include "app/flow/CompanyDataClose.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"

void CloseCompanyData(bool refreshInfo)
{
    if (DM && DM->IBDatabaseDAT.Connected())
        DM->fnAccDatDisConnected(SystemDef.DataDir, refreshInfo, false);
}
