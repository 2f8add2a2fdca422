/*
 * Implements the private-file helpers on raw descriptors. Fail turns the current errno into a
 * TPrivateFileError naming the path, and WriteAll loops until every byte is written, so each
 * public function either finishes or throws. CreatePrivateFile and CreateUniquePrivateFile return
 * an owning descriptor. WritePrivateFile builds on CreatePrivateFile and closes the descriptor
 * itself, so that a deferred write error still surfaces. CopyFileBytes tries the in-kernel copy
 * first, falls back to a read/write loop, and then optionally fsyncs through FlushFileBytes.
 */
#include "foundation/files/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    // errno is read when the exception is built, so Fail must be called right after the failing
    // system call, before anything else can change errno.
    throw TPrivateFileError(what + " " + path + ": " + std::strerror(errno));
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& path)
{
    // Short writes are normal, so the loop advances by what was written: with 10 bytes to write
    // and 4 written, the next pass writes the remaining 6. EINTR retries without moving forward.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot write", path);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

platform::UniqueFd CreatePrivateFile(const std::string& path)
{
    // The old entry is removed first, and the open then uses O_EXCL and O_NOFOLLOW, so a link or
    // file planted between the two calls makes the open fail rather than be written through.
    // ENOENT only means there was nothing to remove.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail("cannot remove the old", path);
    platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        Fail("cannot create", path);
    return fd;
}

void WritePrivateFile(const std::string& path, std::string_view bytes)
{
    platform::UniqueFd fd = CreatePrivateFile(path);
    WriteAll(fd.Get(), bytes.data(), bytes.size(), path);
    // A write the system defers can still fail at the close.
    if (::close(fd.Release()) != 0)
        Fail("cannot write", path);
}

platform::UniqueFd CreateUniquePrivateFile(const std::string& folder, const std::string& prefix,
                                           const std::string& suffix, std::string& path)
{
    std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    // mkstemps makes the file exclusively, with mode 0600.
    platform::UniqueFd fd(::mkstemps(pattern.data(), static_cast<int>(suffix.size())));
    if (!fd)
        Fail("cannot create a file in", folder);
    ::fcntl(fd.Get(), F_SETFD, FD_CLOEXEC);
    // path is assigned only once the file exists, so a throw leaves the caller's string unchanged.
    path = pattern;
    return fd;
}

void FlushFileBytes(int fd, const std::string& name)
{
    if (::fsync(fd) != 0)
        Fail("cannot write", name);
}

void CopyFileBytes(int source, int target, const std::string& sourceName, const std::string& targetName,
                   TCopyFlush flush)
{
    // The kernel copies without passing the bytes through this process; a
    // file system or a pair of files it cannot serve so says before the
    // first byte, and the plain copy takes over from there.
    bool inKernel = true;
    while (inKernel) {
        // Each call asks for up to 1 GiB from the current offsets of both descriptors. A positive
        // count loops for more, and 0 means the source is at its end.
        const ssize_t got = ::copy_file_range(source, nullptr, target, nullptr, std::size_t{1} << 30, 0);
        if (got > 0)
            continue;
        if (got == 0)
            break;
        if (errno == EINTR)
            continue;
        // Any other errno, a full disk for example, is a real failure and throws instead of
        // falling back.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
            Fail("cannot copy to " + targetName + " from", sourceName);
        inKernel = false;
    }
    if (!inKernel) {
        // The fallback uses a 1 MiB buffer and reads from the source's current offset.
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t got = ::read(source, buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                Fail("cannot read", sourceName);
            }
            if (got == 0)
                break;
            WriteAll(target, buffer.data(), static_cast<std::size_t>(got), targetName);
        }
    }
    // With TCopyFlush::None the caller is left to flush the target, or not.
    if (flush == TCopyFlush::ToDisk)
        FlushFileBytes(target, targetName);
}
