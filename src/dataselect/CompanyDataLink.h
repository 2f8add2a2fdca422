#pragma once
// The program's one connection to company data as the data selection uses
// it: opening and closing a folder's data, dropping its
// database, and the program's data check of a folder. Whatever the program
// does with the open data (its settings store, its accounting information)
// goes over this same connection.

#include <cstdint>
#include <string>

namespace db {
class Database;
}

class ICompanyDataLink {
public:
    virtual ~ICompanyDataLink() = default;

    // Opens the folder's data on the host (closing the data open before);
    // with markInUse the folder is marked in use by the operator. Failures
    // are reported to the user and give false.
    virtual bool Connect(const std::string& host, const std::string& folder, bool markInUse) = 0;
    // Closes the data, optionally leaving the folder free in its
    // information and refreshing its data-list row.
    virtual bool Disconnect(const std::string& folder, bool refreshInfo, bool refreshList) = 0;
    virtual bool Connected() const = 0;
    // The open data's database, for units of work on it.
    virtual db::Database& Database() = 0;
    // Deletes the folder's company database through the engine that opens
    // it.
    virtual bool Drop(const std::string& host, const std::string& folder) = 0;
    // The same for data recorded as damaged: a file the engine cannot read
    // as a database at all is Unreadable and said nothing of (no program
    // can have it attached); any other failure is reported as Drop's.
    enum class TDamagedDrop { Dropped, Failed, Unreadable };
    virtual TDamagedDrop DropDamaged(const std::string& host, const std::string& folder) = 0;
    // The data check of the folder's data (DataCheckSound, DataCheckDamaged
    // and the other answers of the data check); mode 1 runs it silently.
    virtual std::int32_t DataCheck(const std::string& host, const std::string& folder, std::int32_t mode,
                                   bool force) = 0;
};
