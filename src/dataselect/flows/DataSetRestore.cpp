#include "dataselect/flows/DataSetRestore.h"

#include "dataselect/CloudShareIO.h"
#include "dataselect/flows/CloudSharePreStep.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/DataStepHold.h"
#include "dataselect/flows/GassanSettings.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/PrivateFile.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/EraText.h"
#include "foundation/program/InstallationNames.h"
#include "platform/IniFile.h"

#include <fcntl.h>

#include <exception>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* Restore = "復元";
constexpr const char* CloudShared = "クラウドシェアデータのため復元処理は行えません。";
constexpr const char* InUseRestore = "このデータは他のオペレータが使用中のため復元処理は行えません。";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダではないため復元処理は行えません。";
constexpr const char* WorkCopyFailed = "ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。";
constexpr const char* DamagedTarget =
    "このデータは破損データのため、データ間の照合チェックは行わずに復元を行います。\rよろしいですか？";
constexpr const char* SafetyCopyFailed = "データベースの復元に失敗しました。\r復元先のデータを退避出来ませんでした。";
constexpr const char* JournalFailed = "データベースの復元に失敗しました。\r復元の記録を書き込めませんでした。";
// A file the restore must write on its way (the target's state, where the
// data came without its information file) could not be written.
constexpr const char* StateNotWritten =
    "データベースの復元に失敗しました。\r復元先のデータの状態を書き込めませんでした。\rデータベースの復元処理を中止しました。";
constexpr const char* RestoredOpened =
    "データベースの復元に失敗しました。\r復元したデータを他のプログラムが開きました。";
// The restore as the next start names it when it never ended.
constexpr const char* RestoreStepName = "データの復元";

std::string Joined(const std::string& folder, const std::string& name)
{
    return IncludePathDelim(folder) + name;
}

// Whether the state lets a restore go over the folder; a state that does
// not is explained in the server modes, where another operator may hold it.
bool RestorableState(std::uint8_t status, bool damagedAllowed, bool serverMode)
{
    if (status == DataStatusFree || (damagedAllowed && status == DataStatusDamaged))
        return true;
    if (serverMode && status == DataStatusInUse)
        ShowUserMessage(InUseRestore, TMsgDlgType::mtInformation);
    return false;
}

// The step's work copies in this computer's work folder: the backup, and
// the database a backup without its summary is read from, with its
// information file. They hold a company's books: readable by the user alone
// while they exist, and gone with the step (what an earlier, killed step
// left goes first).
class TLocalWorkCopies final {
public:
    explicit TLocalWorkCopies(std::string folder) : folder_(std::move(folder)) { Remove(); }
    ~TLocalWorkCopies() { Remove(); }
    TLocalWorkCopies(const TLocalWorkCopies&) = delete;
    TLocalWorkCopies& operator=(const TLocalWorkCopies&) = delete;

    // The backup copied in as a private file; false when it cannot be.
    bool TakeBackup(const std::string& source, const std::string& work) const
    {
        try {
            const platform::UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
            if (!from)
                return false;
            const platform::UniqueFd to = CreatePrivateFile(work);
            CopyFileBytes(from.Get(), to.Get(), source, work, TCopyFlush::None);
            return true;
        } catch (const std::exception&) {
            std::error_code ec;
            fs::remove(work, ec);
            return false;
        }
    }

private:
    void Remove() const noexcept
    {
        std::error_code ec;
        for (const char* name : {BackupFileName, "qhacc.fdb", "qhacc.ini"})
            fs::remove(Joined(folder_, name), ec);
    }

    std::string folder_;
};

// The operator's work folder on the server for a backup read there: made
// when missing, removed with what it holds when the restore ends.
class TServerWorkFolder final {
public:
    explicit TServerWorkFolder(const TDataSentakuContext& context)
        : path_(IncludePathDelim(context.Facts().ServerTempDir) + std::to_string(context.Facts().OpCode)),
          files_(context.ServerFiles())
    {
        if (!files_->DirExists(path_))
            files_->MkDir(path_);
    }
    ~TServerWorkFolder()
    {
        RunAtEdge([this] {
            if (files_->DirExists(path_))
                files_->RmDir(path_);
        });
    }
    TServerWorkFolder(const TServerWorkFolder&) = delete;
    TServerWorkFolder& operator=(const TServerWorkFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<IDataServerFiles> files_;
};

}  // namespace

