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
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Set before the step that writes starts; read by every write and rename,
// the engine's threads' included, so under the lock.
std::shared_mutex pointMutex;
// The predicates are set by the steptest functions and cleared once an action has run.
std::function<bool(int fd)> fatalWrite;
std::function<bool(const char* to)> fatalRename;
// What runs at the point in place of the kill, once; spent once it ran, so
// that another thread's call that matched meanwhile goes on as well.
std::function<void()> action;
// Only ActInsteadOfDying clears it. After an action has run, later points return early in
// AtThePoint until ActInsteadOfDying is called again.
bool spent = false;

// Compares device and inode, so another path to the same file still matches, and a file renamed
// away no longer matches its old name.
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
    // On error the error_code overload returns an empty path, whose empty filename matches no
    // predicate.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

fs::path Canonical(const std::string& folder)
{
    std::error_code ec;
    // Folders are made canonical because the /proc links hold resolved absolute paths. If that
    // fails, the folder is used as given.
    const fs::path canonical = fs::weakly_canonical(folder, ec);
    return ec ? fs::path(folder) : canonical;
}

// Runs the action set for the point, or kills the process; a point whose
// action ran is spent.
void AtThePoint()
{
    std::function<void()> act;
    {
        const std::unique_lock guard(pointMutex);
        if (spent)
            return;
        // With no action set, the process dies here while holding the lock.
        if (!action)
            ::raise(SIGKILL);
        // The action runs outside the lock, and the predicates are cleared first. The action's own
        // writes then pass through WriteMatches without deadlocking on the non-recursive mutex,
        // and they no longer match.
        act = std::exchange(action, {});
        spent = true;
        fatalWrite = nullptr;
        fatalRename = nullptr;
    }
    act();
}

bool WriteMatches(int fd)
{
    const std::shared_lock guard(pointMutex);
    return fatalWrite && fatalWrite(fd);
}

bool RenameMatches(const char* to)
{
    const std::shared_lock guard(pointMutex);
    return fatalRename && fatalRename(to);
}

void AfterWrite(int fd, ssize_t written)
{
    // Failed or zero-byte writes never trigger; the kill comes only after bytes have reached the
    // file.
    if (written > 0 && WriteMatches(fd))
        AtThePoint();
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, std::size_t length)
{
    // The raw syscall is used because ::write here would resolve to this very function and
    // recurse.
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
    // renameat with AT_FDCWD on both sides behaves as rename. Only a successful rename is checked.
    const int result = static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
    if (result == 0 && RenameMatches(to))
        AtThePoint();
    return result;
}

namespace steptest {

void ActInsteadOfDying(std::function<void()> act)
{
    const std::unique_lock guard(pointMutex);
    action = std::move(act);
    // Reset here so that the new action can run once.
    spent = false;
}

void DieWhenRenamedTo(const std::string& file)
{
    const std::unique_lock guard(pointMutex);
    // Exact string comparison with the path as the program passes it, with no canonicalizing.
    fatalRename = [file](const char* to) { return file == to; };
}

void DieWhenWrittenIn(const std::string& folder, const std::string& name)
{
    const std::unique_lock guard(pointMutex);
    fatalWrite = [top = Canonical(folder), name](int fd) {
        const fs::path path = PathOf(fd);
        // Matches top/name or top/any/name, but nothing deeper.
        return path.filename() == name && (path.parent_path() == top || path.parent_path().parent_path() == top);
    };
}

void DieWhenOwnTemporaryWritten(const std::string& folder, off_t bytes)
{
    const std::unique_lock guard(pointMutex);
    fatalWrite = [top = Canonical(folder), bytes](int fd) {
        const fs::path path = PathOf(fd);
        struct stat now {};
        // The match is strictly past bytes: with bytes 4096, the write that brings the size to
        // 5000 triggers, but one that ends at exactly 4096 does not.
        return path.parent_path() == top && platform::IsOwnTemporaryName(path.filename().string()) &&
               ::fstat(fd, &now) == 0 && now.st_size > bytes;
    };
}

void DieWhenJournalSays(const std::string& folder, const std::string& head, const std::string& line)
{
    const std::unique_lock guard(pointMutex);
    // The line is matched with its newline: "done" becomes "done\n", 5 bytes.
    fatalWrite = [top = Canonical(folder), head, ending = line + "\n"](int fd) {
        const fs::path path = PathOf(fd);
        if (path.parent_path() != top || !path.filename().string().starts_with(head))
            return false;
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_size < static_cast<off_t>(ending.size()))
            return false;
        std::string last(ending.size(), '\0');
        // pread leaves the file offset alone. For a 20-byte file it reads bytes 15 to 19, and they
        // must equal the ending.
        return ::pread(fd, last.data(), last.size(), now.st_size - static_cast<off_t>(ending.size())) ==
                   static_cast<ssize_t>(last.size()) &&
               last == ending;
    };
}

void DieWhenRewritten(const std::string& dataFile, const std::string& keptFile)
{
    const std::unique_lock guard(pointMutex);
    fatalWrite = [dataFile, keptFile](int fd) {
        struct stat kept {};
        // Until keptFile exists, nothing matches. After the old file was set aside under that
        // name, writes to its inode are excluded, and only the new file at dataFile's name
        // triggers.
        return ::stat(keptFile.c_str(), &kept) == 0 && SameFile(fd, dataFile) && !SameFile(fd, keptFile);
    };
}

}  // namespace steptest
