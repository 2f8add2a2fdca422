#pragma once
// A row of the data-list tables as they store it, and the one column map
// through which the store reads and writes it.
//
// DATALIST, DATALIST_EX and CHILD_DATALIST hold the same row; the
// share-server tables hold it too, less NETDRIVE and KYOYULOCK, which their
// statements give as constants. Only the keys REC and ROWNO are NOT NULL
// (a parent table's statements give "0 AS ROWNO"). Every other column may
// be NULL: the data places' procedure creates the fixed areas with REC,
// GROUPID and PASNAME alone, and the original DATALIST columns carry no
// defaults. GROUPID, DATAPLACEREC and DRIVELETTER are not part of the row:
// the store binds them from its own state.

#include "foundation/data/DataListController.h"
#include "platform/DateTime.h"
#include "platform/db/ColumnMap.h"

#include <cstdint>
#include <optional>
#include <string>

struct TDataListStoredRow {
    std::int32_t REC = 0;
    std::int32_t ROWNO = 0;
    std::optional<std::string> ENTTEXT;
    std::optional<std::string> SHOUGOU;
    std::optional<std::string> PASNAME;
    std::optional<std::int32_t> NETDRIVE;
    std::optional<std::int32_t> DATATYPE;
    std::optional<std::int32_t> CODETYPE;
    std::optional<std::int32_t> NENDO;
    std::optional<TDateTime> KISHU;
    std::optional<TDateTime> KIMATU;
    std::optional<std::int32_t> DATALOCK;
    std::optional<std::int32_t> KYOYULOCK;
    std::optional<std::int32_t> TANTOU;
    std::optional<std::int32_t> VER_MAJOR;
    std::optional<std::int32_t> VER_MINOR1;
    std::optional<std::int32_t> VER_MINOR2;
    std::optional<std::string> VER_TEXT;
    std::optional<std::int32_t> UPDATE_LOCK;
    std::optional<std::int32_t> GASSAN;
    std::optional<std::string> DATACODE;
    std::optional<std::int32_t> DATA_STATUS;
    std::optional<std::string> YOBI1;
    std::optional<std::string> YOBI2;
    std::optional<std::string> YOBI3;
    std::optional<std::int32_t> CLOUD;
    std::optional<std::int32_t> READ_ONLY;
};

// The columns of DATALIST; DataListColumns.ForTable names another table of
// the same row in the errors.
inline constexpr db::ColumnMap DataListColumns{"DATALIST",
                                               db::ColumnOf("REC", &TDataListStoredRow::REC),
                                               db::ColumnOf("ROWNO", &TDataListStoredRow::ROWNO),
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
                                               db::ColumnOf("VER_TEXT", &TDataListStoredRow::VER_TEXT),
                                               db::ColumnOf("UPDATE_LOCK", &TDataListStoredRow::UPDATE_LOCK),
                                               db::ColumnOf("GASSAN", &TDataListStoredRow::GASSAN),
                                               db::ColumnOf("DATACODE", &TDataListStoredRow::DATACODE),
                                               db::ColumnOf("DATA_STATUS", &TDataListStoredRow::DATA_STATUS),
                                               db::ColumnOf("YOBI1", &TDataListStoredRow::YOBI1),
                                               db::ColumnOf("YOBI2", &TDataListStoredRow::YOBI2),
                                               db::ColumnOf("YOBI3", &TDataListStoredRow::YOBI3),
                                               db::ColumnOf("CLOUD", &TDataListStoredRow::CLOUD),
                                               db::ColumnOf("READ_ONLY", &TDataListStoredRow::READ_ONLY)};

inline constexpr auto DataListExColumns = DataListColumns.ForTable("DATALIST_EX");
inline constexpr auto ChildDataListColumns = DataListColumns.ForTable("CHILD_DATALIST");

// The stored columns of a row into the record; the in-memory fields
// (KIKANTEXT, LOCALPATH, DISPNAME, RESERVE_*) and GROUPID stay as they are.
// A NULL column reads as a blank area's value, 0 or "": the screens show
// such an area as blank, and a write after the read stores the 0 or "".
// The byte fields take the low byte of their column.
void ApplyStoredRow(const TDataListStoredRow& row, TDataListRec& rec);

// The record's stored columns, every one with a value.
TDataListStoredRow StoredRowOf(const TDataListRec& rec);
