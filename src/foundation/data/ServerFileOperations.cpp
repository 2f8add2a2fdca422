/*
 * Dispatches each file operation by connection mode. Mode 0 works on the local file system, modes
 * 1 and 2 call the server's FILEOPERATION or DIRECTORYTEST procedure, and any other mode returns
 * false. Server calls share the data module's IBSQLDEF statement, and a ServerCall scopes each
 * one: it connects and starts the transaction only if needed and undoes only what it did.
 * AskServer reports its own failures and returns empty, which the wrappers turn into false.
 */
#include "foundation/data/ServerFileOperations.h"

#include "foundation/data/DataModule.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/files/FolderOps.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "platform/AsciiText.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A path that TrimZen reduces to nothing counts as blank.
bool Blank(const std::string& text)
{
    return TrimZen(text).empty();
}

// The system database for one call: connected when closed (and closed
// again at the end), its transaction started when not active (and ended
// here only when started here).
class ServerCall final {
public:
    // connectedHere_ is true only when the database was closed and this call connected it; a
    // failed connect clears it, so the destructor detaches nothing, and sets ok_ false.
    explicit ServerCall(TDM& dm) : dm_(dm), connectedHere_(!dm.IBDatabaseDEF.Connected())
    {
        if (connectedHere_ && !dm_.fnAccDefConnected(SystemDef.HOSTNAME, true))
            connectedHere_ = false, ok_ = false;
    }
    // Runs on every exit: closes the shared statement, rolls back a transaction this call started
    // and did not commit, and detaches only a connection this call made; errors here are swallowed
    // so the destructor never throws.
    ~ServerCall()
    {
        dm_.IBSQLDEF.Close();
        if (started_ && dm_.IBTransactionDEF.InTransaction()) {
            try {
                dm_.IBTransactionDEF.Rollback();
            } catch (...) {
            }
        }
        if (connectedHere_) {
            try {
                dm_.IBDatabaseDEF.Detach();
            } catch (...) {
            }
        }
    }
    ServerCall(const ServerCall&) = delete;
    ServerCall& operator=(const ServerCall&) = delete;

    bool Connected() const { return ok_; }
    void Start()
    {
        // started_ records ownership: a transaction already running for a caller is used here but
        // never committed or rolled back.
        started_ = !dm_.IBTransactionDEF.InTransaction();
        if (started_)
            dm_.IBTransactionDEF.Start();
    }
    void Commit()
    {
        if (started_ && dm_.IBTransactionDEF.InTransaction())
            dm_.IBTransactionDEF.Commit();
    }

private:
    TDM& dm_;
    bool connectedHere_;
    bool ok_ = true;
    bool started_ = false;
};

}  // namespace

bool TServerFileOperations::ServerFileOperation(const std::string& operation, const std::string& path1,
                                                const std::string& path2)
{
    // A call that could not run (empty optional) counts as false, the same as a server "no".
    return AskServer(operation, path1, path2).value_or(false);
}

std::optional<bool> TServerFileOperations::AskServer(const std::string& operation, const std::string& path1,
                                                     const std::string& path2)
{
    const std::string mode = ascii::Upper(operation);
    const bool fileOperation = mode == "FEXIST" || mode == "FCOPY" || mode == "FDEL";
    const bool folderOperation = mode == "DEXIST" || mode == "MKDIR" || mode == "RMDIR";
    // An unknown operation or a blank path returns false before any connection is made, rather
    // than an empty result.
    if (!fileOperation && !folderOperation)
        return false;
    if (Blank(path1) || (mode == "FCOPY" && Blank(path2)))
        return false;
    char message[256];
    std::snprintf(message, sizeof message, "サーバーへのファイル操作(%s)に失敗しました。", mode.c_str());
    ServerCall call(dm_);
    if (!call.Connected())
        return std::nullopt;
    try {
        call.Start();
        // File operations pass both paths to FILEOPERATION; folder operations pass only the first
        // to DIRECTORYTEST.
        dm_.IBSQLDEF.SetSQL(fileOperation ? "SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)"
                                          : "SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)");
        dm_.IBSQLDEF.ParamByName("MODE").SetString(mode);
        dm_.IBSQLDEF.ParamByName("FILEPATH1").SetString(path1);
        if (fileOperation)
            dm_.IBSQLDEF.ParamByName("FILEPATH2").SetString(path2);
        dm_.IBSQLDEF.Open();
        // Only a row with WBOOL exactly 1 means yes; no row, or any other value, means no.
        const bool done = !dm_.IBSQLDEF.Eof() && dm_.IBSQLDEF.FieldByName("WBOOL").AsInteger() == 1;
        dm_.IBSQLDEF.Close();
        call.Commit();
        return done;
    } catch (const db::FbError& e) {
        dm_.IBSQLDEF.Close();
        HandleIBError(e, "TDM.ServerFileOperation", message);
    } catch (const std::exception& e) {
        dm_.IBSQLDEF.Close();
        ShowErrorMessage(message, e.what(), TMsgDlgType::mtError);
    }
    return std::nullopt;
}

