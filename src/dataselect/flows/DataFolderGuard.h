#pragma once
// Whether a registered folder may stand as a data folder for the steps
// that write, replace or remove in it (paste, restore, new data, delete):
// refused when it is, or holds, the file system's root, the data root, the
// program's or the user's folders the facts name (platform/DataPlaceGuard.h).

#include "dataselect/flows/DataSentakuFacts.h"

#include <string>

bool IsDataFolderPlace(const std::string& folder, const TDataSentakuFacts& facts);
