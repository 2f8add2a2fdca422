#include "SqlFolder.h"

#include "dbupdate/apply/SchemaBuilder.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace dbtool {
namespace {

bool HoldsBaseSchemas(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_regular_file(dbupdate::BaseSchemaScript(folder, dbupdate::BaseSchema::CompanyDatabase), ec);
}

}  // namespace

fs::path FindSqlFolder(const std::optional<fs::path>& given, const fs::path& toolFolder)
{
    if (given) {
        const fs::path folder = fs::absolute(*given);
        if (!HoldsBaseSchemas(folder))
            throw std::runtime_error(folder.string() + ": no sql folder (no base/qhacc.sql there)");
        return folder;
    }
    // An installation keeps the folder beside its program folder; the
    // build writes it at its top, which lies where the build put the tool
    // in relation to it.
    const std::vector<fs::path> places{(toolFolder.parent_path() / "sql").lexically_normal(),
                                       (toolFolder / LEDRIX_BUILD_SQL_FROM_TOOL).lexically_normal()};
    std::string looked;
    for (const fs::path& place : places) {
        if (HoldsBaseSchemas(place))
            return place;
        looked += (looked.empty() ? "" : " or ") + place.string();
    }
    throw std::runtime_error("no sql folder at " + looked + ": name one with --sql");
}

}  // namespace dbtool
