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
#include "platform/DataFileLock.h"

#include <filesystem>
#include <optional>
#include <system_error>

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
    // The target taken once: the children the consent names are those
    // removed, whatever the grid does meanwhile.
    const std::vector<std::string> children = OwnMergedChildFolders(ctx_, row);
    if (!Agreed(row, children))
        return TDeleteResult::NotDone;

    // Held from here until the files are gone and the list is written: no
    // program opens the data (or a merged child's) between the last look
    // and the removal. The consent may have stood open for minutes.
    std::vector<platform::DataFileLock> held;
    if (!ctx_.ServerMode() && !HoldData(folder, children, damaged, held))
        return TDeleteResult::NotDone;

    rec = rows.RowRecord(row);
    rec->DATA_STATUS = 0;
    const bool child = rows.IsChildRow(row);
    const bool merged = IsMergedData(rec->GASSAN);
    const std::optional<std::string> left =
        ctx_.ServerMode() ? RemoveOnServer(row, folder, children, damaged) : RemoveHere(folder, children);
    if (!left) {
        TDataListRefresh(ctx_).Run(row);
        return TDeleteResult::Failed;
    }
    if (child && !ctx_.ServerMode())
        UpdateParentOfChild(row);
    const TDataListRec deleted = *rows.RowRecord(row);
    const bool listed = ctx_.List.Store().DeleteDataListRecord(deleted, false);
    TDataListRefresh refresh(ctx_);
    if (merged)
        refresh.RemoveChildRows(row, true);
    refresh.Run(row);
    // The files are gone and the list written: the data's place is free
    // again while the operator reads what stayed.
    held.clear();
    if (!left->empty())
        Inform(left->c_str());
    if (!listed) {
        if (reportFailure)
            ShowUserMessage(DeleteFailed, TMsgDlgType::mtError);
        return TDeleteResult::Failed;
    }
    if ((child && !ctx_.ServerMode()) || ctx_.ServerMode())
        rows.Reload(deleted);
    return TDeleteResult::Deleted;
}

bool TDataSetDelete::HoldData(const std::string& folder, const std::vector<std::string>& children, bool damaged,
                              std::vector<platform::DataFileLock>& held)
{
    std::vector<std::string> folders = children;
    folders.push_back(folder);
    try {
        for (const std::string& each : folders) {
            std::optional<platform::DataFileLock> lock = platform::DataFileLock::Take(DataDbFileOfFolder(each));
            if (!lock) {
                RefuseHeld(each);
                return false;
            }
            held.push_back(std::move(*lock));
        }
    } catch (const std::system_error& error) {
        ShowUserMessage(DeleteFailed + folder + "\r" + error.what(), TMsgDlgType::mtError);
        return false;
    }
    // A mark written while the consent stood open (another workstation on
    // a shared folder) still refuses the data; with the lock held no
    // program opens it after this look.
    const std::uint8_t status = TDataFolderCheck(ctx_).CheckDataStatus(folder, !damaged, !damaged);
    if (damaged && status == DataStatusInUse) {
        Inform(InUse);
        return false;
    }
    return damaged || status == DataStatusFree;
}

void TDataSetDelete::RefuseHeld(const std::string& folder)
{
    // The holder's mark names him where he wrote one; the lock alone says
    // the data is in use.
    TDataFolderCheck check(ctx_);
    check.CheckDataStatus(folder, false, false);
    TDataInfomationRec state = ctx_.Info;
    state.STATUS = DataStatusInUse;
    check.ShowStatusBox(folder, state, true);
}

std::optional<std::string> TDataSetDelete::RemoveHere(const std::string& folder,
                                                      const std::vector<std::string>& children)
{
    const TDataFolderRemoval removal = RemoveDataFolder(folder, children);
    if (!removal.DataRemoved) {
        ShowUserMessage(FolderNotRemoved + (removal.Failed.empty() ? folder : removal.Failed.front()),
                        TMsgDlgType::mtError);
        return std::nullopt;
    }
    return FolderLeftLine(removal);
}

