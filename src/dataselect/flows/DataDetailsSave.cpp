/*
 * Run writes one row's details from the details dialog. When asked, it first clears a stuck state:
 * it holds the data, ends copy mode, frees the status and empties the lock column. It then checks
 * the state again and, if it passes, writes the name and both prohibitions to the data
 * information, its ini sections, the row and, for share state 2, the server area info. Finally it
 * renumbers the parent's children.
 */
#include "dataselect/flows/DataDetailsSave.h"

#include "dataselect/ServerAreaInfo.h"
#include "dataselect/flows/DataCopySource.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataStepHold.h"
#include "foundation/companydata/DataInfomation.h"

TDetailsSaveResult TDataDetailsSave::Run(int row, const TDataDetails& details)
{
    TDataListRec* rec = ctx_.Rows.RowRecord(row);
    if (!rec)
        return TDetailsSaveResult::NoRow;
    const std::string folder = ctx_.Rows.RowDataPath(row);
    TDataInfomation& info = ctx_.DataInfomation();
    // The state is cleared first: it is what would refuse the write below.
    // The data is held meanwhile: a state another program holds the data
    // in is no stuck state, and it stays with the box naming its holder.
    std::optional<TDataStepHold> hold;
    // If the data cannot be held, the result is Refused before anything changes; a successful hold
    // is kept in hold until Run returns.
    if (details.ClearStatus && !(hold = HoldStepData(ctx_, {folder})))
        return TDetailsSaveResult::Refused;
    if (details.ClearStatus) {
        EndCopyMode(ctx_);
        info.SetDataStatus(folder, DataStatusFree);
        rec->DATALOCK = 0;
        ctx_.Rows.ShowLockHolder(row, 0);
    }
    const std::uint8_t state = TDataFolderCheck(ctx_).CheckDataStatus(folder, false, false);
    // State 2 also passes in the server modes; in stand-alone mode only the free state passes.
    const bool passes = state == DataStatusFree || (ctx_.ServerMode() && state == 2);
    if (!passes) {
        // Even on refusal the row is saved, so a lock column cleared above is kept.
        TDataListRefresh(ctx_).SaveRowRecord(*rec);
        return TDetailsSaveResult::Refused;
    }
    TDataInfomationRec written;
    written.DATALISTNAME = details.Name;
    written.UPDATE_LOCK = details.UpdateLock;
    written.READ_ONLY = details.ReadOnly;
    info.UpdateDataInfomation(ctx_.Facts().HostName, folder, written);

    rec->ENTTEXT = details.Name;
    rec->DISPNAME = details.Name;
    rec->UPDATE_LOCK = details.UpdateLock;
    rec->READ_ONLY = details.ReadOnly;
    info.WriteDataIniValue(folder, "DATAINFO", false, details.Name, "DATALISTNAME");
    info.WriteDataIniValue(folder, "DATASTS", false, std::int64_t{details.UpdateLock}, "UPDATE_LOCK");
    info.WriteDataIniValue(folder, "DATASTS", false, std::int64_t{details.ReadOnly}, "READ_ONLY");
    // Shared data taken here (share state 2) also gets its row written to the server area's list
    // info.
    if (GetShareState(*rec) == 2)
        TServerAreaInfo(ctx_.List.Store()).WriteDataListInfo(*rec);
    TDataListRefresh(ctx_).SaveRowRecord(*rec);
    // The parent's loaded entry renumbers its children's names and is refilled, so siblings show
    // the new name.
    const int parent = ctx_.Rows.ParentRow(row);
    if (TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(parent))
        TDataSentakuListCtl::NumberChildNames(*entry);
    ctx_.Rows.RefillEntry(parent);
    return TDetailsSaveResult::Saved;
}
