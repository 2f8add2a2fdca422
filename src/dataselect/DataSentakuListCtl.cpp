/*
 * Reads and writes data-list rows in DATALIST, in DATALIST_EX for a place above 0, and in
 * CHILD_DATALIST for children, using two queries on the system database's ordinary transaction.
 * The constructor fixes the place, then sets HasCloud and HasReadOnly from the database version.
 * LearnColumns tests once for DATA_STATUS, and the SQL builders (SelectTail, UpdateSetLines, the
 * INSERT texts) add or replace columns according to these flags. BindRow fills parameters from a
 * record plus the store keys, and ReadRow maps a result row back. Most methods return at once when
 * ServerList is 1, and ListMode chooses between the stand-alone list (0) and the place lists (1,
 * 2). Writers run through RunWriter, readers through RunReader or TransactionScope.
 */
#include "dataselect/DataSentakuListCtl.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/DataListRow.h"
#include "dataselect/DataListSql.h"
#include "dataselect/DataSentakuServerList.h"
#include "foundation/files/DataPathSplit.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/EraText.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/files/FolderOps.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/VersionUtils.h"
#include "platform/DateTime.h"
#include "platform/db/FbError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

using datalist::BlankPath;
using datalist::FolderNumber;
using datalist::Lines;
using datalist::RunWriter;

namespace {

// Shared by every select after "REC,ROWNO"; the trailing comma joins it to SelectTail's first
// line.
const char* const ListColumns =
    "ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,";
const char* const GetListFailed = "データリストの取得に失敗しました。";
const char* const GetChildListFailed = "(子)データリストの取得に失敗しました。";

// "yyyy/mm/dd" of the information file; 0 for a text that is no date.
TDateTime DateFromInfoText(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    char rest = 0;
    TDateTime value = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &rest) != 3 || !TryEncodeDate(y, m, d, value))
        return 0;
    return value;
}

}  // namespace

// The value bound to DRIVELETTER when deleting server children: FixLenStrL of the path at length
// 1.
std::string ShareDriveLetter(const std::string& path)
{
    return FixLenStrL(path, 1);
}

// A configured DataListCnt below 1 falls back to 120. RECs up to this number are the fixed areas;
// DeleteDataListRecord and RenumberDataList touch only rows above it.
std::int32_t FixedDataAreaCount()
{
    return AppInfo.Zaimu.DataListCnt < 1 ? 120 : AppInfo.Zaimu.DataListCnt;
}

// Both queries share DM's database and transaction, so one TransactionScope or RunWriter covers
// statements on either. SysDbVersion decides the optional columns: 11.0.1 and later has CLOUD, and
// 12.0.0 and later has READ_ONLY.
TDataSentakuListCtl::TDataSentakuListCtl()
    : Sql(std::make_unique<db::Query>(DM->IBDatabaseDEF, DM->IBTransactionDEF)),
      Sql2(std::make_unique<db::Query>(DM->IBDatabaseDEF, DM->IBTransactionDEF))
{
    SetDataPlace(0);
    const std::string version = VersionToText(SystemDef.SysDbVersion);
    HasCloud = VersionAtLeast(version, "11.0.1") ? 1 : 0;
    HasReadOnly = VersionAtLeast(version, "12.0.0") ? 1 : 0;
}

TDataSentakuListCtl::~TDataSentakuListCtl() = default;

// A place is honoured only in ListMode 1 or 2. With ListMode 1 and place 3, rows are in
// DATALIST_EX with DATAPLACEREC 3; with ListMode 0 and place 3, DataPlaceRec becomes 0 and the
// table is DATALIST. Call it again after changing ListMode.
void TDataSentakuListCtl::SetDataPlace(std::int32_t place)
{
    DataPlaceRec = (ListMode == 0 || ListMode > 2) ? 0 : place;
    TableName = DataPlaceRec > 0 ? "DATALIST_EX" : "DATALIST";
}

void TDataSentakuListCtl::LearnColumns()
{
    // An engaged optional, whether true or false, means the catalog has already been asked, so the
    // query runs once per object. Only DATALIST is checked, and its answer is applied to
    // DATALIST_EX and CHILD_DATALIST too.
    if (hasDataStatus_)
        return;
    Sql->SetSQL(Lines({"SELECT COUNT(*) AS RECCNT FROM RDB$RELATION_FIELDS",
                       "WHERE (RDB$RELATION_NAME='DATALIST') AND (RDB$FIELD_NAME='DATA_STATUS')"}));
    Sql->Open();
    hasDataStatus_ = Sql->FieldByName("RECCNT").AsInteger() > 0;
    Sql->Close();
}

std::string TDataSentakuListCtl::SelectTail() const
{
    std::string tail = "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,";
    // value_or(true) assumes the column exists until LearnColumns has run. When it is missing,
    // constants stand in under the same names so that ReadRow finds every column.
    tail += hasDataStatus_.value_or(true) ? "DATA_STATUS,YOBI1,YOBI2,YOBI3"
                                          : "0 AS DATA_STATUS,'' AS YOBI1,'' AS YOBI2,'' AS YOBI3";
    tail += HasCloud ? "\n,CLOUD" : "\n,0 AS CLOUD";
    tail += HasReadOnly ? "\n,READ_ONLY" : "\n,0 AS READ_ONLY";
    return tail;
}

