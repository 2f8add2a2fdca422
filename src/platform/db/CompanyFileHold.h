#pragma once
// The hold every embedded use of a company's data file takes.
//
// A company's data file is worked on by one program at a time, and another
// installation's engine (another Firebird root) never learns of this one's
// attachments: its attach alone writes the file's header and a transaction
// page under the feet of the program that has the data open. So every use
// of a company data file through this process's own engine (an attach, a
// service's backup, restore or validation, a Firebird tool this process
// runs on it) first takes the file's lock (DataFileLock.h) and keeps it for
// as long as the use lasts; a file another process holds is refused before
// the engine opens it. A hold of this process is shared, so a step that
// holds the data and then attaches goes on.
//
// Only the company data files: the system and file-manager databases are
// opened by every program of an installation at once. And only files this
// process's engine opens: the server modes reach the files through the
// server, which alone opens them.

#include "platform/DataFileLock.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace db {

// The name of a company's data file in its data folder.
inline constexpr std::string_view CompanyDataFileName = "qhacc.fdb";

// A use refused because another process holds the data file.
class DataInUseError final : public std::runtime_error {
public:
    explicit DataInUseError(const std::string& file);
    const std::string& File() const noexcept { return file_; }

private:
    std::string file_;
};

// Whether connectionString names a company data file that this process's
// embedded engine opens (a plain path, no server part).
bool IsLocalCompanyFile(std::string_view connectionString);

// The hold for a use of the database connectionString names: the file's
// lock for a local company data file (a lock that holds nothing when the
// file cannot be opened: the use finds that out itself), a hold of nothing
// for any other database. Throws DataInUseError when another process holds
// the file, std::system_error when the file system cannot lock.
platform::DataFileLock HoldForEmbeddedUse(std::string_view connectionString);

}  // namespace db
