// A process that runs the accounting updates of the company database in a
// folder up to a version, the way the program runs them, for the tests that
// kill an update part-way:
//
//   update-runner <data folder> <work folder> <X.Y.Z>
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD. Exit code 0 when the database reached the version, 1 when
// a unit failed, 2 on a wrong command line.

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "foundation/program/InstallationNames.h"
#include "platform/db/FirebirdRoot.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    dbupdate::UpdateVersion to;
    const char* root = std::getenv("FIREBIRD");
    if (argc != 4 || root == nullptr || std::sscanf(argv[3], "%d.%d.%d", &to.major, &to.minor1, &to.minor2) != 3)
        return 2;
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
        return report.Succeeded() && report.reached == to ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "update-runner: " << error.what() << "\n";
        return 1;
    }
}
