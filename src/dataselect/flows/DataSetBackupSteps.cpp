/*
 * Helpers shared by the steps that save a data set into a backup file and restore one from it.
 * They check a chosen folder against the work folder, run the engine's job while polling for its
 * end, and map a data summary to and from a backup's trailer. They also journal a step before it
 * marks a folder or locks a row. Three guards undo a step's marks in their destructors: freeing
 * the folder's state, unlocking and rereading the row, and putting back a data file set aside when
 * a restore does not finish.
 */
#include "dataselect/flows/DataSetBackupSteps.h"

#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/text/StringUtils.h"
#include "platform/NumberText.h"

#include <filesystem>

namespace {

constexpr const char* NotSelectable = "このフォルダは選択出来ません。他の場所を選んで下さい。";
constexpr const char* NoLocation = "保存先の場所が指定されていません。\r処理を中止します。";
// A data folder's database while a restore goes over it.
constexpr const char* SafetyCopyName = "qhacc.rs_";
// The restore as the next start names it when it never ended.
constexpr const char* RestoreStepName = "データの復元";

// Both sides lose their trailing delimiter and are compared with ==, so "C:\Work\" matches
// "C:\Work", but paths that differ in letter case do not. An empty folder never matches, even an
// empty tempDir.
bool SameFolder(const std::string& a, const std::string& b)
{
    return !a.empty() && ExcludePathDelim(a) == ExcludePathDelim(b);
}

}  // namespace

// The delete is tried only when the file is there, so a file already gone is not treated as a
// failure.
void RemoveDataServerFile(TDM& dm, std::uint8_t connectionMode, const std::string& path)
{
    if (dm.ServerFileExists(path, connectionMode))
        dm.ServerFileDelete(path, connectionMode, false);
}

void RemoveDataServerFile(IDataServerFiles& files, const std::string& path)
{
    if (files.FileExists(path))
        files.FileDelete(path);
}

std::string AcceptedBackupFolder(const std::string& fixedFolder, const std::string& tempDir)
{
    // A folder that is empty after TrimZen and losing its delimiter gets the error box. Either
    // refusal returns "", which callers read as stop.
    const std::string folder = ExcludePathDelim(TrimZen(fixedFolder));
    if (folder.empty()) {
        ShowUserMessage(NoLocation, TMsgDlgType::mtError);
        return {};
    }
    if (SameFolder(folder, tempDir)) {
        ShowUserMessage(NotSelectable, TMsgDlgType::mtInformation);
        return {};
    }
    return folder;
}

std::optional<std::string> AskedBackupFolder(const std::function<std::optional<std::string>()>& ask,
                                             const std::string& tempDir)
{
    // Only an answer equal to the work folder is asked again. A cancel (nullopt) or an empty
    // answer is returned as it came, without normalizing.
    while (true) {
        std::optional<std::string> folder = ask();
        if (!folder || folder->empty())
            return folder;
        *folder = ExcludePathDelim(*folder);
        if (!SameFolder(*folder, tempDir))
            return folder;
        ShowUserMessage(NotSelectable, TMsgDlgType::mtInformation);
    }
}

bool Confirmed(const std::string& question)
{
    return ShowUserMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk;
}

