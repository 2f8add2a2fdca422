#pragma once
// The end of the program on SIGTERM and SIGINT (a session that logs out, a
// service manager that stops it, Ctrl+C in its terminal).
//
// The database client catches both signals itself when it first connects
// and answers them by shutting its engine down, not the process: the program
// would go on with every connection dead, and an engine waiting on a lock
// would never shut down at all. So the handlers are installed at the very
// start of main and taken back from the client after each of its connects
// (KeepTerminationSignals).
//
// On a signal, askToClose runs on a thread of its own: it asks the program
// to close its own way (the caller's close of its main window) and says
// whether anyone was there to ask. The process then ends with 128 + the
// signal's number once bound has passed, or at once when nobody was asked or
// a second signal comes: ended so, it is as a kill ends it, which every step
// that writes data survives (its journal is put back at the next start).

#include <chrono>
#include <functional>

namespace platform {

// Beyond the close of a program that is not stuck, short of the time a
// session or a service manager waits before it kills.
inline constexpr std::chrono::seconds CloseOnSignalBound{20};

// Installs the handlers once for the process; a later call does nothing.
void EndOnTerminationSignals(std::function<bool()> askToClose, std::chrono::milliseconds bound = CloseOnSignalBound);

// Puts the handlers back where something else (the database client) took
// the signals over; nothing when EndOnTerminationSignals was never called.
void KeepTerminationSignals();

}  // namespace platform
