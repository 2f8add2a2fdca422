/*
 * Runs the add-child command on a row. Run lets through only merged parent rows. Refused applies
 * the 99-child limit and the free-data check, and the operator then confirms. MakeChild drives the
 * screen's merged-data control to build the child. Progress text reaches the screen only while
 * MakeChild runs, and the company database is disconnected when MakeChild ends, by return or by
 * exception.
 */
#include "dataselect/flows/BunsanDataAdd.h"

#include "controlrules/Abort.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/GassanDataCtl.h"
#include "foundation/hooks/EdgeGuard.h"

namespace {

constexpr const char* TooMany = "これ以上の分散データの追加は行えません。(最大99件)\r";
constexpr const char* Confirm = "分散入力用のデータを追加します。\rよろしいですか？";

}  // namespace

TBunsanAddResult TBunsanDataAdd::Run(int row)
{
    IDataSentakuRows& rows = ctx_.Rows;
    const TDataListRec* rec = rows.RowRecord(row);
    // Only a parent row whose GASSAN is 1 or 2 qualifies; child rows and other kinds end here
    // without a message.
    if (!rec || rows.IsChildRow(row) || (rec->GASSAN != 1 && rec->GASSAN != 2))
        return TBunsanAddResult::NotDone;
    const std::string folder = rows.RowDataPath(row);
    if (Refused(row, folder))
        return TBunsanAddResult::NotDone;
    if (ShowUserMessage(Confirm, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return TBunsanAddResult::NotDone;
    try {
        return MakeChild(row, folder) ? TBunsanAddResult::Added : TBunsanAddResult::Failed;
    } catch (const EAbort&) {
        return TBunsanAddResult::Failed;
    } catch (const std::exception& e) {
        ShowUserMessage(e.what(), TMsgDlgType::mtError);
        return TBunsanAddResult::Failed;
    }
}

bool TBunsanDataAdd::Refused(int row, const std::string& folder)
{
    const TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    // ChildCount comes from the loaded list entry; with no entry loaded the limit is not checked.
    if (entry && entry->ChildCount >= MaxBunsanChildren) {
        ShowUserMessage(TooMany, TMsgDlgType::mtInformation);
        return true;
    }
    // The child is a file copy of the merged database: data that another
    // operator has open could be copied half-written.
    return TDataFolderCheck(ctx_).CheckDataStatus(folder, true, true) != DataStatusFree;
}

bool TBunsanDataAdd::MakeChild(int row, const std::string& folder)
{
    const auto progress = ctx_.Screen.OpenProgress("分散データの追加", "分散データの作成中…", false);
    struct Disconnect {
        ICompanyDataLink& company;
        const std::string& folder;
        ~Disconnect()
        {
            if (company.Connected())
                RunAtEdge([this] { company.Disconnect(folder, false, false); });
        }
    } disconnect{ctx_.CompanyData(), folder};
    // The control outlives this run: it reports to the window only now.
    struct Reporting {
        TGassanDataCtl& gassan;
        ~Reporting() { gassan.OnProgress = nullptr; }
    } reporting{gassan_};
    gassan_.OnProgress = [this](const std::string& text) {
        ctx_.Screen.SetProgressLabel(text);
        ctx_.Screen.ProcessMessages();
    };
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    const std::int32_t kind = ctx_.Rows.RowRecord(row)->GASSAN;
    gassan_.SetGassanPath(folder);
    gassan_.SetGassanListEntry(ctx_.Rows.RowRecord(row)->REC);
    gassan_.SetGassanActive(true);
    // A child that was not made is not counted.
    const bool made = gassan_.MakeBunsanData("");
    // The count written is the entry's ChildCount plus one, so 3 children become 4; it is written
    // only when the child was made and an entry is loaded.
    if (made && entry)
        gassan_.WriteGassanSettings(kind, entry->ChildCount + 1);
    // The child rows are reloaded and the row refreshed even after a failed make, so the list
    // shows whatever the attempt left.
    if (entry)
        ctx_.List.Store().GetDataListChildRecord(*entry, true);
    TDataListRefresh(ctx_).Run(row);
    return made;
}
