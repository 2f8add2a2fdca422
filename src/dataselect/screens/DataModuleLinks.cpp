/*
 * Forwards each server-file and company-data call to the global data module DM. File calls also
 * pass the connection mode number fixed at construction. Every method checks DM first. With no
 * module, the boolean calls give false, the server question answers false, a damaged drop counts
 * as failed and the data check returns DataCheckSound. Only Database() throws, because it must
 * return a reference.
 */
#include "dataselect/screens/DataModuleLinks.h"

#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"

#include <stdexcept>

bool TDataModuleServerFiles::FileExists(const std::string& path)
{
    return DM && DM->ServerFileExists(path, mode_);
}

bool TDataModuleServerFiles::DirExists(const std::string& path)
{
    return DM && DM->ServerDirExists(path, mode_);
}

bool TDataModuleServerFiles::MkDir(const std::string& path)
{
    return DM && DM->ServerMkDir(path, mode_);
}

bool TDataModuleServerFiles::RmDir(const std::string& path)
{
    return DM && DM->ServerRmDir(path, mode_, false);
}

bool TDataModuleServerFiles::FileDelete(const std::string& path)
{
    return DM && DM->ServerFileDelete(path, mode_, false);
}

bool TDataModuleServerFiles::FileCopy(const std::string& source, const std::string& target)
{
    return DM && DM->ServerFileCopy(source, target, mode_);
}

bool TDataModuleServerFiles::FileMove(const std::string& source, const std::string& target)
{
    return DM && DM->ServerFileMove(source, target, mode_);
}

std::optional<bool> TDataModuleServerFiles::AskFileExists(const std::string& path)
{
    // An empty optional can come only from the module's AskServer; with no module the answer is a
    // definite false.
    return DM ? DM->AskServer("FEXIST", path, "") : std::optional<bool>(false);
}

bool TDataModuleCompanyLink::Connect(const std::string& host, const std::string& folder, bool markInUse)
{
    return DM && DM->fnAccDatConnected(host, folder, markInUse);
}

bool TDataModuleCompanyLink::Disconnect(const std::string& folder, bool refreshInfo, bool refreshList)
{
    return DM && DM->fnAccDatDisConnected(folder, refreshInfo, refreshList);
}

bool TDataModuleCompanyLink::Connected() const
{
    return DM && DM->IBDatabaseDAT.Connected();
}

db::Database& TDataModuleCompanyLink::Database()
{
    // A reference cannot stand for "none", so asking for the database without a module throws
    // instead of giving a false result.
    if (!DM)
        throw std::logic_error("company data asked for without a data module");
    return DM->IBDatabaseDAT;
}

bool TDataModuleCompanyLink::Drop(const std::string& host, const std::string& folder)
{
    return DM && DM->AccDatDropDatabase(host, folder);
}

ICompanyDataLink::TDamagedDrop TDataModuleCompanyLink::DropDamaged(const std::string& host, const std::string& folder)
{
    if (!DM)
        return TDamagedDrop::Failed;
    // Maps the module's outcome onto the interface's own enum; Failed, and any value outside the
    // three cases, ends at the Failed return below.
    switch (DM->AccDatDropDamagedDatabase(host, folder)) {
    case TDM::TDropOutcome::Dropped:
        return TDamagedDrop::Dropped;
    case TDM::TDropOutcome::Unreadable:
        return TDamagedDrop::Unreadable;
    case TDM::TDropOutcome::Failed:
        break;
    }
    return TDamagedDrop::Failed;
}

std::int32_t TDataModuleCompanyLink::DataCheck(const std::string& host, const std::string& folder, std::int32_t mode,
                                               bool force)
{
    return DM ? DM->CallDataCheckEvent(host, folder, mode, force) : DataCheckSound;
}