std::string TDataSentakuListCtl::PlaceLine() const
{
    // Empty for place 0, so that Lines drops it; otherwise BindRow supplies DATAPLACEREC from the
    // store.
    return DataPlaceRec > 0 ? "AND (DATAPLACEREC=:DATAPLACEREC)" : "";
}

// Must match SelectTail's flags: a SET of DATA_STATUS, CLOUD or READ_ONLY on a database lacking
// that column would fail. The optional lines start with a comma to continue the line before.
std::string TDataSentakuListCtl::UpdateSetLines(const std::string& table) const
{
    std::string last = "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE";
    if (hasDataStatus_.value_or(true))
        last += ",DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
    return Lines({"UPDATE " + table, "SET PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,",
                  "DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,",
                  "DATALOCK=:DATALOCK,KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,",
                  "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,", last,
                  HasCloud ? ",CLOUD=:CLOUD" : "", HasReadOnly ? ",READ_ONLY=:READ_ONLY" : ""});
}

// Binds every parameter the statement names: the row's columns through the
// column map, then the store's own keys.
void TDataSentakuListCtl::BindRow(db::Query& query, const TDataListRec& rec) const
{
    // db::BindRow hands back the names it could not fill from the record's columns. Any name
    // besides the three store keys throws logic_error, which the callers' std::exception handlers
    // report or pass on.
    for (const std::string& name : db::BindRow(query, StoredRowOf(rec), DataListColumns)) {
        db::Param p = query.ParamByName(name);
        if (name == "GROUPID")
            p.SetInteger(SystemDef.GROUPID);
        else if (name == "DRIVELETTER")
            p.SetString(ShareDriveLetter(rec.PASNAME));
        else if (name == "DATAPLACEREC")
            p.SetInteger(DataPlaceRec);
        else
            throw std::logic_error("data list: no value for parameter " + name);
    }
}

// The current row of Sql into rec. A list row takes its path in the file
// system's form and drops NETDRIVE for a folder that is its own local one;
// a single-row read keeps the stored path and NETDRIVE.
void TDataSentakuListCtl::ReadRow(TDataListRec& rec, bool forList, const char* table)
{
    // The table argument picks the column mapping; CHILD_DATALIST rows carry their own ROWNO.
    ApplyStoredRow(db::ReadRow(*Sql, DataListColumns.ForTable(table != nullptr ? table : TableName.c_str())), rec);
    rec.GROUPID = SystemDef.GROUPID;
    rec.KIKANTEXT = GetKikanText(rec.KISHU, rec.KIMATU);
    if (forList)
        rec.PASNAME = StoredPathToFolder(rec.PASNAME);
    rec.DISPNAME = rec.ENTTEXT;
    rec.LOCALPATH = MakeLocalDataFolder(rec);
    if (forList) {
        // A list row whose folder is its own local one is shown as not on a network drive.
        if (rec.PASNAME == rec.LOCALPATH)
            rec.NETDRIVE = 0;
        // Only list rows drop their reservation; GetDataListRecord restores the caller's values
        // after a single-row read.
        rec.RESERVE_NO = 0;
        rec.RESERVE_TEXT.clear();
    }
}

