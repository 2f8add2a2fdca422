/*
 * Run passes the chosen path and name to the program and runs the automatic-share download. It
 * then restores the request's backup (CarryMode 1) or saves into it and uploads (CarryMode 0 with
 * data). Any failing step clears the choice.
 */
#include "dataselect/flows/DataCarryStep.h"

#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "dataselect/flows/ShareDataTransfer.h"

std::int32_t TDataCarryStep::AutoShareStep(const std::string& kind)
{
    // Without automatic sharing, or without a current row, the answer is 1 so the caller goes on.
    if (ctx_.Facts().AutoShareData != 1)
        return 1;
    const TDataListRec* rec = ctx_.Rows.RowRecord(ctx_.Rows.CurrentRow());
    if (!rec)
        return 1;
    // Upload runs only for share state 2 and download only for state 1; every other pairing
    // answers 1.
    if (kind == "upload" && GetShareState(*rec) == 2)
        return TShareDataTransfer(ctx_).PutShareData(true);
    if (kind == "download" && GetShareState(*rec) == 1)
        return TShareDataTransfer(ctx_).GetShareData(true);
    return 1;
}

bool TDataCarryStep::Run(int row, bool data)
{
    ctx_.Program.ChooseData(ctx_.Chosen.Path, ctx_.Chosen.PasName);
    if (AutoShareStep("download") <= 0) {
        ctx_.Chosen.Clear();
        return false;
    }
    bool done = true;
    if (ctx_.Request.CarryMode == 1) {
        done = TDataSetRestore(ctx_).Run(ctx_.Request.BackupFolder, false) == TRestoreResult::Restored;
    } else if (ctx_.Request.CarryMode == 0 && data) {
        // The upload runs only after a successful save, and it must answer exactly 1.
        done = TDataSetSave(ctx_).Run(ctx_.Request.BackupFolder) == TSaveResult::Saved && AutoShareStep("upload") == 1;
    }
    // A restore that stopped at a check has restored nothing.
    if (!done) {
        ctx_.Chosen.Clear();
        if (row < ctx_.Rows.Rows())
            ctx_.Rows.MoveCursorToName(row);
    }
    return done;
}
