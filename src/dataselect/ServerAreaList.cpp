/*
 * Lists the share areas of one drive. SetDrive fixes the area root, and Query loads or rebuilds
 * the areas through the share-server list and filters them into shown_. Its helpers bring each row
 * in line with its folder's information file and write it back.
 */
#include "dataselect/ServerAreaList.h"

#include "dataselect/DataListFilter.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/DataSentakuServerList.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <filesystem>

bool HoldsDataFile(const std::string& folder)
{
    std::error_code ec;
    // The error_code overload makes a folder that cannot be checked count as holding no data file
    // instead of throwing.
    return std::filesystem::is_regular_file(DataDbFileOfFolder(folder), ec);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // An empty from would match at every position, so the text is returned unchanged.
    if (from.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again: "aXb" with X to XX gives "aXXb".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TServerAreaList::TServerAreaList()
{
    store_.SetListMode(ConnectionMode);
    // ServerExecute works only while ServerList is 1.
    store_.ServerList = 1;
}

TDataSentakuRec* TServerAreaList::Area(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(store_.DataList.size()))
        return nullptr;
    return &store_.DataList[static_cast<std::size_t>(index)];
}

void TServerAreaList::SetDrive(const std::string& letter)
{
    letter_ = letter;
    const std::string share = AppInfo.Zaimu.ShareDir.empty() ? "ledrixzaimu" : AppInfo.Zaimu.ShareDir;
    // Letter "E" gives "E:/ledrixzaimu" when no share folder is set; an empty letter leaves no
    // root.
    areaRoot_ = letter.empty() ? std::string() : letter + ":/" + share;
}

void TServerAreaList::Query(bool refresh)
{
    TDataSentakuServerList(store_).ServerExecute(refresh ? 1 : 0, areaRoot_, SortKindOfColumn(SortColumn), Descending,
                                                 "");
    if (refresh) {
        store_.ChildList.clear();
        for (TDataSentakuRec& area : store_.DataList) {
            BringInLine(area.Data);
            for (std::size_t i = 0; i < area.Children.size(); ++i) {
                TDataListRec& child = area.Children[i];
                BringInLine(child);
                // BringInLine has just saved the area, which sets its REC to the area's number, so
                // the children take that number. They are renumbered from 1.
                child.REC = area.Data.REC;
                child.ROWNO = static_cast<std::int32_t>(i) + 1;
                child.GASSAN = 10;
                SaveArea(child);
                store_.ChildList.push_back(child);
            }
        }
        store_.ChildListCount = static_cast<std::int32_t>(store_.ChildList.size());
    }
    Filter();
}

void TServerAreaList::BringInLine(TDataListRec& rec)
{
    // ReadFolderState leaves the folder's information in Info, and FillFromInfo reads it, so this
    // order is needed.
    if (ReadFolderState(rec.PASNAME) == 10)
        rec.DATA_STATUS = 1;
    FillFromInfo(rec);
    SaveArea(rec);
}

void TServerAreaList::Filter()
{
    shown_ = FilterDataList(store_.DataList, Conditions);
}

std::uint8_t TServerAreaList::ReadFolderState(const std::string& folder)
{
    TDataInfomation info;
    info.ConnectionMode = ConnectionMode;
    if (!HoldsDataFile(folder)) {
        Info = TDataInfomationRec{};
        return 0;
    }
    std::error_code ec;
    // When the information file is missing, RefreshDataInfo is called on the folder before it is
    // read.
    if (!std::filesystem::exists(DataInfoFileOfFolder(folder), ec))
        info.RefreshDataInfo(folder, "");
    info.ReadDataIni(folder, Info);
    return Info.STATUS;
}

std::uint8_t TServerAreaList::ShareStatus(const std::string& folder)
{
    TDataInfomation info;
    info.ConnectionMode = ConnectionMode;
    TDataInfomationRec rec;
    if (!info.ReadDataIni(folder, rec))
        return 1;
    return rec.SHARE_STATUS;
}

void TServerAreaList::FillFromInfo(TDataListRec& rec)
{
    // Copying from Info overwrites the whole row, so the number, position, drive flag, path and
    // data status are put back from the saved copy.
    const TDataListRec kept = rec;
    store_.SetDataListRecordFromInfo(Info, rec);
    rec.REC = kept.REC;
    rec.ROWNO = kept.ROWNO;
    rec.NETDRIVE = kept.NETDRIVE;
    rec.PASNAME = kept.PASNAME;
    rec.DATA_STATUS = kept.DATA_STATUS;
    rec.KYOYULOCK = 0;
    rec.ENTTEXT = Info.DATALISTNAME.empty() ? std::string(FreeAreaText) : Info.DATALISTNAME;
    rec.SHOUGOU = rec.ENTTEXT == FreeAreaText || rec.ENTTEXT == NewAreaText ? std::string() : Info.SHOUGOU;
    rec.KIKANTEXT = Info.KISHU + " ～ " + Info.KIMATU;
    // An area that holds books is never called empty: without a list name
    // it goes by its company, and where nothing of it could be read (no
    // information file, a database that could not be opened) as data of
    // unknown state, with no period.
    if (Info.DATALISTNAME.empty() && HoldsDataFile(kept.PASNAME)) {
        rec.ENTTEXT = Info.SHOUGOU.empty() ? std::string(UnknownAreaDataText) : Info.SHOUGOU;
        rec.SHOUGOU = Info.SHOUGOU;
        if (Info.SHOUGOU.empty())
            rec.KIKANTEXT = "～";
    }
    rec.GASSAN = Info.GASSANKBN;
    rec.DISPNAME = rec.ENTTEXT;
}

void TServerAreaList::MakeEmptyArea(TDataListRec& rec)
{
    rec = TDataListRec{};
    rec.GROUPID = SystemDef.GROUPID;
    rec.ENTTEXT = FreeAreaText;
    rec.KIKANTEXT = "～";
    rec.NETDRIVE = 1;
    rec.DISPNAME = FreeAreaText;
}

void TServerAreaList::SaveArea(TDataListRec& rec)
{
    TDataSentakuServerList areas(store_);
    if (HoldsDataFile(rec.PASNAME)) {
        areas.UpdateServerDataListRecord(rec, 1, true);
        return;
    }
    // A folder with no data file and no name is not written at all.
    if (rec.ENTTEXT.empty())
        return;
    const TDataListRec kept = rec;
    MakeEmptyArea(rec);
    rec.REC = kept.REC;
    rec.ROWNO = kept.ROWNO;
    // The row is rewritten as a blank area that keeps its number, position, name and path. A child
    // keeps GASSAN 10, and any other row gets 0.
    rec.GASSAN = kept.GASSAN == 10 ? 10 : 0;
    rec.ENTTEXT = kept.ENTTEXT;
    rec.DISPNAME = kept.ENTTEXT;
    rec.PASNAME = kept.PASNAME;
    areas.UpdateServerDataListRecord(rec, 1, true);
}
