/*
 * Reads the DATASTS section of the folder's information file into a fresh record.
 */
#include "dataselect/DataFolderStatus.h"

#include "foundation/companydata/DataInfomation.h"
#include "platform/IniFile.h"

TDataInfomationRec ReadDataFolderStatus(const std::string& folder)
{
    const IniFile ini(DataInfoFileOfFolder(folder));
    TDataInfomationRec rec;
    ReadDataStsSection(ini, rec);
    return rec;
}
