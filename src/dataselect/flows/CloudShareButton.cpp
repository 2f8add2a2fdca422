/*
 * Runs the cloud button for the current row. RowAccepted checks the data set and tells the
 * operator why it is refused. RunSetting shows the data-communication dialog and uploads into a
 * newly chosen empty area. MarkRow stores the result in the row, the folder's information file and
 * the list. When the row's share state is 2 afterwards, the data is stored back to the share area.
 * Whenever the row has a record, it is read again and the cursor returned to it.
 */
#include "dataselect/flows/CloudShareButton.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/flows/CloudSharePreStep.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/text/VersionUtils.h"
#include "platform/IniFile.h"

#include <cstdio>

namespace {

constexpr const char* OldVersion =
    "データバージョンが \"Ver11.0.1\" に達していないため、クラウドシェアはご利用できません。\r"
    "クラウドシェアを利用するには、データを選択しデータ更新をおこなってください。";
constexpr const char* MergedData = "合算・分散データはクラウドシェアの設定はおこなえません。";
constexpr const char* SharedNotTaken =
    "共有保管データはクラウドシェアの設定はおこなえません。\r"
    "[共有取得]ボタンを押してデータを取得してください。\r"
    "※[共有データの取得と保管を自動化する]にチェックがある場合は、チェックを外すと[共有取得]ボタンが有効になります。";
constexpr const char* NoJobRight =
    "ログインしたオペレータの処理レベルでは起動が認められていません。\r"
    "一度、データを選択し、「拡張機能」＞「オペレータ登録」より「処理レベル設定」を開き、\r"
    "当該レベルの「通信設定」メニューの起動を許可してください。";
constexpr const char* SendFailed = "クラウドシェア送信処理でエラーが発生しました。設定画面を開きます。";

void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation);
}

}  // namespace

void TCloudShareButton::Run(ICloudShareSetting& setting, const std::function<void(bool)>& setPanelsEnabled)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const int row = rows.CurrentRow();
    if (!rows.RowRecord(row))
        return;
    const std::string folder = rows.RowDataPath(row);
    if (RowAccepted(row, folder) && RunSetting(setting, folder, setPanelsEnabled)) {
        MarkRow(row, folder, setting.ResultArea() > 0);
        TDataSentakuRec* entry = rows.LoadedEntry(row);
        const TDataListRec* rec = rows.RowRecord(row);
        if (entry && rec && GetShareState(*rec) == 2) {
            TShareDataTransfer share(ctx_);
            // The share lock is set again only when the store answers above 0.
            if (share.PutShareData(true) > 0)
                share.SetShareLock(true, *entry);
        }
    }
    TDataListRefresh(ctx_).Run(row);
    rows.MoveCursor(row);
}

bool TCloudShareButton::RowAccepted(int row, const std::string& folder)
{
    if (!ServerFolderHoldsData(ctx_, row, folder))
        return false;
    const TDataListRec& rec = *ctx_.Rows.RowRecord(row);
    char version[40];
    // The version is built as major.minor1.minor2, for example 11.0.1, and must be greater than
    // 11.0.0, so 11.0.0 itself is refused.
    std::snprintf(version, sizeof version, "%d.%d.%d", rec.VER_MAJOR, rec.VER_MINOR1, rec.VER_MINOR2);
    if (!VersionGreater(version, "11.0.0")) {
        Inform(OldVersion);
        return false;
    }
    // GASSAN values 1, 2 and 10 are refused with the merged-data message.
    if (rec.GASSAN == 1 || rec.GASSAN == 2 || rec.GASSAN == 10) {
        Inform(MergedData);
        return false;
    }
    if (GetShareState(rec) == 1) {
        Inform(SharedNotTaken);
        return false;
    }
    if (!TShareDataTransfer(ctx_).AutoShareData() || !RowFolderSound(ctx_, row, folder))
        return false;
    if (!ctx_.Program.MayRunJob("QvTusinSettei", "SyoriType=1")) {
        Inform(NoJobRight);
        return false;
    }
    TDataInfomation& info = ctx_.DataInfomation();
    // Last come the folder's password and usage-right checks; both must pass.
    return info.IsDataPasswordAuth(folder) && info.IsDataSiyouKengen(folder);
}

bool TCloudShareButton::RunSetting(ICloudShareSetting& setting, const std::string& folder,
                                   const std::function<void(bool)>& setPanelsEnabled)
{
    for (;;) {
        // Any answer but 0 (nothing shown, refused or cancelled) leaves the row unmarked.
        if (setting.ShowCloudShareSetting(folder) != 0)
            return false;
        // An area of 0 or less, or one that already holds data, needs no upload and ends the loop.
        if (setting.ResultArea() <= 0 || !setting.AreaEmpty())
            return true;
        // A new, empty area: the data goes up first.
        setPanelsEnabled(false);
        // If the send throws, the panels are enabled again before the exception goes on.
        std::int32_t sent = 1;
        try {
            sent = setting.SendCloudShareData(folder);
        } catch (...) {
            setPanelsEnabled(true);
            throw;
        }
        setPanelsEnabled(true);
        // Only answers 1 to 9 count as a failed send: the error is shown and the dialog opens
        // again.
        if (sent < 1 || sent > 9)
            return true;
        ShowUserMessage(SendFailed, TMsgDlgType::mtError);
    }
}

void TCloudShareButton::MarkRow(int row, const std::string& folder, bool shared)
{
    TDataListRec* rec = ctx_.Rows.RowRecord(row);
    // CLOUD is 1 when an area above 0 was chosen, else 0. The same value is written to the
    // folder's information file under DATAINFO/CLOUD_SHARE before the row is saved.
    rec->CLOUD = shared ? 1 : 0;
    IniFile(DataInfoFileOfFolder(folder)).WriteInteger("DATAINFO", "CLOUD_SHARE", rec->CLOUD);
    TDataListRefresh(ctx_).SaveRowRecord(*rec);
}
