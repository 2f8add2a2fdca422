#pragma once
// The end of a process that used the embedded engine.
//
// The engine shuts itself down from an exit handler, and that shutdown
// takes mutexes that live in the shared memory of the Firebird root's lock
// folder (the lock table, the user mapping). They are shared between the
// processes of the root but not robust: a process of the same root killed
// while it held one (a power cut, the out-of-memory killer, a kill in a
// test) leaves it locked for ever, and the exit of every process that still
// maps that memory would wait on it for ever.
//
// EndProcess shuts the engine down on a thread of its own, waits for that at
// most `bound`, and then ends the process with exitCode whether the shutdown
// came back or not: after a shutdown that came back, through exit() as
// usual; after one that did not, through _exit() once the standard streams
// are flushed, since exit() would run the engine's own handler into the
// same wait. A process that never started the client just exits.
//
// Nothing is lost by an end without the engine's shutdown. The caller calls
// this at the very end, once every attachment and transaction of its own is
// ended (the data module, the tool's databases and services are gone by
// then). A commit writes its pages to the database file before it returns,
// synced where forced writes are on, and a detach writes what is left, so
// the files hold all the data with or without the shutdown. What the
// shutdown would still do is take this process out of the tables in the lock
// folder's shared memory, and the engine of the next process finds a process
// that is gone and drops it there itself, as it does after any kill.

#include <chrono>

namespace db {

// Beyond an ordinary shutdown of the engine on a loaded machine (well under
// a second), short enough that a user who closed the program sees it end.
inline constexpr std::chrono::seconds EngineShutdownBound{5};

[[noreturn]] void EndProcess(int exitCode, std::chrono::milliseconds bound = EngineShutdownBound);

}  // namespace db
