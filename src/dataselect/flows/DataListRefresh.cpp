#include "dataselect/flows/DataListRefresh.h"

#include "dataselect/DataFolderRemoval.h"
#include "dataselect/DataSentakuServerList.h"
#include "dataselect/ServerAreaInfo.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/text/StringUtils.h"
#include "platform/DataFileLock.h"
#include "platform/db/FbError.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr const char* BadPathMessage = "データフォルダパスが不正です。\r処理を中止します。";
constexpr const char* RefreshFailed = "データリストの更新に失敗しました。";
constexpr const char* RefreshingLabel = "データリストの更新中…";
constexpr const char* DamagedChildName = "破損データ";

// The state the information file keeps and the summary read from the data
// itself: the file knows who holds the data, the database what it holds.
TDataInfomationRec StateWithSummary(const TDataInfomationRec& file, const TDataInfomationRec& data)
{
    TDataInfomationRec merged = data;
    merged.STATUS = file.STATUS;
    merged.OPCODE = file.OPCODE;
    merged.OPERATOR = file.OPERATOR;
    merged.COMPUTERNAME = file.COMPUTERNAME;
    merged.SHARE_STATUS = file.SHARE_STATUS;
    merged.SHARE_OPCODE = file.SHARE_OPCODE;
    merged.SHARE_OPERATOR = file.SHARE_OPERATOR;
    return merged;
}

// Writes what was read of the data back into the folder's information
// file.
void WriteDataInfo(TDataInfomation& info, const std::string& folder, const TDataInfomationRec& rec)
{
    info.WriteDataIniValue(folder, DataStsSection, false, std::int64_t{rec.UPDATE_LOCK}, "UPDATE_LOCK");
    info.WriteDataIniValue(folder, DataStsSection, false, std::int64_t{rec.READ_ONLY}, "READ_ONLY");
    info.WriteDataInfo(folder, DataInfoSection, rec);
}

}  // namespace

void TDataListRefresh::SetRowFromDataInfo(TDataListRec& rec, bool blank)
{
    if (blank) {
        TDataListRec empty;
        empty.REC = rec.REC;
        empty.GROUPID = ctx_.Facts().GroupId;
        empty.NENDO = 1;
        empty.PASNAME = rec.PASNAME;
        empty.NETDRIVE = rec.NETDRIVE;
        if (empty.NETDRIVE == 1) {
            empty.ENTTEXT = FreeAreaText;
            empty.KYOYULOCK = 1;
        }
        empty.LOCALPATH = MakeLocalDataFolder(empty);
        empty.DISPNAME = empty.ENTTEXT;
        rec = empty;
        return;
    }
    // The name the operator gave the row stays; the rest is the data's.
    const std::string name = rec.ENTTEXT;
    const std::uint8_t gassan = rec.GASSAN;
    ctx_.List.Store().SetDataListRecordFromInfo(ctx_.Info, rec);
    rec.ENTTEXT = name;
    const bool freeArea = name == FreeAreaText || name == NewAreaText;
    if (name.empty() || (rec.NETDRIVE == 1 && freeArea))
        rec.ENTTEXT = rec.SHOUGOU;
    rec.DISPNAME = rec.ENTTEXT;
    // A child row stays a child whatever its data says of itself: as a
    // parent it would be written over its parent's row.
    rec.GASSAN = gassan == 10 ? gassan : ctx_.Info.GASSANKBN;
}

void TDataListRefresh::SaveRowRecord(const TDataListRec& rec)
{
    if (TrimZen(rec.PASNAME).empty())
        throw std::runtime_error(BadPathMessage);
    ctx_.List.Store().UpdateDataListRecord(rec, 0, true);
}

TListRefreshResult TDataListRefresh::Run(int row)
{
    TListRefreshResult result;
    if (row >= 0) {
        RefreshRow(row);
        return result;
    }
    IDataSentakuRows& rows = ctx_.Rows;
    if (ctx_.ServerMode()) {
        ctx_.Screen.SetProgressLabel(RefreshingLabel);
        try {
            ctx_.List.Store().RenumberDataList();
            TDataListRec rec;
            if (const TDataListRec* shown = rows.RowRecord(rows.CurrentRow()))
                rec = *shown;
            else if (!ctx_.List.Entries().empty())
                rec = ctx_.List.Entries().front().Data;
            rows.Reload(rec);
        } catch (const db::FbError& error) {
            HandleIBError(error, "TDataSentakuBox.DataListRefresh", RefreshFailed);
        } catch (const std::exception& error) {
            ShowErrorMessage(RefreshFailed, error.what(), TMsgDlgType::mtError);
        }
    }
    // Rows come and go below a merged row while it is refreshed, so the
    // count is asked again each time round.
    for (int r = 0; r < rows.Rows(); ++r) {
        if (ctx_.Screen.ProgressCancelled()) {
            result.Cancelled = true;
            break;
        }
        if (r % 5 == 0)
            ctx_.Screen.SetProgressLabel("データリスト（" + std::to_string(r + 1) + "行目）の更新中…");
        RefreshRow(r);
        ctx_.Screen.ProcessMessages();
    }
    return result;
}

