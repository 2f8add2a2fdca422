/*
 * Loads one group's DATALIST rows from the system database into Rows and writes a chosen row back
 * to the table that holds it. GetDataListRecord reads in a snapshot through ListColumns and fills
 * the fields that are not stored, such as GROUPID and KIKANTEXT. UpdateDataListRecord picks the
 * table and its key from the connection mode, the screen's data path and the merged-data kind,
 * binds the shared SET columns through SetRowParams and commits in a unit of its own. It takes an
 * index into Rows, so a load must come first; database errors are logged and rethrown.
 */
#include "comm/datafile/TransferDataList.h"

#include "dataselect/DataListRow.h"
#include "dataselect/DataListSql.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/db/ColumnMap.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using datalist::Lines;

namespace {

constexpr const char* GetLocation = "TDataSentakuBox.GetDataListRecord";
constexpr const char* UpdateLocation = "TDataSentakuBox.UpdateDataListRecord";

// All three UPDATE forms share this SET clause, so the same columns are written whatever table a
// write goes to; the keys REC, PASNAME, ROWNO and GROUPID are not in it.
const std::string SetLines = Lines({"SET ENTTEXT=:ENTTEXT,", "NENDO=:NENDO,", "KISHU=:KISHU,", "KIMATU=:KIMATU,",
                                    "VER_MAJOR=:VER_MAJOR,", "VER_MINOR1=:VER_MINOR1,", "VER_MINOR2=:VER_MINOR2,",
                                    "VER_TEXT=:VER_TEXT,", "UPDATE_LOCK=:UPDATE_LOCK,", "READ_ONLY=:READ_ONLY"});

bool IsSeparator(char c)
{
    // Both separators are accepted, so a path written with either form splits the same way.
    return c == '/' || c == '\\';
}

// A folder number: the text must be a number as a whole.
int FolderNumber(const std::string& text)
{
    int value = 0;
    // Throws rather than giving 0, so a folder name that is not a number stops the write before
    // any statement runs.
    if (!TryStrToInt(text, value))
        throw std::runtime_error("データフォルダ名が数字ではありません。(" + text + ")");
    return value;
}

// The columns the communication screen's list reads: a NULL reads as the
// blank value the store gives it too (ApplyStoredRow).
constexpr db::ColumnMap ListColumns{"DATALIST",
                                    db::ColumnOf("REC", &TDataListStoredRow::REC),
                                    db::ColumnOf("ENTTEXT", &TDataListStoredRow::ENTTEXT),
                                    db::ColumnOf("SHOUGOU", &TDataListStoredRow::SHOUGOU),
                                    db::ColumnOf("PASNAME", &TDataListStoredRow::PASNAME),
                                    db::ColumnOf("NETDRIVE", &TDataListStoredRow::NETDRIVE),
                                    db::ColumnOf("DATATYPE", &TDataListStoredRow::DATATYPE),
                                    db::ColumnOf("CODETYPE", &TDataListStoredRow::CODETYPE),
                                    db::ColumnOf("NENDO", &TDataListStoredRow::NENDO),
                                    db::DateTimeColumn("KISHU", &TDataListStoredRow::KISHU),
                                    db::DateTimeColumn("KIMATU", &TDataListStoredRow::KIMATU),
                                    db::ColumnOf("DATALOCK", &TDataListStoredRow::DATALOCK),
                                    db::ColumnOf("KYOYULOCK", &TDataListStoredRow::KYOYULOCK),
                                    db::ColumnOf("TANTOU", &TDataListStoredRow::TANTOU),
                                    db::ColumnOf("VER_MAJOR", &TDataListStoredRow::VER_MAJOR),
                                    db::ColumnOf("VER_MINOR1", &TDataListStoredRow::VER_MINOR1),
                                    db::ColumnOf("VER_MINOR2", &TDataListStoredRow::VER_MINOR2),
                                    db::ColumnOf("VER_TEXT", &TDataListStoredRow::VER_TEXT)};

// Binds the row's columns the statement sets; the keys of its WHERE are the
// caller's, bound after this (a key such as REC is not the row's own value
// in every table).
void SetRowParams(db::Query& q, const TDataListRec& row)
{
    db::BindRow(q, StoredRowOf(row), DataListColumns);
}

void ShowChildRowMissing(int number)
{
    // The number tells which check failed: 1 for a path whose end is not parent folder, separator,
    // child name; 2 for no matching Child_DATALIST row.
    ShowUserMessage("C_DATALISTが更新出来ません。(" + std::to_string(number) + ")", TMsgDlgType::mtError,
                    {TMsgDlgBtn::mbYes});
}

}  // namespace

