#include "app/flow/DataStep.h"

#include "app/export/ComDataExport.h"
#include "app/export/ProductLookup.h"
#include "app/flow/CompanyDataClose.h"
#include "app/flow/ShareStep.h"
#include "app/flow/WizardScreen.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/OpenCompany.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"

#include <chrono>
#include <optional>
#include <utility>
#include <thread>

namespace {

constexpr const char* SelectionScreen = "QvDataSenkaku";
constexpr const char* ConnectFailed = "データの接続に失敗しました。";

}  // namespace

TWizardDataStep::TWizardDataStep(IWizardScreen& screen, TWizardShareStep& share, const TComDataExport& exporter)
    : screen_(screen), share_(share), dataVerMajor_(exporter.DataVerMajor), requiredVersion_(exporter.RequiredVersion)
{}

void TWizardDataStep::DisconnectData(bool refreshInfo)
{
    CloseCompanyData(refreshInfo);
    dataConnected_ = false;
}

bool TWizardDataStep::AskSelectAgain(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r";
    text += "データ選択画面を開き、別のデータを選択しますか？";
    return ShowUserMessage(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk;
}

TDataStepResult TWizardDataStep::OpenDataSelection(std::int32_t syoriType, std::int32_t launch)
{
    TDataStepResult result;
    DataVersionText.clear();
    for (;;) {
        // A data set taken before, or one that just failed a check, is
        // handed back before the next choice.
        if (dataOpened_)
            ReturnSelectedData(true);
        const TChoice choice = ChooseData(syoriType, launch);
        if (choice != TChoice::Chosen) {
            if (choice == TChoice::KeepPrevious)
                result.Outcome = TDataOutcome::KeptPrevious;
            break;
        }
        const TOpenStep step = OpenForUse();
        if (step != TOpenStep::NextPass) {
            if (step == TOpenStep::Opened)
                result.Outcome = TDataOutcome::Opened;
            break;
        }
    }
    if (result.Outcome == TDataOutcome::NotOpened) {
        if (dataOpened_)
            ReturnSelectedData();
        return result;
    }
    result.Data = ChosenDataOf(AccInf);
    result.Data.Books = OpenCompanyOfOpenData(AccInf, SystemDef);
    return result;
}

TWizardDataStep::TChoice TWizardDataStep::ChooseData(std::int32_t syoriType, std::int32_t launch)
{
    const std::string params = "SyoriType=" + std::to_string(syoriType) + "\rJyokenSet=1\rDataType=-13\rCodeType=0" +
                               "\rDataVerMajor=" + dataVerMajor_;
    for (;;) {
        std::int32_t answer = -1;
        if (ProcessLauncherHook)
            answer = ProcessLauncherHook(SelectionScreen, launch, params);
        if (answer != 1) {
            // A cancelled choice goes on with the data opened before.
            if (!dataOpened_) {
                prevDataPath_.clear();
                SystemDef.DataDir.clear();
                return TChoice::Failed;
            }
            SystemDef.DataDir = prevDataPath_;
        }
        if (SystemDef.DataDir.empty())
            return dataOpened_ ? TChoice::KeepPrevious : TChoice::Failed;
        // Shared data not taken yet has no local copy to connect to: the
        // take comes first, and the open step connects the copy it made.
        bool read = share_.AwaitsShareTake(SystemDef.DataDir);
        if (!read && (read = DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, true))) {
            dataConnected_ = true;
            read = fnGetAccInfo();
        }
        if (read) {
            if (PrepareSelectedData() > 0)
                return TChoice::Chosen;
            SystemDef.DataDir = prevDataPath_;
            continue;
        }
        DisconnectData(false);
        if (!AskSelectAgain({ConnectFailed}))
            return TChoice::Failed;
    }
}

