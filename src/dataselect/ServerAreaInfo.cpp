/*
 * Writes a share area's row into the share-server list through TDataSentakuServerList, then writes
 * three of the row's values into the area's information file. WriteServerShareStatus sets the
 * area's share mark on its own.
 */
#include "dataselect/ServerAreaInfo.h"

#include "dataselect/DataSentakuServerList.h"
#include "foundation/companydata/DataInfomation.h"
#include "platform/NetworkDrive.h"

#include <filesystem>

bool TServerAreaInfo::WriteDataListInfo(const TDataListRec& row)
{
    // The writer gives the record the area's number; a data-list row of
    // this computer keeps its own.
    TDataListRec area = row;
    TDataSentakuServerList areas(store_);
    // GASSAN above 2 marks a child row; 0 to 2 are area rows.
    const bool child = row.GASSAN > 2;
    const bool written =
        child ? areas.UpdateServerDataListChildRecord(area, 1, true) : areas.UpdateServerDataListRecord(area, 1, true);
    if (!written)
        return false;
    std::error_code ec;
    // A child whose folder is not there gets only its list row, and the call still reports
    // success.
    if (child && !std::filesystem::is_directory(netdrive::ResolvePath(row.PASNAME), ec))
        return true;
    TDataInfomation info;
    info.ConnectionMode = store_.ListMode;
    info.WriteDataIniValue(row.PASNAME, "DATAINFO", false, row.ENTTEXT, "DATALISTNAME");
    info.WriteDataIniValue(row.PASNAME, "DATASTS", false, std::int64_t{row.UPDATE_LOCK}, "UPDATE_LOCK");
    info.WriteDataIniValue(row.PASNAME, "DATASTS", false, std::int64_t{row.READ_ONLY}, "READ_ONLY");
    return true;
}

bool TServerAreaInfo::WriteServerShareStatus(const std::string& folder, std::uint8_t kind)
{
    TDataInfomation info;
    info.ConnectionMode = store_.ListMode;
    return info.SetShareStatusIfChanged(folder, kind);
}