bool RunBackupJob(TBackupRestoreThread& job)
{
    // The job starts here and is polled every 300 ms until it ends. The result counts as success
    // only when Success is exactly 1.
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
    TBackupTrailerValues trailer;
    trailer.SHOUGOU = info.SHOUGOU;
    trailer.KISHU = info.KISHU;
    trailer.KIMATU = info.KIMATU;
    trailer.SIWAKE = info.SIWAKE;
    trailer.TOTALSIWAKE = info.TOTALSIWAKE;
    // The three version numbers are joined with dots, e.g. {3,1,0} gives "3.1.0"; InfoOf reads
    // this form back.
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

bool FolderDataInUse(TDataSentakuContext& context, const std::string& folder)
{
    return TDataFolderCheck(context).CheckDataStatus(folder, false, false) == DataStatusInUse;
}

bool RowFolderSound(TDataSentakuContext& context, int row, const std::string& folder)
{
    // Data in use is reported sound without running the data check; the caller's own look at the
    // folder state tells the operator.
    if (FolderDataInUse(context, folder))
        return true;
    // Only data found damaged is marked and held back; data the check could
    // not validate is backed up as it is.
    if (context.CompanyData().DataCheck(context.Facts().HostName, folder, 0, false) != DataCheckDamaged)
        return true;
    // The row is marked and then reread, so the grid shows the damage before the step stops.
    context.Rows.MarkDamaged(row);
    TDataListRefresh(context).Run(row);
    return false;
}

std::unique_ptr<TDataStepJournal> JournalDataStep(TDataSentakuContext& context, int row, TDataStepRecord record,
                                                  const std::string& failure)
{
    const TDataSentakuFacts facts = context.Facts();
    // The mode is always recorded. The row, place, group and lock holder are added only in the
    // server modes, and only when the row has a record.
    record.Mode = static_cast<std::uint8_t>(facts.Mode);
    if (context.ServerMode()) {
        if (const TDataListRec* rec = context.Rows.RowRecord(row)) {
            record.Rec = rec->REC;
            record.DataPlace = context.List.Store().DataPlaceRec;
            record.GroupId = facts.GroupId;
            record.LockHolder = facts.OperatorNumber(facts.OpCode);
        }
    }
    return JournalDataStepOrTell(facts.TempDir, std::move(record), failure);
}

std::optional<std::unique_ptr<TDataStepJournal>> JournalStateStep(TDataSentakuContext& context, int row,
                                                                  TDataStepRecord record, const std::string& failure)
{
    // An engaged optional with a null pointer means no journal is needed. It is kept distinct from
    // nullopt, which means the journal failed and the operator was told.
    if (context.ServerMode())
        return std::unique_ptr<TDataStepJournal>();
    std::unique_ptr<TDataStepJournal> journal = JournalDataStep(context, row, std::move(record), failure);
    if (!journal)
        return std::nullopt;
    return journal;
}

TFolderFreedAtEnd::~TFolderFreedAtEnd()
{
    if (kept_)
        return;
    std::error_code ec;
    // In the server modes the state is always reset. Locally it is reset only while the folder
    // still exists as a directory; the error_code form keeps the check from throwing in a
    // destructor.
    if (TDataSentakuFacts::IsServerMode(static_cast<db::ConnectionMode>(info_.ConnectionMode)) ||
        std::filesystem::is_directory(folder_, ec))
        info_.SetDataStatus(folder_, DataStatusFree);
}

TRowLockedMeanwhile::TRowLockedMeanwhile(TDataSentakuContext& context, int row) : ctx_(context), row_(row)
{
    if (!ctx_.ServerMode())
        return;
    // set_ is raised only when a lock was written, so the destructor clears nothing it did not
    // set.
    if (TDataListRec* locked = ctx_.Rows.RowRecord(row_)) {
        const TDataSentakuFacts facts = ctx_.Facts();
        locked->DATALOCK = facts.OperatorNumber(facts.OpCode);
        TDataListRefresh(ctx_).SaveRowRecord(*locked);
        set_ = true;
        // The screen stays in sight behind the step's windows: it shows the
        // lock the list now holds.
        ctx_.Rows.ShowLockHolder(row_, locked->DATALOCK);
    }
}

TRowLockedMeanwhile::~TRowLockedMeanwhile()
{
    if (!set_)
        return;
    if (TDataListRec* locked = ctx_.Rows.RowRecord(row_)) {
        locked->DATALOCK = 0;
        ctx_.Rows.ShowLockHolder(row_, 0);
        // The row is saved with the lock cleared before it is reread, so the reread shows the row
        // free.
        RunAtEdge([&] { TDataListRefresh(ctx_).SaveRowRecord(*locked); });
        RunAtEdge([&] { TDataListRefresh(ctx_).Run(row_); });
    }
}

TDataFileAside::TDataFileAside(const TDataSentakuContext& context, std::string folder, bool hadData)
    : TDataFileAside(context.Facts().Mode, context.Program.ServerFiles(context.Facts().Mode), context.Facts().TempDir,
                     std::move(folder), hadData)
{}

TDataFileAside::TDataFileAside(db::ConnectionMode mode, std::unique_ptr<IDataServerFiles> files,
                               const std::string& tempDir, std::string folder, bool hadData)
    : mode_(mode), files_(std::move(files)), folder_(std::move(folder)), hadData_(hadData)
{
    // Without earlier data nothing is copied and kept_ stays true. Finish(false) then only removes
    // what the restore wrote, leaving the place empty.
    if (!hadData_)
        return;
    const std::string safety = IncludePathDelim(folder_) + SafetyCopyName;
    if (!TDataSentakuFacts::IsServerMode(mode_)) {
        try {
            local_.emplace(tempDir, DataDbFileOfFolder(folder_), safety, RestoreStepName, TDataFileSetAside::TBy::Copy);
        } catch (const std::exception& error) {
            kept_ = false;
            // A data file that cannot be read is no fault of its place.
            const auto* failure = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
            // A filesystem error on the data file itself leaves cause_ empty. Any other error,
            // such as one on the safety copy or the journal, records its system cause.
            if (!failure || failure->path1() != DataDbFileOfFolder(folder_))
                cause_ = SystemCauseOf(error);
        }
        return;
    }
    // A leftover safety copy is removed first, and whether the data was kept aside is exactly what
    // FileCopy reports.
    RemoveDataServerFile(*files_, safety);
    kept_ = files_->FileCopy(DataDbFileOfFolder(folder_), safety);
}

TDataFileAside::~TDataFileAside()
{
    // A kept copy that was never finished is put back as after a failed restore.
    if (kept_ && !finished_)
        RunAtEdge([this] { Finish(false); });
}

void TDataFileAside::Finish(bool restored)
{
    // finished_ is set even when nothing was kept, so the destructor never acts twice.
    finished_ = true;
    if (!kept_)
        return;
    if (local_) {
        if (restored)
            local_->Done();
        else
            local_->PutBack();
        return;
    }
    const std::string safety = IncludePathDelim(folder_) + SafetyCopyName;
    if (restored) {
        RemoveDataServerFile(*files_, safety);
        return;
    }
    const std::string dataFile = DataDbFileOfFolder(folder_);
    // On failure the restored file is removed first. The safety copy is then moved back into place
    // only when there was data to keep.
    RemoveDataServerFile(*files_, dataFile);
    if (hadData_)
        files_->FileMove(safety, dataFile);
}
