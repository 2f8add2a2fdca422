#include "dataselect/flows/ShareDataTransfer.h"

#include "dataselect/DataSentakuShareData.h"
#include "dataselect/ServerAreaInfo.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataStepHold.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* TakeQuestion = "共有データの取得を行います。よろしいですか？";
constexpr const char* StoreQuestion = "共有データの保管を行います。よろしいですか？";
constexpr const char* Receiving = "共有データ受信中";
constexpr const char* ReceivingLabel = "共有データから受信中…";
constexpr const char* Sending = "共有データ送信中";
constexpr const char* SendingLabel = "共有データへ送信中…";
constexpr std::uint8_t ShareFree = 1;
constexpr std::uint8_t ShareTaken = 2;

bool Confirmed(const char* question)
{
    return ShowUserMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

bool IsMerged(const TDataListRec& rec)
{
    return rec.GASSAN == 1 || rec.GASSAN == 2;
}

// The folders of the entry's data on this computer, or in its share area:
// the merged data's children with it.
std::vector<std::string> LocalFoldersOf(const TDataSentakuRec& entry, const std::string& local)
{
    std::vector<std::string> folders{local};
    for (const TDataListRec& child : entry.Children)
        if (!child.LOCALPATH.empty())
            folders.push_back(child.LOCALPATH);
    return folders;
}

std::vector<std::string> AreaFoldersOf(const TDataSentakuRec& entry)
{
    std::vector<std::string> folders{entry.Data.PASNAME};
    for (const TDataListRec& child : entry.Children)
        if (!child.PASNAME.empty())
            folders.push_back(child.PASNAME);
    return folders;
}

void WriteLocalShareStatus(db::ConnectionMode mode, const std::string& folder, std::uint8_t status)
{
    TDataInfomation info;
    info.ConnectionMode = db::ModeNumber(mode);
    info.SetShareStatus(folder, status);
}

}  // namespace

bool TShareDataTransfer::DataCheck(const std::string& folder, bool silent)
{
    return ctx_.CompanyData().DataCheck(ctx_.Facts().HostName, folder, silent ? 1 : 0, false) != DataCheckDamaged;
}

void TShareDataTransfer::ShowEntryShared(int row, TDataSentakuRec& entry, bool taken)
{
    entry.Data.KYOYULOCK = taken ? 1 : 0;
    for (TDataListRec& child : entry.Children)
        child.KYOYULOCK = entry.Data.KYOYULOCK;
    ctx_.Rows.RefillEntry(row);
}

std::int32_t TShareDataTransfer::Take(TDataSentakuRec& entry, bool automatic)
{
    const auto progress = ctx_.Screen.OpenProgress(Receiving, ReceivingLabel, false);
    try {
        return TDataSentakuShareData(ctx_.List.Store()).GetShareData(entry, automatic ? 1 : 0);
    } catch (...) {
        // A take that stopped with its message leaves nothing marked taken.
        WriteLocalShareStatus(ctx_.Facts().Mode, entry.Data.LOCALPATH, ShareFree);
        throw;
    }
}

std::optional<TDataStepHold> TShareDataTransfer::HoldShareStep(const TDataSentakuRec& entry, const std::string& local)
{
    if (ctx_.ServerMode())
        return TDataStepHold();
    return HoldStepData(ctx_, ShareStepFolders(entry, local));
}

std::int32_t TShareDataTransfer::GetShareData(bool automatic)
{
    if (!automatic && !Confirmed(TakeQuestion))
        return 0;
    const int row = ctx_.Rows.ParentRow(ctx_.Rows.CurrentRow());
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry)
        return 0;
    const std::string local = ctx_.Rows.RowDataPath(row);
    // The take replaces the data here: held from now until the taken files
    // stand and the rows say so; data another program has open here is not
    // taken over.
    std::optional<TDataStepHold> hold = HoldShareStep(*entry, local);
    if (!hold)
        return -1;
    const std::int32_t result = Take(*entry, automatic);
    // The files taken are new ones: held before the old holds go.
    for (const std::string& folder : LocalFoldersOf(*entry, local))
        hold->Renew(folder);
    if (result == 1) {
        ShowEntryShared(row, *entry, true);
        TDataListRefresh(ctx_).Run(row);
        ctx_.Rows.MoveCursor(row);
    } else {
        // A take that did not go through leaves nothing marked taken here.
        WriteLocalShareStatus(ctx_.Facts().Mode, local, ShareFree);
    }
    return result;
}

bool TShareDataTransfer::FindDamage(int row, TDataSentakuRec& entry)
{
    TDataListRec& parent = entry.Data;
    if (parent.DATA_STATUS == 1)
        return true;
    if (!DataCheck(parent.LOCALPATH, true)) {
        ctx_.Rows.MarkDamaged(row);
        TDataListRefresh(ctx_).Run(row);
        return true;
    }
    for (TDataListRec& child : entry.Children) {
        if (child.DATA_STATUS == 1)
            return true;
        if (!DataCheck(child.LOCALPATH, true)) {
            child.DATA_STATUS = 1;
            ctx_.Rows.ShowDamagedChildren(row);
            TDataListRefresh(ctx_).Run(row);
            return true;
        }
    }
    return false;
}

