// The kill at a named write or rename (DieAtWrite.h): the process's writes
// and renames go through here before they reach the kernel.

#include "support/DieAtWrite.h"

#include "platform/HeldTemporary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Set once, before the step that writes starts, and only read afterwards.
std::function<bool(int fd)> fatalWrite;
std::function<bool(const char* to)> fatalRename;

bool SameFile(int fd, const std::string& path)
{
    struct stat written {};
    struct stat named {};
    return ::fstat(fd, &written) == 0 && ::stat(path.c_str(), &named) == 0 && written.st_dev == named.st_dev &&
           written.st_ino == named.st_ino;
}

fs::path PathOf(int fd)
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

fs::path Canonical(const std::string& folder)
{
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(folder, ec);
    return ec ? fs::path(folder) : canonical;
}

void AfterWrite(int fd, ssize_t written)
{
    if (written > 0 && fatalWrite && fatalWrite(fd))
        ::raise(SIGKILL);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, std::size_t length)
{
    const ssize_t written = ::syscall(SYS_write, fd, buffer, length);
    AfterWrite(fd, written);
    return written;
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, std::size_t length, off64_t offset)
{
    const ssize_t written = ::syscall(SYS_pwrite64, fd, buffer, length, offset);
    AfterWrite(fd, written);
    return written;
}

extern "C" int rename(const char* from, const char* to)
{
    const int result = static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
    if (result == 0 && fatalRename && fatalRename(to))
        ::raise(SIGKILL);
    return result;
}

namespace steptest {

void DieWhenRenamedTo(const std::string& file)
{
    fatalRename = [file](const char* to) { return file == to; };
}

void DieWhenWrittenIn(const std::string& folder, const std::string& name)
{
    fatalWrite = [top = Canonical(folder), name](int fd) {
        const fs::path path = PathOf(fd);
        return path.filename() == name && (path.parent_path() == top || path.parent_path().parent_path() == top);
    };
}

void DieWhenOwnTemporaryWritten(const std::string& folder, off_t bytes)
{
    fatalWrite = [top = Canonical(folder), bytes](int fd) {
        const fs::path path = PathOf(fd);
        struct stat now {};
        return path.parent_path() == top && platform::IsOwnTemporaryName(path.filename().string()) &&
               ::fstat(fd, &now) == 0 && now.st_size > bytes;
    };
}

void DieWhenRewritten(const std::string& dataFile, const std::string& keptFile)
{
    fatalWrite = [dataFile, keptFile](int fd) {
        struct stat kept {};
        return ::stat(keptFile.c_str(), &kept) == 0 && SameFile(fd, dataFile) && !SameFile(fd, keptFile);
    };
}

}  // namespace steptest