void TDataListRefresh::RefreshRow(int row)
{
    IDataSentakuRows& rows = ctx_.Rows;
    TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return;
    // Damaged data is not read again: opening it could only do more harm.
    if (rec->DATA_STATUS == 1) {
        rows.ShowDamaged(row);
        return;
    }
    const bool child = rec->GASSAN == 10;
    if (rec->GASSAN > 2 && !child)
        return;
    const int entryRow = child ? rows.ParentRow(row) : row;
    const std::string folder = rows.RowDataPath(row);
    TDataInfomation& info = ctx_.DataInfomation();
    const bool named = rows.ShowsName(row);

    if (ctx_.ServerMode()) {
        // Only the server's answer that the data is gone blanks the row: a
        // call that could not run (reported already) says nothing of the
        // data, and the row, its list entry and its information stay.
        const std::optional<bool> present = ctx_.ServerFiles()->AskFileExists(DataDbFileOfFolder(folder));
        if (!present)
            return;
        if (*present) {
            info.ReadIniFile(ctx_.Facts().HostName, folder, ctx_.Info);
            SetRowFromDataInfo(*rec, false);
            SaveRowRecord(*rec);
        } else if (named) {
            if (child) {
                RemoveChildRows(row, false);
            } else {
                SetRowFromDataInfo(*rec, true);
                SaveRowRecord(*rec);
            }
        }
        rows.RefillEntry(entryRow);
        return;
    }

    // Data another program has open is not read: this program's engine
    // would attach it beside that program's, which does not know of it
    // (DataFileLock.h). The row stays as it is shown.
    if (platform::DataFileLock::Test(DataDbFileOfFolder(folder)) == platform::DataFileHolder::AnotherProcess)
        return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(DataDbFileOfFolder(folder), ec)) {
        TDataInfomationRec fromFile;
        info.ReadIniFile(ctx_.Facts().HostName, folder, fromFile);
        TDataInfomationRec fromData;
        // Only what this read finds counts as damage, not an earlier check.
        ctx_.Program.ForgetDataDamage();
        if (info.GetDataInfoRecOfFolder(folder, fromData)) {
            ctx_.Info = StateWithSummary(fromFile, fromData);
            WriteDataInfo(info, folder, ctx_.Info);
            SetRowFromDataInfo(*rec, false);
            SaveRowRecord(*rec);
            SyncChildRows(row);
        } else if (ctx_.Program.DataCheckFoundDamage()) {
            rec->DATA_STATUS = 1;
        }
    } else if (GetShareState(*rec) != 1) {
        // Shared data not taken here lives on the share server; its local
        // folder is empty by rights, and blanking the row for that would
        // lose the share's name and claim the area for this operator.
        if (GetShareState(*rec) == 0)
            std::filesystem::remove(DataInfoFileOfFolder(folder), ec);
        if (named) {
            if (child) {
                RemoveChildRows(row, false);
            } else {
                SetRowFromDataInfo(*rec, true);
                if (TDataSentakuRec* entry = rows.LoadedEntry(row)) {
                    entry->Children.clear();
                    entry->ChildCount = 0;
                }
                SaveRowRecord(*rec);
            }
        }
    }
    rows.RefillEntry(entryRow);
    // The server copy of shared data taken here carries what was read, so
    // the other computers' lists show it too; a share that cannot be
    // reached now is written at the next refresh.
    if (TDataListRec* shown = rows.RowRecord(row); shown && GetShareState(*shown) == 2) {
        try {
            TServerAreaInfo(ctx_.List.Store()).WriteDataListInfo(*shown);
        } catch (const std::exception&) {
        }
    }
}

