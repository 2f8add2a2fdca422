// The data-selection screen: saving the current row's data set into a
// backup file "qhacc.fbk" and restoring a backup into the current row's
// folder, with the checks that keep a backup off data it does not belong
// to. Processing kind 5 (carrying data out and back) runs them with the
// folder of its parameters.
//
// What the restore does beyond its bare steps, so that no data is lost:
//   - the target's database is copied aside before the restore goes over
//     it and put back when the restore fails; a target that was empty is
//     left without a data file, never with a half-restored one;
//   - the distributed data below a merged target goes only once the
//     restore has gone through;
//   - the folder's state goes back to free however the step ends.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/CloudShareIO.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/screens/DataSentakuProgress.h"
#include "foundation/stores/AccRegStore.h"
#include "foundation/backup/BackupRestoreThread.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/EraText.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "platform/NumberText.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The backup's file name, both in the backup folder and in the work folder where the restore runs.
constexpr const char* BackupFileName = "qhacc.fbk";
// The target's database while a restore goes over it.
constexpr const char* SafetyCopyName = "qhacc.rs_";
// Passed to every backup or restore job as ProcessName.
constexpr const char* CallerName = "データ選択";
// Both a word in the messages and the value CheckGassanPattern compares with, to keep the source
// summary only on a restore.
constexpr const char* Restore = "復元";
constexpr const char* NotSelectable = "このフォルダは選択出来ません。他の場所を選んで下さい。";
constexpr const char* NoLocation = "保存先の場所が指定されていません。\r処理を中止します。";
constexpr const char* OnShareServer =
    "このデータは共有サーバーに保管されています。\r共有取得を実行してから選択して下さい。";
constexpr const char* InUseSave = "このデータは他のオペレータが使用中です。保存しますか？";
constexpr const char* InUseRestore = "このデータは他のオペレータが使用中のため復元処理は行えません。";
constexpr const char* FolderNotMade = "バックアップフォルダの作成に失敗しました。";
constexpr const char* Overwrite = "この場所には、同じ名前のバックアップファイルが既に存在します。\r上書きしますか？";
constexpr const char* WorkCopyFailed = "ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。";
constexpr const char* DamagedTarget =
    "このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。\rよろしいですか？";
constexpr const char* SafetyCopyFailed = "データベースの復元に失敗しました。\r復元先のデータを退避出来ませんでした。";

bool IsServerMode()
{
    return ConnectionMode == 1 || ConnectionMode == 2;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return IncludePathDelim(folder) + name;
}

// Trailing delimiters are ignored: "/tmp/" and "/tmp" are the same folder. An empty first folder
// never matches.
bool SameFolder(const std::string& a, const std::string& b)
{
    return !a.empty() && ExcludePathDelim(a) == ExcludePathDelim(b);
}

// The caller's folder for a backup, or "" after telling the operator why it
// cannot serve. The location dialogs (F6, F7) are not on this screen, so
// only a fixed folder can take or give a backup; the work folder is emptied
// by every restore, so a backup there would go.
std::string AcceptedBackupFolder(const std::string& fixedFolder)
{
    // The folder is trimmed and loses its trailing delimiter before it is checked and joined.
    const std::string folder = ExcludePathDelim(TrimZen(fixedFolder));
    if (folder.empty()) {
        ShowUserMessage(NoLocation, TMsgDlgType::mtError);
        return {};
    }
    if (SameFolder(folder, SystemDef.TempDir)) {
        ShowUserMessage(NotSelectable, TMsgDlgType::mtInformation);
        return {};
    }
    return folder;
}

bool Confirmed(const std::string& question)
{
    // True only when the operator presses OK.
    return ShowUserMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk;
}

// Runs the job, letting the screens live meanwhile; true when it succeeded.
bool RunJob(TBackupRestoreThread& job)
{
    // Resume starts the thread. Its end is polled every 300 ms, and only Success == 1 counts as
    // success.
    job.Resume();
    while (!job.BackupThreadTerminated())
        DelayMSec(300);
    return job.Success == 1;
}