TWizardDataStep::TOpenStep TWizardDataStep::OpenForUse()
{
    dataOpened_ = true;
    const TProgressScope progress(screen_, "接続中", "会計データに接続中です…");

    bool connected = DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, true);
    // An open the engine refused takes back the mark the choice wrote,
    // while the data is still held: nothing would hold the data behind it.
    if (!DM->IBDatabaseDAT.Connected())
        TakeBackChoiceMark();
    // Connected, the data module holds the data's lock itself.
    heldBetween_.clear();
    if (connected) {
        dataConnected_ = true;
        connected = fnGetAccInfo();
    }
    if (!connected) {
        if (!AskSelectAgain({ConnectFailed}))
            return TOpenStep::Failed;
        return TOpenStep::NextPass;
    }
    // The checks stop at the first that fails.
    std::vector<std::string> refusal;
    DataVersionText = fnGetDataBaseVer();
    if (!CompareVersion(DataVersionText, requiredVersion_))
        refusal = {"このプログラムで処理できるデータバージョンに達していません。",
                   "データバージョン:" + requiredVersion_ + "以降のデータを選択して下さい。"};
    else if (!TDM::InputDataPassword())
        refusal = {"このデータに設定されている「パスワード」と一致しませんでした。"};
    else if (!DM->HasOpeDefSisetu())
        refusal = {"このデータを扱う権限がありません。"};
    // The facility licences hold the operator's full code, as the usual
    // facility's rows do; his login number alone would match nobody's.
    else if (!DM->IsAllSisetuPermitted(SystemDef.OPCODE))
        refusal = {"このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）"};
    if (refusal.empty()) {
        prevDataPath_ = SystemDef.DataDir;
        return TOpenStep::Opened;
    }
    const bool again = AskSelectAgain(refusal);
    DisconnectData(true);
    if (!again)
        return TOpenStep::Failed;
    prevDataPath_ = SystemDef.DataDir;
    return TOpenStep::NextPass;
}

std::int32_t TWizardDataStep::PrepareSelectedData()
{
    heldBetween_.clear();
    if (ConnectionMode == 0)
        HoldBetween();
    DisconnectData(false);
    std::int32_t result = ShareReceiveFailed;
    if (share_.ReceiveSharedData(SystemDef.AutoShareData) == TShareResult::GoOn) {
        if (ConnectionMode == 0)
            HoldBetween();
        result = share_.CloudShareStep(false) == TShareResult::GoOn ? SelectedDataReady : CloudReceiveStopped;
    }
    SettleAfterShare();
    if (result != SelectedDataReady)
        heldBetween_.clear();
    return result;
}

void TWizardDataStep::TakeBackChoiceMark()
{
    if (ConnectionMode != 0 || heldBetween_.empty() || SystemDef.DataDir.empty())
        return;
    const TDataInfoFile file(ConnectionMode);
    TDataInfomationRec info;
    try {
        file.Read(SystemDef.DataDir, info);
    } catch (const IniFileError&) {
        return;  // the data selection takes a mark left so back
    }
    if (info.STATUS != DataStatusInUse || info.OPCODE != SystemDef.OPCODE ||
        info.COMPUTERNAME != folders::ComputerName())
        return;
    file.SetDataStatus(SystemDef.DataDir, DataStatusFree);
}

void TWizardDataStep::HoldBetween()
{
    if (SystemDef.DataDir.empty())
        return;
    // Taken while the data module still holds the data (or just after the
    // take wrote it): another program never has it then. A file another
    // program opened all the same is refused by the open for use.
    if (std::optional<platform::DataFileLock> lock =
            platform::DataFileLock::Take(DataDbFileOfFolder(SystemDef.DataDir));
        lock && lock->Held())
        heldBetween_.push_back(std::move(*lock));
}

std::int32_t TWizardDataStep::ReturnSelectedData(bool refreshInfo)
{
    // The send and the store copy the data: held from before its close, so
    // that no other program opens it (or takes its mark for one a killed
    // program left) while they do.
    const std::vector<platform::DataFileLock> heldBefore = std::exchange(heldBetween_, {});
    if (ConnectionMode == 0)
        HoldBetween();
    DisconnectData(refreshInfo);
    std::int32_t result = CloudSendStopped;
    if (share_.CloudShareStep(true) == TShareResult::GoOn)
        result = share_.StoreSharedData() == TShareResult::GoOn ? SelectedDataReady : ShareStoreFailed;
    SettleAfterShare();
    heldBetween_.clear();
    return result;
}

// Both directions end with the data closed, and give the other programs on
// the share a moment before the next step.
void TWizardDataStep::SettleAfterShare()
{
    DisconnectData(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    screen_.ProcessPendingEvents();
}

bool TWizardDataStep::CloseData()
{
    if (!dataConnected_ || SystemDef.DataDir.empty())
        return true;
    // Held, as the return of the data holds it, until it went back.
    const std::vector<platform::DataFileLock> heldBefore = std::exchange(heldBetween_, {});
    if (ConnectionMode == 0)
        HoldBetween();
    const TShareResult answer = share_.CloudShareStep(true);
    // Connected again first where needed, so that the close marks the
    // folder free and refreshes its row whatever state the data was in.
    if (!DM->IBDatabaseDAT.Connected())
        DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false);
    dataConnected_ = false;
    if (DM->IBDatabaseDAT.Connected())
        DM->fnAccDatDisConnected(SystemDef.DataDir, true, true);
    const bool stored = answer != TShareResult::GoOn || share_.StoreSharedData() == TShareResult::GoOn;
    heldBetween_.clear();
    return stored;
}
