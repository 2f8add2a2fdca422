/*
 * Records a company data folder's status in section DATASTS of its information ini, with the
 * operator code and name of whoever set it, except status 1, which drops both.
 */
#include "app/program/DataFolderRecord.h"

#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"

void SetDataStatus(const std::string& folder, std::uint8_t status)
{
    // Connection modes 1 and 2, and an empty folder, write nothing at all.
    if ((ConnectionMode == 1 || ConnectionMode == 2) || folder.empty())
        return;
    IniFile ini(folder + "/" + DataIniFileName);
    ini.WriteInteger("DATASTS", "STATUS", status);
    if (status == 1) {
        ini.DeleteKey("DATASTS", "OPCODE");
        ini.DeleteKey("DATASTS", "OPERATOR");
    } else {
        ini.WriteInteger("DATASTS", "OPCODE", SystemDef.OPCODE);
        ini.WriteString("DATASTS", "OPERATOR", SystemDef.OPNAME);
    }
}
