#include "dataselect/flows/DataCarryOut.h"

#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataRootSwitch.h"
#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

namespace {

constexpr const char* SelectionProcess = "QvDataSenkaku";
constexpr const char* CloudShared = "クラウドシェアデータのため持ち出し処理は行えません。";
constexpr const char* ChooseCarryTarget = "続いて、このコンピュータのデータリストを表示します。\r持ち出し先を選んで下さい。";
constexpr const char* ChooseBroughtData = "このコンピュータのデータリストを表示します。\r持ち帰ったデータを選んで下さい。";

// The data-selection screen of this computer's list, run modally in kind 5
// with the backup passing through the system's temp folder: its result (1
// when the step in it went through), or nothing when this computer's list
// or the server's could not be connected again. The server's state is back
// however it ends.
std::optional<std::int32_t> RunOnThisComputer(TSavedConnection& saved, const char* carryMode)
{
    TLocalDataRoot local(saved);
    if (!local.Connected())
        return std::nullopt;
    std::int32_t result = -1;
    if (ProcessLauncherHook)
        result = ProcessLauncherHook(SelectionProcess, 1,
                                     std::string("SyoriType=5\rOnlySA_Syori=") + carryMode +
                                         "\rOnlySA_BackupPath=" + SystemDef.WinTempDir);
    if (!local.Back())
        return std::nullopt;
    return result;
}

}  // namespace

TCarryOutResult TDataCarryOut::CarryOutData(ICarryWayChoice& choice)
{
    if (ConnectionMode != 1)
        return TCarryOutResult::Stopped;
    const int row = ctx_.Rows.CurrentRow();
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return TCarryOutResult::Stopped;
    if (rec->CLOUD == 1 && TDM::IsCloudShareMode(false)) {
        ShowUserMessage(CloudShared, TMsgDlgType::mtInformation);
        return TCarryOutResult::Stopped;
    }
    TSavedConnection saved;
    SwitchDataRoot("backup", saved);
    const bool marked = ctx_.Rows.LockHolder(row) != 0;
    const std::optional<std::int32_t> way = choice.CarryWay(marked);
    if (!way)
        return TCarryOutResult::Stopped;
    if (*way == 0)
        return CarryOut(row, marked, saved);
    if (*way == 1)
        return BringBack(row, saved);
    return TCarryOutResult::RanToEnd;
}

TCarryOutResult TDataCarryOut::CarryOut(int row, bool marked, TSavedConnection& saved)
{
    if (TDataSetSave(ctx_).Run(SystemDef.WinTempDir) != TSaveResult::Saved)
        return TCarryOutResult::Stopped;
    ShowUserMessage(ChooseCarryTarget, TMsgDlgType::mtInformation);
    const std::optional<std::int32_t> result = RunOnThisComputer(saved, "Restore");
    if (!result)
        return TCarryOutResult::Stopped;
    // A row carried out before stays marked as it was when this run
    // carried nothing.
    if (row < ctx_.Rows.Rows()) {
        ctx_.Rows.MoveCursor(row);
        if (*result == 1)
            SetRowLockPicture(1, SystemDef.LOGINCODE);
        else if (!marked)
            SetRowLockPicture(0, 0);
    }
    return TCarryOutResult::RanToEnd;
}

TCarryOutResult TDataCarryOut::BringBack(int row, TSavedConnection& saved)
{
    if (!ctx_.DataInfomation().IsDataSiyouKengen(ctx_.Rows.RowDataPath(row)))
        return TCarryOutResult::Stopped;
    ShowUserMessage(ChooseBroughtData, TMsgDlgType::mtInformation);
    if (RunOnThisComputer(saved, "Backup") != 1)
        return TCarryOutResult::Stopped;
    ctx_.Rows.MoveCursor(row);
    // The mark would keep the restore off the row; it comes back whenever
    // the data did not, since the live copy is then still on this computer.
    const std::int32_t holder = ctx_.Rows.LockHolder(row);
    if (holder != 0)
        SetRowLockPicture(0, 0);
    const TRestoreResult restored = TDataSetRestore(ctx_).Run(SystemDef.WinTempDir, false);
    if (restored != TRestoreResult::Restored && holder != 0) {
        ctx_.Rows.MoveCursor(row);
        SetRowLockPicture(1, holder);
    }
    return TCarryOutResult::RanToEnd;
}

void TDataCarryOut::SetRowLockPicture(std::int32_t index, std::int32_t holder)
{
    const int row = ctx_.Rows.CurrentRow();
    TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return;
    const std::int32_t value = index == 0 ? 0 : (holder != 0 ? holder : SystemDef.LOGINCODE);
    ctx_.Rows.ShowLockHolder(row, value);
    rec->DATALOCK = value;
    TDataListRefresh(ctx_).SaveRowRecord(*rec);
}
