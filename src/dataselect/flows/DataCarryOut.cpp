/*
 * Carries the current server row's data set out to this computer, or brings it back, in
 * client/server mode. CarryOutData checks the row and asks the way, then hands the work to
 * CarryOut or BringBack. Both pass a backup through the temp folder and run a second program step
 * on this computer ("Restore" or "Backup"). The outcome is recorded in the row's lock column
 * through SetRowLockPicture, which always acts on the cursor's row, so each caller moves the
 * cursor first.
 */
#include "dataselect/flows/DataCarryOut.h"

#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"

namespace {

constexpr const char* CloudShared = "クラウドシェアデータのため持ち出し処理は行えません。";
constexpr const char* ChooseCarryTarget =
    "続いて、このコンピュータのデータリストを表示します。\r持ち出し先を選んで下さい。";
constexpr const char* ChooseBroughtData =
    "このコンピュータのデータリストを表示します。\r持ち帰ったデータを選んで下さい。";

}  // namespace

TCarryOutResult TDataCarryOut::CarryOutData(ICarryWayChoice& choice)
{
    // Outside client/server mode nothing is carried, and no message is shown.
    if (ctx_.Facts().Mode != db::ConnectionMode::ClientServer)
        return TCarryOutResult::Stopped;
    const int row = ctx_.Rows.CurrentRow();
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return TCarryOutResult::Stopped;
    // A cloud row is refused only while cloud share mode is on.
    if (rec->CLOUD == 1 && TDM::IsCloudShareMode(false)) {
        ShowUserMessage(CloudShared, TMsgDlgType::mtInformation);
        return TCarryOutResult::Stopped;
    }
    // A nonzero lock holder means the row is already out; the chooser is told so it can limit the
    // choice.
    const bool marked = ctx_.Rows.LockHolder(row) != 0;
    const std::optional<std::int32_t> way = choice.CarryWay(marked);
    if (!way)
        return TCarryOutResult::Stopped;
    if (*way == 0)
        return CarryOut(row, marked);
    if (*way == 1)
        return BringBack(row);
    // A way other than 0 or 1 does nothing yet still reports RanToEnd.
    return TCarryOutResult::RanToEnd;
}

TCarryOutResult TDataCarryOut::CarryOut(int row, bool marked)
{
    // The backup passes through the system's temp folder, which both lists
    // reach.
    const std::string through = ctx_.Facts().WinTempDir;
    if (TDataSetSave(ctx_).Run(through) != TSaveResult::Saved)
        return TCarryOutResult::Stopped;
    ShowUserMessage(ChooseCarryTarget, TMsgDlgType::mtInformation);
    const std::optional<std::int32_t> result = ctx_.Program.RunOnThisComputer("Restore", through);
    if (!result)
        return TCarryOutResult::Stopped;
    // A row carried out before stays marked as it was when this run
    // carried nothing.
    if (row < ctx_.Rows.Rows()) {
        // The row may be gone from a list read again since, hence the bound check; the cursor is
        // moved because SetRowLockPicture marks the current row.
        ctx_.Rows.MoveCursor(row);
        // Result 1 marks the row with this operator's login code; any other result frees an
        // unmarked row and leaves a marked one as it was.
        if (*result == 1)
            SetRowLockPicture(1, ctx_.Facts().LoginCode);
        else if (!marked)
            SetRowLockPicture(0, 0);
    }
    return TCarryOutResult::RanToEnd;
}

TCarryOutResult TDataCarryOut::BringBack(int row)
{
    const std::string through = ctx_.Facts().WinTempDir;
    // Without use rights on the row's data path, nothing is backed up and nothing is shown.
    if (!ctx_.DataInfomation().IsDataSiyouKengen(ctx_.Rows.RowDataPath(row)))
        return TCarryOutResult::Stopped;
    ShowUserMessage(ChooseBroughtData, TMsgDlgType::mtInformation);
    // Any answer but 1 from the backup step stops with the row's mark untouched.
    if (ctx_.Program.RunOnThisComputer("Backup", through) != 1)
        return TCarryOutResult::Stopped;
    ctx_.Rows.MoveCursor(row);
    // The mark would keep the restore off the row; it comes back whenever
    // the data did not, since the live copy is then still on this computer.
    const std::int32_t holder = ctx_.Rows.LockHolder(row);
    if (holder != 0)
        SetRowLockPicture(0, 0);
    const TRestoreResult restored = TDataSetRestore(ctx_).Run(through, false);
    if (restored != TRestoreResult::Restored && holder != 0) {
        // The cursor is set on the row again so that the old holder's mark goes back on that row.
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
    // For example, index 1 with holder 0 and LoginCode 7 gives 7; index 0 gives 0 whatever the
    // holder.
    const std::int32_t value = index == 0 ? 0 : (holder != 0 ? holder : ctx_.Facts().LoginCode);
    ctx_.Rows.ShowLockHolder(row, value);
    rec->DATALOCK = value;
    // The value is shown in the lock column, written to the record and saved, so the mark outlasts
    // the screen.
    TDataListRefresh(ctx_).SaveRowRecord(*rec);
}
