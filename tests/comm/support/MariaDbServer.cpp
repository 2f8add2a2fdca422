/*
 * Runs a private MariaDB server for one test object. mariadb-install-db creates the data folder,
 * FreePort picks a loopback port, and mariadbd starts on it. Readiness is polled with "SELECT 1"
 * through Client. Every client call uses the socket in the temporary folder as root. The
 * destructor sends SHUTDOWN, then drops the child.
 */
#include "comm/support/MariaDbServer.h"
#include "support/BoundedWait.h"

#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding to port 0 lets the kernel choose a port, which getsockname then reports. The socket is
// closed before returning so that mariadbd can bind the port itself.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A failure of socket, bind or getsockname throws. The descriptor is closed first if it was
    // opened.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// mariadbd refuses to run as root unless told to; as any other user it runs
// as that user, who owns the data folder.
std::vector<std::string> UserOption()
{
    if (::geteuid() == 0)
        return {"--user=root"};
    return {};
}

}  // namespace

MariaDbServer::MariaDbServer()
{
    const std::string data = folder_ / "data";
    // --no-defaults keeps the machine's option files out, and --skip-test-db creates no test
    // database.
    std::vector<std::string> install{"mariadb-install-db", "--no-defaults", "--datadir=" + data,
                                     "--auth-root-authentication-method=normal", "--skip-test-db"};
    for (const std::string& option : UserOption())
        install.push_back(option);
    proc::ChildOptions quiet;
    // The installer's output goes to install.log so that a failure can quote it.
    quiet.stdoutTarget = proc::OutputTarget::ToFile(folder_ / "install.log");
    quiet.stderrTarget = proc::OutputTarget::SameAsStdout();
    proc::ChildProcess installer(install, quiet);
    installer.Start();
    if (!testsupport::WaitBounded(installer, "mariadb-install-db").Succeeded())
        throw std::runtime_error("mariadb-install-db failed: " + ReadFileBytes(folder_ / "install.log"));

    port_ = FreePort();
    // The socket and pid file live in the temporary folder. TCP listens only on 127.0.0.1. A small
    // buffer pool and no binary log keep the server light.
    std::vector<std::string> server{"mariadbd",
                                    "--no-defaults",
                                    "--datadir=" + data,
                                    "--socket=" + (folder_ / "mysqld.sock"),
                                    "--port=" + std::to_string(port_),
                                    "--bind-address=127.0.0.1",
                                    "--pid-file=" + (folder_ / "mysqld.pid"),
                                    "--skip-log-bin",
                                    "--innodb-buffer-pool-size=32M",
                                    "--log-error=" + (folder_ / "error.log")};
    for (const std::string& option : UserOption())
        server.push_back(option);
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    server_ = std::make_unique<proc::ChildProcess>(server, options);
    server_->Start();
    // Until the 60-second deadline, a runtime_error from the probe only means the server is not
    // accepting yet. The 50 ms WaitFor between probes catches a server that has exited, and the
    // exception then quotes error.log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            Client({"-e", "SELECT 1"}, {});
            return;
        } catch (const std::runtime_error&) {
        }
        if (server_->WaitFor(std::chrono::milliseconds(50)))
            throw std::runtime_error("mariadbd ended at start: " + ReadFileBytes(folder_ / "error.log"));
    }
    throw std::runtime_error("mariadbd did not start in time");
}

MariaDbServer::~MariaDbServer()
{
    // The destructor must not throw, so failures of the shutdown request or the wait are
    // swallowed. The reset below then handles a server still running.
    try {
        Client({"-e", "SHUTDOWN"}, {});
        server_->WaitFor(std::chrono::seconds(30));
    } catch (const std::exception&) {
    }
    server_.reset();  // kills it when it is still there
}

std::string MariaDbServer::Client(const std::vector<std::string>& arguments, const std::string& input) const
{
    // --batch with --raw and --skip-column-names makes Query return bare tab-separated rows.
    // --abort-source-on-error stops a sourced script at its first failing statement.
    std::vector<std::string> command{"mariadb",
                                     "--no-defaults",
                                     "--socket=" + (folder_ / "mysqld.sock"),
                                     "-u",
                                     "root",
                                     "--default-character-set=utf8mb4",
                                     "--batch",
                                     "--raw",
                                     "--skip-column-names",
                                     "--abort-source-on-error"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Every call writes to this one file in the folder, whether it succeeds or fails.
    const std::string output = folder_ / "client.out";
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::ToFile(output);
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    // A non-empty input is a script path, run with the client's source command.
    if (!input.empty())
        command.push_back("--execute=source " + input);
    proc::ChildProcess client(command, options);
    client.Start();
    const bool done = testsupport::WaitBounded(client, "the mariadb client").Succeeded();
    // The output is read before the check so that a failure carries the client's message.
    const std::string text = ReadFileBytes(output);
    if (!done)
        throw std::runtime_error("mariadb: " + text);
    return text;
}

void MariaDbServer::RunScript(const std::string& path) const
{
    Client({}, path);
}

std::string MariaDbServer::Query(const std::string& sql) const
{
    return Client({"-e", sql}, {});
}
