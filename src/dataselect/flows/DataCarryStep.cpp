#include "dataselect/flows/DataCarryStep.h"

#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "foundation/program/SystemDef.h"

namespace {

constexpr const char* OnShareServer =
    "このデータは共有サーバーに保管されています。\r共有取得を実行してから選択して下さい。";

}  // namespace

std::int32_t TDataCarryStep::AutoShareStep(const std::string& kind)
{
    if (SystemDef.AutoShareData != 1)
        return 1;
    const TDataListRec* rec = ctx_.Rows.RowRecord(ctx_.Rows.CurrentRow());
    if (!rec || kind != "download" || GetShareState(*rec) != 1)
        return 1;
    // Shared data is taken and stored by hand on this screen: data still on
    // the share server has no local copy to work on.
    ShowUserMessage(OnShareServer, TMsgDlgType::mtInformation);
    return 0;
}

bool TDataCarryStep::Run(int row, bool data)
{
    SystemDef.DataDir = ctx_.Chosen.Path;
    SystemDef.DataPathRegistered = ctx_.Chosen.PasName;
    if (AutoShareStep("download") <= 0) {
        ctx_.Chosen.Clear();
        return false;
    }
    bool done = true;
    if (ctx_.Request.CarryMode == 1) {
        done = TDataSetRestore(ctx_).Run(ctx_.Request.BackupFolder, false) == TRestoreResult::Restored;
    } else if (ctx_.Request.CarryMode == 0 && data) {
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
