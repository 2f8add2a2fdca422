/*
 * Lends the global data module and its system-database connection to one program-side update step,
 * then gives back only what the step itself created or opened. RunSystemConversion takes both
 * leases, runs the conversion inside the system transaction, and turns any failure into 19.
 */
#include "dbupdate/runner/SystemConnection.h"

#include "dbupdate/runner/IsqlRunner.h"
#include "foundation/program/SystemDef.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/db/JoinedTransaction.h"

#include <memory>

TDataModuleLease::TDataModuleLease()
{
    // An existing module is used as is and outlives the lease; made_ records that this lease owns
    // the one it creates.
    if (!DM) {
        DM = std::make_unique<TDM>();
        made_ = true;
    }
}

TDataModuleLease::~TDataModuleLease()
{
    if (made_)
        DM.reset();
}

TSystemConnectionLease::TSystemConnectionLease(bool report)
{
    // Already connected: opened_ stays false, so the destructor leaves the caller's connection
    // open.
    if (DM->IBDatabaseDEF.Connected()) {
        connected_ = true;
        return;
    }
    connected_ = DM->fnAccDefConnected(SystemDef.HOSTNAME, report);
    opened_ = connected_;
}

TSystemConnectionLease::~TSystemConnectionLease()
{
    if (!opened_ || !DM || !DM->IBDatabaseDEF.Connected())
        return;
    try {
        DM->IBDatabaseDEF.Detach();
    } catch (const std::exception&) {
        // The next connect of the data module replaces what is left.
    }
}

std::int32_t RunSystemConversion(const std::string& location, const std::function<void()>& convert)
{
    // Declared before the connection lease so it is destroyed after it, and the detach still finds
    // DM.
    TDataModuleLease dataModule;
    TSystemConnectionLease connection(true);
    if (!connection.Connected())
        return UpdateResultConversionError;
    std::int32_t result = UpdateResultOk;
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        try {
            convert();
        } catch (const db::FbError& error) {
            HandleIBError(error, location, "");
            result = UpdateResultConversionError;
        } catch (const std::exception&) {
            result = UpdateResultConversionError;
        }
        // What was written before a failure stays: the run's copy of the
        // database, not this commit, decides what survives a failed update.
        transaction.Commit();
    } catch (const db::FbError& error) {
        // A failure to start or commit the transaction also ends as 19.
        HandleIBError(error, location, "");
        result = UpdateResultConversionError;
    }
    return result;
}
