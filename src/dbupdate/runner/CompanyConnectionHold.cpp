#include "dbupdate/runner/CompanyConnectionHold.h"

#include "dbupdate/runner/SystemConnection.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"

namespace {

bool holding = false;

}  // namespace

TCompanyConnectionHold::TCompanyConnectionHold() : outer_(!holding)
{
    if (!outer_)
        return;
    dataModule_ = std::make_unique<TDataModuleLease>();
    wasOpen_ = DM->IBDatabaseDAT.Connected();
    holding = true;
}

TCompanyConnectionHold::~TCompanyConnectionHold()
{
    if (!outer_)
        return;
    holding = false;
    if (!DM)
        return;
    const bool open = DM->IBDatabaseDAT.Connected();
    try {
        if (open && !wasOpen_)
            DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
        else if (!open && wasOpen_)
            DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false);
    } catch (const std::exception&) {
        // The next connect closes or opens what is left.
    }
}

bool TCompanyConnectionHold::Active() noexcept
{
    return holding;
}

bool OpenCompanyConnection()
{
    if (holding && DM->IBDatabaseDAT.Connected())
        return true;
    return DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false);
}

void CloseCompanyConnection() noexcept
{
    if (holding || !DM)
        return;
    try {
        DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
    } catch (const std::exception&) {
        // The next connect closes what is left open.
    }
}
