// A process of a Firebird root for the tests of what another process of the
// root, killed inside the engine, leaves to this one:
//
//   engine-end-peer survive <database> <folder>
//       attaches, backs the database up and restores the copy through the
//       engine's services (a restore maps the root's user mapping, to tell
//       the root's other processes of the new database), writes
//       <folder>/mapped, waits
//       until <folder>/go appears, and ends through db::EndProcess with exit
//       code 7, its attachment ended before;
//   engine-end-peer die-holding <database> <folder>
//       the same up to the mapping; then takes the mapping's mutex, as the
//       engine takes it around each change of the mapping, writes
//       <folder>/held and waits to be killed;
//   engine-end-peer die-holding-lock <database> <folder>
//       attaches, takes the mutex of the database's lock table, writes
//       <folder>/held and waits to be killed;
//   engine-end-peer die-holding-trace <database> <folder>
//       the same with the mutex of the root's trace memory;
//   engine-end-peer open <database> <folder>
//       attaches and detaches; when the engine's shared state is stuck
//       under the open it writes the error to <folder>/stuck and ends with
//       exit code 8, else with 7;
//   engine-end-peer restore <database> <folder>
//       attaches, backs the database up, writes <folder>/backed-up and
//       restores the copy; when the engine's shared state is stuck under
//       the restore it writes the error to <folder>/stuck and ends through
//       db::EndProcess with exit code 8, else with 7 once restored.
//
// With ENGINE_END_PEER_SIGNALS set, the process ends on SIGTERM and SIGINT
// as the program does (TerminationSignals.h), its bound 300 ms: "nobody"
// asks no one to close; "closes" asks, and a survivor that is asked ends
// through db::EndProcess with exit code 6.
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD. Exit code 1 on an error, 2 on a wrong command line, 3 when
// the mapping is not laid out as the engine of this build lays it out, 4
// when <folder>/go never came.

#include "platform/db/Database.h"
#include "platform/db/EngineEnd.h"
#include "platform/db/EngineSharedState.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/ServiceManager.h"
#include "platform/TerminationSignals.h"

#include "EngineMemoryNames.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

using enginetest::LockTableOf;
using enginetest::MappingMutexOffset;
using enginetest::TraceMemoryOf;

namespace {

void Mark(const fs::path& file)
{
    std::ofstream(file) << "1";
}

// Takes the mutex of one of the root's shared memories, as the engine does,
// through a mapping of this process's own. False when what stands there is
// no process-shared mutex.
bool TakeMemoryMutex(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED)
        return false;
    auto* mutex = reinterpret_cast<pthread_mutex_t*>(static_cast<char*>(memory) + MappingMutexOffset);
    // glibc keeps the kind of a mutex beside its lock word; a process-shared
    // one carries this bit.
    constexpr int ProcessSharedKind = 128;
    if ((mutex->__data.__kind & ProcessSharedKind) == 0)
        return false;
    return ::pthread_mutex_lock(mutex) == 0;
}

std::atomic<bool> closeAsked{false};

}  // namespace

int main(int argc, char** argv)
{
    if (const char* signals = std::getenv("ENGINE_END_PEER_SIGNALS")) {
        const bool closes = std::string(signals) == "closes";
        platform::EndOnTerminationSignals(
            [closes] {
                closeAsked = true;
                return closes;
            },
            std::chrono::milliseconds(300));
    }
    const char* root = std::getenv("FIREBIRD");
    const char* user = std::getenv("ISC_USER");
    const char* password = std::getenv("ISC_PASSWORD");
    if (argc != 4 || root == nullptr || user == nullptr || password == nullptr)
        return 2;
    const std::string mode = argv[1];
    if (mode != "survive" && mode != "die-holding" && mode != "die-holding-lock" && mode != "die-holding-trace" &&
        mode != "restore" && mode != "open")
        return 2;
    const fs::path folder = argv[3];
    int exitCode = 7;
    try {
        db::UseFirebirdRoot(root);
        db::Database database;
        if (mode == "open") {
            try {
                database.Attach(argv[2], user, password);
            } catch (const db::EngineStuckError& stuck) {
                std::ofstream(folder / "stuck") << stuck.what();
                db::EndProcess(8);
            }
            database.Detach();
            db::EndProcess(exitCode);
        }
        database.Attach(argv[2], user, password);
        if (mode == "die-holding-lock" || mode == "die-holding-trace") {
            if (!TakeMemoryMutex(mode == "die-holding-trace" ? TraceMemoryOf(root) : LockTableOf(root, argv[2])))
                return 3;
            Mark(folder / "held");
            for (;;)
                ::pause();
        }
        const std::string backup = (folder / "copy.fbk").string();
        const db::ServiceManager services("", user, password);
        services.Backup(argv[2], backup);
        if (mode == "restore") {
            Mark(folder / "backed-up");
            try {
                services.Restore(backup, (folder / "copy.fdb").string());
            } catch (const db::EngineStuckError& stuck) {
                std::ofstream(folder / "stuck") << stuck.what();
                database.Detach();
                db::EndProcess(8);
            }
            database.Detach();
            db::EndProcess(exitCode);
        }
        services.Restore(backup, (folder / "copy.fdb").string());
        if (mode == "die-holding") {
            if (!TakeMemoryMutex(fs::path(root) / "lock" / "fb_user_mapping"))
                return 3;
            Mark(folder / "held");
            for (;;)
                ::pause();
        }
        Mark(folder / "mapped");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!fs::exists(folder / "go")) {
            if (closeAsked) {
                database.Detach();
                db::EndProcess(6);
            }
            if (std::chrono::steady_clock::now() > deadline)
                return 4;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        database.Detach();
    } catch (const std::exception& error) {
        std::cerr << "engine-end-peer: " << error.what() << "\n";
        exitCode = 1;
    }
    db::EndProcess(exitCode);
}
