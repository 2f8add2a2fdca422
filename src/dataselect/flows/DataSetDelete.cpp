#include "dataselect/flows/DataSetDelete.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/flows/DataCopySource.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataFolderForeign.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/GassanSettings.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/AsciiText.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* DamagedChild =
    "合算・分散データに破損したデータが存在するため、データの削除を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
    "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。";
constexpr const char* SharedData =
    "共有データの削除は行えません。\r[F4:割当解除]後に「共有データの選択」ウィンドウを表示して削除を行って下さい。";
constexpr const char* CloudData = "クラウドシェアデータのため削除処理は行えません。";
constexpr const char* StartedWith = "このデータは前回起動データのため削除は行えません。";
constexpr const char* ChosenNow = "このデータは現在選択中のデータのため削除は行えません。";
constexpr const char* InUse = "このデータは他のオペレータが使用中のため削除は行えません。";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダではないため削除は行えません。";
constexpr const char* DeleteFailed = "データの削除に失敗しました。\r";
constexpr const char* FolderNotRemoved = "データフォルダの削除に失敗しました。\r";

void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation);
}

}  // namespace

TDeleteResult TDataSetDelete::Run(int row, bool reportFailure)
{
    IDataSentakuRows& rows = ctx_.Rows;
    TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return TDeleteResult::NotDone;
    const std::string folder = rows.RowDataPath(row);
    const bool damaged = rec->DATA_STATUS == 1;
    if (RefusedAny(row, folder, damaged)) {
        // A copy kept meanwhile is given up with it: its source stays
        // marked "copying" only while the operator is on his way to paste.
        EndCopyMode(ctx_);
        return TDeleteResult::NotDone;
    }
    if (!Agreed(row))
        return TDeleteResult::NotDone;

    rec = rows.RowRecord(row);
    rec->DATA_STATUS = 0;
    const bool child = rows.IsChildRow(row);
    const bool merged = IsMergedData(rec->GASSAN);
    bool removed = true;
    std::string left;
    if (!ctx_.ServerMode()) {
        const TDataFolderRemoval removal = RemoveDataFolder(folder, MergedChildFolders(row));
        removed = removal.Done();
        if (!removed)
            ShowUserMessage(FolderNotRemoved + removal.Failed.front(), TMsgDlgType::mtError);
        left = FolderLeftLine(removal);
        if (removed && child)
            UpdateParentOfChild(row);
    } else {
        if (!damaged)
            ctx_.CompanyData().Drop(ctx_.Facts().HostName, folder);
        removed = ctx_.ServerFiles()->RmDir(folder);
        if (!removed)
            ShowUserMessage(FolderNotRemoved, TMsgDlgType::mtError);
    }
    if (!removed) {
        TDataListRefresh(ctx_).Run(row);
        return TDeleteResult::Failed;
    }
    if (!left.empty())
        Inform(left.c_str());
    const TDataListRec deleted = *rows.RowRecord(row);
    const bool listed = ctx_.List.Store().DeleteDataListRecord(deleted, false);
    TDataListRefresh refresh(ctx_);
    if (merged)
        refresh.RemoveChildRows(row, true);
    refresh.Run(row);
    if (!listed) {
        if (reportFailure)
            ShowUserMessage(DeleteFailed, TMsgDlgType::mtError);
        return TDeleteResult::Failed;
    }
    if ((child && !ctx_.ServerMode()) || ctx_.ServerMode())
        rows.Reload(deleted);
    return TDeleteResult::Deleted;
}

bool TDataSetDelete::RefusedAny(int row, const std::string& folder, bool damaged)
{
    // Before anything reads or marks the folder: a row registered at a
    // place that holds more than its data is never touched.
    if (!IsDataFolderPlace(folder, ctx_.Facts())) {
        ShowUserMessage(NotADataFolder, TMsgDlgType::mtWarning);
        return true;
    }
    if (!damaged && Refused(row, folder))
        return true;
    if (damaged) {
        ctx_.CompanyData().Disconnect(folder, false, false);
        // A damaged row skips the data's checks, but a folder another
        // operator has open is never removed.
        if (TDataFolderCheck(ctx_).CheckDataStatus(folder, false, false) == DataStatusInUse) {
            Inform(InUse);
            return true;
        }
    }
    return false;
}

bool TDataSetDelete::Refused(int row, const std::string& folder)
{
    IDataSentakuRows& rows = ctx_.Rows;
    if (!RowFolderSound(ctx_, row, folder))
        return true;
    const TDataListRec& rec = *rows.RowRecord(row);
    if (const TDataSentakuRec* entry = rows.LoadedEntry(row); entry && IsMergedData(rec.GASSAN)) {
        for (const TDataListRec& child : entry->Children) {
            if (child.DATA_STATUS == 1) {
                Inform(DamagedChild);
                return true;
            }
        }
    }
    if (rec.NETDRIVE == 1 && (rec.GASSAN == 0 || IsMergedData(rec.GASSAN))) {
        Inform(SharedData);
        return true;
    }
    if (rec.CLOUD == 1 && TDM::IsCloudShareMode(false)) {
        Inform(CloudData);
        return true;
    }
    const std::string open = ctx_.Facts().DataDir;
    if (!open.empty() && ascii::SameText(ExcludePathDelim(folder), ExcludePathDelim(open))) {
        Inform(ctx_.Request.SyoriType == TSyoriType::EmptyPlace ? ChosenNow : StartedWith);
        return true;
    }
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(folder, true, true);
    if (status == DataStatusInUse && ctx_.ServerMode()) {
        Inform(InUse);
        return true;
    }
    if (status != DataStatusFree || !ctx_.DataInfomation().IsDataSiyouKengen(folder)) {
        TDataListRefresh(ctx_).Run(row);
        return true;
    }
    return false;
}

bool TDataSetDelete::Agreed(int row)
{
    const TDataListRec& rec = *ctx_.Rows.RowRecord(row);
    // What stays in the folder is named, so that the operator knows the
    // delete takes the data only. The server's folders are not read from
    // here.
    const TDataSentakuNotice box =
        DeleteConsent("選択したデータを削除します。", rec.DISPNAME, rec.KIKANTEXT, rec.PASNAME,
                      ctx_.ServerMode() ? std::string() : ctx_.Rows.RowDataPath(row), MergedChildFolders(row));
    return ctx_.Screen.ShowNotice(box) == mrOk;
}

std::vector<std::string> TDataSetDelete::MergedChildFolders(int row)
{
    std::vector<std::string> folders;
    const TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (entry && IsMergedData(entry->Data.GASSAN) && !ctx_.Rows.IsChildRow(row))
        for (const TDataListRec& child : entry->Children)
            folders.push_back(MakeLocalDataFolder(child));
    return folders;
}

void TDataSetDelete::UpdateParentOfChild(int row)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const int parentRow = rows.ParentRow(row);
    const TDataSentakuRec* entry = rows.LoadedEntry(row);
    if (!entry || !IsMergedData(entry->Data.GASSAN))
        return;
    const std::int32_t count = entry->ChildCount > 0 ? entry->ChildCount - 1 : 0;
    WriteGassanSettingsOf(ctx_.CompanyData(), ctx_.Facts().HostName, rows.RowDataPath(parentRow), entry->Data.GASSAN,
                          count);
}
