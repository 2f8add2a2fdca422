/*
 * Collects paths that are removed in reverse order when the scaffold is destroyed, unless Keep has
 * emptied the list. MakeFolder records only the highest folder it had to create.
 */
#include "BuildScaffold.h"

#include <ranges>

namespace fs = std::filesystem;

namespace dbtool {

BuildScaffold::~BuildScaffold()
{
    for (const fs::path& path : paths_ | std::views::reverse) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

void BuildScaffold::MakeFolder(const fs::path& folder)
{
    const fs::path absolute = fs::absolute(folder).lexically_normal();
    fs::path topmostMissing;
    // For /a/b/c when only /a exists, the walk ends at /a and topmostMissing is /a/b. The root
    // test stops the walk at the top.
    for (fs::path at = absolute; !at.empty() && !fs::exists(at); at = at.parent_path()) {
        topmostMissing = at;
        if (at == at.parent_path())
            break;
    }
    fs::create_directories(absolute);
    if (!topmostMissing.empty())
        Add(topmostMissing);
}

void BuildScaffold::Add(const fs::path& path)
{
    paths_.push_back(path);
}

}  // namespace dbtool