TRestoreResult TDataSetRestore::Run(const std::string& fixedFolder, bool keepCloud)
{
    return RunFrom(
        [this, &fixedFolder](const std::string&) {
            return TBackupSource{AcceptedBackupFolder(fixedFolder, ctx_.Facts().TempDir), false};
        },
        keepCloud);
}

TRestoreResult TDataSetRestore::Run(IBackupLocations& locations, bool keepCloud)
{
    return RunFrom(
        [this, &locations](const std::string& target) {
            const std::optional<std::string> folder =
                AskedBackupFolder([&] { return locations.RestoreFolder(); }, ctx_.Facts().TempDir);
            if (!folder)
                return TBackupSource{};
            // The program's default place is the data's own folder, which
            // in the server modes only the server reaches.
            if (folder->empty())
                return TBackupSource{target, ctx_.ServerMode()};
            return TBackupSource{*folder, false};
        },
        keepCloud);
}

TRestoreResult TDataSetRestore::RunFrom(const std::function<TBackupSource(const std::string&)>& chooseSource,
                                        bool keepCloud)
{
    try {
        return RunSteps(chooseSource, keepCloud);
    } catch (const IniFileError& error) {
        // What the restore had marked is set back as it unwound; the cause
        // comes first in the program's words, the reason after.
        ctx_.Screen.HideProgress();
        ShowUserMessage(LedByKnownCause(SystemCauseOf(error), StateNotWritten) + "\r" + error.what(),
                        TMsgDlgType::mtWarning);
        return TRestoreResult::Stopped;
    }
}

