#pragma once
// The servers of the data-communication tests, started on 127.0.0.1 with
// free ports: the relay server of ours over TLS with a certificate from a
// throw-away CA, and a pyftpdlib FTP server whose users are the relay's IDs.
// Both end with the object.

#include <map>
#include <memory>
#include <string>

#include "comm/CommTestFiles.h"
#include "comm/relay/RelaySettings.h"
#include "platform/ChildProcess.h"

// Runs a tool and throws unless it succeeds.
void RunTool(const std::vector<std::string>& args, const std::string& folder);

// A CA and a server certificate for 127.0.0.1 and localhost, made with the
// openssl tool in a folder of their own.
class TestCertificates final {
public:
    TestCertificates();
    std::string CaFile() const { return folder_ / "ca.pem"; }
    std::string OtherCaFile() const { return folder_ / "other-ca.pem"; }
    std::string CertFile() const { return folder_ / "server.pem"; }
    std::string KeyFile() const { return folder_ / "server.key"; }

private:
    TempFolder folder_;
};

// A server script run as a child; its port is the number it prints.
class ServerProcess final {
public:
    ServerProcess(const std::vector<std::string>& args, const std::string& outputFile);
    int Port() const { return port_; }

private:
    std::unique_ptr<proc::ChildProcess> child_;
    int port_ = 0;
};

class CommServers final {
public:
    // ids: communication or cash-book ID -> the FTP password handed out.
    explicit CommServers(const std::map<std::string, std::string>& ids);

    comm::TRelaySettings Settings() const;
    std::string FtpRoot() const { return folder_ / "ftp"; }
    std::string FtpHost() const { return "127.0.0.1:" + std::to_string(ftpPort_); }
    // Ends the FTP server; the relay server goes on handing out its address.
    void StopFtp() { ftp_.reset(); }
    // While held, an upload stops once its first bytes are on the server's
    // disk; HeldUpload is then the remote file's path (empty before).
    void HoldUploads(bool held);
    std::string HeldUpload() const;
    // While held, the relay server answers an area's start command (1833)
    // with its value and code lines, the area taken, and keeps the rest of
    // the reply back; StartHeld tells that a start waits there.
    void HoldStarts(bool held);
    bool StartHeld() const;
    std::string RequestLog() const { return folder_ / "requests.log"; }
    const TestCertificates& Certificates() const { return certificates_; }

private:
    TempFolder folder_;
    TestCertificates certificates_;
    std::unique_ptr<ServerProcess> ftp_;
    int ftpPort_ = 0;
    std::unique_ptr<ServerProcess> relay_;
};