// Each call starts from empty lists. With ServerList 1 the lists stay empty. Named rows are read
// first and blank rows appended according to ListFilter (0 all, 1 named, 2 blank) and sortKind.
// Children are then attached to parents with the same REC.
void TDataSentakuListCtl::Execute(std::int32_t excludeShared, std::uint8_t sortKind, bool descending,
                                  const std::string& orderText)
{
    DataList.clear();
    ChildList.clear();
    DataCount = 0;
    ChildListCount = 0;
    if (ServerList == 1)
        return;
    // Shared-lock exclusion applies only to the stand-alone list.
    if (ListMode != 0)
        excludeShared = 0;
    datalist::TransactionScope scope;
    try {
        LearnColumns();
        // Each filter line starts with AND so it follows any WHERE line; unused ones are empty and
        // Lines drops them.
        const std::string filters =
            Lines({excludeShared == 1 ? "AND (KYOYULOCK<>1)" : "", NendoFilter > 0 ? "AND (NENDO=:NENDO)" : "",
                   ShougouFilter.empty() ? "" : "AND (SHOUGOU=:SHOUGOU)", PlaceLine()});
        // The filters bind through a key row that carries their values.
        TDataListRec key;
        key.NENDO = NendoFilter;
        key.SHOUGOU = ShougouFilter;
        static const char* const where[] = {"WHERE (GROUPID=:GROUPID)", "WHERE (GROUPID=:GROUPID) AND (ENTTEXT<>'')",
                                            "WHERE (GROUPID=:GROUPID) AND (ENTTEXT='')"};
        // std::min clamps a ListFilter above 2 to the blank-rows count.
        Sql->SetSQL(
            Lines({"SELECT COUNT(REC) AS RECCNT FROM " + TableName, where[std::min<int>(ListFilter, 2)], filters}));
        BindRow(*Sql, key);
        Sql->Open();
        DataCount = Sql->FieldByName("RECCNT").AsInteger();
        Sql->Close();

        // Sorts 2 to 7 sort by a column. For these, named rows come first in that order and blank
        // rows follow in REC order.
        const bool columnSort = sortKind >= 2 && sortKind <= 7;
        static const char* const ascending[] = {"",
                                                "ORDER BY REC",
                                                "ORDER BY ENTTEXT,NENDO DESC,REC",
                                                "ORDER BY NENDO,REC",
                                                "ORDER BY KISHU,REC",
                                                "ORDER BY UPPER(PASNAME),REC",
                                                "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC",
                                                "ORDER BY DATACODE,NENDO DESC,REC"};
        static const char* const descendingLines[] = {
            "",
            "ORDER BY REC DESC",
            "ORDER BY ENTTEXT DESC,NENDO DESC,REC DESC",
            "ORDER BY NENDO DESC,REC DESC",
            "ORDER BY KISHU DESC,REC DESC",
            "ORDER BY UPPER(PASNAME) DESC,REC DESC",
            "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC",
            "ORDER BY DATACODE DESC,NENDO DESC,REC DESC"};
        std::string order;
        // sortKind 0 uses the caller's ORDER BY text verbatim; a value above 7 leaves the rows
        // unordered.
        if (sortKind == 0)
            order = orderText;
        else if (sortKind <= 7)
            order = descending ? descendingLines[sortKind] : ascending[sortKind];

        // Rows beyond the count (added meanwhile by another operator) are
        // kept rather than written past the counted size.
        const auto readParents = [&] {
            for (Sql->Open(); !Sql->Eof(); Sql->Next()) {
                TDataSentakuRec row;
                ReadRow(row.Data, true);
                DataList.push_back(std::move(row));
            }
            Sql->Close();
        };
        // With ListFilter 0 and sortKind 0 or 1, this one query returns named and blank rows
        // together. For example, ListFilter 0 with sortKind 3 ascending gives named rows by
        // NENDO,REC, and the next block then appends blank rows by REC.
        if (ListFilter != 2) {
            Sql->SetSQL(Lines({std::string("SELECT REC,0 AS ROWNO,") + ListColumns, SelectTail(), "FROM " + TableName,
                               "WHERE (GROUPID=:GROUPID)", (ListFilter != 0 || columnSort) ? "AND (ENTTEXT<>'')" : "",
                               filters, order}));
            BindRow(*Sql, key);
            readParents();
        }
        if ((ListFilter == 0 || ListFilter == 2) && columnSort) {
            // Only sort 5 orders blank rows by path; every other column sort keeps them in REC
            // order.
            const std::string blankOrder =
                sortKind == 5 ? (descending ? "ORDER BY PASNAME DESC,REC DESC" : "ORDER BY PASNAME,REC")
                              : (descending ? "ORDER BY REC DESC" : "ORDER BY REC");
            Sql->SetSQL(Lines({std::string("SELECT REC,0 AS ROWNO,") + ListColumns, SelectTail(), "FROM " + TableName,
                               "WHERE (GROUPID=:GROUPID) AND (ENTTEXT='')", filters, blankOrder}));
            BindRow(*Sql, key);
            readParents();
        }
        // The earlier count is replaced by the rows actually read.
        DataCount = static_cast<std::int32_t>(DataList.size());

        // Only GROUPID filters the children, not the place or the list filters. ORDER BY
        // REC,PASNAME gives each parent its children in path order.
        Sql->SetSQL(Lines({std::string("SELECT REC,ROWNO,") + ListColumns, SelectTail(), "FROM CHILD_DATALIST",
                           "WHERE (GROUPID=:GROUPID)", "ORDER BY REC,PASNAME"}));
        BindRow(*Sql, key);
        for (Sql->Open(); !Sql->Eof(); Sql->Next()) {
            TDataListRec child;
            ReadRow(child, true, "CHILD_DATALIST");
            ChildList.push_back(child);
            // A linear search per child. A child whose REC matches no parent read above stays only
            // in ChildList.
            const auto parent = std::find_if(DataList.begin(), DataList.end(),
                                             [&](const TDataSentakuRec& p) { return p.Data.REC == child.REC; });
            if (parent != DataList.end()) {
                parent->Children.push_back(child);
                parent->ChildCount = static_cast<std::int32_t>(parent->Children.size());
            }
        }
        Sql->Close();
        ChildListCount = static_cast<std::int32_t>(ChildList.size());
        scope.Commit();
    } catch (const db::FbError& e) {
        // On failure the lists keep whatever rows were read before the error.
        Sql->Close();
        scope.Rollback();
        HandleIBError(e, "TDataSentakuListCtl.Execute", GetListFailed);
    } catch (const std::exception& e) {
        Sql->Close();
        scope.Rollback();
        ShowErrorMessage(GetListFailed, e.what(), TMsgDlgType::mtError);
    }
}

// Resets every field to its default, then sets the group, year 1, the path and the local folder
// derived from that path.
void TDataSentakuListCtl::InitDataListRecord(TDataListRec& rec, const std::string& path)
{
    rec = TDataListRec{};
    rec.GROUPID = SystemDef.GROUPID;
    rec.NENDO = 1;
    rec.PASNAME = path;
    rec.LOCALPATH = MakeLocalDataFolder(rec);
}

