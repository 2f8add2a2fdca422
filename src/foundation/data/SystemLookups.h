#pragma once
// Small lookups of the data module on the system database: the data-list
// row of a data folder, and whether the operator's level may run a menu job.
//
// They run on the data module's system statement in its ordinary
// transaction, started and committed here when none is active.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <string>

class TSystemLookups final {
public:
    TSystemLookups(db::Transaction& system, db::Query& statement) : system_(system), statement_(statement) {}
    TSystemLookups(const TSystemLookups&) = delete;
    TSystemLookups& operator=(const TSystemLookups&) = delete;

    // The data-list row of a data folder: stand-alone mode reads record and
    // row from the folder names after the data root (SplitDataPath); the
    // server modes look the folder up in DATALIST (the path compared without
    // regard to the case of its letters), row 0. Both 0 when nothing is
    // found; errors are swallowed.
    void GetDataListRec(const std::string& path, std::int32_t& rec, std::int32_t& row);
    // Whether the operator's level (JOBLEVEL + 1000 for the medical chart)
    // may run the menu job: a level without rows in JOBCONTROL2 may run
    // every job, a level with rows only those listed (with the option found
    // anywhere in PROC_OPTION). Failures give false; they are reported
    // ("TDM.SetJobControl") when this call started the transaction.
    bool SetJobControl(const std::string& jobId, const std::string& option);

private:
    db::Transaction& system_;
    db::Query& statement_;
};
