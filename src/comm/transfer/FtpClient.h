#pragma once
// The FTP client of the transfer files, on libcurl: passive, binary, one
// login kept for the calls of one object, and a time-out on connecting, on
// every server answer and on a transfer that stalls or trickles (below
// 1 KiB a second for the whole time-out).
//
// Remote paths are "/NN/name" below the user's home; the host may carry a
// port ("host:port", 21 otherwise). Every failure raises FtpError with the
// server's or libcurl's reason; Size is the exception: it answers a value
// not above 0 for a file that is missing or whose size the server refuses.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace comm {

class FtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TFtpLogin final {
    std::string Host;
    std::string User;
    std::string Password;
    int TimeoutSeconds = 30;
};

class FtpClient final {
public:
    explicit FtpClient(TFtpLogin login);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in (the home folder is listed by name only).
    void Connect();
    // Fails unless the folder ("/NN") exists.
    void ChangeFolder(const std::string& folder);
    std::int64_t Size(const std::string& remotePath);
    void Rename(const std::string& folder, const std::string& from, const std::string& to);
    void Delete(const std::string& folder, const std::string& name);
    // Replaces the remote file (never appends).
    void Put(const std::string& localPath, const std::string& remotePath);
    // The local file appears when the whole remote file has arrived.
    void Get(const std::string& remotePath, const std::string& localPath);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace comm
