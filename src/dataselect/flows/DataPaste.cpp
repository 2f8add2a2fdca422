#include "dataselect/flows/DataPaste.h"

#include "dataselect/CloudShareIO.h"
#include "dataselect/ServerAreaList.h"
#include "dataselect/flows/CloudSharePreStep.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/DataStepHold.h"
#include "dataselect/flows/FolderContentsReplace.h"
#include "dataselect/flows/GassanSettings.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/EdgeGuard.h"
#include "platform/IniFile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* PasteWord = "貼り付け";

constexpr const char* DamagedChild =
    "合算・分散データに破損したデータが存在するため、データのコピーを中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
    "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。";
constexpr const char* InUseCopy = "このデータは他のオペレータが使用中です。コピーしますか？";
constexpr const char* CloudTarget = "クラウドシェアデータのため貼り付け処理は行えません。";
constexpr const char* SameBlock = "同ブロックの分散入力データからの貼り付けは行えません。";
constexpr const char* InUsePaste = "このデータは他のオペレータが使用中のため貼り付けは行えません。";
constexpr const char* DamagedTarget =
    "このデータは破損データのため、データ間の照合チェックは行わずに貼り付けを行います。\rよろしいですか？";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダではないため貼り付けは行えません。";
constexpr const char* NestedTarget = "貼付先にコピー元のパスが含まれています。処理を中断します。";
constexpr const char* CopyJournalFailed = "データのコピーに失敗しました。\rコピーの記録を書き込めませんでした。";
constexpr const char* PasteJournalFailed = "データのコピーに失敗しました。\r貼り付けの記録を書き込めませんでした。";
// The steps as the next start names them when they never ended.
constexpr const char* CopyStepName = "データのコピー";
constexpr const char* PasteStepName = "データの貼り付け";
constexpr const char* NewFileTaken = "貼り付けたデータを他のプログラムが開きました。";
constexpr const char* TargetNotKept = "データのコピーに失敗しました。\r貼り付け先のデータを退避出来ませんでした。";

void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation);
}

// Whether inner lies inside outer (below it, not outer itself).
bool Contains(const std::string& outer, const std::string& inner)
{
    const std::string prefix = IncludePathDelim(outer);
    return inner.size() > prefix.size() && inner.compare(0, prefix.size(), prefix) == 0;
}

// Copy mode ends with the paste, however the paste ends.
struct TCopyModeEndsAfter {
    TDataSentakuContext& context;
    ~TCopyModeEndsAfter()
    {
        RunAtEdge([this] { EndCopyMode(context); });
    }
};

}  // namespace

TDataPasteResult TDataPaste::Run(int row)
{
    if (!ctx_.Copy.Active)
        return Copy(row);
    const TCopyModeEndsAfter ends{ctx_};
    ctx_.Copy.Active = false;
    const TDataCopySource source = ctx_.Copy;
    try {
        return Paste(row, source);
    } catch (const IniFileError& error) {
        // A state the paste must write on its way (a target folder without
        // its information file yet, which cannot be made there) stops it
        // as any refused paste: the cause first in the program's words,
        // then that the paste stopped, the reason last. What it had marked
        // is set back as it unwound.
        ctx_.Screen.HideProgress();
        TContentsReplaced failure;
        failure.Cause = SystemCauseOf(error);
        failure.Reason = error.what();
        ShowUserMessage(PasteFailureText(failure), TMsgDlgType::mtError);
        return TDataPasteResult::Failed;
    }
}