// REC, PASNAME, NETDRIVE and ROWNO are left as the caller set them. KYOYULOCK is only ever raised
// to 1 here, never cleared.
void TDataSentakuListCtl::SetDataListRecordFromInfo(const TDataInfomationRec& info, TDataListRec& rec)
{
    rec.GROUPID = SystemDef.GROUPID;
    rec.DATACODE = info.CODE;
    rec.ENTTEXT = info.DATALISTNAME;
    rec.SHOUGOU = info.SHOUGOU;
    rec.NENDO = info.NENDO;
    rec.KISHU = DateFromInfoText(info.KISHU);
    rec.KIMATU = DateFromInfoText(info.KIMATU);
    rec.KIKANTEXT = GetKikanText(rec.KISHU, rec.KIMATU);
    rec.DATATYPE = info.DATAKBN;
    rec.CODETYPE = info.CODEKBN;
    rec.TANTOU = info.TANTO;
    rec.VER_MAJOR = info.VERSION1[0];
    rec.VER_MINOR1 = info.VERSION1[1];
    rec.VER_MINOR2 = info.VERSION1[2];
    rec.VER_TEXT = info.VERSION2;
    rec.UPDATE_LOCK = info.UPDATE_LOCK;
    // Only a row already carrying a ROWNO (a child) is marked GASSAN 10.
    if (rec.ROWNO > 0)
        rec.GASSAN = 10;
    const std::int32_t groupBase = SystemDef.GROUPID * 10000;
    // The lock holder's code is reduced modulo GROUPID*10000: GROUPID 3 with OPCODE 30012 gives
    // 12. Group 0 keeps OPCODE whole, and an unlocked status gives 0.
    rec.DATALOCK = (info.STATUS == DataStatusLocked && info.OPCODE != 0)
                       ? (groupBase != 0 ? info.OPCODE % groupBase : info.OPCODE)
                       : 0;
    if (info.SHARE_STATUS == 2 && info.SHARE_OPCODE == SystemDef.OPCODE)
        rec.KYOYULOCK = 1;
    rec.CLOUD = info.CLOUD_SHARE;
    rec.READ_ONLY = info.READ_ONLY;
    // An empty name, or on a network drive one of the free- or new-area texts, is replaced by
    // SHOUGOU.
    const bool blankName =
        rec.ENTTEXT.empty() || (rec.NETDRIVE != 0 && (rec.ENTTEXT == FreeAreaText || rec.ENTTEXT == NewAreaText));
    if (blankName)
        rec.ENTTEXT = rec.SHOUGOU;
    rec.DISPNAME = rec.ENTTEXT;
    rec.LOCALPATH = MakeLocalDataFolder(rec);
}

// False only for a blank path or a database error. With ServerList 1 it returns true before even
// PASNAME is set. ListMode 1 or 2 takes the path as given.
bool TDataSentakuListCtl::GetLocalPathToData(const std::string& path, TDataListRec& rec)
{
    if (ServerList == 1)
        return true;
    rec.PASNAME = path;
    if (BlankPath(path))
        return false;
    if (ListMode == 1 || ListMode == 2)
        return true;
    return RunPathLookup("TDataSentakuListCtl.GetLocalPathToData", [&] {
        const bool child = rec.GASSAN == 10;
        const std::string table = child ? "CHILD_DATALIST" : "DATALIST";
        Sql->SetSQL(
            Lines({"SELECT COUNT(REC) AS RECCNT FROM " + table, "WHERE (GROUPID=:GROUPID) AND (PASNAME=:PASNAME)"}));
        BindRow(*Sql, rec);
        Sql->Open();
        const std::int32_t count = Sql->FieldByName("RECCNT").AsInteger();
        Sql->Close();
        // This branch runs only when no row stores the path and GetUNCName leaves it unchanged.
        if (count == 0 && GetUNCName(path) == path) {
            // A local copy of a shared row: its folder number (the parent's
            // for a child) names the registered row.
            const std::string folder = ExcludePathDelim(path);
            const std::size_t slash = folder.rfind('/');
            const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash);
            TDataListRec key = rec;
            // For "C:/DATA/0012" the REC is 12. For a child "C:/DATA/0012/SUB" the parent's "0012"
            // gives 12, and the loop keeps only a stored path ending in "SUB". A non-numeric
            // folder gives REC 0.
            key.REC = FolderNumber(LastPathComponent(child ? parent : folder));
            Sql->SetSQL(Lines({"SELECT PASNAME FROM " + table, "WHERE (REC=:REC)"}));
            BindRow(*Sql, key);
            for (Sql->Open(); !Sql->Eof(); Sql->Next()) {
                const std::string stored = Sql->FieldByName("PASNAME").OptionalString().value_or("");
                if (child && LastPathComponent(stored) != LastPathComponent(folder))
                    continue;
                // When several rows match, the last one read wins.
                rec.PASNAME = stored;
                rec.LOCALPATH = MakeLocalDataFolder(rec);
            }
            Sql->Close();
        }
    });
}

