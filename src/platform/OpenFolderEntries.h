#pragma once
// Reading a folder through a descriptor already open on it, so that what
// is read and what is then removed in it are the same folder, whatever is
// renamed or mounted over its path meanwhile. Header-only: the server's
// file procedures, which link nothing of the program, use it as well.

#include "platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The names in the open folder as they are now, sorted; nothing when it
// cannot be read (errno tells why).
inline std::optional<std::vector<std::string>> NamesInOpenFolder(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a temporary in the open folder is held by a step that still
// runs (its maker keeps an flock on it while it lives), or cannot be
// opened to tell: either way it is not a left one to take.
inline bool IsTemporaryHeld(int folder, const std::string& name)
{
    const UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return !fd || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
}

}  // namespace platform
