#include "EntryOperations.h"

#include "DataOwnNames.h"
#include "platform/OpenFolderEntries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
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

class DataRemoval {
public:
    explicit DataRemoval(dev_t device) : device_(device) {}

    // The data in the folder below parent, then the folder when that
    // emptied it; a folder on another file system is left alone.
    bool ClearFolder(int parent, const std::string& name)
    {
        const platform::UniqueFd folder(
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!folder || ::fstat(folder.Get(), &info) != 0)
            return false;
        if (info.st_dev != device_)
            return true;
        if (!Clear(folder.Get()))
            return false;
        const auto left = platform::NamesInOpenFolder(folder.Get());
        if (left && left->empty())
            ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        return true;
    }

private:
    // The data's own files in the open folder, the database first: where
    // it stays, the data stays whole and nothing else goes. Once it went,
    // each other file of the data's is tried, whatever one of them does.
    // A folder below is never the data's but a restore's own: merged data
    // below is removed by the client naming each child, since only the
    // data list knows which folders are children and which are another
    // company's data kept there.
    bool Clear(int folder)
    {
        const auto listed = platform::NamesInOpenFolder(folder);
        if (!listed)
            return false;
        const std::vector<std::string>& names = *listed;
        const std::string database(DataDbName);
        if (std::find(names.begin(), names.end(), database) != names.end() && !RemoveOwn(folder, database))
            return false;
        bool all = true;
        for (const std::string& name : names)
            if (name != database && IsDataOwnName(name) && !RemoveOwn(folder, name))
                all = false;
        return all;
    }

    bool RemoveOwn(int folder, const std::string& name)
    {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (info.st_dev != device_)
            return true;
        // Only a restore's folder is the data's as a folder; a folder under
        // a file's name is somebody else's.
        if (S_ISDIR(info.st_mode))
            return !IsRestoringName(name) || ClearFolder(folder, name);
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
            return true;
        if (IsTemporaryName(name) && platform::IsTemporaryHeld(folder, name))
            return true;
        return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    }

    dev_t device_;
};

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

bool RemoveDataFolder(const ConfinedEntry& entry)
{
    if (KindOf(entry) != EntryKind::Folder)
        return false;
    struct stat folder {};
    if (::fstatat(entry.folder.Get(), entry.name.c_str(), &folder, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return DataRemoval(folder.st_dev).ClearFolder(entry.folder.Get(), entry.name);
}

}  // namespace fileproc
