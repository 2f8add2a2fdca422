/*
 * Saves the current row's database as a backup file in a folder that is either fixed or chosen by
 * the operator. Both Run overloads lead into RunInto; they differ only in how the folder is found
 * and whether an existing backup is replaced without asking. RunInto runs its checks in order:
 * share and cloud steps, folder soundness, state, then permission. It journals the step before
 * marking the folder as saving, and TFolderFreedAtEnd frees the folder's state however RunInto
 * returns.
 */
#include "dataselect/flows/DataSetSave.h"

#include "dataselect/flows/CloudSharePreStep.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/files/FolderOps.h"

#include <filesystem>
#include <memory>

namespace {

constexpr const char* InUseSave = "このデータは他のオペレータが使用中です。保存しますか？";
constexpr const char* FolderNotMade = "バックアップフォルダの作成に失敗しました。";
constexpr const char* JournalFailed = "データベースの保存に失敗しました。\r保存の記録を書き込めませんでした。";
// The save as the next start names it when it never ended.
constexpr const char* SaveStepName = "データの保存";
constexpr const char* Overwrite = "この場所には、同じ名前のバックアップファイルが既に存在します。\r上書きしますか？";

}  // namespace

TSaveResult TDataSetSave::Run(const std::string& fixedFolder)
{
    // With replaceSilently true, an existing backup in the fixed folder is overwritten without the
    // overwrite question.
    return RunInto([this, &fixedFolder] { return AcceptedBackupFolder(fixedFolder, ctx_.Facts().TempDir); }, true);
}

TSaveResult TDataSetSave::Run(IBackupLocations& locations)
{
    return RunInto(
        [this, &locations] {
            // A cancelled choice (no value) and an empty default-place answer both become "",
            // which RunInto stops at with NotDone.
            return AskedBackupFolder([&] { return locations.SaveFolder(); }, ctx_.Facts().TempDir).value_or("");
        },
        false);
}

TSaveResult TDataSetSave::RunInto(const std::function<std::string()>& chosen, bool replaceSilently)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const int row = rows.CurrentRow();
    const TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TSaveResult::NotDone;
    // Shared data kept on the share server is taken and stored back first,
    // so that the backup holds the share's newest data.
    if (!TShareDataTransfer(ctx_).AutoShareData() || !TCloudSharePreStep(ctx_).Run(row))
        return TSaveResult::NotDone;
    const std::string folder = rows.RowDataPath(row);
    if (!RowFolderSound(ctx_, row, folder))
        return TSaveResult::NotDone;
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(folder, true, true);
    // Only a free folder is saved. In the server modes an in-use folder is saved only when the
    // operator agrees, and the question is asked only then. Any other state returns NotDone.
    if (status != DataStatusFree && !(ctx_.ServerMode() && status == DataStatusInUse && Confirmed(InUseSave)))
        return TSaveResult::NotDone;
    TDataInfomation& info = ctx_.DataInfomation();
    if (!info.IsDataSiyouKengen(folder)) {
        // When permission is refused, the row is refreshed before the save gives up.
        TDataListRefresh(ctx_).Run(row);
        return TSaveResult::NotDone;
    }
    const std::string target = chosen();
    if (target.empty())
        return TSaveResult::NotDone;
    const std::string backupFile = IncludePathDelim(target) + BackupFileName;
    std::error_code ec;
    if (!ForceDir(target)) {
        ShowUserMessage(FolderNotMade, TMsgDlgType::mtInformation);
        return TSaveResult::NotDone;
    }
    // An old backup replaced without asking still stays until the new one
    // stands whole in its place: a save that fails leaves it there.
    if (!replaceSilently && std::filesystem::exists(backupFile, ec) && !Confirmed(Overwrite))
        return TSaveResult::NotDone;

    // The journal is written before the saving mark at 748, so a save that never ends can be set
    // back at the next start. A null journal stops the save before anything is marked.
    const auto journal = JournalStateStep(
        ctx_, row,
        {.StepName = SaveStepName, .Folder = folder, .Status = DataStatusSaving, .Kind = TDataStepKind::Save},
        JournalFailed);
    if (!journal)
        return TSaveResult::NotDone;
    info.SetDataStatus(folder, DataStatusSaving);
    const TFolderFreedAtEnd freed(info, folder);
    const auto progress = ctx_.Screen.OpenProgress("保存中", "保存中、しばらくお待ちください…", false);
    // The refresh reads the summary that the backup carries behind its end.
    TDataListRefresh(ctx_).Run(row);
    TBackupRestoreThread job;
    // These trailer values are filled after the refresh, from ctx_.Info. With AppendTrailer set,
    // the engine writes them behind the backup's end.
    static_cast<TBackupTrailerValues&>(job) = TrailerOf(ctx_.Info);
    job.Mode = 0;
    job.ProcessName = BackupCallerName;
    job.Method = ctx_.ServerMode() ? 1 : 0;
    job.ServerName = ctx_.Facts().HostName;
    job.DatabasePath = DataDbFileOfFolder(folder);
    job.BackupFilePath = backupFile;
    job.AppendTrailer = 1;
    job.RestoreWithIndexes = 1;
    job.OfferMyNumberChoice = 1;
    job.LogMyNumber = 1;
    TSaveResult result = TSaveResult::Saved;
    // A failed job returns Failed rather than NotDone. The journal and freed still settle as the
    // function returns.
    if (!RunBackupJob(job)) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        result = TSaveResult::Failed;
    }
    // The cursor is moved back only while the row still lies within the list.
    if (row < rows.Rows())
        rows.MoveCursorToName(row);
    return result;
}
