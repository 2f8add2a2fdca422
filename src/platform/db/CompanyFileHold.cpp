/*
 * Decides whether a connection string names a local company data file and, only then, takes that
 * file's lock.
 */
#include "platform/db/CompanyFileHold.h"

#include "platform/db/ConnectionString.h"

#include <filesystem>
#include <optional>

namespace db {

DataInUseError::DataInUseError(const std::string& file)
    : std::runtime_error(file + ": in use by another program"), file_(file)
{}

bool IsLocalCompanyFile(std::string_view connectionString)
{
    // Only a string that ConnectionPath returns unchanged qualifies, and its last path component
    // must be CompanyDataFileName.
    if (connectionString.empty() || ConnectionPath(connectionString) != connectionString)
        return false;
    return std::filesystem::path(connectionString).filename() == CompanyDataFileName;
}

platform::DataFileLock HoldForEmbeddedUse(std::string_view connectionString)
{
    // Any other database gets a default lock that holds nothing.
    if (!IsLocalCompanyFile(connectionString))
        return {};
    const std::string file(connectionString);
    std::optional<platform::DataFileLock> hold = platform::DataFileLock::Take(file);
    // An empty result from Take means another process holds the file.
    if (!hold)
        throw DataInUseError(file);
    return std::move(*hold);
}

}  // namespace db
