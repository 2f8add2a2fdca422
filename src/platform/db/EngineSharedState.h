#pragma once
// Whether the embedded engine's shared state can still be taken.
//
// The processes of one Firebird root share memories in the root's lock
// folder (the lock table, the user mapping and others), each guarded by a
// process-shared mutex at the same place of its header. They are not
// robust: a process killed while it held one (a power cut, the out-of-memory
// killer) leaves it locked, and every later call of the engine that needs it
// (a restore creating its database, a new database) waits on it for ever,
// silently, until every process that maps that memory has ended.
//
// A mutex held by a thread that no longer exists is never given back: that
// is told apart from a long piece of work (an index built over a large
// table) without any bound on time, by who holds the lock, not how long.

#include <stdexcept>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace db {

struct StuckEngineMemory {
    std::filesystem::path file;  // the shared memory's file in the lock folder
    pid_t owner = 0;             // the thread that held it, gone now
};

// The first of the lock folder's shared memories whose mutex a thread that
// no longer exists holds; nothing when every one is free, robust, or held by
// a living thread. lockFolder empty: the folder of this process's Firebird
// root (FIREBIRD_LOCK); nothing when it has none.
std::optional<StuckEngineMemory> FindStuckEngineMemory(const std::filesystem::path& lockFolder = {});

// The same for a memory one of this process's own threads waits on: a call
// of the engine that has been quiet for a while and waits there will never
// come back. Nothing when this process waits on none, or on one whose
// holder lives (that is only work taking its time).
std::optional<StuckEngineMemory> FindStuckEngineWait(const std::filesystem::path& lockFolder = {});

// What a call of the engine throws instead of waiting for ever on a memory
// that is stuck. The engine's call is abandoned where it waits; the process
// ends through EndProcess (EngineEnd.h), whose wait is bounded.
class EngineStuckError final : public std::runtime_error {
public:
    explicit EngineStuckError(const StuckEngineMemory& stuck);
    const StuckEngineMemory& Stuck() const noexcept { return stuck_; }

private:
    StuckEngineMemory stuck_;
};

// Throws EngineStuckError when FindStuckEngineMemory finds one.
void ThrowIfEngineStuck();

}  // namespace db
