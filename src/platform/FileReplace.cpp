#include "platform/FileReplace.h"

#include "platform/HeldTemporary.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

void WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "cannot write");
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A rename needs only the folder's permission, so the file's own is asked
// here: a file that may not be written is not replaced either. A file
// without any write bit is refused to every user, the administrator too,
// as a read-only file is.
void RefuseReadOnlyTarget(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return;
    if ((st.st_mode & 0222) == 0)
        throw std::system_error(EACCES, std::generic_category(), "cannot write");
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write");
}

}  // namespace

TFileReplacement::TFileReplacement(const std::string& file) : target_(file)
{
    if (std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr), &std::free); real)
        target_ = real.get();
    const auto slash = target_.rfind('/');
    folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));

    RefuseReadOnlyTarget(target_);
    // The temporary name does not grow with the target's: a name near the
    // file system's 255-byte limit would otherwise leave no room for it.
    // Held locked until it is renamed: a temporary that a killed writer left
    // is known by nobody holding it (HeldTemporary.h).
    temp_ = OwnTemporaryPattern(folder_);
    out_ = CreateHeldTemporary(temp_, 0, THoldLock::Shared);
    if (!out_)
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary file in " + folder_);
}

TFileReplacement::~TFileReplacement()
{
    if (!committed_)
        ::unlink(temp_.c_str());
}

void TFileReplacement::Write(std::string_view bytes)
{
    WriteAll(out_.Get(), bytes);
}

void TFileReplacement::Commit(mode_t mode)
{
    // The flush reports what the close would: nothing is left unwritten.
    if (::fchmod(out_.Get(), mode) != 0 || ::fsync(out_.Get()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write");
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write");
    committed_ = true;
    if (UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder)
        ::fsync(folder.Get());
}

void ReplaceFileContents(const std::string& file, std::string_view bytes, mode_t mode)
{
    TFileReplacement replacement(file);
    replacement.Write(bytes);
    replacement.Commit(mode);
}

mode_t NewFileMode()
{
    // The umask is read from the process status rather than set and put
    // back, which would open a window for other threads' files.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 0644;
}

}  // namespace platform
