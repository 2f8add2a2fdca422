#include "platform/DataFileLock.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// One lock of the process on one file, with the number of holds sharing it.
struct ProcessHold {
    UniqueFd descriptor;
    int holds = 0;
};

// The files this process holds. The kernel keeps its locks per open file
// description, whatever process opened it, so only the process itself can
// know which of the locks it meets are its own: this record is of the
// process as the locks are, and lives as long as it.
struct HeldFiles {
    std::mutex mutex;
    std::map<DataFileLock::Key, ProcessHold> files;
};

HeldFiles& ProcessHolds()
{
    static HeldFiles held;
    return held;
}

DataFileLock::Key KeyOf(int fd, const std::string& file)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the state of " + file);
    return {status.st_dev, status.st_ino};
}

// The whole file, the kind of lock asked for or found.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;
    return lock;
}

// Whether a lock of another open file description (this process holds
// none of the file) is on the file: a write lock would meet any.
bool HeldByAnother(int fd, const std::string& file)
{
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot test the lock of " + file);
    return lock.l_type != F_UNLCK;
}

bool IsRefusedWrite(int error)
{
    return error == EACCES || error == EROFS || error == EPERM;
}

// The folder where the file stands (or would stand), through any link on
// the way, so that every path to one data file meets one folder.
std::string FolderOf(const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::path(file), ec);
    if (ec)
        real = fs::path(file);
    const fs::path folder = real.parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

platform::UniqueFd OpenFolder(const std::string& folder)
{
    return platform::UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
}

// Whether another open file description holds the folder's flock: a
// shared lock taken for the look meets only an exclusive one, and goes
// with the descriptor.
bool FolderHeldByAnother(int fd, const std::string& folder)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        return false;
    if (errno == EWOULDBLOCK)
        return true;
    throw std::system_error(errno, std::generic_category(), "cannot test the lock of " + folder);
}

// Takes the folder's hold into the record, or shares the record's; nullopt
// when another process holds it. Called with the record locked.
std::optional<DataFileLock::Key> TakeFolder(HeldFiles& held, UniqueFd fd, const std::string& folder)
{
    const DataFileLock::Key key = KeyOf(fd.Get(), folder);
    if (const auto found = held.files.find(key); found != held.files.end()) {
        ++found->second.holds;
        return key;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        throw std::system_error(errno, std::generic_category(), "cannot lock " + folder);
    }
    held.files.emplace(key, ProcessHold{std::move(fd), 1});
    return key;
}

// Gives one hold of the record's entry up; the lock goes with the last.
// Called with the record locked.
void ReleaseKey(HeldFiles& held, const DataFileLock::Key& key) noexcept
{
    if (const auto found = held.files.find(key); found != held.files.end() && --found->second.holds == 0)
        held.files.erase(found);
}

}  // namespace

std::optional<DataFileLock> DataFileLock::Take(const std::string& file)
{
    DataFileLock lock;
    HeldFiles& held = ProcessHolds();
    const std::string folder = FolderOf(file);
    if (UniqueFd folderFd = OpenFolder(folder)) {
        const std::lock_guard guard(held.mutex);
        lock.folder_ = TakeFolder(held, std::move(folderFd), folder);
        if (!lock.folder_)
            return std::nullopt;
    }
    short type = F_WRLCK;
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!fd && IsRefusedWrite(errno)) {
        fd.Reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        type = F_RDLCK;
    }
    if (!fd)
        return lock;
    const Key key = KeyOf(fd.Get(), file);
    const std::lock_guard guard(held.mutex);
    if (const auto found = held.files.find(key); found != held.files.end()) {
        // The descriptor opened here closes on return: that ends no lock of
        // another description.
        ++found->second.holds;
        lock.file_ = key;
        return lock;
    }
    // A read lock shares with other readers: one that any other lock
    // meets is refused first, as a write lock would be.
    if (type == F_RDLCK && HeldByAnother(fd.Get(), file))
        return std::nullopt;
    struct flock whole = WholeFile(type);
    if (::fcntl(fd.Get(), F_OFD_SETLK, &whole) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return std::nullopt;
        throw std::system_error(errno, std::generic_category(), "cannot lock " + file);
    }
    held.files.emplace(key, ProcessHold{std::move(fd), 1});
    lock.file_ = key;
    return lock;
}

DataFileHolder DataFileLock::Test(const std::string& file)
{
    const std::string folder = FolderOf(file);
    const UniqueFd folderFd = OpenFolder(folder);
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    std::optional<Key> folderKey;
    std::optional<Key> key;
    if (folderFd)
        folderKey = KeyOf(folderFd.Get(), folder);
    if (fd)
        key = KeyOf(fd.Get(), file);
    {
        HeldFiles& held = ProcessHolds();
        const std::lock_guard guard(held.mutex);
        if ((folderKey && held.files.contains(*folderKey)) || (key && held.files.contains(*key)))
            return DataFileHolder::ThisProcess;
    }
    if ((fd && HeldByAnother(fd.Get(), file)) || (folderFd && FolderHeldByAnother(folderFd.Get(), folder)))
        return DataFileHolder::AnotherProcess;
    return DataFileHolder::Nobody;
}

DataFileLock::~DataFileLock()
{
    Release();
}

DataFileLock::DataFileLock(DataFileLock&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)), folder_(std::exchange(other.folder_, std::nullopt))
{}

DataFileLock& DataFileLock::operator=(DataFileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        file_ = std::exchange(other.file_, std::nullopt);
        folder_ = std::exchange(other.folder_, std::nullopt);
    }
    return *this;
}

void DataFileLock::Release() noexcept
{
    if (!Held())
        return;
    HeldFiles& held = ProcessHolds();
    const std::lock_guard guard(held.mutex);
    // The file first: its folder, the place, is held until the file is not.
    if (file_)
        ReleaseKey(held, *file_);
    if (folder_)
        ReleaseKey(held, *folder_);
    file_.reset();
    folder_.reset();
}

}  // namespace platform
