// A process that runs the accounting updates of the company database in a
// folder up to a version, the way the program runs them, for the tests that
// kill an update part-way:
//
//   update-runner <data folder> <work folder> <X.Y.Z> [--killed-at-copy]
//
// With --killed-at-copy the process dies (SIGKILL) at its first write into
// a copy of the database an update keeps in the work folder, after part of
// the copy is written and before anything marks it.
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD. Exit code 0 when the database reached the version, 1 when
// a unit failed, 2 on a wrong command line. The process ends as the program
// ends (platform/db/EngineEnd.h).

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "foundation/program/InstallationNames.h"
#include "platform/db/EngineEnd.h"
#include "platform/db/FirebirdRoot.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool killedAtCopy = false;

// Whether the descriptor writes a copy an update keeps of its database.
bool IsUpdateCopy(int fd)
{
    std::error_code ec;
    const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
    return !ec && name.starts_with("qhzdataup-") && name.ends_with(".fdb");
}

}  // namespace

// The copy's writes go through here before they reach the kernel: the
// libraries linked into this process take this definition for the C
// library's.
extern "C" ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, std::size_t length,
                                   unsigned int flags) noexcept
{
    if (killedAtCopy && IsUpdateCopy(out)) {
        ::syscall(SYS_copy_file_range, in, inOffset, out, outOffset, std::min<std::size_t>(length, 64 * 1024), flags);
        ::raise(SIGKILL);
    }
    return ::syscall(SYS_copy_file_range, in, inOffset, out, outOffset, length, flags);
}

int main(int argc, char** argv)
{
    dbupdate::UpdateVersion to;
    const char* root = std::getenv("FIREBIRD");
    killedAtCopy = argc == 5 && std::strcmp(argv[4], "--killed-at-copy") == 0;
    if ((argc != 4 && !killedAtCopy) || root == nullptr ||
        std::sscanf(argv[3], "%d.%d.%d", &to.major, &to.minor1, &to.minor2) != 3)
        return 2;
    int exitCode = 1;
    try {
        db::UseFirebirdRoot(root);
        SysDbFileName = "qhaccdef.fdb";
        DataDbFileName = "qhacc.fdb";
        const fs::path work = argv[2];
        dbupdate::DatabaseBuildSettings settings;
        settings.sqlDir = LEDRIX_SQL_DIR;
        settings.tempDir = work / "temp";
        settings.logDir = work / "log";
        settings.sysDir = work / "sys";
        settings.stopAt = to;
        settings.schema.user = std::getenv("ISC_USER");
        settings.schema.password = std::getenv("ISC_PASSWORD");
        const dbupdate::DatabaseBuildReport report = dbupdate::RunPendingUpdates(
            dbupdate::UpdateListKind::CompanyData, argv[1], GetAccountingUpdateList(), settings);
        exitCode = report.Succeeded() && report.reached == to ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "update-runner: " << error.what() << "\n";
    }
    db::EndProcess(exitCode);
}
