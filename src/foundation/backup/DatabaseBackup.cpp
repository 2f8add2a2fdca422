#include "foundation/backup/DatabaseBackup.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/program/SystemDef.h"
#include "platform/ChildProcess.h"
#include "platform/HeldTemporary.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/EngineSharedState.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/ServiceManager.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* BackupFailed = "データベースのバックアップに失敗しました。";
constexpr const char* RestoreFailed = "データベースのリストアに失敗しました。";
constexpr const char* MoveFailed = "データベースバックアップファイルのMoveに失敗しました。";
constexpr const char* BackupToolStartFailed =
    "バックアップツール(gbak.exe)が起動出来ませんでした。\r処理を終了します。";
constexpr const char* RestoreToolStartFailed = "リストアツール(gbak.exe)が起動出来ませんでした。\r処理を終了します。";
constexpr const char* BackupToolFailed = "バックアップ中にエラーが発生しました。\r";
constexpr const char* RestoreToolFailed = "リストア中にエラーが発生しました。\r";
constexpr const char* LocalHost = "127.0.0.1";
constexpr const char* InUseElsewhere = "このデータは他のオペレータが使用中です。";

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

void Pump(const std::string&)
{
    DelayMSec(0);
}

db::ServiceManager Services(std::int32_t protocol, const std::string& host)
{
    return db::ServiceManager(protocol == ServiceProtocolLocal ? std::string() : host, SystemDef.USER,
                              SystemDef.PASSWORD);
}

// rename(2) does not cross file systems (a stick, a tmpfs); a copy does.
// Empty when it moved; else the system's reason (a full stick, say).
std::error_code MoveFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec || ec != std::errc::cross_device_link)
        return ec;
    // Written beside its name and renamed over it once whole: a copy that
    // stops leaves nothing under the backup's name.
    try {
        filetree::CopyRegularFile(from, to);
    } catch (const fs::filesystem_error& failed) {
        return failed.code();
    } catch (const std::exception&) {
        return std::make_error_code(std::errc::io_error);
    }
    fs::remove(from, ec);
    return {};
}

// A backup's failure that is no database error, led by its cause where the
// system named one (the backup file's place is full, say).
void ShowBackupFailure(const std::exception& error)
{
    ShowErrorMessage(LedByKnownCause(SystemCauseOf(error), BackupFailed), error.what(), TMsgDlgType::mtError);
}

// The engine cannot go on: why, in the operator's words, then what failed.
void ShowEngineStuck(const db::EngineStuckError& error, const char* failed)
{
    ShowErrorMessage(WithEngineStuckCause(error, failed), error.what(), TMsgDlgType::mtError);
}

bool IsCompanyDatabase(const std::string& path)
{
    return path.find(DataDbFileName) != std::string::npos;
}

// Opens the restored company database, empties its process history and
// closes it again without touching its information file.
bool CleanRestoredCompany(std::int32_t protocol, std::string host, const std::string& databasePath)
{
    if (!IsCompanyDatabase(databasePath))
        return true;
    if (protocol == ServiceProtocolLocal && (ConnectionMode == 1 || ConnectionMode == 2) && host.empty())
        host = LocalHost;
    if (ConnectionMode == 0)
        host.clear();
    const std::string folder = FolderOf(databasePath);
    bool ok = DM->fnAccDatConnected(host, folder, false);
    if (ok)
        DeleteOpinf();
    return ok;
}

