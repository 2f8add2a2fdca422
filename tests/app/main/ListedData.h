#pragma once
// The data list as the data-selection screen shows it to the tests of the
// program's calls: a row for the company data and a blank row, the state
// the data's information file gives it, and putting the grid's cursor on a
// row as the operator does.

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <string>

namespace wizardtest {

// Row 1 names the company data (a corporation's, at version 15), row 2 is
// blank on an empty folder.
inline void ListData(const std::filesystem::path& systemDb, const std::filesystem::path& data,
                     const std::filesystem::path& blank)
{
    std::filesystem::create_directories(blank);
    schematest::Session system(systemDb.string());
    system.Exec(
        "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO,"
        " KISHU, KIMATU, KYOYULOCK, GASSAN, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, UPDATE_LOCK)"
        " VALUES (1, 10000, '会社', '会社', '" +
        data.string() + "', 0, 1, 1, 1, '2024/04/01', '2025/03/31', 0, 0, 'A01', 15, 0, 0, '15版', 0)");
    system.Exec(
        "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, GASSAN, UPDATE_LOCK)"
        " VALUES (2, 10000, '', '', '" +
        blank.string() + "', 0, 0, 0)");
}

// STATUS of the folder's information file; a missing file or key reads as
// free, as the program reads it.
inline int DataStateOf(const std::filesystem::path& folder)
{
    return IniFile((folder / "qhacc.ini").string()).ReadInteger("DATASTS", "STATUS", 1);
}

inline int RowOf(TDataSentakuBox& box, int rec)
{
    for (int r = 0; r < box.PerfectGrid1->Rows(); ++r)
        if (box.GetRowRecord(r) && box.GetRowRecord(r)->REC == rec)
            return r;
    return -1;
}

inline void OnRow(TDataSentakuBox& box, int rec)
{
    box.PerfectGrid1->setFocus();
    box.PerfectGrid1->MoveCursor(RowOf(box, rec), TDataSentakuBox::colName);
    box.UpdateFunctionKeys();
}

}  // namespace wizardtest
