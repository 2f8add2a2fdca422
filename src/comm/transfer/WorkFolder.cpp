#include "comm/transfer/WorkFolder.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace comm {

bool MakePrivateFolder(const std::string& folder)
{
    // Below an unset work folder the path would start at the root.
    if (folder.empty() || folder.front() != '/' || folder.rfind('/') == 0)
        return false;
    std::error_code error;
    const std::filesystem::path path(folder);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

bool FileExists(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

bool RemoveIfExists(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::int64_t FileSize(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

WorkFolderCleanup::~WorkFolderCleanup()
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) || it->is_symlink(error))
            ::unlink(it->path().c_str());
}

}  // namespace comm