TDataPasteResult TDataPaste::Copy(int row)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TDataPasteResult::Refused;
    if (!TCloudSharePreStep(ctx_).Run(row))
        return TDataPasteResult::Refused;
    const std::string folder = rows.RowDataPath(row);
    if (!RowFolderSound(ctx_, row, folder))
        return TDataPasteResult::Refused;
    const TDataSentakuRec* entry = rows.IsChildRow(row) ? nullptr : rows.LoadedEntry(row);
    if (entry && IsMergedData(rec->GASSAN)) {
        for (const TDataListRec& child : entry->Children) {
            if (child.DATA_STATUS == 1) {
                Inform(DamagedChild);
                return TDataPasteResult::Refused;
            }
        }
    }
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(folder, true, true);
    const bool passes =
        status == DataStatusFree || (ctx_.ServerMode() && status == DataStatusInUse && Confirmed(InUseCopy));
    if (!passes || !ctx_.DataInfomation().IsDataSiyouKengen(folder)) {
        TDataListRefresh(ctx_).Run(row);
        return TDataPasteResult::Refused;
    }
    auto journal = JournalStateStep(
        ctx_, row,
        {.StepName = CopyStepName, .Folder = folder, .Status = DataStatusCopying, .Kind = TDataStepKind::Copy},
        CopyJournalFailed);
    if (!journal)
        return TDataPasteResult::Refused;
    TDataCopySource& copy = ctx_.Copy;
    copy.Journal = std::move(*journal);
    copy.Active = true;
    copy.Folder = folder;
    copy.Row = *rows.RowRecord(row);
    copy.Row.ENTTEXT = CopyNameOf(copy.Row.ENTTEXT);
    copy.Row.DISPNAME = copy.Row.ENTTEXT;
    copy.Children = entry ? entry->Children : TDataListArray{};
    ctx_.DataInfomation().SetDataStatus(folder, DataStatusCopying);
    return TDataPasteResult::CopyStarted;
}

TDataPasteResult TDataPaste::Paste(int row, const TDataCopySource& source)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TDataPasteResult::Refused;
    const std::string target = rows.RowDataPath(row);
    if (ExcludePathDelim(target) == ExcludePathDelim(source.Folder))
        return TDataPasteResult::GivenUp;
    // The paste empties the target folder: never one that holds more than data.
    if (!IsDataFolderPlace(target, ctx_.Facts()) || HoldsAnotherRowsData(ctx_, row, target)) {
        ShowUserMessage(NotADataFolder, TMsgDlgType::mtWarning);
        return TDataPasteResult::Refused;
    }
    const bool damaged = rec->DATA_STATUS == 1;
    if (!TargetAccepted(row, source, target, damaged))
        return TDataPasteResult::Refused;
    if (damaged)
        ctx_.CompanyData().Disconnect(target, false, false);

    const auto progress = ctx_.Screen.OpenProgress("コピー中", "データのコピー中…", false);
    if (!Consented(source, target, damaged))
        return TDataPasteResult::Refused;
    // The paste acts from here: both sides are held until the target's
    // files stand and its marks are written, so that no program opens the
    // source half-copied or the target under the copy.
    std::optional<TDataStepHold> hold = HoldBothSides(source, target);
    if (!hold)
        return TDataPasteResult::Refused;
    hold_ = &*hold;
    const struct THoldInUse {
        TDataStepHold*& Hold;
        ~THoldInUse() { Hold = nullptr; }
    } holdInUse{hold_};
    ctx_.Screen.ShowProgress();
    TDataStepRecord step;
    step.StepName = PasteStepName;
    step.Kind = TDataStepKind::Paste;
    // Stand-alone, the paste works in the folder a link leads to, beside
    // it, and journals that folder: the next start knows it by what it is.
    step.Folder = ctx_.ServerMode() ? target : PasteFolderOf(target);
    step.Status = DataStatusPasting;
    step.HadData = TDataFolderCheck(ctx_).DataFileExists(target);
    std::unique_ptr<TDataStepJournal> journal = JournalDataStep(ctx_, row, std::move(step), PasteJournalFailed);
    if (!journal)
        return TDataPasteResult::Refused;
    journal_ = journal.get();
    TDataInfomation& info = ctx_.DataInfomation();
    const std::uint8_t kindBefore = rows.RowRecord(row)->GASSAN;
    info.SetDataStatus(target, DataStatusPasting);
    bool copied = false;
    {
        const TFolderFreedAtEnd freed(info, target);
        copied = ctx_.ServerMode() ? CopyOnServer(row, source, target) : CopyLocally(row, source, target);
    }
    journal_ = nullptr;
    if (!copied) {
        // What the paste could not put back at once its journal puts back
        // before the row is read again: a row read without its data file
        // would be taken for a blank area.
        journal.reset();
        TDataListRefresh(ctx_).Run(row);
        return TDataPasteResult::Failed;
    }
    TakePastedData(row, source, target, kindBefore);
    return TDataPasteResult::Pasted;
}

