#pragma once
// Where the database tool finds the installation's sql folder (the base
// schemas and the scripts the updates read) when the command line names
// none: beside the program folder the tool stands in, as an installation
// keeps it, else where the build that made the tool writes it. A folder
// counts only when it holds the base schemas.

#include <filesystem>
#include <optional>

namespace dbtool {

// The folder given (which must hold the base schemas), else the first of
// "<tool's folder>/../sql" and the build's sql folder that does. Throws
// std::runtime_error naming the folders it looked at when none does.
std::filesystem::path FindSqlFolder(const std::optional<std::filesystem::path>& given,
                                    const std::filesystem::path& toolFolder);

}  // namespace dbtool
