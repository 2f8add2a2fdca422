/*
 * Wraps the cloud-share steps around a row's copy, save or restore. Each step lets the command go
 * on unless the row is cloud-shared in the current mode and data communication is installed.
 * Transfers run with the panels disabled. A refused step makes the row be read again.
 */
#include "dataselect/flows/CloudSharePreStep.h"

#include "dataselect/flows/CloudSharePanels.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"

#include <exception>

bool IsCloudSharedRow(const TDataListRec& rec)
{
    return rec.CLOUD == 1 && TDM::IsCloudShareMode(false);
}

bool ServerFolderHoldsData(TDataSentakuContext& context, int row, const std::string& folder)
{
    if (!context.ServerMode())
        return true;
    TFolderCheck check = TFolderCheck::Refused;
    try {
        // A check that throws counts as a refusal, so the row is read again instead of the error
        // going on.
        check = TDataFolderCheck(context).CheckDataFolder(folder);
    } catch (const std::exception&) {
        check = TFolderCheck::Refused;
    }
    if (check == TFolderCheck::HoldsData)
        return true;
    TDataListRefresh(context).Run(row);
    return false;
}

ICloudShareData* TCloudSharePreStep::Data() const
{
    return ctx_.Cloud.Data ? ctx_.Cloud.Data() : nullptr;
}

bool TCloudSharePreStep::Run(int row)
{
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    // Without data communication no area can be reached: the data is used
    // as the program finds it, as the wizard does.
    ICloudShareData* data = Data();
    if (!rec || !IsCloudSharedRow(*rec) || !data)
        return true;
    const std::string folder = ctx_.Rows.RowDataPath(row);
    if (!ServerFolderHoldsData(ctx_, row, folder))
        return false;
    std::int32_t answer = 1;
    {
        const TPanelsDisabledMeanwhile disabled(ctx_.Cloud);
        // Both guards end at the block's close, before the row is read again below.
        const TRowLockedMeanwhile locked(ctx_, row);
        answer = data->ReceiveCloudShareData(folder);
        // The receive marked the area in use; nobody else waits on it
        // while the data is only read here.
        if (answer == 0 && ProgramKind == 0)
            answer = data->ReleaseCloudShareArea(folder);
    }
    if (!CloudStepStops(answer))
        return true;
    TDataListRefresh(ctx_).Run(row);
    return false;
}

bool TCloudSharePreStep::SendRestored(int row)
{
    const TDataListRec* rec = ctx_.Rows.RowRecord(row);
    ICloudShareData* data = Data();
    if (!rec || !IsCloudSharedRow(*rec) || !data)
        return true;
    const TPanelsDisabledMeanwhile disabled(ctx_.Cloud);
    // Upload answers 1 to 9 become false; any other answer means the data went up.
    return !CloudStepStops(data->SendCloudShareData(ctx_.Rows.RowDataPath(row)));
}
