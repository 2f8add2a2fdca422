/*
 * Toggles a row's data-list lock in the server modes. CheckDataStatus reads the data's state into
 * ctx_.Info. A state above DataStatusLocked only shows the status box. Otherwise the row's current
 * holder and the operator who holds the lock decide the new holder, which is shown, set in
 * DATALOCK and written to the list.
 */
#include "dataselect/flows/DataLockToggle.h"

#include "dataselect/flows/DataFolderCheck.h"

std::optional<std::int32_t> TDataLockToggle::Run(int row)
{
    if (!ctx_.ServerMode())
        return std::nullopt;
    IDataSentakuRows& rows = ctx_.Rows;
    TDataListRec* rec = rows.RowRecord(row);
    if (!rec)
        return std::nullopt;
    const std::string folder = rows.RowDataPath(row);
    TDataFolderCheck check(ctx_);
    const std::uint8_t status = check.CheckDataStatus(folder, true, false);
    if (status == 0)
        return std::nullopt;
    const TDataInfomationRec& info = ctx_.Info;
    if (status > DataStatusLocked) {
        check.ShowStatusBox(folder, info, false, true);
        return std::nullopt;
    }

    // The server modes keep no information file to mark as well.
    std::int32_t holder = rows.LockHolder(row);
    const bool locked = info.STATUS == DataStatusLocked;
    // This operator's own lock frees to 0. After the notice, another operator's lock keeps its
    // holder, and that unchanged holder is still written back.
    if (holder != 0 && locked && info.OPCODE == ctx_.Facts().OpCode) {
        holder = 0;
    } else if (holder != 0 && locked) {
        TDataSentakuNotice box;
        box.Caption = "ロックデータの状態";
        box.Lines = {"【データフォルダ】", "　" + folder,       "【オペレータ】", "　" + std::to_string(info.OPCODE),
                     "【オペレータ名】",   "　" + info.OPERATOR};
        box.LabelText = "このデータは違うオペレータによりロックされているため解除は行えません。";
        ctx_.Screen.ShowNotice(box);
    } else if (holder == 0) {
        const TDataSentakuFacts facts = ctx_.Facts();
        holder = facts.OperatorNumber(facts.OpCode);
    }
    rows.ShowLockHolder(row, holder);
    rec->DATALOCK = holder;
    ctx_.List.Store().UpdateDataListRecord(*rec, 1, true);
    return holder;
}
