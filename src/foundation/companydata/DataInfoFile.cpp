/*
 * Builds the paths of a data folder's database and information file, reads the file's DATASTS and
 * DATAINFO sections into a TDataInfomationRec, and writes them back whole or one key at a time.
 * Every write of TDataInfoFile first passes UsesFile, so in modes 1 and 2, or for an empty folder,
 * nothing is written. Read is not gated. SetDataStatus and SetShareStatus share WriteState and
 * differ only in the keys they name.
 */
#include "foundation/companydata/DataInfoFile.h"

#include "foundation/files/FolderOps.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/VersionUtils.h"
#include "platform/NetworkDrive.h"
#include "platform/NetworkFileSystem.h"
#include "platform/SpecialFolders.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Where a data folder's file lies on this machine: a folder on a mapped
// network drive is reached through the drive's folder.
std::string FileInFolder(const std::string& folder, const std::string& name)
{
    return netdrive::ResolvePath(IncludePathDelim(folder) + name);
}

// The holder keys are written only when there is an operator code, and the computer name only when
// it is not empty. Since the whole section is replaced, a free state drops them, and
// ReadDataStsSection reads them back as 0 or "".
Entries StatusEntries(const TDataInfomationRec& rec)
{
    Entries e{{"STATUS", std::to_string(rec.STATUS)}};
    if (rec.OPCODE != 0) {
        e.emplace_back("OPCODE", std::to_string(rec.OPCODE));
        e.emplace_back("OPERATOR", rec.OPERATOR);
    }
    if (!rec.COMPUTERNAME.empty())
        e.emplace_back("COMPUTERNAME", rec.COMPUTERNAME);
    e.emplace_back("SHARE_STATUS", std::to_string(rec.SHARE_STATUS));
    if (rec.SHARE_OPCODE != 0) {
        e.emplace_back("SHARE_OPCODE", std::to_string(rec.SHARE_OPCODE));
        e.emplace_back("SHARE_OPERATOR", rec.SHARE_OPERATOR);
    }
    e.emplace_back("UPDATE_LOCK", std::to_string(rec.UPDATE_LOCK));
    e.emplace_back("READ_ONLY", std::to_string(rec.READ_ONLY));
    return e;
}

// VERSION1 goes out as text of its three parts, and Read parses it back through ParseVersion. The
// lock switches live in the status section and not here.
Entries SummaryEntries(const TDataInfomationRec& rec)
{
    return {
        {"DATALISTNAME", rec.DATALISTNAME},
        {"CODE", rec.CODE},
        {"DATAKBN", std::to_string(rec.DATAKBN)},
        {"CODEKBN", std::to_string(rec.CODEKBN)},
        {"SHOUGOU", rec.SHOUGOU},
        {"KANA", rec.KANA},
        {"NENDO", std::to_string(rec.NENDO)},
        {"KISHU", rec.KISHU},
        {"KIMATU", rec.KIMATU},
        {"TANTO", std::to_string(rec.TANTO)},
        {"SITEN", std::to_string(rec.SITEN)},
        {"SITENCNT", std::to_string(rec.SITENCNT)},
        {"BUMON", std::to_string(rec.BUMON)},
        {"BUMONCNT", std::to_string(rec.BUMONCNT)},
        {"SIWAKE", std::to_string(rec.SIWAKE)},
        {"TOTALSIWAKE", std::to_string(rec.TOTALSIWAKE)},
        {"VERSION1", VersionToText(rec.VERSION1[0], rec.VERSION1[1], rec.VERSION1[2])},
        {"VERSION2", rec.VERSION2},
        {"GASSANKBN", std::to_string(rec.GASSANKBN)},
        {"USEMYNUMBER", std::to_string(rec.USEMYNUMBER)},
        {"CLOUD_SHARE", std::to_string(rec.CLOUD_SHARE)},
    };
}

