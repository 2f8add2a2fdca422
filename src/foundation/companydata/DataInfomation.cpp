/*
 * Each call is handed to a part class built fresh from the object's current ConnectionMode, and
 * the database part also gets the edition list, so a mode set after construction takes effect on
 * the next call. ReadIniFile picks its source by mode: modes 1 and 2 ask the database, mode 0
 * reads the folder's file, and any other mode returns true with the cleared record. DataInfoRec is
 * shared state: WriteDataInfo and RefreshDataInfo fill it before writing, and the share transfer
 * reads the share's state into it.
 */
#include "foundation/companydata/DataInfomation.h"

#include "foundation/companydata/DataInfoDatabase.h"
#include "foundation/companydata/DataShareTransfer.h"
#include "foundation/companydata/DataUseChecks.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The parts work in the mode of the moment: users set ConnectionMode after
// making the object.
TDataInfoFile FileOf(const TDataInfomation& info)
{
    return TDataInfoFile(info.ConnectionMode);
}

TDataInfoDatabase DatabaseOf(const TDataInfomation& info)
{
    return TDataInfoDatabase(info.ConnectionMode, info.SeihinList);
}

}  // namespace

TDataInfomation::TDataInfomation()
{
    SeihinList.BuildSeihinVersionList(0);
}

std::string TDataInfomation::GetDataVersionLabel(std::int32_t major, std::int32_t minor) const
{
    return DataVersionLabel(SeihinList, major, minor);
}

bool TDataInfomation::GetDataInfoRec(TDataInfomationRec& rec)
{
    return DatabaseOf(*this).GetDataInfoRec(rec);
}

bool TDataInfomation::GetDataInfoRecOfFolder(const std::string& folder, TDataInfomationRec& rec)
{
    return DatabaseOf(*this).GetDataInfoRecOfFolder(folder, rec);
}

bool TDataInfomation::ReadDataIni(const std::string& folder, TDataInfomationRec& rec)
{
    return ReadIniFile(SystemDef.HOSTNAME, folder, rec);
}

bool TDataInfomation::ReadIniFile(const std::string& host, const std::string& folder, TDataInfomationRec& rec)
{
    // Cleared first, so every early return (empty folder, other modes, no files, failed connect)
    // leaves no earlier values in rec.
    ClearDataInfoRec(rec);
    if (folder.empty())
        return true;
    if (ConnectionMode == 1 || ConnectionMode == 2)
        return DatabaseOf(*this).ReadServerState(host, folder, rec);
    if (ConnectionMode != 0)
        return true;

    std::error_code ec;
    // The error_code overload returns false on error, so an unreachable folder counts as holding
    // neither file and gives false.
    const bool dbExists = fs::exists(DataDbFileOfFolder(folder), ec);
    const bool iniExists = fs::exists(DataInfoFileOfFolder(folder), ec);
    if (!dbExists && !iniExists)
        return false;
    // Only the database is present on a local drive: a connect and disconnect through the data
    // module writes the file, and it is then read like an existing one.
    if (dbExists && !iniExists && !IsOnNetworkDrive(folder)) {
        // Opening with the in-use mark and closing with the refresh makes
        // the data module write the whole file.
        if (!DM || !DM->fnAccDatConnected(host, folder, true)) {
            // The folder does hold data, so the result stays true and only the state is marked
            // unknown; false is kept for a folder with neither file.
            rec.STATUS = DataStatusUnknown;
            return true;
        }
        DM->fnAccDatDisConnected(folder, true, false);
    }
    FileOf(*this).Read(folder, rec);
    return true;
}

bool TDataInfomation::SetDataStatus(const std::string& folder, std::uint8_t status)
{
    return FileOf(*this).SetDataStatus(folder, status);
}

bool TDataInfomation::SetShareStatus(const std::string& folder, std::uint8_t status)
{
    return FileOf(*this).SetShareStatus(folder, status);
}

bool TDataInfomation::SetShareStatusIfChanged(const std::string& folder, std::uint8_t status)
{
    TDataInfomationRec rec;
    // The read's result is not checked: a failed read leaves the cleared record, and its mark is
    // compared as it stands.
    ReadDataIni(folder, rec);
    // Only the taken-out and free values are acted on; any other status writes nothing and returns
    // false, as does a mark that already matches.
    if (status == ShareStatusTakenOut && rec.SHARE_STATUS != ShareStatusTakenOut)
        return SetShareStatus(folder, ShareStatusTakenOut);
    if (status == ShareStatusFree && rec.SHARE_STATUS != ShareStatusFree)
        return SetShareStatus(folder, ShareStatusFree);
    return false;
}

void TDataInfomation::WriteDataInfo(const std::string& folder, const std::string& section,
                                    const TDataInfomationRec& rec)
{
    const TDataInfoFile file = FileOf(*this);
    // When the file is not used, DataInfoRec is left as it was, because the check comes before the
    // copy.
    if (!file.UsesFile(folder))
        return;
    DataInfoRec = rec;
    file.Write(folder, section, DataInfoRec);
}

void TDataInfomation::WriteDataIniValue(const std::string& folder, const std::string& section, bool deleteKey,
                                        const IniValue& value, const std::string& key)
{
    FileOf(*this).WriteValue(folder, section, deleteKey, value, key);
}

void TDataInfomation::RefreshDataInfo(const std::string& folder, const std::string& section)
{
    if (!section.empty()) {
        // Cleared first, so any section other than the summary is written from the cleared record.
        ClearDataInfoRec(DataInfoRec);
        // A summary that could not be read would blank the good one on file.
        if (section == DataInfoSection && !GetDataInfoRecOfFolder(folder, DataInfoRec))
            return;
        WriteDataInfo(folder, section, DataInfoRec);
        return;
    }
    // With no section, the data module's connect and disconnect pair rewrites the whole file; with
    // no module, a network drive or a failed connect, nothing is done.
    if (DM && !IsOnNetworkDrive(folder) && DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, true))
        DM->fnAccDatDisConnected(folder, true, false);
}

void TDataInfomation::UpdateDataInfomation(const std::string& host, const std::string& folder,
                                           const TDataInfomationRec& rec)
{
    DatabaseOf(*this).UpdateDataInfomation(host, folder, rec);
}

int TDataInfomation::PutShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent)
{
    // The transfer works on this object: its DataInfoRec is overwritten with the share's state.
    return TDataShareTransfer(*this).PutShareFiles(shareFolder, localFolder, silent);
}

int TDataInfomation::GetShareFiles(const std::string& shareFolder, const std::string& localFolder, int silent)
{
    return TDataShareTransfer(*this).GetShareFiles(shareFolder, localFolder, silent);
}

bool TDataInfomation::IsDataSiyouKengen(const std::string& folder)
{
    return TDataUseChecks(ConnectionMode).IsDataSiyouKengen(folder);
}

bool TDataInfomation::IsDataPasswordAuth(const std::string& folder)
{
    return TDataUseChecks(ConnectionMode).IsDataPasswordAuth(folder);
}