void CloseCompany(const std::string& databasePath)
{
    try {
        if (DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(FolderOf(databasePath), false, false);
    } catch (const std::exception&) {
        // The next connect closes what is left open.
    }
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GbakPath()
{
    if (!SystemDef.ProgramDir.empty()) {
        const std::string local = SystemDef.ProgramDir + "/gbak";
        std::error_code ec;
        if (fs::is_regular_file(local, ec))
            return local;
    }
    return "gbak";
}

// Runs gbak with the arguments; throws TBackupToolError with startFailed
// when it cannot start and with failedPrefix + the log when it failed.
void RunGbak(std::vector<std::string> args, const std::string& database, const char* startFailed,
             const char* failedPrefix)
{
    // The tool opens a local company file with an engine of this process's
    // root, which no other installation sees: the file is held for its run
    // as this process's own attach would hold it, and refused when another
    // program holds it.
    platform::DataFileLock hold;
    try {
        hold = db::HoldForEmbeddedUse(database);
    } catch (const db::DataInUseError&) {
        throw TBackupToolError(failedPrefix + std::string(InUseElsewhere));
    }
    const std::string log = BackupToolLogPath();
    std::error_code ec;
    fs::create_directories(FolderOf(log), ec);
    fs::remove(log, ec);  // the tool refuses to write over an old log
    args.insert(args.begin(), GbakPath());
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    options.SetEnv("ISC_USER", SystemDef.USER).SetEnv("ISC_PASSWORD", SystemDef.PASSWORD);
    proc::ChildProcess child(std::move(args), options);
    try {
        child.Start();
    } catch (const proc::ChildProcessError&) {
        throw TBackupToolError(startFailed);
    }
    std::optional<proc::ExitStatus> status = child.Wait(std::chrono::milliseconds(20), [] {
        DelayMSec(1);
        return proc::WaitAction::Continue;
    });
    if (!status)
        status = child.Wait();
    const std::string text = ReadText(log);
    // The tool's exit code counts too: a tool that ends in failure has not
    // made a backup, whatever its log says.
    if (text.find("ERROR") != std::string::npos || !status->Succeeded())
        throw TBackupToolError(failedPrefix + (text.empty() ? status->Describe() : text));
}

std::string RemoteName(const std::string& host, const std::string& path)
{
    return host.empty() ? path : db::ConnectionString(host, path);
}

}  // namespace

std::string BackupToolLogPath()
{
    return SystemDef.TempDir + "/gbak.log";
}

bool BackupFDB(std::int32_t protocol, const std::string& host, const std::string& databasePath,
               const std::string& backupFile, bool direct)
{
    std::string target = backupFile;
    // Not direct: the engine writes beside the database first, under a
    // temporary name of this program's own that this process holds while it
    // lives, so that a save killed part-way leaves nothing the next start
    // does not sweep, and a live save's file is never taken for a left one.
    platform::UniqueFd held;
    if (!direct) {
        target = platform::OwnTemporaryPattern(FolderOf(databasePath));
        held = platform::CreateHeldTemporary(target, 0, platform::THoldLock::Shared);
        if (!held) {
            const std::error_code cause(errno, std::generic_category());
            ShowErrorMessage(LedByKnownCause(cause, BackupFailed), cause.message(), TMsgDlgType::mtError);
            return false;
        }
    }
    try {
        Services(protocol, host).Backup(databasePath, target, db::BackupOptions{}, &Pump);
        if (!direct && target != backupFile) {
            // Moved over the old backup, never after removing it: the rename,
            // or the copy written beside and renamed over it, replaces the
            // old one only once the new one stands whole, so a move that
            // fails leaves the old backup where it was.
            if (const std::error_code moved = MoveFile(target, backupFile))
                throw std::system_error(moved, MoveFailed);
        }
        return true;
    } catch (const db::EngineStuckError& error) {
        ShowEngineStuck(error, BackupFailed);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.BackupFDB", BackupFailed);
    } catch (const std::exception& error) {
        ShowBackupFailure(error);
    }
    if (!direct && target != backupFile) {
        std::error_code ec;
        fs::remove(target, ec);
    }
    return false;
}

bool RestoreFDB(std::int32_t protocol, const std::string& host, const std::string& databasePath,
                const std::string& backupFile, bool withIndexes)
{
    bool ok = false;
    try {
        db::RestoreOptions options;
        options.deactivateIndexes = !withIndexes;
        Services(protocol, host).Restore(backupFile, databasePath, options, &Pump);
        ok = CleanRestoredCompany(protocol, host, databasePath);
    } catch (const db::EngineStuckError& error) {
        ShowEngineStuck(error, RestoreFailed);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.RestoreFDB", RestoreFailed);
    } catch (const std::exception& error) {
        ShowErrorMessage(RestoreFailed, error.what(), TMsgDlgType::mtError);
    }
    CloseCompany(databasePath);
    return ok;
}

bool BackupFDBTool(const std::string& host, const std::string& databasePath, const std::string& backupFile, bool direct)
{
    if (host == LocalHost)
        return BackupFDB(ServiceProtocolLocal, host, databasePath, backupFile, direct);
    RunGbak({"-b", "-g", "-y", BackupToolLogPath(), RemoteName(host, databasePath), backupFile},
            RemoteName(host, databasePath), BackupToolStartFailed, BackupToolFailed);
    return true;
}

bool RestoreFDBTool(const std::string& host, const std::string& databasePath, const std::string& backupFile,
                    bool withIndexes)
{
    if (host == LocalHost)
        return RestoreFDB(ServiceProtocolLocal, host, databasePath, backupFile, withIndexes);
    std::error_code ec;
    if (!fs::is_regular_file(backupFile, ec))
        return false;
    bool ok = false;
    try {
        // "-rep" replaces an existing database; the tool's plain "-r" would
        // refuse one that exists.
        RunGbak({"-rep", "-bu", "4096", "-p", "16384", "-y", BackupToolLogPath(), backupFile,
                 RemoteName(host, databasePath)},
                RemoteName(host, databasePath), RestoreToolStartFailed, RestoreToolFailed);
        ok = CleanRestoredCompany(ServiceProtocolTcp, host, databasePath);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.RestoreFDB", RestoreFailed);
    } catch (const std::exception& error) {
        ShowErrorMessage(RestoreFailed, error.what(), TMsgDlgType::mtError);
    }
    CloseCompany(databasePath);
    return ok;
}

TValidationResult ValidateDataBase(std::int32_t protocol, const std::string& host, const std::string& databasePath)
{
    const bool wasConnected = DM->IBDatabaseDAT.Connected();
    const std::string folder = FolderOf(databasePath);
    const auto reopen = [&] {
        if (wasConnected)
            DM->fnAccDatConnected(ConnectionMode == 0 ? std::string() : host, folder, false);
    };
    TValidationResult result;
    // The program's hold of its own data goes on while its attachment is
    // closed for the validation, until it is open again: no other program's
    // engine comes in meanwhile, and one that holds the data refuses the
    // validation.
    platform::DataFileLock hold;
    try {
        hold = db::HoldForEmbeddedUse(protocol == ServiceProtocolLocal ? databasePath : RemoteName(host, databasePath));
        if (wasConnected)
            DM->fnAccDatDisConnected(folder, false, false);
        const db::ValidationResult report = Services(protocol, host).Validate(databasePath, &Pump);
        reopen();
        result.Verdict = report.errorsFound ? TValidationVerdict::Damaged : TValidationVerdict::Sound;
        return result;
    } catch (const db::FbError& error) {
        const std::vector<std::int32_t>& codes = error.Codes();
        if (std::none_of(codes.begin(), codes.end(), IsAccessFailure)) {
            // A file the engine cannot open or read (an I/O error, a file
            // that is no database, parameters it refuses on the attach) is
            // the very data that must be marked damaged, never passed as
            // sound.
            result.Verdict = TValidationVerdict::Damaged;
            return result;
        }
        result.Reason = error.what();
        result.InUse = std::any_of(codes.begin(), codes.end(), IsInUseElsewhere);
    } catch (const db::DataInUseError& error) {
        result.Reason = error.what();
        result.InUse = true;
    } catch (const std::exception& error) {
        // Not the engine's answer about the file: the validation never ran.
        result.Reason = error.what();
    }
    // The program's own connection goes back to the data it had open.
    try {
        reopen();
    } catch (const std::exception&) {
        // The connect has reported its failure itself.
    }
    return result;
}

void DeleteOpinf()
{
    db::JoinedTransaction joined(DM->IBTransactionDAT);
    db::Query query(DM->IBDatabaseDAT, DM->IBTransactionDAT, "DELETE FROM OPINF");
    query.ExecSQL();
    joined.Commit();
}
