#include "platform/DataFileLock.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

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

}  // namespace

std::optional<DataFileLock> DataFileLock::Take(const std::string& file)
{
    short type = F_WRLCK;
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!fd && IsRefusedWrite(errno)) {
        fd.Reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        type = F_RDLCK;
    }
    if (!fd)
        return DataFileLock();
    const Key key = KeyOf(fd.Get(), file);
    HeldFiles& held = ProcessHolds();
    const std::lock_guard guard(held.mutex);
    if (const auto found = held.files.find(key); found != held.files.end()) {
        // The descriptor opened here closes on return: that ends no lock of
        // another description.
        ++found->second.holds;
        return DataFileLock(key);
    }
    // A read lock shares with other readers: one that any other lock
    // meets is refused first, as a write lock would be.
    if (type == F_RDLCK && HeldByAnother(fd.Get(), file))
        return std::nullopt;
    struct flock lock = WholeFile(type);
    if (::fcntl(fd.Get(), F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return std::nullopt;
        throw std::system_error(errno, std::generic_category(), "cannot lock " + file);
    }
    held.files.emplace(key, ProcessHold{std::move(fd), 1});
    return DataFileLock(key);
}

DataFileHolder DataFileLock::Test(const std::string& file)
{
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return DataFileHolder::Nobody;
    const Key key = KeyOf(fd.Get(), file);
    {
        HeldFiles& held = ProcessHolds();
        const std::lock_guard guard(held.mutex);
        if (held.files.contains(key))
            return DataFileHolder::ThisProcess;
    }
    return HeldByAnother(fd.Get(), file) ? DataFileHolder::AnotherProcess : DataFileHolder::Nobody;
}

DataFileLock::~DataFileLock()
{
    Release();
}

DataFileLock::DataFileLock(DataFileLock&& other) noexcept : key_(std::exchange(other.key_, std::nullopt)) {}

DataFileLock& DataFileLock::operator=(DataFileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        key_ = std::exchange(other.key_, std::nullopt);
    }
    return *this;
}

void DataFileLock::Release() noexcept
{
    if (!key_)
        return;
    HeldFiles& held = ProcessHolds();
    const std::lock_guard guard(held.mutex);
    if (const auto found = held.files.find(*key_); found != held.files.end() && --found->second.holds == 0)
        held.files.erase(found);
    key_.reset();
}

}  // namespace platform
