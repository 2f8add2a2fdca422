/*
 * Drives a Firebird server rooted at root_. SetUp runs the set-up tool with this root and port
 * placed first. Start launches the server with its environment pointed into the root. Stop, which
 * the destructor also runs, ends the server.
 */
#include "platform/db/SetUpServerRoot.h"

namespace fs = std::filesystem;

namespace dbtest {

// The port is picked once here, so SetUp and later Start calls all use the same one.
SetUpServerRoot::SetUpServerRoot(fs::path root) : root_(std::move(root)), port_(FreeLocalPort()) {}

SetUpServerRoot::~SetUpServerRoot()
{
    Stop();
}

ToolRun SetUpServerRoot::SetUp(std::vector<std::string> arguments, const std::string& password,
                               const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::vector<std::string> all{"--root",   root_.string(),        "--port", std::to_string(port_),
                                 "--module", LEDRIX_FILEPROC_MODULE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return TestFirebird::Get().RunServerSetUp(std::move(all), password, environment);
}

void SetUpServerRoot::Start()
{
    // A second Start while the server still runs returns at once, so no second server tries the
    // same port.
    if (server_ && server_->Running())
        return;
    proc::ChildOptions options;
    options.SetEnv("FIREBIRD", root_.string())
        .SetEnv("FIREBIRD_LOCK", (root_ / "lock").string())
        .SetEnv("FIREBIRD_TMP", (root_ / "tmp").string());
    // The server's output goes beside the root, e.g. root /x/srv writes to /x/srv-server.out.
    server_ = StartFirebirdServer(options, port_, root_.parent_path() / (root_.filename().string() + "-server.out"));
}

void SetUpServerRoot::Stop() noexcept
{
    StopFirebirdServer(server_);
}

}  // namespace dbtest