TRestoreResult TDataSetRestore::RunSteps(const std::function<TBackupSource(const std::string&)>& chooseSource,
                                         bool keepCloud)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const int row = rows.CurrentRow();
    const TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TRestoreResult::Stopped;
    const std::string target = rows.RowDataPath(row);
    // The restore replaces what the target folder holds: never a folder
    // that holds more than data.
    if (!IsDataFolderPlace(target, ctx_.Facts()) || HoldsAnotherRowsData(ctx_, row, target)) {
        ShowUserMessage(NotADataFolder, TMsgDlgType::mtWarning);
        return TRestoreResult::Stopped;
    }
    const bool damaged = rec->DATA_STATUS == 1;
    TDataInfomation& info = ctx_.DataInfomation();
    TDataFolderCheck folderCheck(ctx_);
    if (damaged) {
        ICompanyDataLink& company = ctx_.CompanyData();
        if (company.Connected())
            company.Disconnect(target, false, false);
    } else {
        if ((rec->KISHU != 0 || rec->KIMATU != 0) && !RowFolderSound(ctx_, row, target))
            return TRestoreResult::Stopped;
        if (rec->CLOUD == 1 && TDM::IsCloudShareMode(false)) {
            if (!keepCloud) {
                ShowUserMessage(CloudShared, TMsgDlgType::mtInformation);
                return TRestoreResult::Stopped;
            }
            cloudLine_ = TCloudShareIO(ctx_.CompanyData(), ctx_.Facts().Mode).GetSetting(ctx_.Facts().HostName, target);
        }
        if (!RestorableState(folderCheck.CheckDataStatus(target, false, true), false, ctx_.ServerMode()))
            return TRestoreResult::Stopped;
        if (!info.IsDataSiyouKengen(target))
            return TRestoreResult::Stopped;
    }
    const TBackupSource source = chooseSource(target);
    if (source.Folder.empty())
        return TRestoreResult::Stopped;
    if (!RestorableState(folderCheck.CheckDataStatus(target, false, true), true, ctx_.ServerMode()))
        return TRestoreResult::Stopped;
    const std::string sourceFile = Joined(source.Folder, BackupFileName);
    std::error_code ec;
    const bool there =
        source.OnServer ? ctx_.ServerFiles()->FileExists(sourceFile) : fs::is_regular_file(sourceFile, ec);
    if (!there) {
        ShowUserMessage("この場所には、バックアップファイル(" + std::string(BackupFileName) + ")がありませんでした。",
                        TMsgDlgType::mtInformation);
        return TRestoreResult::Stopped;
    }

    // Before the folder and the row are marked, so that a restore that
    // never ends does not hold them for ever; it settles them last.
    TDataStepRecord step;
    step.StepName = RestoreStepName;
    step.Kind = TDataStepKind::Restore;
    step.Folder = target;
    step.Status = DataStatusRestoring;
    step.HadData = folderCheck.DataFileExists(target);
    const std::unique_ptr<TDataStepJournal> journal = JournalDataStep(ctx_, row, std::move(step), JournalFailed);
    if (!journal)
        return TRestoreResult::Stopped;
    journal_ = journal.get();
    const struct TJournalInUse {
        TDataStepJournal*& Journal;
        ~TJournalInUse() { Journal = nullptr; }
    } inUse{journal_};
    TFolderFreedAtEnd freed(info, target);
    const auto progress = ctx_.Screen.OpenProgress("復元中", "復元中、しばらくお待ちください…", false);
    const TRowLockedMeanwhile rowLock(ctx_, row);
    const TLocalWorkCopies workCopies(ctx_.Facts().TempDir);
    TBackupAt backup;
    std::optional<TServerWorkFolder> serverWork;
    if (source.OnServer) {
        // The backup stays on the server and is read there; what the checks
        // need of it comes from a work copy in the operator's folder there.
        serverWork.emplace(ctx_);
        backup = {sourceFile, serverWork->Path(), true, {}, false};
    } else {
        const std::string work = Joined(ctx_.Facts().TempDir, BackupFileName);
        if (!ForceDir(ctx_.Facts().TempDir) || !workCopies.TakeBackup(sourceFile, work)) {
            ctx_.Screen.HideProgress();
            ShowUserMessage(WorkCopyFailed, TMsgDlgType::mtWarning);
            return TRestoreResult::Stopped;
        }
        backup = {work, ExcludePathDelim(ctx_.Facts().TempDir), false, {}, false};
        backup.HasTrailer = backup.Trailer.GetBackupFileInfo(work, true);
    }
    const TRestoreResult result = RestoreChecked(row, target, backup, damaged, keepCloud, freed);
    if (row < rows.Rows())
        rows.MoveCursorToName(row);
    return result;
}

