#pragma once
// A Firebird server whose root the server set-up
// (scripts/setup-firebird-server.sh --root) lays out, on a free port of
// 127.0.0.1: the way an office's server is set up, kept apart from the
// process's own test root. The server is started as the test fixture starts
// its private one (/usr/sbin/firebird in the foreground with FIREBIRD naming
// the root) and stopped when the object goes.

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {

class SetUpServerRoot final {
public:
    explicit SetUpServerRoot(std::filesystem::path root);
    ~SetUpServerRoot();
    SetUpServerRoot(const SetUpServerRoot&) = delete;
    SetUpServerRoot& operator=(const SetUpServerRoot&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    int Port() const { return port_; }
    // The host part of a connection string that reaches this server.
    std::string Host() const { return "127.0.0.1/" + std::to_string(port_); }

    // Runs the set-up for this root (--root, --port and the built module
    // before the arguments) with the password in a 0600 file.
    ToolRun SetUp(std::vector<std::string> arguments, const std::string& password,
                  const std::vector<std::pair<std::string, std::string>>& environment = {});

    void Start();
    void Stop() noexcept;

private:
    std::filesystem::path root_;
    int port_;
    std::unique_ptr<proc::ChildProcess> server_;
};

}  // namespace dbtest