std::optional<std::string> TDataSetDelete::RemoveOnServer(int row, const std::string& folder,
                                                          const std::vector<std::string>& children, bool damaged)
{
    // Each database is dropped by the server's engine, which refuses one
    // another workstation has attached: then nothing more is removed. Data
    // recorded as damaged is dropped too where the engine still reads it;
    // only a file it cannot read as a database (which nobody can have
    // attached) goes with its folder alone. The server's removal takes only
    // the folder it is named and that data's own files, so the children go
    // one by one, before the data they are merged under, and a sub-folder
    // that is not one of them stays.
    const std::string host = ctx_.Facts().HostName;
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    const TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    std::vector<std::string> partly;
    const auto dropped = [&](const std::string& each, bool sound) -> std::optional<bool> {
        if (sound)
            return ctx_.CompanyData().Drop(host, each) ? std::optional<bool>(true) : std::nullopt;
        // A damaged row whose file is gone has nothing left to drop.
        if (files->AskFileExists(DataDbFileOfFolder(each)) == std::optional<bool>(false))
            return false;
        switch (ctx_.CompanyData().DropDamaged(host, each)) {
        case ICompanyDataLink::TDamagedDrop::Dropped:
            return true;
        case ICompanyDataLink::TDamagedDrop::Unreadable:
            return false;
        case ICompanyDataLink::TDamagedDrop::Failed:
            break;
        }
        return std::nullopt;
    };
    const auto remove = [&](const std::string& each, bool sound) {
        const std::optional<bool> drop = dropped(each, sound);
        if (!drop)
            return false;
        if (files->RmDir(each))
            return true;
        // The database went with the drop: the data is deleted, whatever
        // else of its files the server could not remove.
        if (*drop && files->AskFileExists(DataDbFileOfFolder(each)) == std::optional<bool>(false)) {
            partly.push_back(each);
            return true;
        }
        ShowUserMessage(FolderNotRemoved + each, TMsgDlgType::mtError);
        return false;
    };
    for (const std::string& each : children) {
        bool sound = !damaged;
        if (entry)
            for (const TDataListRec& rec : entry->Children)
                if (MakeLocalDataFolder(rec) == each && rec.DATA_STATUS == 1)
                    sound = false;
        if (!remove(each, sound))
            return std::nullopt;
    }
    if (!remove(folder, !damaged))
        return std::nullopt;
    std::string left;
    for (const std::string& each : partly)
        left += (left.empty() ? "" : "\r") + PartlyLeftLine(each);
    return left;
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

bool TDataSetDelete::Agreed(int row, const std::vector<std::string>& children)
{
    const TDataListRec& rec = *ctx_.Rows.RowRecord(row);
    // What stays in the folder is named, so that the operator knows the
    // delete takes the data only. The server's folders are not read from
    // here: what stays there is told as far as the data list knows it.
    TDataSentakuNotice box = DeleteConsent("選択したデータを削除します。", rec.DISPNAME, rec.KIKANTEXT, rec.PASNAME,
                                           ctx_.ServerMode() ? std::string() : ctx_.Rows.RowDataPath(row), children);
    if (ctx_.ServerMode()) {
        box.LabelText += "\rデータ以外のファイルは削除せずに残します。";
        box.Lines.insert(box.Lines.end(),
                         {"", "【削除せずに残すもの】",
                          "　データ以外のファイルとフォルダ（バックアップファイル qhacc.fbk を含む）"});
        for (const std::string& other : OtherRowsIn(row, ctx_.Rows.RowDataPath(row)))
            box.Lines.push_back("　" + other);
    }
    return ctx_.Screen.ShowNotice(box) == mrOk;
}

std::vector<std::string> TDataSetDelete::OtherRowsIn(int row, const std::string& folder)
{
    // The data list's other rows (and their merged children) whose folders
    // lie below this one: their data stays with them.
    const std::string head = IncludePathDelim(ExcludePathDelim(folder));
    const TDataListRec* own = ctx_.Rows.RowRecord(row);
    const TDataSentakuRec* ownEntry = ctx_.Rows.IsChildRow(row) ? nullptr : ctx_.Rows.LoadedEntry(row);
    std::vector<std::string> names;
    const auto add = [&](const TDataListRec& rec) {
        const std::string at = ExcludePathDelim(MakeLocalDataFolder(rec));
        if (&rec != own && at.size() > head.size() && at.starts_with(head))
            names.push_back(at.substr(head.size()) + "（" + rec.DISPNAME + "）");
    };
    for (const TDataSentakuRec& entry : ctx_.List.Entries()) {
        add(entry.Data);
        if (&entry != ownEntry)
            for (const TDataListRec& child : entry.Children)
                add(child);
    }
    return names;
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
