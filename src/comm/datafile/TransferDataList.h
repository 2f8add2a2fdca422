#pragma once
// The data list of the operator's group as the communication screen loads
// it, and the write of one loaded row back after received data has been
// restored over its folder. Works on the system database the caller hands
// in, each call in a unit of work of its own: a load reads one snapshot, a
// write commits when it went through and rolls back otherwise.
//
// The table a write goes to: in the server modes DATALIST when the current
// data path lies in the installation's own data folder ("data"), otherwise
// DATALIST_EX (the other data places); stand-alone DATALIST by the folder
// number, or Child_DATALIST for a distributed child folder (merged-data kind
// "10"), found by its parent's number and its own folder name.

#include "foundation/data/DataListController.h"
#include "platform/db/ConnectionMode.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace db {
class Database;
}

// Where the list lives: the system database, the operator's group and how
// the program reaches its data folders (which decides the table a write
// goes to).
struct TDataListPlace final {
    db::Database& System;
    std::int32_t GroupId = 0;
    db::ConnectionMode Mode = db::ConnectionMode::StandAlone;
};

class TTransferDataList final {
public:
    TDataListArray Rows;

    // Loads the group's rows, ordered by REC; answers their number. A
    // database error is logged by HandleIBError with its place only
    // ("TDataSentakuBox.GetDataListRecord"; no box of its own) and goes on
    // to the caller, which reports it.
    int GetDataListRecord(const TDataListPlace& place);

    // Writes Rows[index] back. dataPath is the screen's current data path;
    // mergedKindText the merged-data kind of the data ("10" distributed).
    // An empty PASNAME throws (nothing written); a child folder that cannot
    // be found is reported and nothing is written. A database error is logged
    // by HandleIBError with its place only ("TDataSentakuBox.
    // UpdateDataListRecord"), the write is rolled back, and the error goes
    // on to the caller, which reports it.
    void UpdateDataListRecord(const TDataListPlace& place, std::size_t index, const std::string& dataPath,
                              const std::string& mergedKindText);
};

// Whether a data path lies in the installation's own data folder, whose rows
// are in DATALIST rather than DATALIST_EX.
bool IsDataRootPath(const std::string& dataPath);
