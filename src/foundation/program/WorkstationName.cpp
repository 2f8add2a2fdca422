/*
 * ChoosePCName holds the naming rule, and GetPCName feeds it the global connection mode, the
 * stored desktop user and the platform's computer name.
 */
#include "foundation/program/WorkstationName.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "platform/SpecialFolders.h"

std::string ChoosePCName(std::uint8_t connectionMode, std::string_view winUserName, std::string_view computerName)
{
    // Mode 2 names the user, not the machine.
    if (connectionMode == 2)
        return winUserName.empty() ? std::string("ANONYMOUS") : std::string(winUserName);
    return computerName.empty() ? std::string("PCNAME-ERROR") : std::string(computerName);
}

std::string GetPCName()
{
    return ChoosePCName(ConnectionMode, SystemDef.WinUserName, folders::ComputerName());
}