std::string FailureText(const TBackupRestoreThread& job)
{
    return job.ErrorMessage + "\r" + job.ErrorDetail;
}

TBackupTrailerValues TrailerOf(const TDataInfomationRec& info)
{
    // The data's summary as it is written behind the backup. The version is joined with dots:
    // VERSION1 {3, 2, 1} gives "3.2.1".
    TBackupTrailerValues trailer;
    trailer.SHOUGOU = info.SHOUGOU;
    trailer.KISHU = info.KISHU;
    trailer.KIMATU = info.KIMATU;
    trailer.SIWAKE = info.SIWAKE;
    trailer.TOTALSIWAKE = info.TOTALSIWAKE;
    trailer.DATAVARSION = std::to_string(info.VERSION1[0]) + "." + std::to_string(info.VERSION1[1]) + "." +
                          std::to_string(info.VERSION1[2]);
    trailer.GASSAN = info.GASSANKBN;
    trailer.USEMYNUMBER = info.USEMYNUMBER;
    return trailer;
}

TDataInfomationRec InfoOf(const TBackupTrailerValues& trailer)
{
    TDataInfomationRec info;
    info.SHOUGOU = trailer.SHOUGOU;
    info.KISHU = trailer.KISHU;
    info.KIMATU = trailer.KIMATU;
    info.SIWAKE = trailer.SIWAKE;
    info.TOTALSIWAKE = trailer.TOTALSIWAKE;
    // Splits the dotted version back in order: "3.2.1" gives 3, 2 and 1. "3.2" fills two numbers
    // and leaves the third at its initial value, and a part that is not a number becomes 0.
    std::size_t start = 0;
    for (std::int32_t& number : info.VERSION1) {
        const std::size_t dot = trailer.DATAVARSION.find('.', start);
        number = StrToIntDef(std::string_view(trailer.DATAVARSION).substr(start, dot - start), 0);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    info.GASSANKBN = static_cast<std::uint8_t>(trailer.GASSAN);
    info.USEMYNUMBER = trailer.USEMYNUMBER;
    return info;
}

std::string DateText(const std::string& text)
{
    std::string result;
    // Dates in the comparison box are shown through FormatWarekiDate with the pattern yyyy/mm/dd.
    FormatWarekiDate("yyyy/mm/dd", 1, result, TextToDateTime(text));
    return result;
}

bool IsMerged(std::int32_t kind)
{
    // Kinds 1 and 2 are merged parents; kind 10 is a child below one.
    return kind == 1 || kind == 2;
}

// Deletes a file of a data folder in the current connection mode, when it
// is there.
void RemoveFile(const std::string& path)
{
    // Without DM, or when the file is not there, nothing happens.
    if (DM && DM->ServerFileExists(path, ConnectionMode))
        DM->ServerFileDelete(path, ConnectionMode, false);
}

// Leaves a folder free again however the step that marked it ends.
class StatusBack {
public:
    StatusBack(TDataInfomation& info, std::string folder) : info_(info), folder_(std::move(folder)) {}
    ~StatusBack()
    {
        std::error_code ec;
        // Outside the server modes, the status is written only if the folder is still a directory.
        if (IsServerMode() || fs::is_directory(folder_, ec))
            info_.SetDataStatus(folder_, DataStatusFree);
    }
    StatusBack(const StatusBack&) = delete;
    StatusBack& operator=(const StatusBack&) = delete;

private:
    TDataInfomation& info_;
    std::string folder_;
};

}  // namespace

// Returns 1 to go on and 0 to stop. Only a "download" of data whose share state is 1 stops, and
// only while automatic sharing is on; an "upload" always passes.
std::int32_t TDataSentakuBox::AutoShareStep(const std::string& kind)
{
    if (SystemDef.AutoShareData != 1)
        return 1;
    const TDataListRec* rec = GetRowRecord(PerfectGrid1->CurRow());
    if (!rec || kind != "download" || GetShareState(*rec) != 1)
        return 1;
    // Shared data is taken and stored by hand on this screen: data still on
    // the share server has no local copy to work on.
    ShowUserMessage(OnShareServer, TMsgDlgType::mtInformation);
    return 0;
}

