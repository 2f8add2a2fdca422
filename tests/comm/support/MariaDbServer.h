#pragma once
// A MariaDB server of the test's own: a data folder made with
// mariadb-install-db in a temporary folder, mariadbd on a socket there and a
// free port on 127.0.0.1, never the machine's service. Ends, and its folder
// goes, with the object.

#include "comm/CommTestFiles.h"
#include "platform/ChildProcess.h"

#include <memory>
#include <string>

class MariaDbServer final {
public:
    MariaDbServer();
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    int Port() const { return port_; }
    // Runs a script file with the mariadb client as root (UTF-8 connection);
    // throws with the client's message when a statement fails.
    void RunScript(const std::string& path) const;
    // The rows of a query, one line each, values separated by tabs.
    std::string Query(const std::string& sql) const;

private:
    std::string Client(const std::vector<std::string>& arguments, const std::string& input) const;
    TempFolder folder_;
    int port_ = 0;
    std::unique_ptr<proc::ChildProcess> server_;
};
