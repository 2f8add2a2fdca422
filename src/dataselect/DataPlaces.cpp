/*
 * Loads, writes and queries the data places kept in DATAPLACEMAN, working on the system database
 * the store was given. LoadPlaces fills List and seeds an empty table with 100 rows first.
 * SaveChanges writes back only the rows whose State callers raised above StateUnchanged.
 * IsPlaceInUse checks the place's DATALIST_EX rows against folders on the data server. The index
 * and REC lookups read only List, so they answer from whatever the last LoadPlaces left there;
 * GetDataPlacePathList reloads it with the named places only. Each load and save is its own
 * WriteUnit, and IsPlaceInUse is a ReadSnapshot.
 */
#include "dataselect/DataPlaces.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/DataListSql.h"
#include "dataselect/DataSentakuListCtl.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/Cp932.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <cstdio>
#include <exception>

using datalist::Lines;

namespace {

// Rows REC 0 to 99 are seeded; place 0 is the data root.
constexpr std::int32_t PlaceCount = 100;
// Compared with cp932::ByteWidth, so the limit counts bytes, not characters.
constexpr std::size_t PlaceNameMaxBytes = 40;

// "%.2d" pads to at least two digits: 5 gives "05" and 42 gives "42". The 8-byte buffer holds any
// value up to 99 with room to spare.
std::string TwoDigits(std::int32_t n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

// One prepared INSERT is rebound and executed for each REC. ORDERKBN is REC+1, so the first
// display order follows REC. Only row 0 gets a name, so a named-only load of a fresh table shows
// just the root. For example, with root "D:\DATA", row 7 gets PATH "D:\DATA07".
void SeedPlaces(db::Query& q)
{
    const std::string& root = SystemDef.SYSDIR;
    q.SetSQL(Lines({"INSERT INTO DATAPLACEMAN(REC,ORDERKBN,NAME,PATH)", "VALUES(:REC,:ORDERKBN,:NAME,:PATH)"}));
    for (std::int32_t rec = 0; rec < PlaceCount; ++rec) {
        q.ParamByName("REC").SetInteger(rec);
        q.ParamByName("ORDERKBN").SetInteger(rec + 1);
        if (rec == 0) {
            // A root wider than 40 bytes is stored as PATH but is shown under the fixed text
            // instead.
            q.ParamByName("NAME").SetString(cp932::ByteWidth(root) > PlaceNameMaxBytes ? std::string("標準の場所")
                                                                                       : root);
            q.ParamByName("PATH").SetString(root);
        } else {
            // The numbered neighbours of the data root, without a separator.
            q.ParamByName("NAME").SetString("");
            q.ParamByName("PATH").SetString(root + TwoDigits(rec));
        }
        q.ExecSQL();
    }
}

// Counts either every row or only the named ones. LoadPlaces uses it both to test for an empty
// table and to size the reserve.
std::int32_t Count(db::Query& q, bool namedOnly)
{
    q.SetSQL(Lines({"SELECT COUNT(REC) AS RECCNT FROM DATAPLACEMAN", namedOnly ? "WHERE NAME<>''" : ""}));
    q.Open();
    const std::int32_t count = q.FieldByName("RECCNT").AsInteger();
    q.Close();
    return count;
}

}  // namespace

// The seed and the read share one unit and are committed together only after the whole list has
// been read.
bool TDataPlaceStore::LoadPlaces(bool namedOnly)
{
    // Cleared first so that any early return leaves an empty list, not stale rows.
    List.clear();
    try {
        // An empty table is seeded on the way: the load is a unit that
        // may write.
        db::WriteUnit unit(system_);
        db::Query q(unit.Db(), unit.Tx());
        if (Count(q, false) == 0)
            SeedPlaces(q);
        // Only a capacity hint; the loop below pushes whatever rows the select returns.
        List.reserve(static_cast<std::size_t>(Count(q, namedOnly)));
        q.SetSQL(Lines({"SELECT REC,ORDERKBN,NAME,PATH FROM DATAPLACEMAN", namedOnly ? "WHERE NAME<>''" : "",
                        "ORDER BY ORDERKBN,REC"}));
        for (q.Open(); !q.Eof(); q.Next()) {
            TDataPlaceRec place;
            place.REC = q.FieldByName("REC").AsInteger();
            place.ORDERKBN = q.FieldByName("ORDERKBN").AsInteger();
            place.PATH = q.FieldByName("PATH").AsString();
            place.NAME = q.FieldByName("NAME").AsString();
            List.push_back(std::move(place));
        }
        q.Close();
        unit.Commit();
        return true;
    } catch (const std::exception&) {
        List.clear();
        return false;
    }
}

// Only ORDERKBN and NAME are updated; PATH is never rewritten. A thrown error leaves every State
// untouched, because the reset comes only after Commit.
void TDataPlaceStore::SaveChanges()
{
    db::WriteUnit unit(system_);
    db::Query update(unit.Db(), unit.Tx(),
                     Lines({"UPDATE DATAPLACEMAN SET ORDERKBN=:ORDERKBN,NAME=:NAME", "WHERE REC=:REC"}));
    db::Query q(unit.Db(), unit.Tx());
    for (const TDataPlaceRec& place : List) {
        // StateUnchanged and anything below it are skipped; states 1, 2 and 9 are all written.
        if (place.State <= StateUnchanged)
            continue;
        update.ParamByName("REC").SetInteger(place.REC);
        update.ParamByName("ORDERKBN").SetInteger(place.ORDERKBN);
        update.ParamByName("NAME").SetString(place.NAME);
        update.ExecSQL();
        if (place.State == StateNamed) {
            // SP_DATALIST_INSERT pre-fills the place's list up to FixedDataAreaCount rows. It is a
            // selectable procedure, so it runs as rows are fetched.
            q.SetSQL("SELECT REC FROM SP_DATALIST_INSERT(:REC,:PATH,:MAXCNT)");
            q.ParamByName("REC").SetInteger(place.REC);
            q.ParamByName("PATH").SetString(place.PATH);
            q.ParamByName("MAXCNT").SetInteger(FixedDataAreaCount());
            // The rows are fetched only to drive the procedure; the returned REC values are
            // discarded.
            for (q.Open(); !q.Eof(); q.Next()) {
            }
            q.Close();
        } else if (place.State == StateDeleted) {
            // A deleted place keeps its DATAPLACEMAN row, now unnamed, but loses all its
            // DATALIST_EX rows.
            q.SetSQL(Lines({"DELETE FROM DATALIST_EX", "WHERE DATAPLACEREC=:REC"}));
            q.ParamByName("REC").SetInteger(place.REC);
            q.ExecSQL();
        }
    }
    unit.Commit();
    for (TDataPlaceRec& place : List)
        place.State = StateUnchanged;
}

// Folder names are gathered first, and the server is probed only after the snapshot's query is
// closed.
bool TDataPlaceStore::IsPlaceInUse(std::int32_t rec)
{
    std::vector<std::string> folders;
    try {
        db::ReadSnapshot snapshot(system_);
        db::Query q(snapshot.Db(), snapshot.Tx(),
                    Lines({"SELECT PASNAME FROM DATALIST_EX", "WHERE (DATAPLACEREC=:REC)", "ORDER BY REC"}));
        q.ParamByName("REC").SetInteger(rec);
        for (q.Open(); !q.Eof(); q.Next())
            folders.push_back(StoredPathToFolder(q.FieldByName("PASNAME").AsString()));
        q.Close();
    } catch (const std::exception&) {
        // Any read error counts as in use, so a caller will not treat the place as free.
        return true;
    }
    for (const std::string& folder : folders)
        if (!folder.empty() && DM->ServerDirExists(folder, ConnectionMode))
            return true;
    return false;
}

std::string TDataPlaceStore::GetDataPlacePathList()
{
    // The result of LoadPlaces is ignored; after a failed load List is empty and an empty text is
    // returned.
    LoadPlaces(true);
    std::string names;
    // Every name, including the last, gets "\r": places "A" and "B" give "A\rB\r".
    for (const TDataPlaceRec& place : List)
        names += place.NAME + "\r";
    return names;
}

// Any index outside List gives -1, which is also what IndexOfDataPlaceRec returns for "not found".
std::int32_t TDataPlaceStore::GetDataPlaceRec(std::int32_t index) const
{
    return index >= 0 && index < static_cast<std::int32_t>(List.size()) ? List[static_cast<std::size_t>(index)].REC
                                                                        : -1;
}

std::string TDataPlaceStore::GetDataPlacePath(std::int32_t index) const
{
    return index >= 0 && index < static_cast<std::int32_t>(List.size()) ? List[static_cast<std::size_t>(index)].PATH
                                                                        : std::string();
}

std::int32_t TDataPlaceStore::IndexOfDataPlaceRec(std::int32_t rec) const
{
    // A linear scan that returns the first match; -1 when no loaded place has this REC.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].REC == rec)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::string TDataPlaceStore::GetDataPlacePathByRec(std::int32_t rec) const
{
    const std::int32_t index = IndexOfDataPlaceRec(rec);
    return index < 0 ? std::string() : List[static_cast<std::size_t>(index)].PATH;
}