void TDataSentakuBox::RunCarryStep(int row, bool data)
{
    // The chosen folder becomes the program's data folder before the step runs; ClearChosenPath
    // undoes the choice when the step stops.
    SystemDef.DataDir = chosenPath_;
    SystemDef.DataPathRegistered = chosenPasName_;
    if (AutoShareStep("download") <= 0) {
        ClearChosenPath();
        return;
    }
    // Carry mode 1 restores and mode 0 backs up, but only when the row holds data. Any other case
    // keeps result 1 and ends the choice.
    std::int32_t result = 1;
    if (carryMode_ == 1) {
        result = RestoreData(backupPath_, false);
    } else if (carryMode_ == 0 && data) {
        result = BackupData(backupPath_);
        if (result == 1)
            result = AutoShareStep("upload");
    }
    // Only a step that went through ends the choice: a restore that stopped
    // at a check has restored nothing.
    if (result != 1) {
        ClearChosenPath();
        if (row < PerfectGrid1->Rows())
            PerfectGrid1->MoveCursor(row, colName);
        return;
    }
    done(1);
}

void TDataSentakuBox::MarkRowDamaged(int row)
{
    // The row is flagged in the record, in the status cell and by colour, so every later check
    // sees it as damaged.
    if (TDataListRec* rec = GetRowRecord(row))
        rec->DATA_STATUS = 1;
    PerfectGrid1->SetCellText(row, colStatus, QStringLiteral("1"));
    PerfectGrid1->SetRowBackColor(row, QColor(255, 0, 0));
}

bool TDataSentakuBox::FolderAccepted(int row, const std::string& folder)
{
    // Without DM the folder is accepted. A data check that answers 0 rejects it: the row is marked
    // damaged and re-read.
    if (!DM || DM->CallDataCheckEvent(SystemDef.HOSTNAME, folder, 0, false) != 0)
        return true;
    MarkRowDamaged(row);
    DataListRefresh(row);
    return false;
}

// Returns 1 when the backup was written, 0 when a check stopped it, and -1 when the job failed.
std::int32_t TDataSentakuBox::BackupData(const std::string& fixedFolder)
{
    const int row = PerfectGrid1->CurRow();
    const TDataListRec* rec = GetRowRecord(row);
    if (!rec)
        return 0;
    if (!IsServerMode() && GetShareState(*rec) == 1) {
        ShowUserMessage(OnShareServer, TMsgDlgType::mtInformation);
        return 0;
    }
    const std::string folder = GetRowDataPath(row);
    if (!FolderAccepted(row, folder))
        return 0;
    const std::uint8_t status = CheckDataStatus(folder, true, true);
    // Free data goes on. In the server modes, data in use by another operator goes on only if the
    // operator agrees to save it anyway.
    if (status != DataStatusFree && !(IsServerMode() && status == DataStatusInUse && Confirmed(InUseSave)))
        return 0;
    TDataInfomation& info = DataInfomation();
    if (!info.IsDataSiyouKengen(folder)) {
        DataListRefresh(row);
        return 0;
    }
    const std::string target = AcceptedBackupFolder(fixedFolder);
    if (target.empty())
        return 0;
    const std::string backupFile = Joined(target, BackupFileName);
    std::error_code ec;
    fs::remove(backupFile, ec);
    if (!ForceDir(target)) {
        ShowUserMessage(FolderNotMade, TMsgDlgType::mtInformation);
        return 0;
    }
    if (fs::exists(backupFile, ec) && !Confirmed(Overwrite))
        return 0;

    // Marked as saving only after every check has passed; the StatusBack below frees the folder on
    // each return from here on.
    info.SetDataStatus(folder, DataStatusSaving);
    const StatusBack statusBack(info, folder);
    TDataSentakuProgress progress(*this, QStringLiteral("保存中"), QStringLiteral("保存中、しばらくお待ちください…"),
                                  false);
    // The refresh reads the summary that the backup carries behind its end.
    DataListRefresh(row);
    TBackupRestoreThread job;
    // Copies the summary into the job's trailer part, which is written behind the backup because
    // AppendTrailer is 1.
    static_cast<TBackupTrailerValues&>(job) = TrailerOf(dataInfo_);
    job.Mode = 0;
    job.ProcessName = CallerName;
    // Method 1 in the server modes, 0 otherwise.
    job.Method = IsServerMode() ? 1 : 0;
    job.ServerName = SystemDef.HOSTNAME;
    job.DatabasePath = DataDbFileOfFolder(folder);
    job.BackupFilePath = backupFile;
    job.AppendTrailer = 1;
    job.RestoreWithIndexes = 1;
    job.OfferMyNumberChoice = 1;
    job.LogMyNumber = 1;
    std::int32_t result = 1;
    if (!RunJob(job)) {
        progress.Hide();
        ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        result = -1;
    }
    // The cursor goes back to the row only if the refresh has left it in the grid.
    if (row < PerfectGrid1->Rows())
        PerfectGrid1->MoveCursor(row, colName);
    return result;
}

