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

#include <filesystem>
#include <stdexcept>
#include <optional>
#include <string>
#include <sys/types.h>

namespace db {

struct StuckEngineMemory {
    std::filesystem::path file;  // the shared memory's file in the lock folder
    pid_t owner = 0;             // the thread that held it, gone now
};

// Which of the lock folder's memories a call needs: each takes the root's
// trace memory ("fb12_trace"); a new database is told to the user mapping
// ("fb_user_mapping"); an open of a database takes its own lock table and
// monitoring memory, named after the file's device and inode
// ("fb_lock_<id>", "fb12_monitor_<id>").
enum class EngineCall { MakeDatabase, Open };

// The first of the memories the call needs whose mutex a thread that no
// longer exists holds, the memory staying as it is (a process still maps
// it); nothing when each is free, robust, held by a living thread, or set up
// afresh by the next process. database: the file an Open opens. lockFolder
// empty: the folder of this process's Firebird root (FIREBIRD_LOCK);
// nothing when it has none.
std::optional<StuckEngineMemory> FindStuckEngineMemory(EngineCall call, const std::string& database = {},
                                                       const std::filesystem::path& lockFolder = {});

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
void ThrowIfEngineStuck(EngineCall call, const std::string& database = {});

}  // namespace db
