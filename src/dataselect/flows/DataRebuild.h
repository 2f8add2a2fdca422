#pragma once
// Rebuilding a data set's database: a backup and a restore over it in one
// job, so that its pages and indexes are written anew. The database is
// copied aside first and put back when the job fails; the copies go and
// the row's lock (server modes) is released on every way out. On this
// computer the copy is journaled (DataFileSetAside.h): a rebuild that never
// ends has the data put back by the next start.
//
// Every copy and removal of the data's files goes through the file
// operations of the connection mode: in the client/server and server-based
// modes the data folder is a folder of the database server, which this
// computer's file system need not reach at all, so the server copies and
// deletes; the job itself then runs on the server's own services.
//
// In share mode (a share area of the shared-data list) the job works on a
// copy in this computer's temp folder, which replaces the area's database
// only when the job succeeded.

#include "dataselect/flows/DataSentakuFacts.h"
#include "foundation/data/DataListController.h"

#include <cstdint>
#include <optional>
#include <string>

class TDM;

enum class TRebuildResult {
    CopyFailed,  // the copy aside could not be made; nothing changed
    Failed,      // the job failed; the database is the copy put back
    Rebuilt,
};

// What one rebuild works on, and the program's facts it needs.
struct TDataRebuildRequest {
    std::string Folder;      // the data folder
    bool ShareCopy = false;  // work on a local copy (share mode)
    TDataListRec Row;
    // The data place whose list holds the row: its lock is the row's of
    // that list (other places number their rows alike).
    std::int32_t PlaceNo = 0;
    db::ConnectionMode ConnectionMode = db::ConnectionMode::StandAlone;
    std::string Host;     // the database server
    std::string TempDir;  // this computer's temp folder; empty: the system's
    // The operator number the row is locked with in the server modes.
    std::int32_t Holder = 0;
};

class TDataRebuild final {
public:
    // dm: its system database holds the row's lock, its file operations
    // reach the data folder.
    TDataRebuild(TDM& dm, TDataRebuildRequest request) : dm_(dm), request_(std::move(request)) {}

    TRebuildResult Run();
    // The job's failure text after Failed.
    const std::string& Failure() const { return failure_; }

private:
    bool ServerModes() const { return TDataSentakuFacts::IsServerMode(request_.ConnectionMode); }
    void LockRow(std::int32_t holder);
    bool CopyFile(const std::string& from, const std::string& to);
    void RemoveFile(const std::string& file);
    TRebuildResult RunSetAside(const std::string& dataFile, const std::string& copy, const std::string& work,
                               const std::string& journalFolder);
    // putCopyBack: a failed job copies the copy back over the data file.
    TRebuildResult RunJob(const std::string& dataFile, const std::string& copy, const std::string& work,
                          bool putCopyBack);

    TDM& dm_;
    TDataRebuildRequest request_;
    std::string failure_;
};
