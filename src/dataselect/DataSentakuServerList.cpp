/*
 * Keeps the share-server list, the SERVERDATALIST and CHILD_SERVERDATALIST rows of one group and
 * drive, using the owning store's Sql statement, column gates, row reader and binder.
 * ServerExecute either loads those rows into the store's DataList and ChildList or, in mode 1,
 * deletes the drive's rows and rebuilds both lists from the folders found on the drive. The update
 * and delete methods each write one row inside RunWriter, then copy DATALOCK onto the local
 * DATALIST or CHILD_DATALIST row with the same path. A row with GASSAN 10 is a child row: it lives
 * in the child table under its parent's REC and its own ROWNO.
 */
#include "dataselect/DataListRecords.h"
#include "dataselect/DataListSql.h"
#include "dataselect/DataSentakuServerList.h"
#include "foundation/files/DataPathSplit.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/SystemDef.h"

#include <cstdio>
#include <filesystem>
#include <optional>

using datalist::BlankPath;
using datalist::FolderNumber;
using datalist::Lines;
using datalist::RunWriter;

namespace {

// The share-server tables have no NETDRIVE and KYOYULOCK: their rows are
// shared ones that nobody here has taken.
const char* const ServerColumns =
    "ENTTEXT,SHOUGOU,PASNAME,1 AS NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,0 AS KYOYULOCK,TANTOU,";
// A share-server row is found by group, drive and the exact stored path, so a path that differs
// only in case does not match.
const char* const ServerRowWhere = "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME=:PASNAME)";

// Changes only the ASCII letters a-z and leaves every other byte alone, so multibyte folder names
// pass through unchanged.
std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The folder that holds the path; empty when it has no separator.
std::string ParentFolder(const std::string& path)
{
    // For "srv/sv0001/d01" this gives "srv/sv0001". A path already stripped to one component has
    // no slash and gives the empty string.
    const std::string folder = ExcludePathDelim(path);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool FolderExists(const std::string& path)
{
    // The error_code overload turns a missing or unreadable folder into false instead of an
    // exception, so the check cannot abort a writer.
    std::error_code ec;
    return std::filesystem::is_directory(GetUNCName(path), ec);
}

}  // namespace

std::string TDataSentakuServerList::ServerSetLines(const std::string& table, std::int32_t withNames) const
{
    std::string last = "UPDATE_LOCK=:UPDATE_LOCK,GASSAN=:GASSAN,DATACODE=:DATACODE";
    // When LearnColumns has not run yet, the optional is empty and the status and spare columns
    // are written as if present. Both writers that use these lines call LearnColumns first.
    if (store_.hasDataStatus_.value_or(true))
        last += ",DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
    // withNames 1 also overwrites the label and name columns. Any other value leaves ENTTEXT and
    // SHOUGOU as stored.
    return Lines({"UPDATE " + table, "SET PASNAME=:PASNAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,",
                  "NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,TANTOU=:TANTOU,",
                  "VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,", last,
                  withNames == 1 ? ",ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU" : "", store_.HasCloud ? ",CLOUD=:CLOUD" : "",
                  store_.HasReadOnly ? ",READ_ONLY=:READ_ONLY" : ""});
}

std::string TDataSentakuServerList::ServerInsertLines(const std::string& table) const
{
    // Only the child table has ROWNO, so it is added to both the column list and the VALUES list
    // for it. The two lists must stay in the same gated order.
    const bool child = table == "CHILD_SERVERDATALIST";
    const bool status = store_.hasDataStatus_.value_or(true);
    return Lines({"INSERT INTO " + table + "(GROUPID,DRIVELETTER,REC," + (child ? "ROWNO," : "") +
                      "ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,",
                  std::string("NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,"
                              "GASSAN,DATACODE") +
                      (status ? ",DATA_STATUS,YOBI1,YOBI2,YOBI3" : ""),
                  store_.HasCloud ? ",CLOUD" : "", store_.HasReadOnly ? ",READ_ONLY" : "", ")",
                  std::string("VALUES(:GROUPID,:DRIVELETTER,:REC,") + (child ? ":ROWNO," : "") +
                      ":ENTTEXT,:SHOUGOU,:PASNAME,:DATATYPE,:CODETYPE,",
                  std::string(":NENDO,:KISHU,:KIMATU,:DATALOCK,:TANTOU,:VER_MAJOR,:VER_MINOR1,:VER_MINOR2,:VER_TEXT,"
                              ":UPDATE_LOCK,:GASSAN,:DATACODE") +
                      (status ? ",:DATA_STATUS,:YOBI1,:YOBI2,:YOBI3" : ""),
                  store_.HasCloud ? ",:CLOUD" : "", store_.HasReadOnly ? ",:READ_ONLY" : "", ")"});
}

// Reads the open statement's share-server rows: into parents, or (children)
// into the store's ChildList and under the first parent of the same REC.
void TDataSentakuServerList::ReadServerRows(TDataSentakuRecArray* parents, bool children)
{
    // With children true the parents argument is not used: each child goes into the store's flat
    // ChildList and is also attached to the first already-loaded parent with the same REC. A child
    // whose REC matches no parent stays only in ChildList.
    for (store_.Sql->Open(); !store_.Sql->Eof(); store_.Sql->Next()) {
        TDataListRec row;
        store_.ReadRow(row, true);
        // Every share-server row is forced to NETDRIVE 1 and KYOYULOCK 0 whatever ReadRow
        // produced, so the rest of the program treats it as untaken shared data.
        row.NETDRIVE = 1;
        row.KYOYULOCK = 0;
        row.LOCALPATH = MakeLocalDataFolder(row);
        if (!children) {
            TDataSentakuRec parent;
            parent.Data = row;
            parents->push_back(std::move(parent));
            continue;
        }
        store_.ChildList.push_back(row);
        for (TDataSentakuRec& parent : store_.DataList) {
            if (parent.Data.REC == row.REC) {
                parent.Children.push_back(row);
                parent.ChildCount = static_cast<std::int32_t>(parent.Children.size());
                break;
            }
        }
    }
    store_.Sql->Close();
}

void TDataSentakuServerList::ServerExecute(std::uint8_t mode, const std::string& drivePath, std::uint8_t sortKind,
                                           bool descending, const std::string& orderText)
{
    (void)orderText;  // the share-server list knows no caller's order
    // The lists are emptied before the ServerList check, so a store that is not serving the
    // share-server list comes back with no rows.
    store_.DataList.clear();
    store_.ChildList.clear();
    store_.DataCount = 0;
    store_.ChildListCount = 0;
    if (store_.ServerList == 0)
        return;
    const char* const failed = "共有データリストの取得に失敗しました。";
    datalist::TransactionScope scope;
    try {
        store_.LearnColumns();
        TDataListRec key;
        // The key carries only drivePath as PASNAME. The group and drive parameters of every
        // statement below are bound from it through BindRow.
        key.PASNAME = drivePath;
        const std::string driveWhere = "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)";
        if (mode == 0) {
            // For sort kinds 2, 3, 4, 6 and 7, labelled rows come first in the chosen order, and
            // blank, free-area and new-area rows follow ordered by PASNAME. For example, kind 3
            // descending gives the labelled rows by NENDO DESC, PASNAME DESC, then the unlabelled
            // ones by PASNAME ascending.
            const bool namedFirst = sortKind == 2 || sortKind == 3 || sortKind == 4 || sortKind == 6 || sortKind == 7;
            std::string order;
            switch (sortKind) {
            case 2:
                order = descending ? "ORDER BY ENTTEXT DESC,PASNAME DESC" : "ORDER BY ENTTEXT,PASNAME";
                break;
            case 3:
                order = descending ? "ORDER BY NENDO DESC,PASNAME DESC" : "ORDER BY NENDO,PASNAME";
                break;
            case 4:
                order = descending ? "ORDER BY KISHU DESC,PASNAME DESC" : "ORDER BY KISHU,PASNAME";
                break;
            case 5:
                order = descending ? "ORDER BY PASNAME DESC" : "ORDER BY PASNAME";
                break;
            case 6:
                order = descending ? "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC"
                                   : "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC";
                break;
            case 7:
                order = descending ? "ORDER BY DATACODE DESC,REC DESC" : "ORDER BY DATACODE,REC";
                break;
            // Unknown sort kinds ignore descending and order by PASNAME.
            default:
                order = "ORDER BY PASNAME";
                break;
            }
            const std::string areaText = std::string("'") + FreeAreaText + "'";
            const std::string newText = std::string("'") + NewAreaText + "'";
            const std::string head = std::string("SELECT REC,0 AS ROWNO,") + ServerColumns;
            store_.Sql->SetSQL(
                Lines({head, store_.SelectTail(), "FROM SERVERDATALIST", driveWhere,
                       namedFirst ? "AND (ENTTEXT<>'' AND ENTTEXT<>" + areaText + " AND ENTTEXT<>" + newText + ")" : "",
                       order}));
            store_.BindRow(*store_.Sql, key);
            ReadServerRows(&store_.DataList, false);
            if (namedFirst) {
                store_.Sql->SetSQL(
                    Lines({head, store_.SelectTail(), "FROM SERVERDATALIST",
                           driveWhere + " AND (ENTTEXT='' OR ENTTEXT=" + areaText + " OR ENTTEXT=" + newText + ")",
                           "ORDER BY PASNAME"}));
                store_.BindRow(*store_.Sql, key);
                ReadServerRows(&store_.DataList, false);
            }
            store_.DataCount = static_cast<std::int32_t>(store_.DataList.size());
            // Children are read after all parents are in DataList, because ReadServerRows attaches
            // each child by searching the parents already loaded.
            store_.Sql->SetSQL(Lines({std::string("SELECT REC,ROWNO,") + ServerColumns, store_.SelectTail(),
                                      "FROM CHILD_SERVERDATALIST", driveWhere, "ORDER BY REC,PASNAME"}));
            store_.BindRow(*store_.Sql, key);
            ReadServerRows(nullptr, true);
            store_.ChildListCount = static_cast<std::int32_t>(store_.ChildList.size());
        } else if (mode == 1) {
            // Mode 1 first removes every parent and child row of this group and drive, then builds
            // the lists in memory from the folder tree.
            for (const char* table : {"DELETE FROM SERVERDATALIST", "DELETE FROM CHILD_SERVERDATALIST"}) {
                store_.Sql->SetSQL(Lines({table, driveWhere}));
                store_.BindRow(*store_.Sql, key);
                store_.Sql->ExecSQL();
            }
            // Every rebuilt entry is a free area: an empty record labelled FreeAreaText, year 0,
            // marked as on the network drive, and holding the folder's path.
            const auto blankArea = [&](const std::string& path) {
                TDataListRec area;
                store_.InitDataListRecord(area, "");
                area.ENTTEXT = FreeAreaText;
                area.NENDO = 0;
                area.KIKANTEXT = "～";
                area.NETDRIVE = 1;
                area.PASNAME = path;
                return area;
            };
            std::vector<std::string> names;
            GetServerSubFolders(drivePath, names);
            for (const std::string& name : names) {
                TDataSentakuRec parent;
                parent.Data = blankArea(ExcludePathDelim(drivePath) + "/" + name);
                std::vector<std::string> childNames;
                GetServerSubFolders(parent.Data.PASNAME, childNames);
                // Children are numbered in folder-list order from ROWNO 1 and marked GASSAN 10 so
                // that the update methods route them to the child table.
                for (std::size_t i = 0; i < childNames.size(); ++i) {
                    TDataListRec child = blankArea(parent.Data.PASNAME + "/" + childNames[i]);
                    child.ROWNO = static_cast<std::int32_t>(i + 1);
                    child.GASSAN = 10;
                    store_.ChildList.push_back(child);
                    parent.Children.push_back(child);
                }
                parent.ChildCount = static_cast<std::int32_t>(parent.Children.size());
                store_.DataList.push_back(std::move(parent));
            }
            store_.DataCount = static_cast<std::int32_t>(store_.DataList.size());
            store_.ChildListCount = static_cast<std::int32_t>(store_.ChildList.size());
        }
        scope.Commit();
    } catch (const db::FbError& e) {
        // The statement is closed before the rollback so that no open cursor remains in the
        // transaction being ended. Either kind of error ends with the lists partly filled.
        store_.Sql->Close();
        scope.Rollback();
        HandleIBError(e, "TDataSentakuListCtl.ServerExecute", failed);
    } catch (const std::exception& e) {
        store_.Sql->Close();
        scope.Rollback();
        ShowErrorMessage(failed, e.what(), TMsgDlgType::mtError);
    }
}

bool TDataSentakuServerList::UpdateServerDataListRecord(TDataListRec& rec, std::int32_t withNames, bool showError)
{
    // A row not on the network drive has nothing on the share server, so it counts as done. A
    // GASSAN 10 row is sent to the child writer.
    if (rec.NETDRIVE == 0)
        return true;
    if (rec.GASSAN == 10)
        return UpdateServerDataListChildRecord(rec, withNames, showError);
    return RunWriter(
        *store_.Sql, showError, "TDataSentakuListCtl.UpdateServerDataListRecord",
        "共有データリストの更新に失敗しました。", false, [&] {
            store_.LearnColumns();
            store_.Sql->SetSQL(Lines({"SELECT REC FROM SERVERDATALIST", ServerRowWhere}));
            store_.BindRow(*store_.Sql, rec);
            // REC is reset so that it stays 0 when no stored row has this path. If several rows
            // match, the loop keeps the REC of the last one returned.
            rec.REC = 0;
            for (store_.Sql->Open(); !store_.Sql->Eof(); store_.Sql->Next())
                rec.REC = store_.Sql->FieldByName("REC").AsInteger();
            store_.Sql->Close();
            if (FolderExists(rec.PASNAME)) {
                if (rec.REC != 0) {
                    store_.Sql->SetSQL(Lines({ServerSetLines("SERVERDATALIST", withNames),
                                              "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND "
                                              "(REC=:REC)"}));
                } else {
                    // A new parent takes the next number after the group and drive's highest REC.
                    // For example, with highest 7 it is stored as REC 8.
                    store_.Sql->SetSQL(Lines({"SELECT MAX(REC) AS RECMAX FROM SERVERDATALIST",
                                              "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)"}));
                    store_.BindRow(*store_.Sql, rec);
                    store_.Sql->Open();
                    rec.REC = store_.Sql->FieldByName("RECMAX").AsInteger() + 1;
                    store_.Sql->Close();
                    store_.Sql->SetSQL(ServerInsertLines("SERVERDATALIST"));
                }
                store_.BindRow(*store_.Sql, rec);
                store_.Sql->ExecSQL();
            }
            // An area that holds no data and carries no area
            // label is no area: its row goes (children follow). Books
            // whose facts could not be read stay listed.
            if (rec.ENTTEXT != FreeAreaText && rec.ENTTEXT != NewAreaText && rec.ENTTEXT != UnknownAreaDataText &&
                rec.KISHU == 0 && rec.KIMATU == 0) {
                store_.Sql->SetSQL(Lines({"DELETE FROM SERVERDATALIST",
                                          "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND "
                                          "(REC=:REC)"}));
                store_.BindRow(*store_.Sql, rec);
                store_.Sql->ExecSQL();
            }
            // The lock state is mirrored onto the local list row whose PASNAME matches exactly, so
            // both lists show the same DATALOCK.
            store_.Sql->SetSQL(Lines({"UPDATE DATALIST", "SET DATALOCK=:DATALOCK", "WHERE PASNAME=:PASNAME"}));
            store_.BindRow(*store_.Sql, rec);
            store_.Sql->ExecSQL();
        });
}

bool TDataSentakuServerList::UpdateServerDataListChildRecord(TDataListRec& rec, std::int32_t withNames, bool showError)
{
    if (rec.NETDRIVE == 0)
        return true;
    return RunWriter(
        *store_.Sql, showError, "TDataSentakuListCtl.UpdateServerDataListChildRecord",
        "共有(子)データリストの更新に失敗しました。", false, [&] {
            store_.LearnColumns();
            // The table is chosen by identity: called with rec itself it searches the child table,
            // called with the parent copy it searches SERVERDATALIST. It returns the REC of the
            // last matching row, or 0 when none matches.
            const auto lastRec = [&](const TDataListRec& key) {
                store_.Sql->SetSQL(
                    Lines({"SELECT REC FROM " + std::string(&key == &rec ? "CHILD_SERVERDATALIST" : "SERVERDATALIST"),
                           ServerRowWhere}));
                store_.BindRow(*store_.Sql, key);
                std::int32_t found = 0;
                for (store_.Sql->Open(); !store_.Sql->Eof(); store_.Sql->Next())
                    found = store_.Sql->FieldByName("REC").AsInteger();
                store_.Sql->Close();
                return found;
            };
            rec.REC = lastRec(rec);
            if (rec.REC != 0) {
                store_.Sql->SetSQL(Lines({ServerSetLines("CHILD_SERVERDATALIST", withNames),
                                          "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND "
                                          "(REC=:REC) AND (ROWNO=:ROWNO)"}));
            } else {
                // An unregistered child takes its REC from the parent folder's share-server row,
                // and keeps the ROWNO it already has for the insert.
                TDataListRec parent = rec;
                parent.PASNAME = ParentFolder(rec.PASNAME);
                rec.REC = lastRec(parent);
                store_.Sql->SetSQL(ServerInsertLines("CHILD_SERVERDATALIST"));
            }
            // A child whose parent area is not registered has
            // no row to hang from.
            if (rec.REC > 0) {
                store_.BindRow(*store_.Sql, rec);
                store_.Sql->ExecSQL();
            }
            // As for parents, the lock is copied to the local child row with the same path, even
            // when no share-server row was written.
            store_.Sql->SetSQL(Lines({"UPDATE CHILD_DATALIST", "SET DATALOCK=:DATALOCK", "WHERE PASNAME=:PASNAME"}));
            store_.BindRow(*store_.Sql, rec);
            store_.Sql->ExecSQL();
        });
}

bool TDataSentakuServerList::DeleteServerDataListChildRecord(const TDataListRec& given, bool showError)
{
    const TDataListRec rec = given;
    if (rec.NETDRIVE == 0)
        return true;
    // A row not on the network drive has nothing to delete and succeeds. A blank path gives false
    // without touching the database.
    if (BlankPath(rec.PASNAME))
        return false;
    return RunWriter(
        *store_.Sql, showError, "TDataSentakuListCtl.DeleteServerDataListChildRecord",
        "共有(子)データリストの削除に失敗しました。", false, [&] {
            // A GASSAN 10 row deletes only its own child by REC and ROWNO. Any other row deletes
            // every child under that REC.
            store_.Sql->SetSQL(Lines(
                {"DELETE FROM CHILD_SERVERDATALIST",
                 rec.GASSAN == 10 ? "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND REC=:REC AND ROWNO=:ROWNO"
                                  : "WHERE GROUPID=:GROUPID AND DRIVELETTER=:DRIVELETTER AND REC=:REC"}));
            store_.BindRow(*store_.Sql, rec);
            store_.Sql->ExecSQL();
        });
}

void TDataSentakuServerList::GetNewServerFolderName(const std::string& drivePath, std::int32_t add, std::string& name)
{
    name.clear();
    datalist::TransactionScope scope;
    std::int32_t highest = 0;
    try {
        TDataListRec key;
        // The LIKE pattern keeps the search to this drive's "sv" folders. The highest stored path
        // is turned into a number through FixLenStrR and FolderNumber.
        key.PASNAME = ExcludePathDelim(drivePath) + "/sv%";
        store_.Sql->SetSQL(
            Lines({"SELECT MAX(PASNAME) AS MAXPATH FROM SERVERDATALIST",
                   "WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER) AND (PASNAME LIKE :PASNAME)"}));
        store_.BindRow(*store_.Sql, key);
        store_.Sql->Open();
        highest = FolderNumber(FixLenStrR(store_.Sql->FieldByName("MAXPATH").AsString(), 4));
        store_.Sql->Close();
        scope.Commit();
    } catch (const std::exception&) {
        store_.Sql->Close();
        // Any failure gives the first name, sv0001, without a transaction commit.
        name = "sv0001";
        return;
    }
    char text[32];
    // The .4d precision pads with zeros to at least four digits. For example, highest 12 with add
    // 1 gives "sv0013", while a number of five digits or more is written out in full.
    std::snprintf(text, sizeof text, "sv%.4d", static_cast<int>(highest + add));
    name = text;
}

void TDataSentakuServerList::GetServerLocalFolder(const std::string& path, std::uint8_t kind, std::string& folder)
{
    folder.clear();
    if (BlankPath(path))
        return;
    TDataListRec work;
    store_.InitDataListRecord(work, path);
    TDataListRec key = work;
    // Kind 10 is a child folder, so the lookup uses its parent folder's registered row. Any other
    // kind uses the path itself.
    if (kind == 10)
        key.PASNAME = ParentFolder(path);
    std::int32_t rec = 0;
    datalist::TransactionScope scope;
    try {
        // The lookup uses the store's current table and takes the lowest REC for the path. A
        // database error is swallowed, leaving rec 0.
        store_.Sql->SetSQL(Lines({"SELECT REC FROM " + store_.TableName, "WHERE (PASNAME=:PASNAME)", "ORDER BY REC"}));
        store_.BindRow(*store_.Sql, key);
        store_.Sql->Open();
        if (!store_.Sql->Eof())
            rec = store_.Sql->FieldByName("REC").AsInteger();
        store_.Sql->Close();
        scope.Commit();
    } catch (const std::exception&) {
        store_.Sql->Close();
    }
    // An unregistered folder or a failed lookup leaves folder empty.
    if (rec == 0)
        return;
    work.REC = rec;
    work.NETDRIVE = 1;
    work.PASNAME = path;
    work.GASSAN = kind;
    folder = MakeLocalDataFolder(work);
}

void TDataSentakuServerList::GetServerSubFolders(const std::string& path, std::vector<std::string>& list)
{
    std::vector<std::string> names;
    // GetSubDirList fills the names, and two backup folder names are then dropped by a
    // case-insensitive ASCII compare, so they never appear as areas.
    GetSubDirList(path, 1, names);
    list.clear();
    for (const std::string& name : names) {
        const std::string upper = AsciiUpper(name);
        if (upper != "LEDRIXZAIMU_BACKUP" && upper != "PELLVANZAIMU_BACKUP")
            list.push_back(name);
    }
}
