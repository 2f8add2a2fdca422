#include "EntryOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace fileproc {

namespace {

bool IsRegular(int fd)
{
    struct stat file {};
    return ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
}

platform::UniqueFd OpenRegular(const ConfinedEntry& entry, int flags)
{
    platform::UniqueFd fd(::openat(entry.folder.Get(), entry.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd || !IsRegular(fd.Get()))
        return {};
    return fd;
}

// Removes everything inside the open folder, then the folder's entry name
// from parent.
bool RemoveTree(int parent, const std::string& name)
{
    {
        platform::UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder)
            return false;
        const int listing = ::dup(folder.Get());
        if (listing < 0)
            return false;
        DIR* dir = ::fdopendir(listing);
        if (dir == nullptr) {
            ::close(listing);
            return false;
        }
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string child = entry->d_name;
            if (child != "." && child != "..")
                names.push_back(child);
        }
        ::closedir(dir);
        for (const std::string& child : names) {
            struct stat info {};
            if (::fstatat(folder.Get(), child.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            const bool removed = S_ISDIR(info.st_mode) ? RemoveTree(folder.Get(), child)
                                                       : ::unlinkat(folder.Get(), child.c_str(), 0) == 0;
            if (!removed)
                return false;
        }
    }
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

EntryKind KindOf(const ConfinedEntry& entry)
{
    struct stat info {};
    if (::fstatat(entry.folder.Get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Missing;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

platform::UniqueFd OpenFileForReading(const ConfinedEntry& entry)
{
    return OpenRegular(entry, O_RDONLY);
}

platform::UniqueFd OpenFileForWriting(const ConfinedEntry& entry)
{
    return OpenRegular(entry, O_WRONLY | O_CREAT);
}

bool SameFile(int a, int b)
{
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyContent(int from, int to)
{
    if (::ftruncate(to, 0) != 0 || ::lseek(from, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

bool MakeFolder(const ConfinedEntry& entry)
{
    if (::mkdirat(entry.folder.Get(), entry.name.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return KindOf(entry) == EntryKind::Folder;
}

bool RemoveFolderTree(const ConfinedEntry& entry)
{
    return KindOf(entry) == EntryKind::Folder && RemoveTree(entry.folder.Get(), entry.name);
}

}  // namespace fileproc
