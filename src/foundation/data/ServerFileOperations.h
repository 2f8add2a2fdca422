#pragma once
// File operations by connection mode: the local file system in stand-alone
// mode (0), the system database's file procedures on the server in the
// client/server and server-based modes (1 and 2); any other mode does
// nothing and gives false (an empty text).
//
// The server calls run on the data module's system statement, connecting the
// system database for the call when it is closed (and closing it again) and
// starting its transaction when none is active.

#include <cstdint>
#include <optional>
#include <string>

class TDM;

class TServerFileOperations final {
public:
    explicit TServerFileOperations(TDM& dm) : dm_(dm) {}
    TServerFileOperations(const TServerFileOperations&) = delete;
    TServerFileOperations& operator=(const TServerFileOperations&) = delete;

    // Runs one of "FEXIST", "FCOPY", "FDEL" (FILEOPERATION) or "DEXIST",
    // "MKDIR", "RMDIR" (DIRECTORYTEST; any case) on the server; true when
    // the server answers WBOOL 1. Failures are reported
    // ("TDM.ServerFileOperation") and give false.
    bool ServerFileOperation(const std::string& operation, const std::string& path1, const std::string& path2);
    // The same, telling a "no" from a call that could not run: empty when
    // the server could not be asked (no connection, the procedure missing,
    // the login refused; reported as above), so that nobody takes a failed
    // call for the verdict that the file is gone.
    std::optional<bool> AskServer(const std::string& operation, const std::string& path1, const std::string& path2);
    // The server's short form of a path, empty on failure.
    std::string ServerLongToShortFileName(const std::string& path);

    bool ServerFileExists(const std::string& path, std::uint8_t mode);
    bool ServerDirExists(const std::string& path, std::uint8_t mode);
    bool ServerMkDir(const std::string& path, std::uint8_t mode);
    bool ServerRmDir(const std::string& path, std::uint8_t mode, bool toRecycleBin);
    bool ServerFileDelete(const std::string& path, std::uint8_t mode, bool toRecycleBin);
    bool ServerFileCopy(const std::string& source, const std::string& target, std::uint8_t mode);
    bool ServerFileMove(const std::string& source, const std::string& target, std::uint8_t mode);
    std::string LongToShortFileName(const std::string& path, std::uint8_t mode);

private:
    TDM& dm_;
};
