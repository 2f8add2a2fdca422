#pragma once
// Writing the merged-data settings into a data set's own settings store:
// its kind (0 normal, 1 merged, 2 merged head and branch, 10 distributed
// input) and the number of its distributed children.

#include "dataselect/CompanyDataLink.h"

#include <cstdint>
#include <optional>
#include <string>

// Connects the folder's data on the host, writes both values and
// disconnects with the information refresh (also when the write fails).
// False when the data does not connect; a failed write passes on.
bool WriteGassanSettingsOf(ICompanyDataLink& company, const std::string& host, const std::string& folder,
                           std::int32_t kind, std::int32_t count);

// The merged-data settings a data set is given once data of kind `from`
// has gone over it (a restore, a paste) while its row was of kind `to`:
// merged data keeps its kind with the children it holds now (childCount),
// distributed data stays distributed, and merged or normal data that took
// distributed data becomes normal. Nothing (nullopt) where the kinds need
// no change. In the server modes there is no merged data: always 0, 0.
struct TGassanSettings {
    std::int32_t Kind = 0;
    std::int32_t Count = 0;
};
std::optional<TGassanSettings> GassanSettingsAfterCopy(std::int32_t from, std::int32_t to, std::int32_t childCount,
                                                       bool serverMode);
