#pragma once
// The connection to the open company data as the cash-book import needs it.
// The program holds that connection; the window that runs an import lends it
// through this interface, so the import works on the database it is given,
// takes the connection down only to replace the data file and hands it back
// connected.

#include <string>

namespace db {
class Database;
}

class TCompanyDataConnection {
public:
    virtual ~TCompanyDataConnection() = default;

    // The company database the import writes to while it is connected.
    virtual db::Database& Database() = 0;
    // Whether another user has the company data of host and folder attached
    // on the server (the connection is as it was afterwards).
    virtual bool InUseElsewhere(const std::string& host, const std::string& folder) = 0;
    // Connects the company data of host and folder unless it is connected;
    // false when it cannot. Errors of the connection may pass on.
    virtual bool Connect(const std::string& host, const std::string& folder) = 0;
    // Takes the connection to the data of folder down.
    virtual void Disconnect(const std::string& folder) = 0;
};
