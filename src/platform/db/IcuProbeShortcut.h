#pragma once
// The ICU probe stops (IcuProbeStops.h) for this process itself.
//
// The loader reads LD_LIBRARY_PATH once, when a process starts, so the
// stops that the root puts on the tools' library path never reach the
// engine running in this process: its ICU search at the first attachment
// is some 160 failed searches of the library folders each time (the
// larger part of the logon). This process answers those names itself: the
// program's own dlopen takes a name the stops folder holds to that empty
// file by its path, where the loader fails at once without a search, as it
// would on the stop found first on its library path. Every other name, and
// the installed ICU, go to the loader unchanged.

#include <filesystem>

namespace db {

// Makes this process's library look-ups use the stops in folder, from now
// on (a later call replaces the earlier folder). A folder that cannot be
// read, or an empty one, stops nothing.
void UseIcuProbeStopsInProcess(const std::filesystem::path& folder);

}  // namespace db
