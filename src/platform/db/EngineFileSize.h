#pragma once
// The room the embedded engine needs under the process's file-size limit
// (ulimit -f, RLIMIT_FSIZE).
//
// The engine keeps its lock table, and its event and monitoring tables, in
// files of the root's lock folder that it maps into memory and grows while
// it runs: the lock table starts at 1 MiB and grows a step of that size at a
// time as attachments and their page caches take locks. A file the limit
// keeps from growing does not fail as an error: the engine touches the
// mapped pages past the file's end and the process dies of SIGBUS, at the
// first logon or in the middle of whatever it was writing. So a limit the
// engine could outgrow is refused before the engine starts; 64 MiB leaves
// the lock table dozens of steps of room (the program's busiest runs keep it
// at a few).

#include <cstdint>
#include <stdexcept>

namespace db {

inline constexpr std::uint64_t EngineFileSizeNeed = std::uint64_t{64} << 20;

// The limit is below what the engine needs; what() names both in bytes.
class FileSizeLimitError final : public std::runtime_error {
public:
    explicit FileSizeLimitError(std::uint64_t limit);
    std::uint64_t Limit() const noexcept { return limit_; }

private:
    std::uint64_t limit_;
};

// Throws FileSizeLimitError when the process's file-size limit (the soft
// one, which the kernel enforces) is below EngineFileSizeNeed.
void CheckEngineFileSizeLimit();

}  // namespace db