bool TDataPaste::TargetAccepted(int row, const TDataCopySource& source, const std::string& target, bool damaged)
{
    const TDataListRec& rec = *ctx_.Rows.RowRecord(row);
    if (rec.CLOUD == 1 && TDM::IsCloudShareMode(false)) {
        Inform(CloudTarget);
        return false;
    }
    if (source.Row.GASSAN == 10 && source.Row.REC == rec.REC) {
        Inform(SameBlock);
        return false;
    }
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(target, false, true);
    if (status != DataStatusFree && status != DataStatusDamaged) {
        if (status == DataStatusInUse && ctx_.ServerMode())
            Inform(InUsePaste);
        return false;
    }
    if (!damaged && !ctx_.DataInfomation().IsDataSiyouKengen(target))
        return false;
    // Checked before the target is marked: a refusal here must not leave
    // it "pasting" for every operator.
    if (!ctx_.ServerMode() && rec.GASSAN != 10 && Contains(source.Folder, target)) {
        ShowUserMessage(NestedTarget, TMsgDlgType::mtError);
        return false;
    }
    return true;
}

bool TDataPaste::Consented(const TDataCopySource& source, const std::string& target, bool damaged)
{
    if (damaged) {
        ctx_.Screen.HideProgress();
        return Confirmed(DamagedTarget);
    }
    // The source's information file may not have been written since its
    // data last changed: what is compared is read from the data itself.
    TDataInfomation& info = ctx_.DataInfomation();
    try {
        info.RefreshDataInfo(source.Folder, DataInfoSection);
    } catch (const IniFileError& error) {
        // A source without its information file yet (data put in place by
        // hand) gets one here; on a full disk that fails before anything
        // moved, and the paste stops as any refused paste does.
        ctx_.Screen.HideProgress();
        TContentsReplaced failure;
        failure.Cause = SystemCauseOf(error);
        ShowUserMessage(PasteFailureText(failure), TMsgDlgType::mtError);
        return false;
    }
    TDataInfomationRec from;
    info.ReadIniFile(ctx_.Facts().HostName, source.Folder, from);
    return TDataOverwriteCheck(ctx_).CheckGassanPattern(PasteWord, from, target) != TOverwriteCheck::Refused;
}

std::optional<TDataStepHold> TDataPaste::HoldBothSides(const TDataCopySource& source, const std::string& target)
{
    ctx_.Screen.HideProgress();
    // Every data file the paste reads or replaces, in the folders' children
    // as at their tops: one another program has open refuses the whole
    // paste before anything moves.
    std::optional<TDataStepHold> hold =
        HoldStepData(ctx_, ctx_.ServerMode() ? std::vector<std::string>{source.Folder, target}
                                             : WithDataFoldersWithin({source.Folder, target}));
    if (!hold)
        return std::nullopt;
    // Held now, the target's state is read once more: a mark another
    // computer wrote while the question stood open refuses it as well.
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(target, false, true);
    if (status != DataStatusFree && status != DataStatusDamaged) {
        if (status == DataStatusInUse && ctx_.ServerMode())
            Inform(InUsePaste);
        return std::nullopt;
    }
    return hold;
}

