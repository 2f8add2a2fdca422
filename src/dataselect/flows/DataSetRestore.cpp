#include "dataselect/flows/DataSetRestore.h"

#include "dataselect/CloudShareIO.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/GassanSettings.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/EraText.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* Restore = "復元";
constexpr const char* InUseRestore = "このデータは他のオペレータが使用中のため復元処理は行えません。";
constexpr const char* WorkCopyFailed = "ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。";
constexpr const char* DamagedTarget =
    "このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。\rよろしいですか？";
constexpr const char* SafetyCopyFailed = "データベースの復元に失敗しました。\r復元先のデータを退避出来ませんでした。";

std::string Joined(const std::string& folder, const std::string& name)
{
    return IncludePathDelim(folder) + name;
}

// Whether the state lets a restore go over the folder; a state that does
// not is explained in the server modes, where another operator may hold it.
bool RestorableState(std::uint8_t status, bool damagedAllowed)
{
    if (status == DataStatusFree || (damagedAllowed && status == DataStatusDamaged))
        return true;
    if (IsServerMode() && status == DataStatusInUse)
        ShowUserMessage(InUseRestore, TMsgDlgType::mtInformation);
    return false;
}

}  // namespace

TRestoreResult TDataSetRestore::Run(const std::string& fixedFolder, bool keepCloud)
{
    // Cloud sharing is not part of this program: there is no cloud line to
    // keep.
    (void)keepCloud;
    return RunFrom([&fixedFolder](const std::string&) { return AcceptedBackupFolder(fixedFolder); });
}

TRestoreResult TDataSetRestore::Run(IBackupLocations& locations, bool keepCloud)
{
    (void)keepCloud;
    return RunFrom([&locations](const std::string& target) {
        const std::optional<std::string> folder = AskedBackupFolder([&] { return locations.RestoreFolder(); });
        if (!folder)
            return std::string();
        return folder->empty() ? target : *folder;
    });
}

TRestoreResult TDataSetRestore::RunFrom(const std::function<std::string(const std::string&)>& chooseSource)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const int row = rows.CurrentRow();
    const TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TRestoreResult::Stopped;
    const std::string target = rows.RowDataPath(row);
    const bool damaged = rec->DATA_STATUS == 1;
    TDataInfomation& info = ctx_.DataInfomation();
    TDataFolderCheck folderCheck(ctx_);
    if (damaged) {
        if (DM && DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(target, false, false);
    } else {
        if ((rec->KISHU != 0 || rec->KIMATU != 0) && !RowFolderSound(ctx_, row, target))
            return TRestoreResult::Stopped;
        if (!RestorableState(folderCheck.CheckDataStatus(target, false, true), false))
            return TRestoreResult::Stopped;
        if (!info.IsDataSiyouKengen(target))
            return TRestoreResult::Stopped;
    }
    const std::string source = chooseSource(target);
    if (source.empty())
        return TRestoreResult::Stopped;
    if (!RestorableState(folderCheck.CheckDataStatus(target, false, true), true))
        return TRestoreResult::Stopped;
    const std::string sourceFile = Joined(source, BackupFileName);
    std::error_code ec;
    if (!fs::is_regular_file(sourceFile, ec)) {
        ShowUserMessage("この場所には、バックアップファイル(" + std::string(BackupFileName) + ")がありませんでした。",
                        TMsgDlgType::mtInformation);
        return TRestoreResult::Stopped;
    }

    const TFolderFreedAtEnd freed(info, target);
    const auto progress = ctx_.Screen.OpenProgress("復元中", "復元中、しばらくお待ちください…", false);
    const TRowLockedMeanwhile rowLock(ctx_, row);
    for (const char* name : {BackupFileName, "qhacc.fdb", "qhacc.ini"})
        fs::remove(Joined(SystemDef.TempDir, name), ec);
    const std::string work = Joined(SystemDef.TempDir, BackupFileName);
    if (!ForceDir(SystemDef.TempDir) || !fs::copy_file(sourceFile, work, ec) || ec) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(WorkCopyFailed, TMsgDlgType::mtWarning);
        return TRestoreResult::Stopped;
    }
    TBackupTrailerValues trailer;
    const bool hasTrailer = trailer.GetBackupFileInfo(work, true);
    const TRestoreResult result = RestoreChecked(row, target, work, trailer, hasTrailer, damaged);
    if (row < rows.Rows())
        rows.MoveCursorToName(row);
    return result;
}

