/*
 * Starts the test servers as child processes and waits until each one is ready. RunTool runs a
 * command to completion. TestCertificates uses it to build a throw-away CA and a server
 * certificate signed by it. ServerProcess starts a script and waits for a "PORT n" line in its
 * output. CommServers starts the FTP server first, then rewrites the shared config.json with the
 * FTP address and starts the relay server. The hold switches are flag files whose paths
 * config.json gives to the scripts.
 */
#include "comm/support/CommServers.h"
#include "support/BoundedWait.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#ifndef COMM_TEST_SERVERS_DIR
#error "COMM_TEST_SERVERS_DIR names the folder of the server scripts"
#endif

namespace {
// The system's interpreter: pyftpdlib is a Debian package of its Python.
const std::string kPython = "/usr/bin/python3";
}  // namespace

void RunTool(const std::vector<std::string>& args, const std::string& folder)
{
    proc::ChildOptions options;
    options.workingFolder = folder;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    proc::ChildProcess child(args, options);
    child.Start();
    // The tool's output is discarded, so the exception names only the program that failed.
    if (!testsupport::WaitBounded(child, testsupport::CommandLine(args)).Succeeded())
        throw std::runtime_error("the tool failed: " + args.front());
}

TestCertificates::TestCertificates()
{
    const std::string& f = folder_.Path();
    // Every req call starts with these options: a fresh P-256 EC key written unencrypted, so the
    // servers can load it without a passphrase.
    const std::vector<std::string> key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto req = [&](std::vector<std::string> args) {
        std::vector<std::string> all{"openssl", "req"};
        all.insert(all.end(), key.begin(), key.end());
        all.insert(all.end(), args.begin(), args.end());
        RunTool(all, f);
    };
    // Two self-signed CAs are made. Only ca.pem signs the server certificate below, so
    // other-ca.pem is a CA that the server certificate does not chain to.
    req({"-x509", "-days", "2", "-subj", "/CN=Ledrix test CA", "-keyout", "ca.key", "-out", "ca.pem"});
    req({"-x509", "-days", "2", "-subj", "/CN=Another CA", "-keyout", "other-ca.key", "-out", "other-ca.pem"});
    // Without -x509 this writes a signing request, not a certificate. It is signed by ca.pem next.
    req({"-subj", "/CN=127.0.0.1", "-keyout", "server.key", "-out", "server.csr"});
    WriteFileBytes(folder_ / "san.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    RunTool({"openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
             "-days", "2", "-extfile", "san.cnf", "-out", "server.pem"},
            f);
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& outputFile)
{
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::ToFile(outputFile);
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    child_ = std::make_unique<proc::ChildProcess>(args, options);
    child_->Start();
    // The loop polls about every 20 ms, through WaitFor, for at most 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // The output file may not exist until the child first writes to it.
        const std::string output = FileExists(outputFile) ? ReadFileBytes(outputFile) : std::string();
        // The loop waits for the newline so that a half-written number is not parsed. For example,
        // "PORT 4021\n" gives 4021, because stoi stops at the newline.
        if (const auto at = output.find("PORT ");
            at != std::string::npos && output.find('\n', at) != std::string::npos) {
            port_ = std::stoi(output.substr(at + 5));
            return;
        }
        // A true result from WaitFor is taken as the child having ended before it printed a port.
        // The output so far goes into the exception.
        if (child_->WaitFor(std::chrono::milliseconds(20)))
            throw std::runtime_error("the server ended at start: " + output);
    }
    // In both callers args.at(1) is the script path.
    throw std::runtime_error("the server did not start in time: " + args.at(1));
}

CommServers::CommServers(const std::map<std::string, std::string>& ids)
{
    // The FTP root must exist before config.json points the FTP server at it.
    std::filesystem::create_directory(FtpRoot());
    std::string idList;
    // Builds the members of the "ids" JSON object. For example, {"ABCD12345678", "ftp-secret"}
    // gives "ABCD12345678": {"ftp_password": "ftp-secret"}. The values go in unescaped, so they
    // must be plain JSON string content.
    for (const auto& [id, password] : ids)
        idList += std::string(idList.empty() ? "" : ",") + "\"" + id + "\": {\"ftp_password\": \"" + password + "\"}";
    auto writeConfig = [&](const std::string& ftpHost) {
        WriteFileBytes(folder_ / "config.json", "{\"ftp_host\": \"" + ftpHost + "\", \"ftp_root\": \"" + FtpRoot() +
                                                    "\", \"hold_uploads\": \"" + (folder_ / "hold-uploads") +
                                                    "\", \"hold_starts\": \"" + (folder_ / "hold-starts") +
                                                    "\", \"ids\": {" + idList + "}}");
    };
    const std::string scripts = COMM_TEST_SERVERS_DIR;
    // The config is written twice. The FTP server starts with an empty ftp_host because its port
    // is known only once it prints it. The second version carries that address for the relay
    // server.
    writeConfig("");
    ftp_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{kPython, scripts + "/ftp_server.py", folder_ / "config.json"}, folder_ / "ftp.out");
    // The port is cached so that FtpHost still works after StopFtp has reset ftp_.
    ftpPort_ = ftp_->Port();
    writeConfig(FtpHost());
    relay_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{kPython, scripts + "/relay_server.py", certificates_.CertFile(),
                                 certificates_.KeyFile(), folder_ / "config.json", RequestLog()},
        folder_ / "relay.out");
}

void CommServers::HoldUploads(bool held)
{
    const std::string flag = folder_ / "hold-uploads";
    // The hold lasts while the flag file exists. Removing a flag that is already absent is not an
    // error for std::filesystem::remove.
    if (held)
        WriteFileBytes(flag, "");
    else
        std::filesystem::remove(flag);
}

std::string CommServers::HeldUpload() const
{
    const std::string held = folder_ / "hold-uploads.held";
    // Trailing newlines are stripped. The result is empty while no upload has been held.
    std::string path = FileExists(held) ? ReadFileBytes(held) : std::string();
    while (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

void CommServers::HoldStarts(bool held)
{
    const std::string flag = folder_ / "hold-starts";
    if (held) {
        WriteFileBytes(flag, "");
    } else {
        std::filesystem::remove(flag);
        // Releasing the hold also removes the marker, so StartHeld is false until a start is held
        // again.
        std::filesystem::remove(folder_ / "hold-starts.held");
    }
}

bool CommServers::StartHeld() const
{
    return FileExists(folder_ / "hold-starts.held");
}

// These settings point a client at the relay's port, trusting only the throw-away CA, with a
// 5-second time-out.
comm::TRelaySettings CommServers::Settings() const
{
    comm::TRelaySettings s;
    s.Host = "127.0.0.1";
    s.Port = relay_->Port();
    s.Serial = "QZ-0001-TEST";
    s.CaFile = certificates_.CaFile();
    s.TimeoutSeconds = 5;
    return s;
}
