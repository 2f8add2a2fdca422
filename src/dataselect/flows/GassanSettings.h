#pragma once
// Writing the merged-data settings into a data set's own settings store:
// its kind (0 normal, 1 merged, 2 merged head and branch, 10 distributed
// input) and the number of its distributed children.

#include <cstdint>
#include <string>

// Connects the folder's data, writes both values and disconnects with the
// information refresh (also when the write fails). False when the data
// does not connect; a failed write passes on.
bool WriteGassanSettingsOf(const std::string& folder, std::int32_t kind, std::int32_t count);
