#include "app/flow/ShareStep.h"

#include "app/flow/CompanyDataClose.h"
#include "app/flow/WizardScreen.h"
#include "dataselect/DataSentakuListCtl.h"
#include "dataselect/DataSentakuShareData.h"
#include "dataselect/flows/DataStepHold.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr const char* Unreachable =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";

void Inform(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation);
}

// A failure of the transfer itself, shown over the stopped animation.
void Warn(IWizardScreen& screen, const std::exception& e)
{
    screen.StopProgressAnimation();
    ShowUserMessage(e.what(), TMsgDlgType::mtWarning);
}

TShareResult ResultOf(std::int32_t answer)
{
    return answer > 0 ? TShareResult::GoOn : TShareResult::Stopped;
}

bool HoldsDataFile(const std::string& folder)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(folder + "/" + AppInfo.Zaimu.DataFile, ec);
}

// The hold of a take or a store over the data here and the area's, as the
// data selection's share steps hold them; nullopt after saying which folder
// another program has open and that the step was not done.
std::optional<TDataStepHold> HoldShareStep(const TDataSentakuRec& rec, const std::string& folder,
                                           const std::string& stopped)
{
    std::string refused;
    std::optional<TDataStepHold> hold = TDataStepHold::Take(ShareStepFolders(rec, folder), &refused);
    if (!hold)
        Inform("このデータは他のオペレータが使用中です。" + stopped + "\r" + refused);
    return hold;
}

// The share area behind a local data folder, as the data list records it.
struct ShareArea {
    bool converted = false;
    std::string path;
    std::int32_t netDrive = 0;
    std::int32_t kyoyuLock = 0;
};

ShareArea ShareAreaOf(TDataSentakuListCtl& store, const std::string& folder)
{
    store.ListMode = ConnectionMode;
    ShareArea area;
    area.converted =
        TDataSentakuShareData(store).ConvLocalPathToSharePath(folder, area.path, area.netDrive, area.kyoyuLock);
    return area;
}

}  // namespace

TWizardShareStep::TWizardShareStep(IWizardScreen& screen, TCloudShareMaker makeCloudShare)
    : screen_(screen), makeCloudShare_(std::move(makeCloudShare))
{}

TWizardShareStep::~TWizardShareStep() = default;

TShareResult TWizardShareStep::ReceiveSharedData(std::int32_t autoShare)
{
    const std::string folder = SystemDef.DataDir;
    if (ConnectionMode != 0 || folder.empty())
        return TShareResult::GoOn;
    TDataSentakuListCtl store;
    const ShareArea area = ShareAreaOf(store, folder);
    if (!area.converted) {
        Inform("共有データパスの変換に失敗しました。データ選択画面を開きます。");
        return TShareResult::Stopped;
    }
    if (area.netDrive != 1 || area.kyoyuLock != 0)
        return TShareResult::GoOn;
    if (autoShare == 0) {
        Inform("このデータは共有取得が行われていません。データ選択画面を開きます。");
        return TShareResult::Stopped;
    }
    std::int32_t result = 0;
    {
        const TProgressScope progress(screen_, "共有データ受信中", "共有データから受信中…");
        try {
            TDataSentakuRec rec;
            TDataSentakuShareData share(store);
            share.LoadDataListRecordByPath(folder, rec);
            // The area read and marked, the data here replaced: held for
            // the whole take, neither touched where another program has one.
            const std::optional<TDataStepHold> hold =
                HoldShareStep(rec, folder, "共有データの取得は行えませんでした。");
            if (!hold)
                return TShareResult::Stopped;
            result = share.GetShareData(rec, 1);
        } catch (const std::exception& e) {
            Warn(screen_, e);
            return TShareResult::Stopped;
        }
    }
    // A take that left no data file has taken nothing usable.
    if (result == 1 && !HoldsDataFile(folder))
        result = 0;
    if (result == 1) {
        // The information shown and used from now on is the taken copy's.
        const bool read = DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false) && fnGetAccInfo();
        CloseCompanyData(false);
        if (!read) {
            Inform("このデータは破損している可能性があり、基本情報が取得できませんでした。");
            return TShareResult::Stopped;
        }
    } else if (result == 0) {
        Inform(std::string(Unreachable) + "\r共有データパス: " + area.path);
    }
    return ResultOf(result);
}

bool TWizardShareStep::AwaitsShareTake(const std::string& folder) const
{
    if (ConnectionMode != 0 || folder.empty() || HoldsDataFile(folder))
        return false;
    TDataSentakuListCtl store;
    const ShareArea area = ShareAreaOf(store, folder);
    return area.converted && area.netDrive == 1 && area.kyoyuLock == 0;
}

TShareResult TWizardShareStep::StoreSharedData()
{
    const std::string folder = SystemDef.DataDir;
    if (ConnectionMode != 0 || folder.empty())
        return TShareResult::GoOn;
    // Data that the data check found damaged never goes back to the share.
    if (SystemDef.DataDamaged == 1)
        return TShareResult::Stopped;
    if (SystemDef.AutoShareData == 0)
        return TShareResult::GoOn;
    TDataSentakuListCtl store;
    const ShareArea area = ShareAreaOf(store, folder);
    if (!area.converted) {
        Inform("共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。");
        return TShareResult::Stopped;
    }
    if (area.netDrive != 1 || area.kyoyuLock != 1)
        return TShareResult::GoOn;
    const TProgressScope progress(screen_, "共有データ送信中", "共有データへ送信中…");
    try {
        TDataSentakuRec rec;
        TDataSentakuShareData share(store);
        share.LoadDataListRecordByPath(folder, rec);
        // What goes to the share is the local copy of the data and of its
        // children, so that copy must not be damaged; a copy the check
        // could not validate goes as it is, as it would with the check off.
        bool sound = DM->CallDataCheckEvent(SystemDef.HOSTNAME, rec.Data.LOCALPATH, 1, false) != DataCheckDamaged;
        for (const TDataListRec& child : rec.Children)
            sound = sound && DM->CallDataCheckEvent(SystemDef.HOSTNAME, child.LOCALPATH, 1, false) != DataCheckDamaged;
        if (!sound) {
            screen_.StopProgressAnimation();
            Inform(
                "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。\r"
                "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
            return TShareResult::Stopped;
        }
        // The data here read, the area's replaced: held for the whole store.
        const std::optional<TDataStepHold> hold =
            HoldShareStep(rec, folder, "共有データの自動保管は行えませんでした。");
        if (!hold)
            return TShareResult::Stopped;
        return ResultOf(share.PutShareData(rec, 1));
    } catch (const std::exception& e) {
        Warn(screen_, e);
        return TShareResult::Stopped;
    }
}

TShareResult TWizardShareStep::CloudShareStep(bool send)
{
    if (EditionFlag != 0 || ConnectionMode == 2)
        return TShareResult::GoOn;
    if (!cloudShare_ && makeCloudShare_)
        cloudShare_ = makeCloudShare_();
    if (!cloudShare_ || AccInf.CLOUD_LINE <= 0)
        return TShareResult::GoOn;
    const std::int32_t answer = send ? cloudShare_->SendCloudShareData(SystemDef.DataDir, "", 1)
                                     : cloudShare_->ReceiveCloudShareData(SystemDef.DataDir, 1, 0);
    // The communication answers 0 to go on and 1 to 9 to stop.
    return answer >= 1 && answer <= 9 ? TShareResult::Stopped : TShareResult::GoOn;
}
