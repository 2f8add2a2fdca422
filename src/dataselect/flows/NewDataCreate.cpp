#include "dataselect/flows/NewDataCreate.h"

#include "dataselect/ServerAreaList.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataFolderGuard.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr const char* BadPathMessage = "データフォルダパスが不正です。\r処理を中止します。";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダではないため新規作成は行えません。";
constexpr const char* NewDataProcess = "QvKihonWiz";
constexpr std::int32_t DataMade = 1;
constexpr const char* JournalFailed = "データの新規作成を開始できませんでした。\r作成の記録を書き込めませんでした。";
// The creation as the next start names it when it never ended.
constexpr const char* CreateStepName = "データの新規作成";

// Puts the place back however the creation ends: free when data came;
// otherwise a folder made for it that holds no data goes again, and any
// other folder is free again. A folder whose data the server cannot be
// asked about is kept: it may hold data.
class TCreatedFolderPutBack final {
public:
    TCreatedFolderPutBack(TDataSentakuContext& context, std::string folder, bool made)
        : ctx_(context), folder_(std::move(folder)), made_(made)
    {}
    ~TCreatedFolderPutBack()
    {
        if (!finished_)
            RunAtEdge([this] { Finish(0); });
    }
    TCreatedFolderPutBack(const TCreatedFolderPutBack&) = delete;
    TCreatedFolderPutBack& operator=(const TCreatedFolderPutBack&) = delete;

    void Finish(std::int32_t result)
    {
        finished_ = true;
        if (result != DataMade && made_ && !TDataFolderCheck(ctx_).AskDataFileExists(folder_).value_or(true) &&
            ctx_.ServerFiles()->RmDir(folder_))
            return;
        ctx_.DataInfomation().SetDataStatus(folder_, DataStatusFree);
    }

private:
    TDataSentakuContext& ctx_;
    std::string folder_;
    bool made_;
    bool finished_ = false;
};

}  // namespace

std::int32_t TNewDataCreate::Run(int row)
{
    if (!ctx_.Rows.RowRecord(row))
        return 0;
    const std::string folder = ctx_.Rows.RowDataPath(row);
    // The new data is written into the folder, and a creation that fails
    // removes the folder again: never one that holds more than data.
    if (!IsDataFolderPlace(folder, ctx_.Facts()) || HoldsAnotherRowsData(ctx_, row, folder)) {
        ShowUserMessage(NotADataFolder, TMsgDlgType::mtWarning);
        return 0;
    }
    if (TDataFolderCheck(ctx_).CheckDataStatus(folder, false, false) != DataStatusFree)
        return 0;
    const std::unique_ptr<IDataServerFiles> files = ctx_.ServerFiles();
    const bool made = !files->DirExists(folder);
    if (made && !files->MkDir(folder))
        throw std::runtime_error(BadPathMessage);
    TDataStepRecord step;
    step.StepName = CreateStepName;
    step.Kind = TDataStepKind::Create;
    step.Folder = folder;
    step.Status = DataStatusCreating;
    step.MadeFolder = made;
    const std::unique_ptr<TDataStepJournal> journal = JournalDataStep(ctx_, row, std::move(step), JournalFailed);
    if (!journal) {
        if (made)
            files->RmDir(folder);
        return 0;
    }
    ctx_.DataInfomation().SetDataStatus(folder, DataStatusCreating);
    TCreatedFolderPutBack putBack(ctx_, folder, made);
    std::int32_t result = 0;
    {
        // The lock is the server modes' mark of the creation; it is cleared
        // (and the row read again) only after the row took what the program
        // registered, so that its save does not write the blank row back.
        const TRowLockedMeanwhile locked(ctx_, row);
        result = Launch(row, folder);
        if (result == DataMade)
            TakeRegisteredRow(row, folder);
        putBack.Finish(result);
    }
    TShareDataTransfer(ctx_).KeepTakenAfterChange(row, result == DataMade);
    return result;
}

std::int32_t TNewDataCreate::Launch(int row, const std::string& folder)
{
    if (!ProcessLauncherHook)
        return -1;
    return ProcessLauncherHook(NewDataProcess, 1,
                               "DataPath=" + folder + "\rDataListRec=" + std::to_string(ctx_.Rows.RowRecord(row)->REC) +
                                   "\rPHandle=" + std::to_string(ctx_.Screen.WindowHandle()));
}

void TNewDataCreate::TakeRegisteredRow(int row, const std::string& folder)
{
    TDataSentakuRec* entry = ctx_.Rows.IsChildRow(row) ? nullptr : ctx_.Rows.LoadedEntry(row);
    if (!entry)
        return;
    TDataSentakuListCtl& store = ctx_.List.Store();
    store.GetDataListRecord(0, entry->Data, true);
    store.GetDataListChildRecord(*entry, true);
    if (entry->Data.NETDRIVE == 1) {
        // The program registers the distributed data where it made it, in
        // the local copy; shared data is registered by its share area.
        const std::string local = ExcludePathDelim(folder);
        const std::string registered = ExcludePathDelim(entry->Data.PASNAME);
        for (TDataListRec& child : entry->Children) {
            child.NETDRIVE = 1;
            child.PASNAME = ReplaceAll(child.PASNAME, local, registered);
            child.LOCALPATH = MakeLocalDataFolder(child);
            store.UpdateDataListChildRecord(child, 0, true);
        }
    }
    ctx_.Rows.RefillEntry(row);
}
