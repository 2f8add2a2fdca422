/*
 * Writes into an mkstemp file next to the target and renames it over the target on Commit; the
 * destructor closes the stream and removes the temporary file unless Commit's rename succeeded.
 */
#include "comm/archive/PendingFile.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace comm {

PendingFile::PendingFile(std::string target) : target_(std::move(target))
{
    const auto slash = target_.rfind('/');
    // Uses the target's own folder, so the rename stays within one file system: "out/a.txt" gives
    // "out/.pending-XXXXXX" and "a.txt" gives "./.pending-XXXXXX".
    const std::string folder = slash == std::string::npos ? std::string(".") : target_.substr(0, slash);
    std::string pattern = folder + "/.pending-XXXXXX";
    // mkstemp rewrites the Xs in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());  // mode 0600
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary file in " + folder);
    temporary_ = name.data();
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        // Saved before close and unlink can change errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        throw std::system_error(error, std::generic_category(), "cannot open " + temporary_);
    }
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
}

PendingFile::~PendingFile()
{
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void PendingFile::Commit()
{
    // fsync runs only when fflush succeeded; errno is captured before fclose can overwrite it.
    const bool flushed = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    // Cleared so the destructor does not close the stream again; Stream() returns null from here
    // on.
    stream_ = nullptr;
    if (!flushed || !closed)
        throw std::system_error(flushed ? errno : error, std::generic_category(), "cannot write " + target_);
    // On failure committed_ stays false, and the destructor removes the temporary file.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot create " + target_);
    committed_ = true;
}

void WriteAll(std::FILE* stream, const void* data, std::size_t size, const std::string& name)
{
    // A zero size skips fwrite altogether.
    if (size > 0 && std::fwrite(data, 1, size, stream) != size)
        throw std::system_error(errno, std::generic_category(), "cannot write " + name);
}

}  // namespace comm
