/*
 * Stores one row of search conditions per operator and list in KENSAKUJYOKEN, keyed by OPCODE and
 * LISTTYPE. Each record operation hands Run a lambda that sets the SQL and binds the parameters.
 * Run executes that lambda in its own write unit and commits, and RunReported turns a failure into
 * false. The grid sort column is converted to its stored code on every bind, and back to a grid
 * column on the one read.
 */
#include "dataselect/DataKensakuRec.h"

#include "foundation/errors/RunReported.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Query.h"
#include "platform/db/FbError.h"
#include "platform/db/WorkUnits.h"

#include <functional>

namespace {

constexpr const char* ReadFailed = "検索条件レコードの参照に失敗しました。";
constexpr const char* WriteFailed = "検索条件レコードの更新に失敗しました。";

// Stored code n stands for grid column SortColumns[n - 1].
constexpr std::int32_t SortColumns[] = {3, 4, 5, 6, 7, 1};

// Binds the sort order and the row's keys. The grid column is turned into its stored code first,
// so column 5 is stored as 3 and an unmapped column as 0.
void BindSort(db::Query& query, const TDataKensakuRec& rec)
{
    query.ParamByName("SORTCOL").SetInteger(SortColumnToCode(rec.SORTCOL));
    query.ParamByName("SORTTYPE").SetInteger(rec.SORTTYPE);
    query.ParamByName("OPCODE").SetInteger(rec.OPCODE);
    query.ParamByName("LISTTYPE").SetInteger(rec.LISTTYPE);
}

// Binds every filter condition, then the sort order and the keys, which covers every parameter of
// the INSERT and of the full UPDATE.
void BindConditions(db::Query& query, const TDataKensakuRec& rec)
{
    query.ParamByName("JYOKENUSE").SetInteger(rec.JYOKENUSE);
    query.ParamByName("DATATYPE").SetInteger(rec.DATATYPE);
    query.ParamByName("CODETYPE").SetInteger(rec.CODETYPE);
    query.ParamByName("DATACODE").SetString(rec.DATACODE);
    query.ParamByName("DATANAME").SetString(rec.DATANAME);
    query.ParamByName("TANTO").SetInteger(rec.TANTO);
    query.ParamByName("DATAVER").SetString(rec.DATAVER);
    query.ParamByName("SEIHINNAME").SetString(rec.SEIHINNAME);
    BindSort(query, rec);
}

}  // namespace

std::int32_t SortColumnToCode(std::int32_t column)
{
    // Linear search of the six-entry table. For example, column 1 sits at index 5 and gives code
    // 6, while column 2 appears nowhere and gives 0.
    for (std::int32_t i = 0; i < 6; ++i)
        if (SortColumns[i] == column)
            return i + 1;
    return 0;
}

std::int32_t SortCodeToColumn(std::int32_t code)
{
    // Codes outside 1..6, including the 0 that a fresh row stores, map to column 0 instead of
    // indexing past the table.
    return code >= 1 && code <= 6 ? SortColumns[code - 1] : 0;
}

void ClearKensakuConditions(TDataKensakuRec& rec)
{
    // Only the filter fields are reset; OPCODE, LISTTYPE, SORTCOL, SORTTYPE, DATAVER2 and VERMODE
    // keep their values.
    rec.JYOKENUSE = 0;
    rec.DATATYPE = 0;
    rec.CODETYPE = 0;
    rec.DATACODE.clear();
    rec.DATANAME.clear();
    rec.TANTO = 0;
    rec.DATAVER.clear();
    rec.SEIHINNAME.clear();
}

bool TDataListKensakuRecords::Run(const char* location, const char* message,
                                  const std::function<void(db::Query&)>& work)
{
    // The unit and the query live inside the reported lambda. An exception from work therefore
    // skips Commit and is caught and reported by RunReported, which then yields false.
    return RunReported(location, message, [&] {
        db::WriteUnit unit(system_);
        db::Query query(unit.Db(), unit.Tx());
        work(query);
        unit.Commit();
    });
}