// Only FbError is caught and reported, with an empty message. Any other exception propagates, and
// the scope's destructor rolls back what it started.
bool TDataSentakuListCtl::RunPathLookup(const char* location, const std::function<void()>& body)
{
    datalist::TransactionScope scope;
    try {
        body();
        scope.Commit();
        return true;
    } catch (const db::FbError& e) {
        Sql->Close();
        scope.Rollback();
        HandleIBError(e, location, "");
        return false;
    }
}

// Mode 0 reads by REC (plus ROWNO for a child), mode 1 by path once GetLocalPathToData has
// resolved it, and any other mode just resets rec. When no row matches, rec keeps the caller's
// values.
void TDataSentakuListCtl::GetDataListRecord(std::uint8_t mode, TDataListRec& rec, bool showError)
{
    if (ServerList == 1)
        return;
    std::string stopPath;
    if (mode == 1) {
        stopPath = rec.PASNAME;
        if (!GetLocalPathToData(rec.PASNAME, rec)) {
            InitDataListRecord(rec, "");
            return;
        }
    } else if (mode != 0) {
        InitDataListRecord(rec, "");
        return;
    }
    datalist::RunReader(*Sql, showError, "TDataSentakuListCtl.GetDataListRecord", GetListFailed, [&] {
        LearnColumns();
        const bool child = rec.GASSAN == 10;
        const std::string head = child ? std::string("SELECT REC,ROWNO,") + ListColumns
                                       : std::string("SELECT REC,0 AS ROWNO,") + ListColumns;
        const std::string table = child ? "CHILD_DATALIST" : TableName;
        std::string where;
        if (mode == 0)
            where = child ? "WHERE (REC=:REC) AND (ROWNO=:ROWNO) AND (GROUPID=:GROUPID)"
                          : "WHERE (REC=:REC) AND (GROUPID=:GROUPID)";
        else
            where = "WHERE (GROUPID=:GROUPID) AND (PASNAME=:PASNAME)";
        // A child row is read from CHILD_DATALIST without the place condition.
        Sql->SetSQL(Lines({head, SelectTail(), "FROM " + table, where, child ? "" : PlaceLine()}));
        BindRow(*Sql, rec);
        for (Sql->Open(); !Sql->Eof(); Sql->Next()) {
            // ReadRow overwrites every column, so the caller's reservation is saved and put back.
            const std::int32_t reserveNo = rec.RESERVE_NO;
            const std::string reserveText = rec.RESERVE_TEXT;
            ReadRow(rec, false, table.c_str());
            rec.RESERVE_NO = reserveNo;
            rec.RESERVE_TEXT = reserveText;
            // With several rows, the one whose local folder equals the requested path stops the
            // loop; otherwise the last row read stays in rec.
            if (!stopPath.empty() && rec.LOCALPATH == ExcludePathDelim(stopPath))
                break;
        }
    });
}

bool TDataSentakuListCtl::InsertDataListRecord(TDataListRec& rec, bool showError)
{
    if (ServerList == 1)
        return true;
    if (BlankPath(rec.PASNAME))
        return false;
    if (ListMode == 0)
        return true;  // the fixed areas of the stand-alone list are only updated
    return RunWriter(
        *Sql, showError, "TDataSentakuListCtl.InsertDataListRecord", "データリストの追加に失敗しました。", true, [&] {
            LearnColumns();
            // MAX(REC)+1 within the group and place. GetDataFolderName's scope joins this writer's
            // transaction, so its commit is skipped.
            rec.REC = GetDataFolderName(1);
            const bool status = hasDataStatus_.value_or(true);
            const std::string place = DataPlaceRec > 0 ? "DATAPLACEREC," : "";
            // The column list and the VALUES list are built from the same flags (place,
            // DATA_STATUS, CLOUD, READ_ONLY); a change to one needs the same change to the other.
            Sql->SetSQL(Lines({"INSERT INTO " + TableName + "(" + place +
                                   "REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,"
                                   "KIMATU,DATALOCK,KYOYULOCK,TANTOU,",
                               std::string("VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,GASSAN,DATACODE,") +
                                   (status ? "DATA_STATUS,YOBI1,YOBI2,YOBI3," : "") + "UPDATE_LOCK",
                               HasCloud ? ",CLOUD" : "", HasReadOnly ? ",READ_ONLY" : "", ")",
                               "VALUES(" + (place.empty() ? std::string() : ":DATAPLACEREC,") +
                                   ":REC,:GROUPID,:PASNAME,:ENTTEXT,:SHOUGOU,:NETDRIVE,:DATATYPE,:CODETYPE,:NENDO,"
                                   ":KISHU,:KIMATU,:DATALOCK,",
                               std::string(":KYOYULOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,:GASSAN,"
                                           ":DATACODE,") +
                                   (status ? ":DATA_STATUS,:YOBI1,:YOBI2,:YOBI3," : "") + ":UPDATE_LOCK",
                               HasCloud ? ",:CLOUD" : "", HasReadOnly ? ",:READ_ONLY" : "", ")"}));
            BindRow(*Sql, rec);
            Sql->ExecSQL();
        });
}