bool TDataPaste::CopyLocally(int row, const TDataCopySource& source, const std::string& target)
{
    // Distributed-input data takes only the database: its folder belongs
    // to the merged data above it.
    TContentsReplaced copied;
    if (ctx_.Rows.RowRecord(row)->GASSAN == 10) {
        copied.Done = CopyFileEx(DataDbFileOfFolder(source.Folder), DataDbFileOfFolder(target), copied.Cause);
        // The copy is a file of its own now: held before the old one goes.
        if (copied.Done && !hold_->Renew(target))
            copied = {false, NewFileTaken};
    } else {
        // The copy's data files, its children's too, are held before they
        // take the target's places.
        copied = ReplaceFolderContents(source.Folder, PasteFolderOf(target), journal_, [this](const fs::path& staged) {
            for (const std::string& folder : WithDataFoldersWithin({staged.string()}))
                if (!hold_->Add(DataDbFileOfFolder(folder)))
                    return false;
            return true;
        });
    }
    if (!copied.Done) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(PasteFailureText(copied), TMsgDlgType::mtError);
        return false;
    }
    journal_->MarkDone();
    // The distributed data of a merged target went with the folder it
    // lived in.
    if (TDataSentakuRec* entry = ctx_.Rows.IsChildRow(row) ? nullptr : ctx_.Rows.LoadedEntry(row);
        entry && IsMergedData(entry->Data.GASSAN)) {
        ctx_.List.Store().DeleteDataListChildRecord(entry->Data, true);
        entry->Children.clear();
        entry->ChildCount = 0;
    }
    return true;
}

bool TDataPaste::CopyOnServer(int row, const TDataCopySource& source, const std::string& target)
{
    ctx_.Screen.SetProgressLabel("データをコピー中…");
    const TRowLockedMeanwhile locked(ctx_, row);
    const TDataSentakuFacts facts = ctx_.Facts();
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    const std::string workFolder = ExcludePathDelim(facts.ServerTempDir);
    if (!files->DirExists(workFolder))
        files->MkDir(workFolder);
    std::error_code ec;
    fs::remove(IncludePathDelim(facts.TempDir) + BackupFileName, ec);

    const bool hadData = TDataFolderCheck(ctx_).DataFileExists(target);
    TDataFileAside aside(ctx_, target, hadData);
    if (!aside.Kept()) {
        ctx_.Screen.HideProgress();
        ShowUserMessage(LedByKnownCause(aside.NotKeptCause(), TargetNotKept), TMsgDlgType::mtWarning);
        return false;
    }
    // The copy counts as whole only once the journal says so; a paste that
    // could not say it must not go over the data.
    if (hadData && !journal_->MarkKeptWhole()) {
        aside.Finish(false);
        ctx_.Screen.HideProgress();
        ShowUserMessage(PasteJournalFailed, TMsgDlgType::mtWarning);
        return false;
    }
    TBackupRestoreThread job;
    job.Mode = 2;
    job.ProcessName = BackupCallerName;
    job.ServerName = facts.HostName;
    job.DatabasePath = DataDbFileOfFolder(source.Folder);
    job.SecondDatabasePath = DataDbFileOfFolder(target);
    job.BackupFilePath = workFolder + "/qhacc." + std::to_string(facts.OpCode);
    const bool copied = RunBackupJob(job);
    aside.Finish(copied);
    if (copied)
        journal_->MarkDone();
    // The work file is a whole copy of the company's data: it does not stay
    // on the server.
    RemoveDataServerFile(*files, job.BackupFilePath);
    if (!copied) {
        // The engine has told its own failure; the operator also learns
        // that the paste stopped there.
        ctx_.Screen.HideProgress();
        if (!job.ErrorMessage.empty())
            ShowUserMessage(FailureText(job), TMsgDlgType::mtWarning);
        ShowUserMessage(PasteFailureText(TContentsReplaced{}), TMsgDlgType::mtError);
    }
    return copied;
}

