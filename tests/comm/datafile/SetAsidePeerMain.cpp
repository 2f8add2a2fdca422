// A process that sets a data file aside the way a receive, a restore or a
// cash-book replacement does, and dies at a chosen write or rename, for the
// tests of what the next start finds:
//
//   set_aside_peer receive <sysdir> <datadir> <tempdir> <backup>
//       the cloud receive (kind 21) of backup over the data in datadir;
//   set_aside_peer send <sysdir> <datadir> <tempdir> <backup>
//       the backup of the data in datadir for a send, which dies as the
//       backup the engine wrote beside the data takes its name;
//   set_aside_peer restore <tempdir> <datadir> <backup>
//       the data-selection screen's restore step over the data in datadir;
//       both die as soon as the engine writes the new data file (the name
//       holds another file than before);
//   set_aside_peer rebuild <tempdir> <datadir> <point>
//       the details dialog's rebuild of the data in datadir, which dies at
//       the point: "aside" as its copy takes the name "qhacc.fd_", "backup"
//       as the engine's finished backup takes its name, "rewrite" at the
//       engine's first write of the new data file, "done" as its journal
//       records the rebuild done, before the copy goes;
//   set_aside_peer replace <tempdir> <company file> <received file>
//       the cash-book replacement, which dies right after its first rename
//       (the company file to ".f00"), before its second.
//
// The login comes from ISC_USER and ISC_PASSWORD, the Firebird root from
// FIREBIRD. An answer of 0 means the step ended before it could be killed,
// 5 that it failed.

#include "comm/cashbook/DataFileReplacement.h"
#include "comm/datafile/TransferBackup.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/flows/DataRebuild.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/screens/DataModuleLinks.h"
#include "foundation/backup/DatabaseBackup.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/FileTree.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include "support/DieAtWrite.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The rename of the company file to its keep copy happens; then the
// process dies.
int RenameThenDie(const char* from, const char* to)
{
    const int result = ::rename(from, to);
    if (result == 0 && std::string_view(to).ends_with(".f00"))
        ::raise(SIGKILL);
    return result;
}

void UseDatabases(const std::string& tempDir)
{
    SystemDef.USER = Env("ISC_USER");
    SystemDef.PASSWORD = Env("ISC_PASSWORD");
    SystemDef.HOSTNAME.clear();
    SystemDef.TempDir = tempDir;
    SystemDef.GROUPID = 10000;
    SystemDef.OPCODE = 10000 * 10000 + 1;
    ConnectionMode = 0;
    DM = std::make_unique<TDM>();
}

// The hooks a transfer of the data in dataDir runs with.
TTransferScreenHooks TransferHooks(const std::string& tempDir)
{
    TTransferScreenHooks hooks;
    hooks.Setting = [&] {
        TTransferSetting s{DM->IBDatabaseDEF, DM->IBDatabaseDAT, DM->ServerFileOperations};
        s.DataInUse = [](const std::string& folder) { return DM->AccDatInConnection(1, "", folder, false); };
        s.ReleaseFileManager = [] {};
        s.Login = TDataFileLogin{"", SystemDef.USER, SystemDef.PASSWORD};
        s.TempDir = tempDir;
        s.GroupId = SystemDef.GROUPID;
        return s;
    };
    return hooks;
}

int Receive(const std::string& sysDir, const std::string& dataDir, const std::string& tempDir,
            const std::string& backupFile)
{
    UseDatabases(tempDir);
    SystemDef.SYSDIR = sysDir;
    SystemDef.DataDir = dataDir;
    if (!DM->fnAccDefConnected("", true))
        return 4;
    InstallDataModuleServices(*DM);
    TTransferBackup backup{TransferHooks(tempDir)};
    backup.SyoriType = 21;
    backup.DataPath = dataDir;
    steptest::DieWhenRewritten(dataDir + "/qhacc.fdb", dataDir + "/qhacc.fdb.keep");
    return backup.RestoreReceivedData(backupFile) ? 0 : 5;
}

int Send(const std::string& sysDir, const std::string& dataDir, const std::string& tempDir,
         const std::string& backupFile)
{
    UseDatabases(tempDir);
    SystemDef.SYSDIR = sysDir;
    SystemDef.DataDir = dataDir;
    if (!DM->fnAccDefConnected("", true) || !DM->fnAccDatConnected("", dataDir, false))
        return 4;
    InstallDataModuleServices(*DM);
    TTransferBackup backup{TransferHooks(tempDir)};
    backup.SyoriType = 1;
    backup.DataPath = dataDir;
    steptest::DieWhenRenamedTo(backupFile);
    return backup.BackupDataForSend(backupFile, false) ? 0 : 5;
}

int Restore(const std::string& tempDir, const std::string& dataDir, const std::string& backupFile)
{
    UseDatabases(tempDir);
    const std::string dataFile = dataDir + "/qhacc.fdb";
    steptest::DieWhenRewritten(dataFile, dataDir + "/qhacc.rs_");
    const auto mode = static_cast<db::ConnectionMode>(ConnectionMode);
    TDataFileAside aside(mode, std::make_unique<TDataModuleServerFiles>(mode), SystemDef.TempDir, dataDir, true);
    if (!aside.Kept())
        return 4;
    const bool restored = RestoreFDB(ServiceProtocolLocal, "", dataFile, backupFile, true);
    aside.Finish(restored);
    return restored ? 0 : 5;
}

int Rebuild(const std::string& tempDir, const std::string& dataDir, const std::string& point)
{
    UseDatabases(tempDir);
    const std::string dataFile = dataDir + "/qhacc.fdb";
    if (point == "aside")
        steptest::DieWhenRenamedTo(dataDir + "/qhacc.fd_");
    else if (point == "backup")
        steptest::DieWhenRenamedTo(tempDir + "/qhacc.fb_");
    else if (point == "rewrite")
        steptest::DieWhenRewritten(dataFile, dataDir + "/qhacc.fd_");
    else if (point == "done")
        steptest::DieWhenJournalSays(tempDir, "qhzaside-", "done");
    else
        return 2;
    TDataRebuildRequest request;
    request.Folder = dataDir;
    request.TempDir = tempDir;
    TDataRebuild rebuild(*DM, request);
    return rebuild.Run() == TRebuildResult::Rebuilt ? 0 : 5;
}

int Replace(const std::string& tempDir, const std::string& company, const std::string& received)
{
    TDataFileOperations files;
    files.Copy = [](const std::string& from, const std::string& to) {
        filetree::CopyRegularFile(from, to);
        return true;
    };
    files.JournalFolder = tempDir;
    filetree::SetRename(&RenameThenDie);
    ReplaceCompanyDataFile(company, received, files);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "receive" && argc == 6)
        return Receive(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "send" && argc == 6)
        return Send(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "restore" && argc == 5)
        return Restore(argv[2], argv[3], argv[4]);
    if (mode == "rebuild" && argc == 5)
        return Rebuild(argv[2], argv[3], argv[4]);
    if (mode == "replace" && argc == 5)
        return Replace(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: set_aside_peer receive|send|restore|rebuild|replace ...\n");
    return 2;
}
