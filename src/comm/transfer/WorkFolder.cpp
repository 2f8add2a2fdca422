#include "comm/transfer/WorkFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace comm {

namespace {

namespace fs = std::filesystem;

// The folder opened and locked for this run; an empty handle when another
// run holds it.
platform::UniqueFd LockFolder(const std::string& folder)
{
    platform::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        fd.Reset();
    return fd;
}

// Removes the folders "<prefix>-..." of this user that no living run holds:
// what runs that were killed left, their plain backups among it.
void RemoveLeftFolders(const std::string& workFolder, const std::string& prefix)
{
    std::error_code error;
    std::vector<std::string> left;
    for (fs::directory_iterator it(workFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix + "-", 0) != 0)
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        left.push_back(it->path().string());
    }
    for (const std::string& folder : left) {
        // Held while it is emptied, so a run that starts meanwhile never
        // takes it for its own.
        const platform::UniqueFd held = LockFolder(folder);
        if (!held)
            continue;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

}  // namespace

RoadWorkFolder::RoadWorkFolder(const std::string& workFolder, const std::string& prefix)
{
    // Below an unset work folder the path would start at the root.
    if (workFolder.empty() || workFolder.front() != '/' || workFolder.find_first_not_of('/') == std::string::npos)
        return;
    std::error_code error;
    fs::create_directories(workFolder, error);
    RemoveLeftFolders(workFolder, prefix);
    // Another run's clean-up may take a folder between its making and its
    // lock (it is not held yet); a new one is drawn then.
    for (int attempt = 0; attempt < 3 && !lock_; ++attempt) {
        std::string pattern = workFolder + (workFolder.back() == '/' ? "" : "/") + prefix + "-XXXXXX";
        // mkdtemp makes it 0700, new, and ours.
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        lock_ = LockFolder(pattern);
        if (lock_)
            path_ = pattern;
    }
}

RoadWorkFolder::~RoadWorkFolder()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool RemoveIfExists(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::int64_t FileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

}  // namespace comm