TRestoreResult TDataSetRestore::RestoreChecked(int row, const std::string& target, TBackupAt& backup, bool damaged,
                                               bool keepCloud, TFolderFreedAtEnd& freed)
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
        if (backup.HasTrailer) {
            source = InfoOf(backup.Trailer);
        } else {
            // A backup without its summary tells what it holds only once it
            // is a database again: the work copy answers for it.
            TBackupRestoreThread job;
            job.Mode = 1;
            job.ProcessName = BackupCallerName;
            job.ServerName = backup.OnServer ? ctx_.Facts().HostName : "127.0.0.1";
            job.DatabasePath = Joined(backup.WorkFolder, DataDbFileName);
            job.BackupFilePath = backup.File;
            job.AskMyNumber = 0;
            job.RestoreWithIndexes = 0;
            if (!RunBackupJob(job)) {
                ctx_.Screen.HideProgress();
                ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
                return TRestoreResult::Refused;
            }
            std::error_code ec;
            if (!backup.OnServer)
                fs::permissions(job.DatabasePath, fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::replace, ec);
            ctx_.DataInfomation().ReadIniFile(ctx_.Facts().HostName, backup.WorkFolder, source);
            backup.Trailer = TrailerOf(source);
        }
        const TOverwriteCheck check = TDataOverwriteCheck(ctx_).CheckGassanPattern(Restore, source, target);
        if (check == TOverwriteCheck::Refused)
            return TRestoreResult::Refused;
        if (check == TOverwriteCheck::Agreed)
            KeepRestoreSource(source);
    }
    // The restore acts from here: the target is held until its data file
    // stands and its marks are written. Where another program opened it
    // while the questions stood open, nothing of it changes, its holder's
    // mark included.
    // Held, a stand-alone target's state is read once more: a mark another
    // computer wrote meanwhile refuses it as well. (In the server modes the
    // row is this step's own lock by now, and the server's attachments
    // stand in the way of the engine's restore.)
    ctx_.Screen.HideProgress();
    // A merged target's children go or are replaced with it: one another
    // program has open refuses the whole restore before anything.
    std::optional<TDataStepHold> hold =
        HoldStepData(ctx_, ctx_.ServerMode() ? std::vector<std::string>{target} : WithDataFoldersWithin({target}));
    if (!hold || (!ctx_.ServerMode() &&
                  !RestorableState(TDataFolderCheck(ctx_).CheckDataStatus(target, false, true), true, false))) {
        freed.Keep();
        return TRestoreResult::Refused;
    }
    hold_ = &*hold;
    const struct THoldInUse {
        TDataStepHold*& Hold;
        ~THoldInUse() { Hold = nullptr; }
    } holdInUse{hold_};
    if (!RestoreIntoTarget(row, target, backup, hadData))
        return TRestoreResult::Refused;
    TakeRestoredData(row, target, hadData, keepCloud);
    return TRestoreResult::Restored;
}

bool TDataSetRestore::RestoreIntoTarget(int row, const std::string& target, const TBackupAt& backup, bool hadData)
{
    ctx_.Screen.ShowProgress();
    ctx_.Screen.SetProgressLabel("復元中、しばらくお待ちください…");
    const TDataSentakuFacts facts = ctx_.Facts();
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    const bool local = !facts.ServerMode();
    if (!files->DirExists(target)) {
        files->MkDir(target);
        // What the start may set back in the folder is what the step made.
        if (journal_ && local && !journal_->FolderMade()) {
            ctx_.Screen.HideProgress();
            ShowUserMessage(JournalFailed, TMsgDlgType::mtWarning);
            return false;
        }
    }
    TDataInfomation& info = ctx_.DataInfomation();
    info.SetDataStatus(target, DataStatusRestoring);

    const std::string dataFile = DataDbFileOfFolder(target);
    TDataFileAside aside(ctx_, target, hadData);
    if (!aside.Kept()) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(LedByKnownCause(aside.NotKeptCause(), SafetyCopyFailed), TMsgDlgType::mtWarning);
        return false;
    }
    // The copy counts as whole only once the journal says so; a restore
    // that could not say it must not go over the data.
    if (journal_ && hadData && !journal_->MarkKeptWhole()) {
        aside.Finish(false);
        ctx_.Screen.HideProgress();
        ShowUserMessage(JournalFailed, TMsgDlgType::mtWarning);
        return false;
    }
    TBackupRestoreThread job;
    static_cast<TBackupTrailerValues&>(job) = backup.Trailer;
    job.Mode = 1;
    job.ProcessName = BackupCallerName;
    // A backup on the server is read there by the engine itself.
    job.Method = facts.ServerMode() && !backup.OnServer ? 1 : 0;
    job.ServerName = facts.HostName;
    job.DatabasePath = dataFile;
    // Into a blank place of this computer the engine writes under a name of
    // the step's own, which takes the data file's name only once whole: a
    // restore that never ends leaves nothing at the data file's name, and
    // the next start removes exactly the file the journal names.
    std::string restoring;
    if (local && !hadData && journal_) {
        try {
            restoring = NewRestoringName(target);
        } catch (const std::exception&) {
        }
        if (restoring.empty() || !journal_->Restoring(restoring)) {
            ctx_.Screen.HideProgress();
            ShowUserMessage(JournalFailed, TMsgDlgType::mtWarning);
            return false;
        }
        job.DatabasePath = restoring;
    }
    job.BackupFilePath = backup.File;
    job.RestoreWithIndexes = 1;
    job.OfferMyNumberChoice = 1;
    job.LogMyNumber = 1;
    bool ok = RunBackupJob(job);
    if (!restoring.empty()) {
        // Held before it takes the data file's name.
        if (ok && !hold_->Add(restoring)) {
            ok = false;
            job.ErrorMessage = RestoredOpened;
            job.ErrorDetail = dataFile;
        } else if (ok && !journal_->PutRestoredInPlace(restoring, dataFile)) {
            ok = false;
            job.ErrorMessage = "データベースの復元に失敗しました。\r" + dataFile;
            job.ErrorDetail = std::error_code(errno, std::generic_category()).message();
        }
        DropRestoring(restoring);
    }
    aside.Finish(ok);
    // The engine wrote the data file anew, or the copy aside came back over
    // it: another file, held before the hold of the one it replaced goes.
    // Another program can only have opened it past the marks in this
    // instant; the step's marks then still go back as the step leaves them.
    if (hadData)
        hold_->Renew(target);
    // A failed restore's data is decided only once what it set aside is
    // back, which the journal's settling sees for itself.
    if (journal_ && ok)
        journal_->MarkDone();
    if (!ok) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        return false;
    }
    // Distributed data of a merged target that now holds another company
    // goes with the data it belonged to.
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (facts.Mode == db::ConnectionMode::StandAlone && rec && IsMergedData(rec->GASSAN) &&
        rec->SHOUGOU != backup.Trailer.SHOUGOU)
        TDataListRefresh(ctx_).RemoveChildRows(row, true);
    return true;
}

