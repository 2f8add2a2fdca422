#include "dataselect/flows/ShareUnassign.h"

#include "dataselect/ServerAreaInfo.h"
#include "dataselect/flows/DataListRefresh.h"

#include <filesystem>

TUnassignResult TShareUnassign::Run(int row)
{
    row = ctx_.Rows.ParentRow(row);
    TDataSentakuRec* entry = ctx_.Rows.LoadedEntry(row);
    if (!entry || entry->Data.NETDRIVE != 1)
        return TUnassignResult::NoRow;
    TDataListRec& rec = entry->Data;
    TDataSentakuNotice notice;
    notice.Kind = 0;
    notice.Caption = "共有データの割当解除";
    notice.LabelText = "選択した共有データの割り当てを解除します。\rよろしいですか？";
    notice.Lines = {"【データ名】",           "　" + rec.DISPNAME, "", "【会計期間】", "　" + rec.KIKANTEXT, "",
                    "【共有データフォルダ】", "　" + rec.PASNAME};
    if (ctx_.Screen.ShowNotice(notice) != mrOk)
        return TUnassignResult::Kept;

    const std::string formerArea = rec.PASNAME;
    const bool taken = rec.KYOYULOCK == 1;
    const std::string local = ctx_.Rows.RowDataPath(row);
    rec.PASNAME = local;
    rec.NETDRIVE = 0;
    rec.KYOYULOCK = 0;
    TDataListRefresh(ctx_).SaveRowRecord(rec);
    // A copy never taken here may have no folder at all: nothing to remove.
    std::error_code ec;
    const bool removed = !std::filesystem::exists(local, ec) || ctx_.ServerFiles()->RmDir(local);
    // Only a take of this computer holds the area; an area never taken here
    // may be held by somebody else, whose mark must stay.
    if (removed && taken)
        TServerAreaInfo(ctx_.List.Store()).WriteServerShareStatus(formerArea, 1);
    TDataListRefresh(ctx_).Run(row);
    return removed ? TUnassignResult::Unassigned : TUnassignResult::NotRemoved;
}
