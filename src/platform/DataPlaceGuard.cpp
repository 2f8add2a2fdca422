#include "platform/DataPlaceGuard.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The path with its links followed as far as it exists, and no closing "/".
fs::path Resolved(const std::string& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        resolved = fs::path(path).lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

bool Within(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

}  // namespace

bool MayHoldData(const std::string& folder, const std::vector<std::string>& guardedPlaces)
{
    if (folder.empty())
        return false;
    const fs::path target = Resolved(folder);
    if (target == target.root_path())
        return false;
    for (const std::string& place : guardedPlaces)
        if (!place.empty() && Within(Resolved(place), target))
            return false;
    return true;
}
