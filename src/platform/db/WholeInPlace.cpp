/*
 * Builds a file or folder under a unique name beside its target, then renames it into place; the
 * temporary name is removed on every way out, whether the work succeeded or threw.
 */
#include "platform/db/WholeInPlace.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace db {

fs::path TemporarySibling(const fs::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    std::ostringstream name;
    // The process id, a per-process counter and a random number together keep names apart within
    // one process and across processes.
    name << '.' << target.filename().string() << ".tmp-" << ::getpid() << '-' << counter++ << '-' << random();
    return target.parent_path() / name.str();
}

void MakeWholeInPlace(const fs::path& target, const std::function<void(const fs::path& temporary)>& make)
{
    std::error_code ec;
    if (fs::exists(target, ec))
        return;
    const fs::path temporary = TemporarySibling(target);
    try {
        make(temporary);
        fs::rename(temporary, target, ec);
        // A failed rename is an error only when no target exists; a target made meanwhile by
        // another process counts as done.
        if (ec && !fs::exists(target))
            throw fs::filesystem_error("cannot move into place", temporary, target, ec);
    } catch (...) {
        fs::remove_all(temporary, ec);
        throw;
    }
    fs::remove_all(temporary, ec);  // left only when another process won
}

}  // namespace db