void TDataSetRestore::TakeRestoredData(int row, const std::string& target, bool hadData, bool keepCloud)
{
    TDataInfomation& info = ctx_.DataInfomation();
    const std::string host = ctx_.Facts().HostName;
    // The information file still describes the data that was replaced.
    info.RefreshDataInfo(target, DataInfoSection);
    TDataInfomationRec restored;
    info.ReadIniFile(host, target, restored);
    if (!hadData)
        KeepRestoreSource(restored);
    WriteGassanSettings(row);
    TCloudShareIO cloud(ctx_.CompanyData(), ctx_.Facts().Mode);
    cloud.ClearSetting(host, target);
    // Data carried through its own place keeps the cloud area it had.
    const bool cloudKept = keepCloud && cloudLine_ > 0 && cloud.SetSetting(host, target, cloudLine_);

    info.RefreshDataInfo(target, DataInfoSection);
    info.ReadIniFile(host, target, restored);
    info.UpdateDataInfomation(host, target, restored);
    TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return;
    rec->DATACODE = restored.CODE;
    rec->ENTTEXT = restored.DATALISTNAME.empty() ? restored.SHOUGOU : restored.DATALISTNAME;
    rec->DISPNAME = rec->ENTTEXT;
    rec->UPDATE_LOCK = restored.UPDATE_LOCK;
    rec->GASSAN = static_cast<std::uint8_t>(ctx_.RestoreSource.GASSAN);
    rec->CLOUD = cloudKept ? 1 : 0;
    rec->READ_ONLY = restored.READ_ONLY;
    rec->DATA_STATUS = 0;
    TDataListRefresh refresh(ctx_);
    refresh.SaveRowRecord(*rec);
    refresh.Run(row);
    // Data that kept its cloud area goes up at once, so that the area holds
    // what was restored; when it cannot, the restore ends here.
    if (TCloudSharePreStep(ctx_).SendRestored(row))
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
    if (!entry)
        return;
    const std::optional<TGassanSettings> settings =
        GassanSettingsAfterCopy(ctx_.RestoreSource.GASSAN, entry->Data.GASSAN, entry->ChildCount, ctx_.ServerMode());
    if (settings)
        WriteGassanSettingsOf(ctx_.CompanyData(), ctx_.Facts().HostName, ctx_.Rows.RowDataPath(row), settings->Kind,
                              settings->Count);
}
