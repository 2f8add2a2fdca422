/*
 * Writes the dump through one stdio stream with a 1 MiB buffer the object owns. Every public
 * writer ends in Write, which throws once the stream is closed or a write falls short. Only Close
 * reports whether buffered data reached the disk; the destructor closes without checking.
 */
#include "comm/webanalysis/DumpFile.h"

#include "platform/Cp932.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace webanalysis {

namespace {
constexpr std::size_t BufferSize = 1 << 20;

std::runtime_error WriteError(const std::string& path)
{
    return std::runtime_error(std::string(std::strerror(errno)) + "\r\n\"" + path + "\"");
}
}  // namespace

DumpFile::DumpFile(const std::string& path) : path_(path), buffer_(new char[BufferSize])
{
    // The dump holds the company's books in plain text: only this user
    // reads it, also where an earlier file of that name was open to others.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The mode given to open applies only when the file is created, so fchmod narrows an existing
    // file too. O_NOFOLLOW refuses a symbolic link at path. On a failed fchmod or fdopen the
    // descriptor is closed and file_ stays null.
    if (fd >= 0 && (::fchmod(fd, 0600) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr))
        ::close(fd);
    if (!file_)
        throw std::runtime_error(std::string(std::strerror(errno)) + "\r\n\"" + path + "\"が使用中です。");
    // setvbuf must come before any other operation on the stream.
    std::setvbuf(file_, buffer_.get(), _IOFBF, BufferSize);
}

DumpFile::~DumpFile()
{
    if (file_)
        std::fclose(file_);
}

void DumpFile::Write(std::string_view bytes)
{
    if (!file_)
        throw std::runtime_error("closed: \"" + path_ + "\"");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw WriteError(path_);
}

void DumpFile::SystemLine(std::string_view utf8)
{
    Write(cp932::FromUtf8(utf8));
    LineBreak();
}

void DumpFile::Utf8(std::string_view utf8)
{
    Write(utf8);
}

void DumpFile::Utf8Line(std::string_view utf8)
{
    Write(utf8);
    LineBreak();
}

void DumpFile::RawLine(std::string_view bytes)
{
    Write(bytes);
    LineBreak();
}

void DumpFile::LineBreak()
{
    Write("\r\n");
}

void DumpFile::Close()
{
    std::FILE* file = file_;
    // file_ is cleared first, so after a throw the object counts as closed and the destructor does
    // not close the stream again.
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed)
        throw WriteError(path_);
}

}  // namespace webanalysis