std::int32_t TShareDataTransfer::PutShareData(bool automatic)
{
    const int current = ctx_.Rows.CurrentRow();
    const int row = ctx_.Rows.ParentRow(current);
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry)
        return 0;
    if (!DataCheck(ctx_.Rows.RowDataPath(current), automatic)) {
        ctx_.Rows.MarkDamaged(current);
        TDataListRefresh(ctx_).Run(current);
        return 0;
    }
    // Damaged merged data never goes over the server copy: by hand the
    // operator is told why, automatically the store just does not happen.
    if (IsMerged(entry->Data) && FindDamage(row, *entry)) {
        if (!automatic)
            ShowUserMessage(
                "合算・分散データに破損したデータが存在するため、共有データの保管を中止します。\r"
                "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
                "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。",
                TMsgDlgType::mtInformation);
        return 0;
    }
    if (!automatic && !Confirmed(StoreQuestion))
        return 0;
    // What is stored is read here and replaces the area's data: both held
    // until the store is done, neither changed where another program has
    // one of them open.
    std::optional<TDataStepHold> hold = HoldShareStep(*entry, ctx_.Rows.RowDataPath(row));
    if (!hold)
        return -1;
    std::int32_t result = 0;
    {
        const auto progress = ctx_.Screen.OpenProgress(Sending, SendingLabel, false);
        result = TDataSentakuShareData(ctx_.List.Store()).PutShareData(*entry, automatic ? 1 : 0);
    }
    for (const std::string& folder : AreaFoldersOf(*entry))
        hold->Renew(folder);
    if (result == 1)
        ShowEntryShared(row, *entry, false);
    return result;
}

bool TShareDataTransfer::AutoShareData()
{
    if (ctx_.ServerMode())
        return true;
    const TDataListRec* rec = ctx_.Rows.RowRecord(ctx_.Rows.CurrentRow());
    if (!rec || GetShareState(*rec) != 1)
        return true;
    return GetShareData(true) > 0 && PutShareData(true) > 0;
}

void TShareDataTransfer::SetShareLock(bool taken, TDataSentakuRec& entry)
{
    const std::uint8_t status = taken ? ShareTaken : ShareFree;
    TServerAreaInfo area(ctx_.List.Store());
    auto mark = [&](TDataListRec& rec) {
        rec.KYOYULOCK = taken ? 1 : 0;
        ctx_.List.Store().UpdateDataListRecord(rec, 0, true);
        WriteLocalShareStatus(ctx_.Facts().Mode, MakeLocalDataFolder(rec), status);
        area.WriteServerShareStatus(rec.PASNAME, status);
    };
    mark(entry.Data);
    if (IsMerged(entry.Data))
        for (TDataListRec& child : entry.Children)
            mark(child);
}

void TShareDataTransfer::KeepTakenAfterChange(int row, bool store)
{
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(ctx_.Rows.ParentRow(row));
    if (!entry || GetShareState(entry->Data) != 2)
        return;
    ctx_.Rows.MoveCursor(row);
    if (store && PutShareData(true) <= 0)
        return;
    SetShareLock(true, *entry);
    TDataListRefresh(ctx_).Run(row);
}

std::int32_t TShareDataTransfer::AssignArea(int row, const std::string& areaPath, const std::string& areaName)
{
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry)
        return 0;
    // The take writes the area's facts into the row before it copies: a
    // take that does not go through puts the row back as it was, naming no
    // area, for the operator to try again.
    const TDataSentakuRec before = *entry;
    const auto putBack = [&] {
        ctx_.List.Store().UpdateDataListRecord(before.Data, 0, true);
        *entry = before;
        ctx_.Rows.RefillEntry(row);
        ctx_.Rows.MoveCursor(row);
    };
    TDataListRec& rec = entry->Data;
    rec.NETDRIVE = 1;
    rec.PASNAME = areaPath;
    rec.ENTTEXT = areaName;
    rec.DISPNAME = areaName;
    rec.LOCALPATH = MakeLocalDataFolder(rec);
    std::int32_t result = 0;
    try {
        result = Take(*entry, false);
    } catch (...) {
        putBack();
        throw;
    }
    if (result != 1)
        TServerAreaInfo(ctx_.List.Store()).WriteServerShareStatus(areaPath, ShareFree);
    if (result == 0) {
        putBack();
        return result;
    }
    // The row is read again as the list now registers its folder.
    TDataSentakuRec loaded;
    TDataSentakuShareData(ctx_.List.Store()).LoadDataListRecordByPath(rec.LOCALPATH, loaded);
    if (loaded.Data.REC > 0)
        *entry = loaded;
    ctx_.Rows.RefillEntry(row);
    ctx_.Rows.MoveCursor(row);
    return result;
}
