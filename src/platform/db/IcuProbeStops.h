#pragma once
// Firebird 3's engine looks for ICU, on every start, by asking the dynamic
// loader for some 160 library names in turn ("libicuuc.so.4_19",
// "libicuuc.so.419", ... down to the installed version). Each name that is
// not there is a failed dlopen that searches the library folders and maps
// and unmaps the loader's cache: together more than the rest of a short
// isql-fb or gbak run.
//
// A folder of "stops" ends that search early: an empty file under each of
// those names that no installed library has. The loader finds the empty
// file first on LD_LIBRARY_PATH, fails on it at once, and the engine goes on
// to the next name; the installed ICU is never shadowed, so the engine loads
// the same library as before.

#include <filesystem>
#include <string>
#include <vector>

namespace db {

// The names the engine tries that are not an installed library. Empty when
// no installed ICU is found: then there is nothing to spare.
std::vector<std::string> IcuProbeStopNames();

// Makes folder hold a stop for each of those names (created whole, in one
// rename; a folder that is there is kept). Throws std::runtime_error
// (std::filesystem::filesystem_error included).
void WriteIcuProbeStops(const std::filesystem::path& folder);

}  // namespace db
