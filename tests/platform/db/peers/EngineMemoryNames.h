#pragma once
// Where the engine of a Firebird root keeps the shared memories that the
// engine tests lock and watch, and where each holds its mutex.

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace enginetest {

// The shared memory's header opens with its type, versions and time stamp;
// its mutex follows at this offset (the same for Firebird 3 and later).
inline constexpr std::size_t MappingMutexOffset = 16;

// The database's lock table in the root's lock folder: the engine names it
// after the file's device and inode, eight bytes each in hex, the lowest
// first.
inline std::filesystem::path LockTableOf(const std::filesystem::path& root, const std::string& database)
{
    struct stat facts {};
    if (::stat(database.c_str(), &facts) != 0)
        return {};
    char name[64];
    std::snprintf(name, sizeof name, "fb_lock_%016llx%016llx",
                  static_cast<unsigned long long>(__builtin_bswap64(facts.st_dev)),
                  static_cast<unsigned long long>(__builtin_bswap64(facts.st_ino)));
    return root / "lock" / name;
}

// The root's trace memory, which every attach takes ("fb12_trace" for this
// engine; the numbered files beside it hold no mutex).
inline std::filesystem::path TraceMemoryOf(const std::filesystem::path& root)
{
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(root / "lock", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("fb") && name.ends_with("_trace"))
            return entry.path();
    }
    return {};
}

}  // namespace enginetest
