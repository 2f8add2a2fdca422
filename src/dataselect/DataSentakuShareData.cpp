#include "dataselect/DataFolderRemoval.h"
#include "dataselect/DataFolderStatus.h"
#include "foundation/companydata/DataInfomation.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/DataListSql.h"
#include "dataselect/DataSentakuShareData.h"
#include "dataselect/ServerAreaList.h"
#include "dataselect/ShareDataInfo.h"
#include "foundation/files/DataPathSplit.h"
#include "foundation/files/FolderOps.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/program/SystemDef.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace datalist;

namespace {

constexpr const char* Unreachable =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";
constexpr const char* DamagedArea =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
constexpr const char* InUse = "共有データは現在使用されています。";

// The sub-folders of the folder that hold a company database, each with its
// position among all sub-folders (the listing is sorted by name).
std::vector<std::pair<std::size_t, std::string>> DataSubFolders(const std::string& folder)
{
    std::vector<std::string> all;
    GetSubDirList(folder, 0, all);
    std::vector<std::pair<std::size_t, std::string>> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (HoldsDataFile(all[i]))
            found.emplace_back(i, all[i]);
    }
    return found;
}

// A child data set of an area or of its local copy, before it is copied
// afresh: its own files go, whatever else its folder holds stays. One that
// cannot go is written over by the copy.
void RemoveChildData(const std::string& folder) noexcept
{
    try {
        RemoveDataFolder(GetUNCName(folder), {});
    } catch (const std::exception&) {
        // The drive's map could not be read: the copy meets the same.
    }
}

// Who holds the area, as the information read last records it.
std::vector<std::string> HolderLines(const std::string& pasName, const TDataInfomationRec& info)
{
    std::vector<std::string> lines{"【データフォルダ】", "　" + pasName, "", "【オペレータ】"};
    if (info.SHARE_OPCODE > 0) {
        const std::int32_t groupBase = SystemDef.GROUPID * 10000;
        lines.push_back("　" + std::to_string(groupBase > 0 ? info.SHARE_OPCODE % groupBase : info.SHARE_OPCODE));
    }
    lines.insert(lines.end(), {"", "【オペレータ名】", "　" + info.SHARE_OPERATOR});
    return lines;
}

void ShowRefusal(const std::string& pasName, const TDataInfomationRec& info)
{
    ShowShareStatusBox(info.STATUS == DataStatusDamaged ? DamagedArea : InUse, HolderLines(pasName, info));
}

}  // namespace

bool TDataSentakuShareData::ConvLocalPathToSharePath(const std::string& path, std::string& sharePath,
                                                     std::int32_t& netDrive, std::int32_t& kyoyuLock)
{
    if (store_.ServerList == 1)
        return true;
    sharePath = path;
    netDrive = 0;
    kyoyuLock = 0;
    if (BlankPath(path))
        return false;
    if (store_.ListMode == 1 || store_.ListMode == 2)
        return true;
    return store_.RunPathLookup("TDataSentakuListCtl.ConvLocalPathToSharePath", [&] {
        // Stored paths keep their case, so the lookup compares exactly.
        TDataListRec key;
        key.GROUPID = SystemDef.GROUPID;
        key.PASNAME = path;
        store_.Sql->SetSQL(Lines(
            {"SELECT COUNT(REC) AS RECCNT FROM DATALIST", "WHERE (GROUPID=:GROUPID) AND (PASNAME=:PASNAME)", "UNION",
             "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST", "WHERE (GROUPID=:GROUPID) AND (PASNAME=:PASNAME)"}));
        store_.BindRow(*store_.Sql, key);
        std::int64_t count = 0;
        for (store_.Sql->Open(); !store_.Sql->Eof(); store_.Sql->Next())
            count += store_.Sql->FieldByName("RECCNT").AsInteger();
        store_.Sql->Close();
        if (count == 0 && GetUNCName(path) == path) {
            // A local copy: its folder number names the shared row, and a
            // child's own folder follows the area's path.
            std::string folder, sub;
            SplitDataPath(path, folder, sub);
            key.REC = FolderNumber(folder);
            store_.Sql->SetSQL(Lines({"SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST", "WHERE REC=:REC"}));
            store_.BindRow(*store_.Sql, key);
            for (store_.Sql->Open(); !store_.Sql->Eof(); store_.Sql->Next()) {
                sharePath = StoredPathToFolder(store_.Sql->FieldByName("PASNAME").AsString());
                if (!sub.empty())
                    sharePath = IncludePathDelim(sharePath) + sub;
                netDrive = store_.Sql->FieldByName("NETDRIVE").AsInteger();
                kyoyuLock = store_.Sql->FieldByName("KYOYULOCK").AsInteger();
            }
            store_.Sql->Close();
        }
    });
}

std::int32_t TDataSentakuShareData::LoadDataListRecordByPath(const std::string& path, TDataSentakuRec& rec)
{
    rec = TDataSentakuRec{};
    store_.InitDataListRecord(rec.Data, "");
    rec.Data.LOCALPATH = path;
    ConvLocalPathToSharePath(path, rec.Data.PASNAME, rec.Data.NETDRIVE, rec.Data.KYOYULOCK);
    rec.Data.REC = store_.ListMode == 0 ? store_.GetDataListRecNo(path) : store_.GetDataListRecByPath(path);
    if (rec.Data.REC == 0)
        rec.Data.REC = store_.GetDataListRecByPath(path);
    if (rec.Data.REC <= 0) {
        store_.InitDataListRecord(rec.Data, "");
        return 0;
    }
    store_.GetDataListRecord(0, rec.Data, false);
    store_.GetDataListChildRecord(rec, false);
    return 1;
}