// Returns 1 when the restore went through, 0 when a check or the work copy stopped it, and -1 when
// the restore was refused or failed.
std::int32_t TDataSentakuBox::RestoreData(const std::string& fixedFolder, bool keepCloud)
{
    // Cloud sharing is not part of this program: there is no cloud line to
    // keep.
    (void)keepCloud;
    const int row = PerfectGrid1->CurRow();
    const TDataListRec* rec = GetRowRecord(row);
    if (!rec)
        return 0;
    const std::string target = GetRowDataPath(row);
    const bool damaged = rec->DATA_STATUS == 1;
    TDataInfomation& info = DataInfomation();
    // Damaged data skips the checks; its database is disconnected first when it is connected.
    if (damaged) {
        if (DM && DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(target, false, false);
    } else {
        // The folder check runs only when the row has a period, that is when it holds data.
        if ((rec->KISHU != 0 || rec->KIMATU != 0) && !FolderAccepted(row, target))
            return 0;
        const std::uint8_t status = CheckDataStatus(target, false, true);
        if (status != DataStatusFree) {
            if (IsServerMode() && status == DataStatusInUse)
                ShowUserMessage(InUseRestore, TMsgDlgType::mtInformation);
            return 0;
        }
        if (!info.IsDataSiyouKengen(target))
            return 0;
    }
    const std::string source = AcceptedBackupFolder(fixedFolder);
    if (source.empty())
        return 0;
    // Asked again on both paths; here a damaged status also lets the restore go on.
    const std::uint8_t status = CheckDataStatus(target, false, true);
    if (status != DataStatusFree && status != DataStatusDamaged) {
        if (IsServerMode() && status == DataStatusInUse)
            ShowUserMessage(InUseRestore, TMsgDlgType::mtInformation);
        return 0;
    }
    const std::string sourceFile = Joined(source, BackupFileName);
    std::error_code ec;
    if (!fs::is_regular_file(sourceFile, ec)) {
        ShowUserMessage("この場所には、バックアップファイル(" + std::string(BackupFileName) + ")がありませんでした。",
                        TMsgDlgType::mtInformation);
        return 0;
    }

    // Set up only after the checks, so a restore that stops at a check leaves the folder's status
    // untouched.
    const StatusBack statusBack(info, target);
    TDataSentakuProgress progress(*this, QStringLiteral("復元中"), QStringLiteral("復元中、しばらくお待ちください…"),
                                  false);
    // In the server modes the row is locked for this operator meanwhile.
    struct RowLock {
        TDataSentakuBox& form;
        int row;
        bool set = false;
        ~RowLock()
        {
            if (!set)
                return;
            if (TDataListRec* locked = form.GetRowRecord(row)) {
                locked->DATALOCK = 0;
                RunAtEdge([&] { form.SaveRowRecord(*locked); });
                form.DataListRefresh(row);
            }
        }
    } rowLock{*this, row};
    if (IsServerMode()) {
        if (TDataListRec* locked = GetRowRecord(row)) {
            const std::int32_t group = SystemDef.GROUPID * 10000;
            // The lock holds the operator code reduced by the group: GROUPID 3 and OPCODE 30012
            // give 30012 % 30000 = 12. With GROUPID 0 the code stays as it is.
            locked->DATALOCK = group != 0 ? SystemDef.OPCODE % group : SystemDef.OPCODE;
            SaveRowRecord(*locked);
            rowLock.set = true;
        }
    }
    // The work folder is cleared of the backup, database and information files of an earlier
    // restore; this is why AcceptedBackupFolder refuses it as a backup place.
    for (const char* name : {BackupFileName, "qhacc.fdb", "qhacc.ini"})
        fs::remove(Joined(SystemDef.TempDir, name), ec);
    const std::string work = Joined(SystemDef.TempDir, BackupFileName);
    // The restore runs from a copy in the work folder, never from the backup itself.
    if (!ForceDir(SystemDef.TempDir) || !fs::copy_file(sourceFile, work, ec) || ec) {
        progress.Hide();
        ShowUserMessage(WorkCopyFailed, TMsgDlgType::mtWarning);
        return 0;
    }
    TBackupTrailerValues trailer;
    // hasTrailer is false when the backup carries no summary behind its end.
    const bool hasTrailer = trailer.GetBackupFileInfo(work, true);
    const std::int32_t result = RestoreChecked(row, target, work, trailer, hasTrailer, damaged);
    if (row < PerfectGrid1->Rows())
        PerfectGrid1->MoveCursor(row, colName);
    return result;
}

// Returns 1 or -1. Damaged data needs only the operator's consent, an empty target needs no
// checks, and a target with data must pass the merge-kind and data comparison first.
std::int32_t TDataSentakuBox::RestoreChecked(int row, const std::string& target, const std::string& backupFile,
                                             TBackupTrailerValues& trailer, bool hasTrailer, bool damaged)
{
    restoreSource_ = TRestoreSourceRec{};
    const bool hadData = DataFileExists(target);
    if (damaged) {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->CloseProgressDialog();
        if (!Confirmed(DamagedTarget))
            return -1;
    } else if (hadData) {
        SetProgressLabel(QStringLiteral("照合チェック中、しばらくお待ちください…"));
        TDataInfomationRec source;
        if (hasTrailer) {
            source = InfoOf(trailer);
        } else {
            // A backup without its summary tells what it holds only once it
            // is a database again: the work copy answers for it.
            const std::string workFolder = ExcludePathDelim(SystemDef.TempDir);
            // Restored without indexes into the work folder on the local host, only to read its
            // summary.
            TBackupRestoreThread job;
            job.Mode = 1;
            job.ProcessName = CallerName;
            job.ServerName = "127.0.0.1";
            job.DatabasePath = Joined(workFolder, DataDbFileName);
            job.BackupFilePath = backupFile;
            job.AskMyNumber = 0;
            job.RestoreWithIndexes = 0;
            if (!RunJob(job)) {
                if (xAnimeProgressDialog1)
                    xAnimeProgressDialog1->CloseProgressDialog();
                ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
                return -1;
            }
            DataInfomation().ReadIniFile(SystemDef.HOSTNAME, workFolder, source);
            // The trailer gets the summary read from the work copy, so the real restore carries
            // it.
            trailer = TrailerOf(source);
        }
        if (CheckGassanPattern(Restore, source, target) != 1)
            return -1;
    }
    if (!RestoreIntoTarget(row, target, backupFile, trailer, hadData))
        return -1;
    TakeRestoredData(row, target, hadData);
    return 1;
}

bool TDataSentakuBox::RestoreIntoTarget(int row, const std::string& target, const std::string& backupFile,
                                        const TBackupTrailerValues& trailer, bool hadData)
{
    // Earlier checks may have closed the progress dialog; it is shown again for the restore.
    if (xAnimeProgressDialog1 && !xAnimeProgressDialog1->Active)
        xAnimeProgressDialog1->ShowProgressDialog(this);
    SetProgressLabel(QStringLiteral("復元中、しばらくお待ちください…"));
    const std::uint8_t mode = ConnectionMode;
    if (DM && !DM->ServerDirExists(target, mode))
        DM->ServerMkDir(target, mode);
    TDataInfomation& info = DataInfomation();
    info.SetDataStatus(target, DataStatusRestoring);

    // A target that held data gets its database copied aside under SafetyCopyName. That copy goes
    // only after a successful restore; on failure it is moved back over the data file.
    const std::string dataFile = DataDbFileOfFolder(target);
    const std::string safety = Joined(target, SafetyCopyName);
    if (hadData && DM) {
        RemoveFile(safety);
        if (!DM->ServerFileCopy(dataFile, safety, mode)) {
            if (xAnimeProgressDialog1)
                xAnimeProgressDialog1->CloseProgressDialog();
            ShowUserMessage(SafetyCopyFailed, TMsgDlgType::mtWarning);
            return false;
        }
    }
    TBackupRestoreThread job;
    static_cast<TBackupTrailerValues&>(job) = trailer;
    job.Mode = 1;
    job.ProcessName = CallerName;
    job.Method = IsServerMode() ? 1 : 0;
    job.ServerName = SystemDef.HOSTNAME;
    job.DatabasePath = dataFile;
    job.BackupFilePath = backupFile;
    job.RestoreWithIndexes = 1;
    job.OfferMyNumberChoice = 1;
    job.LogMyNumber = 1;
    const bool ok = RunJob(job);
    if (DM) {
        if (ok) {
            RemoveFile(safety);
        } else {
            // Whatever the failed restore left goes: the data that was there
            // comes back, and an empty place stays empty.
            RemoveFile(dataFile);
            if (hadData)
                DM->ServerFileMove(safety, dataFile, mode);
        }
    }
    if (!ok) {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->CloseProgressDialog();
        ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        return false;
    }
    // Distributed data of a merged target that now holds another company
    // goes with the data it belonged to.
    const TDataListRec* rec = GetRowRecord(row);
    // Only in connection mode 0, for a merged target whose company name differs from the backup's.
    if (mode == 0 && rec && IsMerged(rec->GASSAN) && rec->SHOUGOU != trailer.SHOUGOU)
        RemoveChildRows(row, true);
    return true;
}

void TDataSentakuBox::TakeRestoredData(int row, const std::string& target, bool hadData)
{
    TDataInfomation& info = DataInfomation();
    // The information file still describes the data that was replaced.
    info.RefreshDataInfo(target, DataInfoSection);
    TDataInfomationRec restored;
    info.ReadIniFile(SystemDef.HOSTNAME, target, restored);
    // Kept here only when the target was empty. Otherwise CheckGassanPattern kept the summary, or
    // it stays as RestoreChecked reset it.
    if (!hadData)
        KeepRestoreSource(restored);
    // Runs before the second refresh: it writes the merge settings into the restored database,
    // which the refresh then reads.
    WriteGassanSettings(row);
    TCloudShareIO().ClearSetting(SystemDef.HOSTNAME, target);

    info.RefreshDataInfo(target, DataInfoSection);
    info.ReadIniFile(SystemDef.HOSTNAME, target, restored);
    info.UpdateDataInfomation(SystemDef.HOSTNAME, target, restored);
    TDataListRec* rec = GetRowRecord(row);
    if (!rec)
        return;
    rec->DATACODE = restored.CODE;
    rec->ENTTEXT = restored.DATALISTNAME.empty() ? restored.SHOUGOU : restored.DATALISTNAME;
    rec->DISPNAME = rec->ENTTEXT;
    rec->UPDATE_LOCK = restored.UPDATE_LOCK;
    // The merge kind of the restored data as kept in restoreSource_, or 0 when nothing was kept.
    rec->GASSAN = static_cast<std::uint8_t>(restoreSource_.GASSAN);
    rec->CLOUD = 0;
    rec->READ_ONLY = restored.READ_ONLY;
    rec->DATA_STATUS = 0;
    SaveRowRecord(*rec);
    DataListRefresh(row);
}

void TDataSentakuBox::KeepRestoreSource(const TDataInfomationRec& source)
{
    restoreSource_.SHOUGOU = source.SHOUGOU;
    restoreSource_.KISHU = TextToDateTime(source.KISHU);
    restoreSource_.KIMATU = TextToDateTime(source.KIMATU);
    restoreSource_.VERSION = std::to_string(source.VERSION1[0]) + "." + std::to_string(source.VERSION1[1]) + "." +
                             std::to_string(source.VERSION1[2]);
    restoreSource_.GASSAN = source.GASSANKBN;
}

// Writes the merge kind and child count into the restored database, from the source kind and the
// row's kind. In the server modes it writes 0 and 0. Merged onto merged writes the row's kind and
// its children, for example 1 onto 2 writes kind 2 with ChildCount. Merged or normal onto a child
// writes 10, a child onto normal or merged writes 0, and other pairs write nothing.
void TDataSentakuBox::WriteGassanSettings(int row)
{
    const TDataSentakuRec* entry = GetLoadedEntry(row);
    if (!entry || !DM)
        return;
    const std::int32_t from = restoreSource_.GASSAN;
    const std::int32_t to = entry->Data.GASSAN;
    std::int32_t kind = 0;
    std::int32_t count = 0;
    if (IsServerMode()) {
        kind = 0;
    } else if (IsMerged(from) && IsMerged(to)) {
        kind = to;
        count = entry->ChildCount;
    } else if ((IsMerged(from) && to == 10) || (from == 0 && to == 10)) {
        kind = 10;
    } else if (from == 10 && (to == 0 || IsMerged(to))) {
        kind = 0;
    } else {
        return;
    }
    const std::string folder = GetRowDataPath(row);
    // Nothing is written when the database cannot be connected; once connected, it is disconnected
    // again on every return.
    if (!DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false))
        return;
    struct Disconnect {
        const std::string& folder;
        ~Disconnect()
        {
            RunAtEdge([this] { DM->fnAccDatDisConnected(folder, true, true); });
        }
    } disconnect{folder};
    PutAccReg("基本設定", "合算データ区分", "整数", AccRegValue(kind));
    PutAccReg("基本設定", "合算データ数", "整数", AccRegValue(count));
}

