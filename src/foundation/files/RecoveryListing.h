#pragma once
// What the recoveries of a start or of the data selection read of the disk,
// read once: the names in the work folder, where every kind of journal lies,
// and this program's own temporaries in the work folder and in the data
// folders of a scope (the data roots' folders and theirs, the data places,
// the folders of its single files).
//
// A start with nothing to recover costs one reading of each folder: the
// journals of every kind are picked from the one listing of the work folder,
// and the temporaries that killed steps left are gathered on the same pass
// that finds the roots' folders. The listing is taken before the recoveries
// run; a journal or temporary that appears afterwards belongs to a live step
// and is the next recovery's.

#include "foundation/files/WorkJournal.h"

#include <string>
#include <vector>

class TRecoveryListing final {
public:
    // Reads workFolder and the data folders of scope (see above). A folder
    // that cannot be read holds nothing.
    TRecoveryListing(const std::string& workFolder, const TJournalScope& scope);

    const std::string& WorkFolder() const { return workFolder_; }
    // Every name in the work folder.
    const std::vector<std::string>& WorkNames() const { return workNames_; }

    // Removes the temporaries of ours that were found and that no live step
    // holds; nothing else is touched.
    void SweepLeftTemporaries() const noexcept;

private:
    std::string workFolder_;
    std::vector<std::string> workNames_;
    std::vector<std::string> temporaries_;  // paths
};