bool IsDataRootPath(const std::string& dataPath)
{
    std::string path = dataPath;
    // Trailing separators are removed first, so "...\data\0001\" and "...\data\0001" give the same
    // answer.
    while (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
    const std::size_t last = path.find_last_of("/\\");
    if (last == std::string::npos)
        return false;
    const std::string parent = path.substr(0, last);
    const std::size_t before = parent.find_last_of("/\\");
    // The name checked is the parent of the last folder. Worked case: "C:\P\data\0001" gives
    // parent "C:\P\data" and name "data", so true; "data\0001" has no separator in its parent and
    // uses the whole "data"; a path with no separator at all is false.
    std::string name = before == std::string::npos ? parent : parent.substr(before + 1);
    // Lower-cased, so "Data" and "DATA" match too.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "data";
}

int TTransferDataList::GetDataListRecord(const TDataListPlace& place)
{
    try {
        db::ReadSnapshot snapshot(place.System);
        db::Query q(place.System, snapshot.Tx(),
                    Lines({"SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
                           "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT FROM DATALIST",
                           "WHERE (GROUPID=:GROUPID)", "ORDER BY REC"}));
        q.ParamByName("GROUPID").SetInteger(place.GroupId);
        const std::vector<TDataListStoredRow> stored = db::ReadRows(q, ListColumns);
        // Rows is replaced whole, so earlier rows go even when the group now has none.
        Rows.assign(stored.size(), TDataListRec{});
        for (std::size_t index = 0; index < stored.size(); ++index) {
            TDataListRec& row = Rows[index];
            // Paths stay in this system's own separators.
            ApplyStoredRow(stored[index], row);
            // GROUPID is not among the selected columns and is taken from the place.
            row.GROUPID = place.GroupId;
            // The period text joins the start and end dates, each as yyyy/mm/dd, with " ～ ".
            row.KIKANTEXT = FormatDateTime("yyyy/mm/dd", row.KISHU) + " ～ " + FormatDateTime("yyyy/mm/dd", row.KIMATU);
        }
        return static_cast<int>(Rows.size());
    } catch (const db::FbError& e) {
        // Logged with its place only: the caller says what failed to the
        // user, and a second box before its own would only repeat it.
        HandleIBError(e, GetLocation, "");
        // Only FbError is caught and rethrown; other exceptions pass through unlogged.
        throw;
    }
}

void TTransferDataList::UpdateDataListRecord(const TDataListPlace& place, std::size_t index,
                                             const std::string& dataPath, const std::string& mergedKindText)
{
    // at() throws for an index outside Rows before any unit opens.
    const TDataListRec& row = Rows.at(index);
    if (TrimZen(row.PASNAME).empty())
        throw std::runtime_error("データフォルダパスが不正です。\r処理を中止します。");
    try {
        db::WriteUnit unit(place.System);
        db::Query q(place.System, unit.Tx());
        if (place.Mode == db::ConnectionMode::ClientServer || place.Mode == db::ConnectionMode::ServerBased) {
            // The screen's current data path, not the row's PASNAME, chooses between DATALIST and
            // DATALIST_EX.
            q.SetSQL(Lines({IsDataRootPath(dataPath) ? "UPDATE DATALIST" : "UPDATE DATALIST_EX", SetLines,
                            "WHERE PASNAME=:PASNAME"}));
            SetRowParams(q, row);
            q.ParamByName("PASNAME").SetString(row.PASNAME);
        } else if (mergedKindText != "10") {
            const std::string& path = row.PASNAME;
            q.SetSQL(Lines({"UPDATE DATALIST", SetLines, "WHERE REC=:REC"}));
            SetRowParams(q, row);
            // Worked case: PASNAME "C:\X\0012" has last four characters "0012", so REC is 12; a
            // PASNAME shorter than four characters is read whole.
            q.ParamByName("REC").SetInteger(FolderNumber(path.substr(path.size() < 4 ? 0 : path.size() - 4)));
        } else {
            // A distributed child: a folder of two or three characters inside
            // its parent's four-digit folder.
            const std::string& path = row.PASNAME;
            const std::size_t size = path.size();
            std::string child;
            int rec = 0;
            // Worked case: "...\0012\ab" has a separator third from the end, so REC comes from
            // "0012" and the child is "ab"; "...\0012\abc" takes the next branch, with the
            // separator fourth from the end.
            if (size >= 7 && IsSeparator(path[size - 3])) {
                rec = FolderNumber(path.substr(size - 7, 4));
                child = path.substr(size - 2);
            } else if (size >= 8 && IsSeparator(path[size - 4])) {
                rec = FolderNumber(path.substr(size - 8, 4));
                child = path.substr(size - 3);
            } else {
                ShowChildRowMissing(1);
                // Returning here destroys the unit uncommitted, so nothing is written.
                return;
            }
            q.SetSQL(Lines({"SELECT * FROM Child_DATALIST", "WHERE (REC=:REC) and (PASNAME LIKE :PASNAME)"}));
            q.ParamByName("REC").SetInteger(rec);
            // The leading % matches any PASNAME that ends with the child folder's name.
            q.ParamByName("PASNAME").SetString("%" + child);
            q.Open();
            if (q.Eof()) {
                q.Close();
                ShowChildRowMissing(2);
                return;
            }
            // When several rows match, ROWNO is taken from the first one read.
            const int rowNo = q.FieldByName("ROWNO").AsInteger();
            q.Close();
            q.SetSQL(Lines(
                {"UPDATE Child_DATALIST", SetLines, "WHERE (REC=:REC) and (ROWNO=:ROWNO) and (GROUPID=:GROUPID)"}));
            SetRowParams(q, row);
            q.ParamByName("REC").SetInteger(rec);
            q.ParamByName("ROWNO").SetInteger(rowNo);
            // Only the child table's update is also restricted to the operator's group.
            q.ParamByName("GROUPID").SetInteger(place.GroupId);
        }
        // Runs whichever UPDATE the branches prepared; the commit follows only when it succeeded.
        q.ExecSQL();
        unit.Commit();
    } catch (const db::FbError& e) {
        HandleIBError(e, UpdateLocation, "");
        throw;
    }
}