std::int32_t TDataSentakuShareData::GetShareData(TDataSentakuRec& rec, std::int32_t quiet)
{
    TDataListRec& row = rec.Data;
    if (row.PASNAME.empty() || row.LOCALPATH.empty())
        return 0;
    const std::unique_ptr<IShareDataInfo> files = CreateShareDataInfo(store_.ListMode);
    TDataInfomationRec info;
    bool ok = files->ReadDataIni(row.PASNAME, info);
    // An area nobody has filled yet has no information file.
    if (!ok && (row.ENTTEXT == FreeAreaText || row.ENTTEXT == NewAreaText)) {
        info = TDataInfomationRec{};
        ok = true;
    }
    if (!ok) {
        if (quiet != 1)
            ShowShareStatusBox(Unreachable, {"【共有データパス】", row.PASNAME});
        return 0;
    }

    // The row is refreshed from the area before anything is copied.
    bool damaged = info.STATUS == DataStatusDamaged;
    TDataInfomationRec last = info;
    const std::string name = row.ENTTEXT.empty() ? std::string(FreeAreaText) : row.ENTTEXT;
    if (info.SHOUGOU.empty())
        info.SHOUGOU = name;
    if (info.DATALISTNAME.empty())
        info.DATALISTNAME = name;
    const std::string localPath = row.LOCALPATH;
    row.GASSAN = info.GASSANKBN;
    store_.SetDataListRecordFromInfo(info, row);
    row.LOCALPATH = localPath;
    row.KYOYULOCK = 0;
    store_.UpdateDataListRecord(row, 0, true);
    store_.DeleteDataListChildRecord(row, true);

    if (!damaged && (row.GASSAN == 1 || row.GASSAN == 2)) {
        rec.Children.clear();
        for (const auto& [position, folder] : DataSubFolders(row.PASNAME)) {
            TDataInfomationRec childInfo;
            files->ReadDataIni(folder, childInfo);
            last = childInfo;
            if (childInfo.STATUS == DataStatusDamaged)
                damaged = true;
            TDataListRec child;
            store_.InitDataListRecord(child, folder);
            child.REC = row.REC;
            child.ROWNO = static_cast<std::int32_t>(position) + 1;
            child.NETDRIVE = row.NETDRIVE;
            child.GASSAN = 10;
            store_.SetDataListRecordFromInfo(childInfo, child);
            child.KYOYULOCK = 0;
            store_.UpdateDataListRecord(child, 0, true);
            rec.Children.push_back(child);
        }
        rec.ChildCount = static_cast<std::int32_t>(rec.Children.size());
    }
    if (damaged) {
        ShowShareStatusBox(DamagedArea, HolderLines(row.PASNAME, last));
        return -1;
    }

    const std::int32_t result = files->GetShareFiles(row.PASNAME, row.LOCALPATH, quiet);
    if (result == 0) {
        try {
            files->SetShareStatus(row.PASNAME, 1);
        } catch (const std::exception&) {
            // The take failed already; a mark that cannot be cleared is
            // cleared by the next store.
        }
        return 0;
    }
    if (result == -1)
        ShowRefusal(row.PASNAME, files->Record());
    row.KYOYULOCK = result == 1 ? 1 : 0;
    store_.UpdateDataListRecord(row, 0, true);
    if (row.GASSAN == 1 || row.GASSAN == 2) {
        // The child data sets are copied afresh from the area; whatever
        // else their folders hold stays.
        for (const auto& entry : DataSubFolders(row.LOCALPATH))
            RemoveChildData(entry.second);
        for (TDataListRec& child : rec.Children) {
            child.LOCALPATH = ReplaceAll(child.PASNAME, row.PASNAME, row.LOCALPATH);
            if (HoldsDataFile(child.PASNAME) && files->GetShareFiles(child.PASNAME, child.LOCALPATH, 1) == 0)
                break;
            child.KYOYULOCK = row.KYOYULOCK;
            store_.UpdateDataListRecord(child, 0, true);
        }
    }
    return result;
}

std::int32_t TDataSentakuShareData::PutShareData(TDataSentakuRec& rec, std::int32_t quiet)
{
    TDataListRec& row = rec.Data;
    if (row.PASNAME.empty() || row.LOCALPATH.empty())
        return 0;
    const std::unique_ptr<IShareDataInfo> files = CreateShareDataInfo(store_.ListMode);
    const std::int32_t result = files->PutShareFiles(row.PASNAME, row.LOCALPATH, quiet);
    if (result == 0)
        return 0;
    if (result == -1) {
        ShowRefusal(row.PASNAME, files->Record());
        return -1;
    }
    row.KYOYULOCK = 0;
    store_.UpdateDataListRecord(row, 0, true);
    // The area's old child data sets go (their files only: whatever else
    // their folders hold stays); the local ones are copied in anew.
    for (const auto& entry : DataSubFolders(row.PASNAME)) {
        RemoveChildData(entry.second);
        DelayMSec(500);
    }
    if (row.GASSAN == 1 || row.GASSAN == 2) {
        for (TDataListRec& child : rec.Children) {
            if (!HoldsDataFile(child.LOCALPATH))
                continue;
            if (files->PutShareFiles(child.PASNAME, child.LOCALPATH, 1) < 0)
                break;
            child.KYOYULOCK = row.KYOYULOCK;
            store_.UpdateDataListRecord(child, 0, true);
        }
    }
    return result;
}