TRestoreResult TDataSetRestore::RestoreChecked(int row, const std::string& target, const std::string& backupFile,
                                               TBackupTrailerValues& trailer, bool hasTrailer, bool damaged)
{
    ctx_.RestoreSource = TRestoreSourceRec{};
    const bool hadData = TDataFolderCheck(ctx_).DataFileExists(target);
    if (damaged) {
        ctx_.Screen.HideProgress();
        if (!Confirmed(DamagedTarget))
            return TRestoreResult::Refused;
    } else if (hadData) {
        ctx_.Screen.SetProgressLabel("照合チェック中、しばらくお待ちください…");
        TDataInfomationRec source;
        if (hasTrailer) {
            source = InfoOf(trailer);
        } else {
            // A backup without its summary tells what it holds only once it
            // is a database again: the work copy answers for it.
            const std::string workFolder = ExcludePathDelim(SystemDef.TempDir);
            TBackupRestoreThread job;
            job.Mode = 1;
            job.ProcessName = BackupCallerName;
            job.ServerName = "127.0.0.1";
            job.DatabasePath = Joined(workFolder, DataDbFileName);
            job.BackupFilePath = backupFile;
            job.AskMyNumber = 0;
            job.RestoreWithIndexes = 0;
            if (!RunBackupJob(job)) {
                ctx_.Screen.HideProgress();
                ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
                return TRestoreResult::Refused;
            }
            ctx_.DataInfomation().ReadIniFile(SystemDef.HOSTNAME, workFolder, source);
            trailer = TrailerOf(source);
        }
        const TOverwriteCheck check = TDataOverwriteCheck(ctx_).CheckGassanPattern(Restore, source, target);
        if (check == TOverwriteCheck::Refused)
            return TRestoreResult::Refused;
        if (check == TOverwriteCheck::Agreed)
            KeepRestoreSource(source);
    }
    if (!RestoreIntoTarget(row, target, backupFile, trailer, hadData))
        return TRestoreResult::Refused;
    TakeRestoredData(row, target, hadData);
    return TRestoreResult::Restored;
}

bool TDataSetRestore::RestoreIntoTarget(int row, const std::string& target, const std::string& backupFile,
                                        const TBackupTrailerValues& trailer, bool hadData)
{
    ctx_.Screen.ShowProgress();
    ctx_.Screen.SetProgressLabel("復元中、しばらくお待ちください…");
    const std::uint8_t mode = ConnectionMode;
    if (DM && !DM->ServerDirExists(target, mode))
        DM->ServerMkDir(target, mode);
    TDataInfomation& info = ctx_.DataInfomation();
    info.SetDataStatus(target, DataStatusRestoring);

    const std::string dataFile = DataDbFileOfFolder(target);
    TDataFileAside aside(target, hadData);
    if (!aside.Kept()) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(SafetyCopyFailed, TMsgDlgType::mtWarning);
        return false;
    }
    TBackupRestoreThread job;
    static_cast<TBackupTrailerValues&>(job) = trailer;
    job.Mode = 1;
    job.ProcessName = BackupCallerName;
    job.Method = IsServerMode() ? 1 : 0;
    job.ServerName = SystemDef.HOSTNAME;
    job.DatabasePath = dataFile;
    job.BackupFilePath = backupFile;
    job.RestoreWithIndexes = 1;
    job.OfferMyNumberChoice = 1;
    job.LogMyNumber = 1;
    const bool ok = RunBackupJob(job);
    aside.Finish(ok);
    if (!ok) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        return false;
    }
    // Distributed data of a merged target that now holds another company
    // goes with the data it belonged to.
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (mode == 0 && rec && IsMergedData(rec->GASSAN) && rec->SHOUGOU != trailer.SHOUGOU)
        TDataListRefresh(ctx_).RemoveChildRows(row, true);
    return true;
}

void TDataSetRestore::TakeRestoredData(int row, const std::string& target, bool hadData)
{
    TDataInfomation& info = ctx_.DataInfomation();
    // The information file still describes the data that was replaced.
    info.RefreshDataInfo(target, DataInfoSection);
    TDataInfomationRec restored;
    info.ReadIniFile(SystemDef.HOSTNAME, target, restored);
    if (!hadData)
        KeepRestoreSource(restored);
    WriteGassanSettings(row);
    TCloudShareIO().ClearSetting(SystemDef.HOSTNAME, target);

    info.RefreshDataInfo(target, DataInfoSection);
    info.ReadIniFile(SystemDef.HOSTNAME, target, restored);
    info.UpdateDataInfomation(SystemDef.HOSTNAME, target, restored);
    TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return;
    rec->DATACODE = restored.CODE;
    rec->ENTTEXT = restored.DATALISTNAME.empty() ? restored.SHOUGOU : restored.DATALISTNAME;
    rec->DISPNAME = rec->ENTTEXT;
    rec->UPDATE_LOCK = restored.UPDATE_LOCK;
    rec->GASSAN = static_cast<std::uint8_t>(ctx_.RestoreSource.GASSAN);
    rec->CLOUD = 0;
    rec->READ_ONLY = restored.READ_ONLY;
    rec->DATA_STATUS = 0;
    TDataListRefresh refresh(ctx_);
    refresh.SaveRowRecord(*rec);
    refresh.Run(row);
    TShareDataTransfer(ctx_).KeepTakenAfterChange(row, true);
}

void TDataSetRestore::KeepRestoreSource(const TDataInfomationRec& source)
{
    TRestoreSourceRec& kept = ctx_.RestoreSource;
    kept.SHOUGOU = source.SHOUGOU;
    kept.KISHU = TextToDateTime(source.KISHU);
    kept.KIMATU = TextToDateTime(source.KIMATU);
    kept.VERSION = std::to_string(source.VERSION1[0]) + "." + std::to_string(source.VERSION1[1]) + "." +
                   std::to_string(source.VERSION1[2]);
    kept.GASSAN = source.GASSANKBN;
}

void TDataSetRestore::WriteGassanSettings(int row)
{
    const TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry || !DM)
        return;
    const std::optional<TGassanSettings> settings =
        GassanSettingsAfterCopy(ctx_.RestoreSource.GASSAN, entry->Data.GASSAN, entry->ChildCount);
    if (settings)
        WriteGassanSettingsOf(ctx_.Rows.RowDataPath(row), settings->Kind, settings->Count);
}
