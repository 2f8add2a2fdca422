#pragma once
// Rebuilding a data set's database: a backup and a restore over it in one
// job, so that its pages and indexes are written anew. The database is
// copied aside first and put back when the job fails; the copies go and
// the row's lock (server modes) is released on every way out.
//
// In share mode (a share area of the shared-data list) the job works on a
// copy in this computer's temp folder, which replaces the area's database
// only when the job succeeded.

#include "foundation/data/DataListController.h"

#include <string>

enum class TRebuildResult {
    CopyFailed,  // the copy aside could not be made; nothing changed
    Failed,      // the job failed; the database is the copy put back
    Rebuilt,
};

class TDataRebuild final {
public:
    // folder: the data folder; shareCopy: work on a local copy; placeNo:
    // the data place whose list holds the row (its lock is the row's of
    // that list: other places number their rows alike).
    TDataRebuild(std::string folder, bool shareCopy, const TDataListRec& row, std::int32_t placeNo = 0)
        : folder_(std::move(folder)), shareCopy_(shareCopy), row_(row), placeNo_(placeNo)
    {
    }

    TRebuildResult Run();
    // The job's failure text after Failed.
    const std::string& Failure() const { return failure_; }

private:
    void LockRow(std::int32_t holder);

    std::string folder_;
    bool shareCopy_;
    TDataListRec row_;
    std::int32_t placeNo_;
    std::string failure_;
};
