#include "platform/HeldTemporary.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <string>
#include <vector>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view OwnTemporaryHead = ".qhztmp-";

}  // namespace

std::string OwnTemporaryPattern(const std::string& folder)
{
    return (folder == "/" ? std::string() : folder) + "/" + std::string(OwnTemporaryHead) + "XXXXXX";
}

bool IsOwnTemporaryName(std::string_view name)
{
    if (name.size() != OwnTemporaryHead.size() + 6 || !name.starts_with(OwnTemporaryHead))
        return false;
    // mkstemp's characters: letters and digits.
    for (const char c : name.substr(OwnTemporaryHead.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void RemoveLeftOwnTemporaries(const std::string& folder) noexcept
{
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return;
    DIR* listing = ::fdopendir(::dup(dir.Get()));
    if (listing == nullptr)
        return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(listing))
        if (IsOwnTemporaryName(entry->d_name))
            left.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& name : left)
        RemoveUnheldTemporary(folder + "/" + name);
}

UniqueFd CreateHeldTemporary(std::string& pattern, int suffixLength, THoldLock lock)
{
    const std::string original = pattern;
    for (;;) {
        pattern = original;
        UniqueFd fd(::mkostemps(pattern.data(), suffixLength, O_CLOEXEC));
        if (!fd)
            return fd;
        // Waits only for a remover that holds it for the moment of its look.
        int locked = 0;
        do
            locked = ::flock(fd.Get(), lock == THoldLock::Shared ? LOCK_SH : LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat st {};
        if (locked != 0 || ::fstat(fd.Get(), &st) != 0)
            return UniqueFd();
        // Removed by a remover before the lock: made again under a new name.
        if (st.st_nlink > 0)
            return fd;
    }
}

bool RemoveUnheldTemporary(const std::string& path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return false;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Still the file looked at: a name that was made only holds a new file
    // once the old one is gone, and this one stays while it is locked.
    struct stat held {};
    if (::fstat(fd.Get(), &held) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino ||
        held.st_nlink == 0)
        return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace platform