bool TDataSentakuListCtl::UpdateDataListRecord(const TDataListRec& given, std::int32_t withNames, bool showError)
{
    if (ServerList == 1)
        return true;
    // Works on a copy, so the caller's record is never changed.
    const TDataListRec rec = given;
    if (rec.REC == 0 || BlankPath(rec.PASNAME))
        return false;
    if (rec.GASSAN == 10)
        return UpdateDataListChildRecord(rec, withNames, showError);
    return RunWriter(*Sql, showError, "TDataSentakuListCtl.UpdateDataListRecord", "データリストの更新に失敗しました。",
                     true, [&] {
                         LearnColumns();
                         if (ListMode == 1 || ListMode == 2) {
                             // Another operator may have renumbered the list:
                             // write only while REC still names this folder.
                             Sql->SetSQL(Lines({"SELECT PASNAME FROM " + TableName, "WHERE (REC=:REC)", PlaceLine()}));
                             BindRow(*Sql, rec);
                             std::optional<std::string> stored;
                             for (Sql->Open(); !Sql->Eof(); Sql->Next())
                                 stored = Sql->FieldByName("PASNAME").OptionalString().value_or("");
                             Sql->Close();
                             // A missing row or a changed path skips the write. The lambda still
                             // returns normally, so RunWriter commits and reports true.
                             if (!stored || *stored != rec.PASNAME)
                                 return;
                         }
                         Sql->SetSQL(Lines({UpdateSetLines(TableName), "WHERE (REC=:REC)", PlaceLine()}));
                         BindRow(*Sql, rec);
                         Sql->ExecSQL();
                         // A row blanked of company, start and end loses all its children.
                         if (rec.SHOUGOU.empty() && rec.KISHU == 0 && rec.KIMATU == 0) {
                             Sql->SetSQL(Lines({"DELETE FROM CHILD_DATALIST", "WHERE REC=:REC AND GROUPID=:GROUPID"}));
                             BindRow(*Sql, rec);
                             Sql->ExecSQL();
                         }
                         if (rec.NETDRIVE == 1) {
                             TDataListRec area = rec;
                             // A network-drive area is also written to the server list, with that
                             // call's own error display off.
                             TDataSentakuServerList(*this).UpdateServerDataListRecord(area, withNames, false);
                         }
                     });
}

bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataListRec& given, std::int32_t withNames, bool showError)
{
    (void)withNames;
    // Children exist only in the stand-alone list, so the place modes report success without
    // writing.
    if (ListMode == 1 || ListMode == 2 || ServerList == 1)
        return true;
    const TDataListRec rec = given;
    if (BlankPath(rec.PASNAME))
        return false;
    return RunWriter(*Sql, showError, "TDataSentakuListCtl.UpdateDataListChildRecord",
                     "(子)データリストの更新に失敗しました。", false, [&] {
                         LearnColumns();
                         // REC, ROWNO and GROUPID identify one child; the count decides between
                         // UPDATE and INSERT.
                         const std::string where = "WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID";
                         Sql->SetSQL(Lines({"SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST", where}));
                         BindRow(*Sql, rec);
                         Sql->Open();
                         const bool found = Sql->FieldByName("RECCNT").AsInteger() > 0;
                         Sql->Close();
                         if (found) {
                             Sql->SetSQL(Lines({UpdateSetLines("CHILD_DATALIST"), where}));
                         } else {
                             const bool status = hasDataStatus_.value_or(true);
                             Sql->SetSQL(Lines(
                                 {"INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,"
                                  "DATATYPE,CODETYPE,NENDO,",
                                  std::string("KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,"
                                              "KYOYULOCK,UPDATE_LOCK,GASSAN,DATACODE") +
                                      (status ? ",DATA_STATUS,YOBI1,YOBI2,YOBI3" : ""),
                                  HasCloud ? ",CLOUD" : "", HasReadOnly ? ",READ_ONLY" : "", ")",
                                  "VALUES(:REC,:ROWNO,:GROUPID,:ENTTEXT,:SHOUGOU,:PASNAME,:NETDRIVE,:DATATYPE,"
                                  ":CODETYPE,:NENDO,",
                                  std::string(":KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,"
                                              ":VER_TEXT,:KYOYULOCK,:UPDATE_LOCK,:GASSAN,:DATACODE") +
                                      (status ? ",:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3" : ""),
                                  HasCloud ? ",:CLOUD" : "", HasReadOnly ? ",:READ_ONLY" : "", ")"}));
                         }
                         BindRow(*Sql, rec);
                         Sql->ExecSQL();
                         // retainOuter is false here: inside an outer transaction nothing is
                         // committed, and the outer caller decides.
                         if (rec.NETDRIVE == 1) {
                             TDataListRec area = rec;
                             TDataSentakuServerList(*this).UpdateServerDataListChildRecord(area, 1, false);
                         }
                     });
}

