#pragma once
// Saving the current row's data set into a backup file "qhacc.fbk" in a
// fixed folder, with the summary of the data behind the file's end. The
// data must be free (in the server modes the operator may save data in use
// by another), sound, and his to use; the folder is marked while the save
// runs and is free again however it ends, a program that never ends it (a
// kill, a power cut) included: the mark is journaled before it is made and
// set back at the next start (DataStepJournal.h).

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"

#include <functional>

#include <string>

enum class TSaveResult {
    NotDone = 0,  // refused or stopped before the save
    Saved = 1,
    Failed = -1  // the backup failed (the operator has been told)
};

class TDataSetSave final {
public:
    explicit TDataSetSave(TDataSentakuContext& context) : ctx_(context) {}

    // Into a fixed folder: a backup already there is replaced. An empty
    // folder is refused.
    TSaveResult Run(const std::string& folder);
    // Into the folder the operator chooses: a backup already there is
    // replaced only when he agrees.
    TSaveResult Run(IBackupLocations& locations);

private:
    // chosen gives the folder, or "" after the operator was told why not.
    TSaveResult RunInto(const std::function<std::string()>& chosen, bool replaceSilently);

    TDataSentakuContext& ctx_;
};