std::int32_t TDataSentakuBox::CheckGassanPattern(const std::string& operation, const TDataInfomationRec& source,
                                                 const std::string& target)
{
    // Returns 1 to go on and 0 to stop.
    if (TrimZen(target).empty()) {
        ShowUserMessage(operation + "先のデータパスが不正です。\r", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return 0;
    }
    const std::uint8_t mode = ConnectionMode;
    // A target folder that does not exist is created and accepted, since there is no data to
    // compare.
    if (DM && !DM->ServerDirExists(target, mode)) {
        DM->ServerMkDir(target, mode);
        return 1;
    }
    if (!DataFileExists(target))
        return 1;
    TDataInfomation& info = DataInfomation();
    info.RefreshDataInfo(target, DataInfoSection);
    TDataInfomationRec current;
    info.ReadIniFile(SystemDef.HOSTNAME, target, current);
    const std::int32_t from = source.GASSANKBN;
    const std::int32_t to = current.GASSANKBN;
    // For example, normal data (0) onto a merged target (1) is refused, and merged 1 onto merged 2
    // is refused in either direction.
    const bool forbidden =
        ((from == 0 || from == 10) && IsMerged(to)) || (from == 1 && to == 2) || (from == 2 && to == 1);
    if (forbidden) {
        if (xAnimeProgressDialog1)
            xAnimeProgressDialog1->CloseProgressDialog();
        TMessageInfoRec box;
        InitMessageInfo(box);
        box.Kind = 1;
        box.Caption = "警告";
        box.Lines = {"以下のパターンの復元（貼付）は禁止されています。",
                     " ①通常データ       を 合算データ（合算本支店データ） へ",
                     " ②分散データ       を 合算データ（合算本支店データ） へ",
                     " ③合算データ       を 合算本支店データ へ", " ④合算本支店データ を 合算データ へ"};
        box.LabelText =
            operation + "先の合算データ区分が妥当ではありません。\rデータリストの空行を選んで処理を行って下さい。";
        ShowMessageBox(box);
        return 0;
    }
    const std::int32_t result = CompareDataInfo(operation, source, current);
    // Only an accepted restore keeps the source summary for TakeRestoredData.
    if (operation == Restore && result == 1)
        KeepRestoreSource(source);
    return result;
}

std::int32_t TDataSentakuBox::CompareDataInfo(const std::string& operation, const TDataInfomationRec& source,
                                              const TDataInfomationRec& target)
{
    const auto blank = [](const TDataInfomationRec& info) {
        return info.SHOUGOU.empty() && info.KISHU.empty() && info.KIMATU.empty();
    };
    // A summary with no company, start or end date cannot be compared, so the step stops.
    if (blank(source)) {
        ShowUserMessage(operation + "処理元のデータ情報が不正です。\r", TMsgDlgType::mtWarning);
        return 0;
    }
    if (blank(target)) {
        ShowUserMessage(operation + "処理先のデータ情報が不正です。\r", TMsgDlgType::mtWarning);
        return 0;
    }
    std::vector<std::string> lines;
    const auto pair = [&](const std::string& from, const std::string& to) {
        lines.push_back("　【" + operation + "元】：" + from);
        lines.push_back("　【" + operation + "先】：" + to);
    };
    if (source.SHOUGOU != target.SHOUGOU) {
        lines.push_back("会社名に違いがありました。");
        pair(source.SHOUGOU, target.SHOUGOU);
        if (ConnectionMode == 0 && operation == Restore && IsMerged(target.GASSANKBN)) {
            lines.push_back("　注）" + operation + "を続行した場合は配下の分散データは削除されます。");
            lines.emplace_back();
        }
    }
    if (TextToDateTime(source.KISHU) != TextToDateTime(target.KISHU)) {
        lines.push_back("期首に違いがありました。");
        pair(DateText(source.KISHU), DateText(target.KISHU));
    }
    if (TextToDateTime(source.KIMATU) != TextToDateTime(target.KIMATU)) {
        lines.push_back("期末に違いがありました。");
        pair(DateText(source.KIMATU), DateText(target.KIMATU));
    }
    // Only a drop counts: a source with 120 entries against a target with 150 is listed, while 150
    // against 120 is not.
    if (source.TOTALSIWAKE < target.TOTALSIWAKE) {
        lines.push_back("仕訳件数(修正・削除仕訳含む)が減っています。");
        pair(IntToKingakuStr(source.TOTALSIWAKE) + " 件", IntToKingakuStr(target.TOTALSIWAKE) + " 件");
    }
    if (lines.empty())
        return 1;
    if (xAnimeProgressDialog1)
        xAnimeProgressDialog1->CloseProgressDialog();
    TMessageInfoRec box;
    InitMessageInfo(box);
    box.Kind = 2;
    box.Caption = "データ照合チェックの結果";
    box.LabelText = "以下の項目に違いが検出されました。";
    box.Lines = std::move(lines);
    box.AgreeText = "データ" + operation + "処理の続行に同意します。";
    // Returns 1 when nothing differs or when the operator agrees to go on, and 0 otherwise.
    return ShowMessageBox(box) == 1 ? 1 : 0;
}