bool TDataSentakuListCtl::DeleteDataListRecord(const TDataListRec& given, bool showError)
{
    if (ServerList == 1)
        return true;
    const TDataListRec rec = given;
    if (BlankPath(rec.PASNAME))
        return false;
    // In the stand-alone list a child row is deleted alone, through DeleteDataListChildRecord.
    if (ListMode == 0 && rec.GASSAN == 10)
        return DeleteDataListChildRecord(rec, showError);
    return RunWriter(
        *Sql, showError, "TDataSentakuListCtl.DeleteDataListRecord", "データリストの削除に失敗しました。", true, [&] {
            // The fixed areas are never deleted; the screens blank them.
            TDataListRec key = rec;
            // The boundary travels in key.REC to the :REC parameter. With 120 fixed areas, a row
            // at 121 with this path is deleted, while a fixed area at 5 is kept.
            key.REC = FixedDataAreaCount();
            Sql->SetSQL(Lines({"DELETE FROM " + TableName, "WHERE (PASNAME=:PASNAME) AND (REC>:REC)", PlaceLine()}));
            BindRow(*Sql, key);
            Sql->ExecSQL();
            // The call runs in this transaction without committing, and its errors propagate to
            // this writer. Outside ListMode 0 it returns at once.
            DeleteDataListChildRecord(rec, false);
        });
}

bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataListRec& given, bool showError)
{
    if (ListMode == 1 || ListMode == 2 || ServerList == 1)
        return true;
    const TDataListRec rec = given;
    if (BlankPath(rec.PASNAME))
        return false;
    // A child removes its own row; a parent removes all rows of its REC.
    const bool child = rec.GASSAN == 10;
    return RunWriter(*Sql, showError, "TDataSentakuListCtl.DeleteDataListChildRecord",
                     "(子)データリストの削除に失敗しました。", false, [&] {
                         Sql->SetSQL(Lines({"DELETE FROM CHILD_DATALIST",
                                            child ? "WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID"
                                                  : "WHERE REC=:REC AND GROUPID=:GROUPID"}));
                         BindRow(*Sql, rec);
                         Sql->ExecSQL();
                         if (rec.NETDRIVE != 1)
                             return;
                         // The area's children on the share server: the child
                         // itself, or every folder below the area. STARTING
                         // WITH, not LIKE: a "_" or "%" in a folder name must
                         // not reach the children of another area.
                         TDataListRec key = rec;
                         if (!child)
                             key.PASNAME = ExcludePathDelim(rec.PASNAME) + "/";
                         Sql->SetSQL(Lines({"DELETE FROM CHILD_SERVERDATALIST",
                                            std::string("WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND ") +
                                                (child ? "PASNAME=:PASNAME" : "PASNAME STARTING WITH :PASNAME")}));
                         BindRow(*Sql, key);
                         Sql->ExecSQL();
                     });
}

void TDataSentakuListCtl::RenumberDataList()
{
    // Only the place-mode lists are renumbered.
    if (ServerList == 1 || !(ListMode == 1 || ListMode == 2))
        return;
    datalist::TransactionScope scope;
    // The place is written into the text because these statements set parameters directly instead
    // of through BindRow. The statements have no GROUPID condition.
    const std::string place = DataPlaceRec > 0 ? "AND (DATAPLACEREC=" + std::to_string(DataPlaceRec) + ")" : "";
    Sql->SetSQL(Lines({"UPDATE " + TableName + " SET REC=:NEWREC", "WHERE (REC=:OLDREC)", place}));
    Sql2->SetSQL(Lines({"SELECT REC FROM " + TableName, "WHERE (REC>:REC)", place, "ORDER BY REC"}));
    Sql2->ParamByName("REC").SetInteger(FixedDataAreaCount());
    // All RECs are read and Sql2 is closed before any update runs.
    std::vector<std::int32_t> recs;
    for (Sql2->Open(); !Sql2->Eof(); Sql2->Next())
        recs.push_back(Sql2->FieldByName("REC").AsInteger());
    Sql2->Close();
    std::int32_t next = FixedDataAreaCount() + 1;
    // Ascending order closes gaps without collisions: a target number is never held by a row not
    // yet moved. With 120 fixed areas, RECs 121, 123 and 126 become 121, 122 and 123. No error is
    // caught here; the scope's destructor rolls back what it started.
    for (const std::int32_t rec : recs) {
        if (rec != next) {
            Sql->ParamByName("NEWREC").SetInteger(next);
            Sql->ParamByName("OLDREC").SetInteger(rec);
            Sql->ExecSQL();
        }
        ++next;
    }
    scope.Commit();
}

void TDataSentakuListCtl::GetDataListChildRecord(TDataSentakuRec& rec, bool showError)
{
    if (ServerList == 1 || ListMode != 0)
        return;
    // Only parents with GASSAN 1 or 2 have children to load.
    if (rec.Data.GASSAN != 1 && rec.Data.GASSAN != 2)
        return;
    datalist::RunReader(*Sql, showError, "TDataSentakuListCtl.GetDataListChildRecord", GetChildListFailed, [&] {
        LearnColumns();
        Sql->SetSQL(Lines({std::string("SELECT REC,ROWNO,") + ListColumns, SelectTail(), "FROM CHILD_DATALIST",
                           "WHERE (REC=:REC) AND (GROUPID=:GROUPID)", "ORDER BY PASNAME"}));
        BindRow(*Sql, rec.Data);
        rec.Children.clear();
        for (Sql->Open(); !Sql->Eof(); Sql->Next()) {
            TDataListRec child;
            // forList is false, so the children keep their stored paths and NETDRIVE.
            ReadRow(child, false, "CHILD_DATALIST");
            rec.Children.push_back(child);
        }
        rec.ChildCount = static_cast<std::int32_t>(rec.Children.size());
    });
}

