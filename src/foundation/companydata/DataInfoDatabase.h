#pragma once
// The data information on the database side: the summary read from a
// company database, a folder's state in the server modes, and the summary
// written back into the data.
//
// The databases are reached through the data module (DM): its company
// connection opens the folder's database, its system connection holds the
// data list of the server modes.

#include "foundation/data/DataInfomationRec.h"
#include "foundation/program/SeihinVersionList.h"

#include <cstdint>
#include <string>

// The edition name of the version, or "major.minor" when no edition
// matches.
std::string DataVersionLabel(const TSeihinVersionList& editions, std::int32_t major, std::int32_t minor);

class TDataInfoDatabase final {
public:
    // editions label the summary's version; the object keeps a reference.
    TDataInfoDatabase(std::uint8_t connectionMode, const TSeihinVersionList& editions)
        : mode_(connectionMode), editions_(editions)
    {}

    // Whether the folder's database file exists: the local file in mode 0,
    // the server's in modes 1 and 2.
    static bool FolderDatabaseExists(const std::string& folder, std::uint8_t connectionMode);

    // Fills rec from the company database open in the data module,
    // connecting it (DataDir) when it is closed; the database stays
    // connected on success. A dynamic SQL error (335544569) propagates; any
    // other failure is reported and gives false, and a connection made
    // here is closed again.
    bool GetDataInfoRec(TDataInfomationRec& rec);
    // GetDataInfoRec for the folder's database on the run-time host, when
    // its file exists; the connection is closed afterwards. False when the
    // file is missing or the connection fails.
    bool GetDataInfoRecOfFolder(const std::string& folder, TDataInfomationRec& rec);
    // The state of a folder in the server modes: false with state 3 and its
    // holder when the data list has the folder locked; otherwise the summary
    // from the database, with state 2 while anybody has it attached on the
    // server, 1 when not, and 0 when it cannot be opened.
    bool ReadServerState(const std::string& host, const std::string& folder, TDataInfomationRec& rec);
    // Writes the summary's name (at most 40 bytes) and lock switches into
    // the folder's ACCDEF1 row; READ_ONLY only for data of 12.0.0 and later.
    // Failures are reported. The database is disconnected at the end.
    void UpdateDataInfomation(const std::string& host, const std::string& folder, const TDataInfomationRec& rec);

private:
    void ReadSummary(TDataInfomationRec& rec);

    std::uint8_t mode_;
    const TSeihinVersionList& editions_;
};