void TDataListRefresh::SyncChildRows(int row)
{
    IDataSentakuRows& rows = ctx_.Rows;
    TDataSentakuRec* entry = rows.LoadedEntry(row);
    if (!entry || rows.IsChildRow(row) || GetShareState(entry->Data) == 1)
        return;
    for (const TDataListRec& child : entry->Children) {
        if (child.DATA_STATUS == 1) {
            rows.ShowDamagedChildren(row);
            return;
        }
    }
    TDataListRec& parent = entry->Data;
    entry->Children.clear();
    entry->ChildCount = 0;
    ctx_.List.Store().DeleteDataListChildRecord(parent, true);
    if (parent.GASSAN != 1 && parent.GASSAN != 2)
        return;

    TDataInfomation& info = ctx_.DataInfomation();
    std::vector<std::string> names;
    TDataSentakuServerList::GetServerSubFolders(parent.LOCALPATH, names);
    std::error_code ec;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string local = IncludePathDelim(parent.LOCALPATH) + names[i];
        if (!std::filesystem::is_regular_file(DataDbFileOfFolder(local), ec))
            continue;
        TDataListRec child;
        ctx_.List.Store().InitDataListRecord(child, IncludePathDelim(parent.PASNAME) + names[i]);
        child.REC = parent.REC;
        child.ROWNO = static_cast<std::int32_t>(i) + 1;
        child.NETDRIVE = parent.NETDRIVE;
        child.KYOYULOCK = parent.KYOYULOCK;
        child.GASSAN = 10;
        child.LOCALPATH = local;
        // A child another program has open is not read (as its parent is
        // not): its row shows what its information file says, and nothing
        // is known wrong of it.
        const bool heldElsewhere =
            platform::DataFileLock::Test(DataDbFileOfFolder(local)) == platform::DataFileHolder::AnotherProcess;
        TDataInfomationRec fromData;
        if (!heldElsewhere && info.GetDataInfoRecOfFolder(local, fromData)) {
            TDataInfomationRec fromFile;
            info.ReadIniFile(ctx_.Facts().HostName, local, fromFile);
            ctx_.Info = StateWithSummary(fromFile, fromData);
            SetRowFromDataInfo(child, false);
            SaveRowRecord(child);
            WriteDataInfo(info, local, ctx_.Info);
        } else {
            info.ReadIniFile(ctx_.Facts().HostName, local, ctx_.Info);
            SetRowFromDataInfo(child, false);
            if (child.ENTTEXT.empty()) {
                child.ENTTEXT = heldElsewhere ? names[i] : DamagedChildName;
                child.SHOUGOU = parent.SHOUGOU;
                child.NENDO = parent.NENDO;
                child.KISHU = parent.KISHU;
                child.KIMATU = parent.KIMATU;
                child.KIKANTEXT = parent.KIKANTEXT;
                child.DATATYPE = parent.DATATYPE;
                child.CODETYPE = parent.CODETYPE;
                child.TANTOU = parent.TANTOU;
                child.VER_MAJOR = parent.VER_MAJOR;
                child.VER_MINOR1 = parent.VER_MINOR1;
                child.VER_MINOR2 = parent.VER_MINOR2;
                child.VER_TEXT = parent.VER_TEXT;
                child.DISPNAME = parent.ENTTEXT;
            }
            if (!heldElsewhere)
                child.DATA_STATUS = 1;
            SaveRowRecord(child);
        }
        entry->Children.push_back(child);
    }
    entry->ChildCount = static_cast<std::int32_t>(entry->Children.size());
}

void TDataListRefresh::RemoveChildRows(int row, bool all)
{
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry)
        return;
    if (!all) {
        TDataSentakuListCtl::RemoveChildRow(*entry, ctx_.Rows.ChildIndex(row));
        return;
    }
    // The children as the list records them, read before their rows go;
    // a sub-folder that holds data but is not one of them (another row's
    // data, the office's copy of a company) is never the data's.
    const std::vector<std::string> own = OwnMergedChildFolders(ctx_, row);
    std::vector<std::string> shareCopies;
    if (GetShareState(entry->Data) == 2)
        for (const TDataListRec& child : entry->Children)
            if (std::find(own.begin(), own.end(), MakeLocalDataFolder(child)) != own.end() &&
                ExcludePathDelim(child.PASNAME) != MakeLocalDataFolder(child))
                shareCopies.push_back(child.PASNAME);
    entry->Children.clear();
    entry->ChildCount = 0;
    const TDataListRec& parent = entry->Data;
    if (parent.GASSAN != 1 && parent.GASSAN != 2)
        return;
    ctx_.List.Store().DeleteDataListChildRecord(parent, true);
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    for (const std::string& child : own) {
        if (ctx_.ServerMode())
            RemoveChildOnServer(*files, child);
        else
            RemoveChildData(MakeLocalDataFolder(parent), child);
    }
    for (const std::string& child : shareCopies)
        RemoveChildData(parent.PASNAME, child);
}

void TDataListRefresh::RemoveChildOnServer(IDataServerFiles& files, const std::string& folder)
{
    // The server's engine drops the child's database first, which it
    // refuses while another workstation has it attached: the folder of a
    // database that is still there stays with it.
    if (files.AskFileExists(DataDbFileOfFolder(folder)) != std::optional<bool>(false) &&
        !ctx_.CompanyData().Drop(ctx_.Facts().HostName, folder) &&
        files.AskFileExists(DataDbFileOfFolder(folder)) != std::optional<bool>(false))
        return;
    files.RmDir(folder);
}

void TDataListRefresh::RemoveChildData(const std::string& parent, const std::string& folder)
{
    // Only a folder that holds data was a child, and only one on the
    // parent's file system (another disk mounted there is not the data's);
    // what else it or the parent holds is the office's and stays. Data
    // another program has open stays with it.
    try {
        const std::string local = GetUNCName(folder);
        struct stat above {};
        struct stat below {};
        if (::stat(GetUNCName(parent).c_str(), &above) != 0 || ::lstat(local.c_str(), &below) != 0 ||
            !S_ISDIR(below.st_mode) || above.st_dev != below.st_dev)
            return;
        std::error_code ec;
        if (!fs::exists(IncludePathDelim(local) + DataDbFileName, ec) &&
            !fs::exists(IncludePathDelim(local) + DataIniFileName, ec))
            return;
        const std::optional<platform::DataFileLock> held = platform::DataFileLock::Take(DataDbFileOfFolder(local));
        if (held)
            RemoveDataFolder(local, {});
    } catch (const std::exception&) {
        // A drive whose map cannot be read, a file system that cannot lock:
        // its folders are not reached.
    }
}