// Returns MAX(REC) plus add for the group and place: max 125 with add 1 gives 126, and an empty
// list gives add. ServerList 1 or an error gives 0.
std::int32_t TDataSentakuListCtl::GetDataFolderName(std::int32_t add)
{
    if (ServerList == 1)
        return 0;
    datalist::TransactionScope scope;
    try {
        Sql->SetSQL(Lines({"SELECT MAX(REC) AS RECMAX FROM " + TableName, "WHERE (GROUPID=:GROUPID)", PlaceLine()}));
        // An empty record suffices: only GROUPID and, for a place, DATAPLACEREC are bound.
        BindRow(*Sql, {});
        Sql->Open();
        // MAX of no rows is NULL: an empty list starts at 0.
        const std::int32_t max = Sql->FieldByName("RECMAX").OptionalInteger().value_or(0);
        Sql->Close();
        scope.Commit();
        return max + add;
    } catch (const db::FbError& e) {
        Sql->Close();
        // As a reader, it commits its own read scope even after an error.
        scope.Commit();
        HandleIBError(e, "TDataSentakuListCtl.GetDataFolderName", "最大のレコー番号の取得に失敗しました。");
        return 0;
    }
}

// An exact PASNAME match within the group and place. ServerList 1 counts as registered, and an
// error, once reported, counts as not registered.
bool TDataSentakuListCtl::IsDataPathToroku(const std::string& path)
{
    if (ServerList == 1)
        return true;
    datalist::TransactionScope scope;
    try {
        TDataListRec key;
        key.PASNAME = path;
        Sql->SetSQL(Lines({"SELECT COUNT(REC) AS RECCNT FROM " + TableName,
                           "WHERE (GROUPID=:GROUPID) AND (PASNAME=:PASNAME)", PlaceLine()}));
        BindRow(*Sql, key);
        Sql->Open();
        const bool found = Sql->FieldByName("RECCNT").AsInteger() > 0;
        Sql->Close();
        scope.Commit();
        return found;
    } catch (const db::FbError& e) {
        Sql->Close();
        scope.Commit();
        HandleIBError(e, "TDataSentakuListCtl.IsDataPathToroku", "データリストの登録チェックに失敗しました。");
        return false;
    }
}

// Has no GROUPID condition and takes the first row's REC. Both no match and an unreported error
// give 0.
std::int32_t TDataSentakuListCtl::GetDataListRecByPath(const std::string& path)
{
    datalist::TransactionScope scope;
    try {
        TDataListRec key;
        key.PASNAME = path;
        Sql->SetSQL(Lines({"SELECT REC FROM " + TableName, "WHERE (PASNAME=:PASNAME)", PlaceLine()}));
        BindRow(*Sql, key);
        Sql->Open();
        const std::int32_t rec = Sql->Eof() ? 0 : Sql->FieldByName("REC").AsInteger();
        Sql->Close();
        scope.Commit();
        return rec;
    } catch (const std::exception&) {
        Sql->Close();
        return 0;
    }
}

bool TDataSentakuListCtl::IsDataListEmpty()
{
    datalist::TransactionScope scope;
    try {
        // Counts rows with both a name and a company, in any group or place. An error gives false,
        // meaning not empty.
        Sql->SetSQL(Lines({"SELECT COUNT(REC) AS RECCNT FROM " + TableName, "WHERE (ENTTEXT<>'') AND (SHOUGOU<>'')"}));
        Sql->Open();
        const bool empty = Sql->FieldByName("RECCNT").AsInteger() == 0;
        Sql->Close();
        scope.Commit();
        return empty;
    } catch (const std::exception&) {
        Sql->Close();
        return false;
    }
}

void TDataSentakuListCtl::NumberChildNames(TDataSentakuRec& rec)
{
    char number[16];
    for (std::size_t i = 0; i < rec.Children.size(); ++i) {
        // Children are numbered from 1 in list order: "01 name", "02 name".
        std::snprintf(number, sizeof number, "%.2d ", static_cast<int>(i + 1));
        rec.Children[i].DISPNAME = number + rec.Children[i].ENTTEXT;
    }
}

void TDataSentakuListCtl::RemoveChildRow(TDataSentakuRec& rec, std::int32_t index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < rec.Children.size())
        rec.Children.erase(rec.Children.begin() + index);
    // ChildCount is resynced even when the index is out of range and nothing is removed.
    rec.ChildCount = static_cast<std::int32_t>(rec.Children.size());
}

std::int32_t TDataSentakuListCtl::GetDataListRecNo(const std::string& path)
{
    if (BlankPath(path))
        return 0;
    // The stand-alone list reads the number straight from the path's first part: "0012" gives 12,
    // and a non-numeric part gives 0.
    if (ListMode == 0) {
        std::string first, second;
        SplitDataPath(path, first, second);
        return FolderNumber(first);
    }
    if (ListMode == 1 || ListMode == 2) {
        TDataListRec rec;
        InitDataListRecord(rec, path);
        // Place modes look the path up in the database with errors shown; the REC is whatever the
        // lookup left in the initialised record.
        GetDataListRecord(1, rec, true);
        return rec.REC;
    }
    return 0;
}