std::string TServerFileOperations::ServerLongToShortFileName(const std::string& path)
{
    if (Blank(path))
        return {};
    const char* const message = "サーバーからのファイル名の変換(LongToShort)に失敗しました。";
    ServerCall call(dm_);
    if (!call.Connected())
        return {};
    try {
        call.Start();
        dm_.IBSQLDEF.SetSQL("SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)");
        dm_.IBSQLDEF.ParamByName("LONGNAME").SetString(path);
        dm_.IBSQLDEF.Open();
        const std::string name = dm_.IBSQLDEF.Eof() ? std::string() : dm_.IBSQLDEF.FieldByName("SHORTNAME").AsString();
        dm_.IBSQLDEF.Close();
        call.Commit();
        return name;
    } catch (const db::FbError& e) {
        dm_.IBSQLDEF.Close();
        HandleIBError(e, "TDM.ServerLongToShortFileName", message);
    } catch (const std::exception& e) {
        dm_.IBSQLDEF.Close();
        ShowErrorMessage(message, e.what(), TMsgDlgType::mtError);
    }
    return {};
}

bool TServerFileOperations::ServerFileExists(const std::string& path, std::uint8_t mode)
{
    std::error_code ec;
    // Mode 0 checks the UNC form of the path locally; the error_code overload makes an unreadable
    // path give false instead of throwing.
    if (mode == 0)
        return !Blank(path) && fs::is_regular_file(GetUNCName(path), ec);
    return (mode == 1 || mode == 2) && ServerFileOperation("FExist", path, "");
}

bool TServerFileOperations::ServerDirExists(const std::string& path, std::uint8_t mode)
{
    std::error_code ec;
    if (mode == 0)
        return !Blank(path) && fs::is_directory(GetUNCName(path), ec);
    return (mode == 1 || mode == 2) && ServerFileOperation("DExist", path, "");
}

bool TServerFileOperations::ServerMkDir(const std::string& path, std::uint8_t mode)
{
    if (mode == 0)
        return ForceDir(path);
    return (mode == 1 || mode == 2) && ServerFileOperation("MkDir", path, "");
}

bool TServerFileOperations::ServerRmDir(const std::string& path, std::uint8_t mode, bool toRecycleBin)
{
    // Locally, folders and files are removed by the same shell delete, optionally to the recycle
    // bin; on the server toRecycleBin has no effect.
    if (mode == 0)
        return ShellDeleteEx(path, FO_DELETE, toRecycleBin, true);
    return (mode == 1 || mode == 2) && ServerFileOperation("RmDir", path, "");
}

bool TServerFileOperations::ServerFileDelete(const std::string& path, std::uint8_t mode, bool toRecycleBin)
{
    if (mode == 0)
        return ShellDeleteEx(path, FO_DELETE, toRecycleBin, true);
    return (mode == 1 || mode == 2) && ServerFileOperation("FDel", path, "");
}

bool TServerFileOperations::ServerFileCopy(const std::string& source, const std::string& target, std::uint8_t mode)
{
    if (mode == 0)
        return ShellCopyEx(source, target, FO_COPY);
    return (mode == 1 || mode == 2) && ServerFileOperation("FCopy", source, target);
}

bool TServerFileOperations::ServerFileMove(const std::string& source, const std::string& target, std::uint8_t mode)
{
    if (mode == 0) {
        if (Blank(source) || Blank(target))
            return false;
        std::error_code ec;
        // Locally the move is a single rename of the UNC paths, and any error reported in ec gives
        // false.
        fs::rename(GetUNCName(source), GetUNCName(target), ec);
        return !ec;
    }
    // The source goes only once its copy is there.
    return (mode == 1 || mode == 2) && ServerFileOperation("FCopy", source, target) &&
           ServerFileOperation("FDel", source, "");
}

std::string TServerFileOperations::LongToShortFileName(const std::string& path, std::uint8_t mode)
{
    if (mode == 0) {
        try {
            // Locally, a failure to shorten returns the path unchanged, whereas the server form
            // returns empty on failure.
            return GetShortPath(path);
        } catch (const std::exception&) {
            return path;
        }
    }
    return (mode == 1 || mode == 2) ? ServerLongToShortFileName(path) : std::string();
}