// Keeps the low eight bits: 260 becomes 4.
std::uint8_t Byte(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

std::string DataStatusText(std::uint8_t status)
{
    switch (status) {
    // An unknown state and a free one both show a dash. Any value without a case shows as unknown.
    case DataStatusUnknown:
    case DataStatusFree:
        return "－";
    case DataStatusInUse:
        return "使用中";
    case DataStatusLocked:
        return "データロック中";
    case DataStatusSaving:
        return "保存中";
    case DataStatusRestoring:
        return "復元中";
    case DataStatusCopying:
        return "コピー中";
    case DataStatusPasting:
        return "貼り付け中";
    case DataStatusDeleting:
        return "削除中";
    case DataStatusCreating:
        return "新規作成中";
    case DataStatusDamaged:
        return "破損";
    default:
        return "状態不明";
    }
}

std::string DataDbFileOfFolder(const std::string& folder)
{
    return FileInFolder(folder, DataDbFileName);
}

std::string DataInfoFileOfFolder(const std::string& folder)
{
    return FileInFolder(folder, DataIniFileName);
}

bool IsOnNetworkDrive(const std::string& folder)
{
    try {
        const std::string reached = GetUNCName(folder);
        // A universal name that differs from the folder means a mapped drive. Otherwise the file
        // system under the path decides.
        return reached != folder || netfs::IsOnNetworkFileSystem(reached);
    } catch (const std::exception&) {
        // A drive map that cannot be read may well be a share: never open a
        // database there.
        return true;
    }
}

void ReadDataStsSection(const IniFile& ini, TDataInfomationRec& rec)
{
    const char* s = DataStsSection;
    // Each missing key reads as free or empty. STATUS and SHARE_STATUS are cut to one byte.
    rec.STATUS = Byte(ini.ReadInteger(s, "STATUS", DataStatusFree));
    rec.OPCODE = ini.ReadInteger(s, "OPCODE", 0);
    rec.OPERATOR = ini.ReadString(s, "OPERATOR", "");
    rec.COMPUTERNAME = ini.ReadString(s, "COMPUTERNAME", "");
    rec.SHARE_STATUS = Byte(ini.ReadInteger(s, "SHARE_STATUS", ShareStatusFree));
    rec.SHARE_OPCODE = ini.ReadInteger(s, "SHARE_OPCODE", 0);
    rec.SHARE_OPERATOR = ini.ReadString(s, "SHARE_OPERATOR", "");
    rec.UPDATE_LOCK = ini.ReadInteger(s, "UPDATE_LOCK", 0);
    rec.READ_ONLY = ini.ReadInteger(s, "READ_ONLY", 0);
}

bool TDataInfoFile::UsesFile(const std::string& folder) const
{
    // Modes 1 and 2 have no file. Mode 0 and every mode above 2 have one, as long as a folder is
    // given.
    return (mode_ == 0 || mode_ > 2) && !folder.empty();
}

// Reads the file whatever the mode. A summary whose list name is empty falls back to the company
// name SHOUGOU.
void TDataInfoFile::Read(const std::string& folder, TDataInfomationRec& rec) const
{
    const IniFile ini(DataInfoFileOfFolder(folder));
    ReadDataStsSection(ini, rec);

    const char* d = DataInfoSection;
    rec.DATALISTNAME = ini.ReadString(d, "DATALISTNAME", "");
    rec.CODE = ini.ReadString(d, "CODE", "");
    rec.DATAKBN = ini.ReadInteger(d, "DATAKBN", 0);
    rec.CODEKBN = ini.ReadInteger(d, "CODEKBN", 0);
    rec.SHOUGOU = ini.ReadString(d, "SHOUGOU", "");
    rec.KANA = ini.ReadString(d, "KANA", "");
    rec.NENDO = ini.ReadInteger(d, "NENDO", 0);
    rec.KISHU = ini.ReadString(d, "KISHU", "");
    rec.KIMATU = ini.ReadString(d, "KIMATU", "");
    rec.TANTO = ini.ReadInteger(d, "TANTO", 0);
    rec.SITEN = ini.ReadInteger(d, "SITEN", 0);
    rec.SITENCNT = ini.ReadInteger(d, "SITENCNT", 0);
    rec.BUMON = ini.ReadInteger(d, "BUMON", 0);
    rec.BUMONCNT = ini.ReadInteger(d, "BUMONCNT", 0);
    rec.SIWAKE = ini.ReadInteger(d, "SIWAKE", 0);
    rec.TOTALSIWAKE = ini.ReadInteger(d, "TOTALSIWAKE", 0);
    // This file always holds three parts; a shorter text reads its missing
    // parts as 0.
    TVersionRec version;
    ParseVersion(ini.ReadString(d, "VERSION1", ""), version);
    rec.VERSION1 = {version.Major, version.Minor1, version.Minor2};
    rec.VERSION2 = ini.ReadString(d, "VERSION2", "");
    rec.GASSANKBN = Byte(ini.ReadInteger(d, "GASSANKBN", 0));
    rec.USEMYNUMBER = ini.ReadInteger(d, "USEMYNUMBER", 0);
    rec.CLOUD_SHARE = Byte(ini.ReadInteger(d, "CLOUD_SHARE", 0));
    if (rec.DATALISTNAME.empty())
        rec.DATALISTNAME = rec.SHOUGOU;
}

void TDataInfoFile::Write(const std::string& folder, const std::string& section, const TDataInfomationRec& rec) const
{
    if (!UsesFile(folder))
        return;
    IniFile ini(DataInfoFileOfFolder(folder));
    // A section name other than the two known ones writes nothing. ReplaceSection drops any key of
    // the section that the entries do not list.
    if (section.empty() || section == DataStsSection)
        ini.ReplaceSection(DataStsSection, StatusEntries(rec));
    if (section.empty() || section == DataInfoSection)
        ini.ReplaceSection(DataInfoSection, SummaryEntries(rec));
}

void TDataInfoFile::WriteValue(const std::string& folder, const std::string& section, bool deleteKey,
                               const IniValue& value, const std::string& key) const
{
    if (!UsesFile(folder))
        return;
    WriteIniValue(DataInfoFileOfFolder(folder), section, key, deleteKey, value);
}

// The state key is written first in every case. A state of 1 deletes the holder keys, and any
// other state stamps the logged-on operator, plus this computer when the key set has one. Because
// an IniFileError stops the run midway, a false answer can leave the new state already written
// without its holder.
bool TDataInfoFile::WriteState(const std::string& folder, const TStateKeys& keys, std::uint8_t status) const
{
    if (!UsesFile(folder))
        return true;
    try {
        WriteValue(folder, DataStsSection, false, std::int64_t{status}, keys.Status);
        const bool free = status == 1;
        WriteValue(folder, DataStsSection, free, std::int64_t{SystemDef.OPCODE}, keys.Code);
        WriteValue(folder, DataStsSection, free, SystemDef.OPNAME, keys.Name);
        if (keys.Computer)
            WriteValue(folder, DataStsSection, free, folders::ComputerName(), keys.Computer);
        return true;
    } catch (const IniFileError&) {
        return false;
    }
}

bool TDataInfoFile::SetDataStatus(const std::string& folder, std::uint8_t status) const
{
    return WriteState(folder, {"STATUS", "OPCODE", "OPERATOR", "COMPUTERNAME"}, status);
}

bool TDataInfoFile::SetShareStatus(const std::string& folder, std::uint8_t status) const
{
    // The shared-area state has no computer key, so its holder is the operator alone.
    return WriteState(folder, {"SHARE_STATUS", "SHARE_OPCODE", "SHARE_OPERATOR", nullptr}, status);
}