void TDataPaste::TakePastedData(int row, const TDataCopySource& source, const std::string& target,
                                std::uint8_t kindBefore)
{
    IDataSentakuRows& rows = ctx_.Rows;
    TDataInfomation& info = ctx_.DataInfomation();
    info.SetDataStatus(target, DataStatusFree);
    // Merged data that took merged data holds the source's distributed data
    // now, and says so.
    const auto settings = GassanSettingsAfterCopy(source.Row.GASSAN, kindBefore,
                                                  static_cast<std::int32_t>(source.Children.size()), ctx_.ServerMode());
    if (settings)
        WriteGassanSettingsOf(ctx_.CompanyData(), ctx_.Facts().HostName, target, settings->Kind, settings->Count);
    TCloudShareIO(ctx_.CompanyData(), ctx_.Facts().Mode).ClearSetting(ctx_.Facts().HostName, target);

    TDataListRec* rec = rows.RowRecord(row);
    TDataInfomationRec data;
    if (info.GetDataInfoRecOfFolder(target, data)) {
        data.DATALISTNAME = source.Row.ENTTEXT;
        data.UPDATE_LOCK = static_cast<std::uint8_t>(source.Row.UPDATE_LOCK);
        data.READ_ONLY = static_cast<std::uint8_t>(source.Row.READ_ONLY);
        info.UpdateDataInfomation(ctx_.Facts().HostName, target, data);
        info.WriteDataInfo(target, DataInfoSection, data);
        rec = rows.RowRecord(row);
        rec->DATACODE = data.CODE;
        rec->ENTTEXT = source.Row.ENTTEXT;
        rec->DISPNAME = source.Row.ENTTEXT;
        rec->UPDATE_LOCK = data.UPDATE_LOCK;
        rec->READ_ONLY = data.READ_ONLY;
        rec->GASSAN = rows.IsChildRow(row) ? rec->GASSAN : data.GASSANKBN;
        rec->DATA_STATUS = 0;
        TDataListRefresh(ctx_).SaveRowRecord(*rec);
        CopyChildRecords(row, source);
    } else {
        rec->DATA_STATUS = 1;
    }
    TDataListRefresh(ctx_).Run(row);
    rows.MoveCursor(row);
    // Shared data taken here goes back to the share server with what it
    // holds now, and stays taken.
    const TDataListRec* shown = rows.RowRecord(row);
    if (shown && GetShareState(*shown) == 2) {
        TShareDataTransfer share(ctx_);
        if (share.PutShareData(true) > 0) {
            if (TDataSentakuRec* entry = rows.LoadedEntry(row))
                share.SetShareLock(true, *entry);
            TDataListRefresh(ctx_).Run(row);
        }
    }
}

void TDataPaste::CopyChildRecords(int row, const TDataCopySource& source)
{
    IDataSentakuRows& rows = ctx_.Rows;
    if (rows.IsChildRow(row))
        return;
    TDataSentakuRec* entry = rows.LoadedEntry(row);
    if (!entry)
        return;
    TDataListRec& target = entry->Data;
    entry->Children.clear();
    if (IsMergedData(target.GASSAN) && IsMergedData(source.Row.GASSAN)) {
        const std::string from = ExcludePathDelim(source.Row.PASNAME);
        const std::string to = ExcludePathDelim(target.PASNAME);
        for (TDataListRec child : source.Children) {
            child.REC = target.REC;
            child.PASNAME = ReplaceAll(child.PASNAME, from, to);
            child.LOCALPATH = MakeLocalDataFolder(child);
            ctx_.List.Store().UpdateDataListChildRecord(child, 0, true);
            entry->Children.push_back(child);
        }
    } else {
        ctx_.List.Store().DeleteDataListChildRecord(target, true);
    }
    entry->ChildCount = static_cast<std::int32_t>(entry->Children.size());
}
