#pragma once
// Whether a registered folder may stand as a data folder for the steps
// that write, replace or remove in it (paste, restore, new data, delete).

#include "dataselect/flows/DataSentakuFacts.h"

#include <string>
#include <vector>

class TDataSentakuContext;

// Refused when it is, or holds, the file system's root, the data root,
// the program's, the user's or the system's folders the facts name
// (platform/DataPlaceGuard.h). A folder on a share server's drive letter
// ("Z:/ledrixzaimu/sv0001") is judged where the letter leads.
bool IsDataFolderPlace(const std::string& folder, const TDataSentakuFacts& facts);

// Whether the folder of the row holds the data folder of another row of
// the list (or is it, by another path): the steps that fill or empty the
// folder would take that data with it. The row's own merged children lie
// in its folder by right and do not count.
bool HoldsAnotherRowsData(TDataSentakuContext& ctx, int row, const std::string& folder);

// The local folders of the data merged under the row as the data list
// records them (none for a child row or for data that is not merged),
// without any that is, or holds, another row's data folder or that of
// another row's merged data: the list may record a sub-folder that another
// row names (a refresh takes every sub-folder holding data for a child).
// The steps that remove the row's data take these children and no other.
std::vector<std::string> OwnMergedChildFolders(TDataSentakuContext& ctx, int row);