void TDataListKensakuRecords::ResetRecord(TDataKensakuRec& rec) const
{
    rec = TDataKensakuRec{};
    rec.OPCODE = SystemDef.OPCODE;
    rec.LISTTYPE = ListType;
}

bool TDataListKensakuRecords::SelectRecord(TDataKensakuRec& rec)
{
    // Resetting before the query makes the keys bound below the logged-on operator and this list,
    // and it means a missing row is inserted with blank conditions and sort column 0.
    ResetRecord(rec);
    return Run("TDataListKensakuBox.SelectRecord", ReadFailed, [&rec](db::Query& query) {
        query.SetSQL(
            "SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,SEIHINNAME,SORTCOL,SORTTYPE FROM "
            "KENSAKUJYOKEN\n"
            "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)");
        query.ParamByName("OPCODE").SetInteger(rec.OPCODE);
        query.ParamByName("LISTTYPE").SetInteger(rec.LISTTYPE);
        query.Open();
        // A found row fills the conditions. Returning here skips the INSERT, and Run still commits
        // the unit.
        if (!query.Eof()) {
            rec.JYOKENUSE = query.FieldByName("JYOKENUSE").AsInteger();
            rec.DATATYPE = query.FieldByName("DATATYPE").AsInteger();
            rec.CODETYPE = query.FieldByName("CODETYPE").AsInteger();
            rec.DATACODE = query.FieldByName("DATACODE").AsString();
            rec.DATANAME = query.FieldByName("DATANAME").AsString();
            rec.TANTO = query.FieldByName("TANTO").AsInteger();
            rec.DATAVER = query.FieldByName("DATAVER").AsString();
            rec.SEIHINNAME = query.FieldByName("SEIHINNAME").AsString();
            rec.SORTCOL = SortCodeToColumn(query.FieldByName("SORTCOL").AsInteger());
            rec.SORTTYPE = query.FieldByName("SORTTYPE").AsInteger();
            query.Close();
            return;
        }
        // When there is no row yet, the reset record is inserted, so the next SelectRecord finds
        // it and later UPDATEs have a row to change.
        query.Close();
        query.SetSQL(
            "INSERT INTO "
            "KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,SEIHINNAME,"
            "SORTCOL,SORTTYPE)\n"
            "VALUES(:OPCODE,:LISTTYPE,:JYOKENUSE,:DATATYPE,:CODETYPE,:DATACODE,:DATANAME,:TANTO,:DATAVER,:SEIHINNAME,"
            ":SORTCOL,:SORTTYPE)");
        BindConditions(query, rec);
        query.ExecSQL();
    });
}

std::int32_t TDataListKensakuRecords::UpdateRecord(const TDataKensakuRec& rec)
{
    return Run("TDataListKensakuBox.UpdateRecord", WriteFailed,
               [&rec](db::Query& query) {
                   query.SetSQL(
                       "UPDATE KENSAKUJYOKEN\n"
                       "SET "
                       "JYOKENUSE=:JYOKENUSE,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,DATACODE=:DATACODE,DATANAME=:DATANAME,TANTO=:"
                       "TANTO,\n"
                       "DATAVER=:DATAVER,SEIHINNAME=:SEIHINNAME,SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                       "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)");
                   BindConditions(query, rec);
                   query.ExecSQL();
               })
               ? 1
               : 0;
}

std::int32_t TDataListKensakuRecords::UpdateRecordSortField(const TDataKensakuRec& rec)
{
    // Touches only SORTCOL and SORTTYPE, so the stored conditions stay as they were even when rec
    // carries cleared ones.
    return Run("TDataListKensakuBox.UpdateRecordSortField", WriteFailed,
               [&rec](db::Query& query) {
                   query.SetSQL(
                       "UPDATE KENSAKUJYOKEN\n"
                       "SET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE\n"
                       "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)");
                   BindSort(query, rec);
                   query.ExecSQL();
               })
               ? 1
               : 0;
}
