#pragma once
// What a data folder holds besides the data, for the delete's consent and
// for what the operator is told after it. A delete takes only the data's
// own files and the data merged under it (DataFolderRemoval.h): whatever
// else lies in the folder stays there, and the operator is told so before
// he agrees, and afterwards where the folder itself stays for it.

#include "dataselect/DataFolderRemoval.h"
#include "dataselect/flows/DataSentakuScreen.h"

#include <cstdint>
#include <string>
#include <vector>

struct TForeignContents {
    std::vector<std::string> Names;  // the folder's own entries that are not the data's, sorted
    std::int32_t Files = 0;          // files (and links) among and below them
    std::int32_t Folders = 0;        // folders among and below them
    bool Empty() const { return Names.empty(); }
};

// The folder's foreign contents: neither the data's own (IsDataOwnName)
// nor the merged children's folders (childNames, MergedChildNames); links are counted, never followed. A
// folder that cannot be read (or is not there) has none to tell.
TForeignContents ForeignContentsOf(const std::string& folder, const std::vector<std::string>& childNames);

// The delete's consent box (kind 2): label, then the data's name, period
// and folder as registered (shownFolder). Where the folder (its local
// path; empty where it is not read from here) is a link, the folder it
// leads to, where the data's files are removed; what stays in it, with a
// note on the label so that it is seen before the operator agrees.
TDataSentakuNotice DeleteConsent(const std::string& label, const std::string& name, const std::string& period,
                                 const std::string& shownFolder, const std::string& folder,
                                 const std::vector<std::string>& mergedChildren);

// The information after a delete whose data went: the files of the data's
// own that could not go, with why, or the data folder left because it
// still holds other things; empty where the folder went, and where the
// data stayed (a failure, told as such).
std::string FolderLeftLine(const TDataFolderRemoval& removal);

// The same for a folder on the server whose database went while the
// server could not remove all of the data's other files.
std::string PartlyLeftLine(const std::string& folder);
