/*
 * Converts between the in-memory data-list record and the stored row, whose non-key columns may be
 * NULL. ApplyStoredRow reads each optional column with a 0 or empty default and narrows the byte
 * fields. StoredRowOf fills every column from the record, so a row written back after a read
 * carries those defaults rather than NULL.
 */
#include "dataselect/DataListRow.h"

namespace {

std::uint8_t LowByte(std::int32_t value)
{
    // Keeps only the lowest eight bits, so a stored 300 becomes 44 and -1 becomes 255.
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void ApplyStoredRow(const TDataListStoredRow& row, TDataListRec& rec)
{
    rec.REC = row.REC;
    rec.ROWNO = row.ROWNO;
    // Fields are assigned one by one, so the in-memory fields and GROUPID, which the row does not
    // carry, are left untouched.
    rec.DATACODE = row.DATACODE.value_or("");
    rec.ENTTEXT = row.ENTTEXT.value_or("");
    rec.SHOUGOU = row.SHOUGOU.value_or("");
    rec.NENDO = row.NENDO.value_or(0);
    rec.KISHU = row.KISHU.value_or(0);
    rec.KIMATU = row.KIMATU.value_or(0);
    rec.NETDRIVE = row.NETDRIVE.value_or(0);
    rec.PASNAME = row.PASNAME.value_or("");
    rec.TANTOU = row.TANTOU.value_or(0);
    rec.DATATYPE = row.DATATYPE.value_or(0);
    rec.CODETYPE = row.CODETYPE.value_or(0);
    rec.DATALOCK = row.DATALOCK.value_or(0);
    rec.KYOYULOCK = row.KYOYULOCK.value_or(0);
    rec.VER_MAJOR = row.VER_MAJOR.value_or(0);
    rec.VER_MINOR1 = row.VER_MINOR1.value_or(0);
    rec.VER_MINOR2 = row.VER_MINOR2.value_or(0);
    rec.VER_TEXT = row.VER_TEXT.value_or("");
    rec.UPDATE_LOCK = row.UPDATE_LOCK.value_or(0);
    rec.GASSAN = LowByte(row.GASSAN.value_or(0));
    rec.DATA_STATUS = LowByte(row.DATA_STATUS.value_or(0));
    rec.YOBI1 = row.YOBI1.value_or("");
    rec.YOBI2 = row.YOBI2.value_or("");
    rec.YOBI3 = row.YOBI3.value_or("");
    rec.CLOUD = LowByte(row.CLOUD.value_or(0));
    rec.READ_ONLY = row.READ_ONLY.value_or(0);
}

TDataListStoredRow StoredRowOf(const TDataListRec& rec)
{
    // Designated initialisers must follow the struct's declaration order, as C++ requires. A field
    // added to the row must be placed here at its declared position too.
    return {.REC = rec.REC,
            .ROWNO = rec.ROWNO,
            .ENTTEXT = rec.ENTTEXT,
            .SHOUGOU = rec.SHOUGOU,
            .PASNAME = rec.PASNAME,
            .NETDRIVE = rec.NETDRIVE,
            .DATATYPE = rec.DATATYPE,
            .CODETYPE = rec.CODETYPE,
            .NENDO = rec.NENDO,
            .KISHU = rec.KISHU,
            .KIMATU = rec.KIMATU,
            .DATALOCK = rec.DATALOCK,
            .KYOYULOCK = rec.KYOYULOCK,
            .TANTOU = rec.TANTOU,
            .VER_MAJOR = rec.VER_MAJOR,
            .VER_MINOR1 = rec.VER_MINOR1,
            .VER_MINOR2 = rec.VER_MINOR2,
            .VER_TEXT = rec.VER_TEXT,
            .UPDATE_LOCK = rec.UPDATE_LOCK,
            .GASSAN = rec.GASSAN,
            .DATACODE = rec.DATACODE,
            .DATA_STATUS = rec.DATA_STATUS,
            .YOBI1 = rec.YOBI1,
            .YOBI2 = rec.YOBI2,
            .YOBI3 = rec.YOBI3,
            .CLOUD = rec.CLOUD,
            .READ_ONLY = rec.READ_ONLY};
}
