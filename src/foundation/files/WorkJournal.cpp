#include "foundation/files/WorkJournal.h"

#include "foundation/files/PrivateFile.h"
#include "platform/HeldTemporary.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw TPrivateFileError(what + " " + path + ": " + std::error_code(errno, std::generic_category()).message());
}

void WriteAll(int fd, const std::string& text, const std::string& path)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// The hidden file a journal is written under, made and locked; its path
// goes to hidden.
platform::UniqueFd CreateHidden(std::string& hidden, int suffixLength)
{
    platform::UniqueFd fd = platform::CreateHeldTemporary(hidden, suffixLength, platform::THoldLock::Exclusive);
    if (!fd)
        Fail("cannot create a file in", fs::path(hidden).parent_path().string());
    return fd;
}

// Writes the lines to the hidden journal and flushes them; the hidden file
// is removed when they cannot be written whole.
void Fill(int fd, const std::string& hidden, const std::vector<std::string>& lines)
{
    try {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        WriteAll(fd, text, hidden);
        FlushFileBytes(fd, hidden);
    } catch (...) {
        ::unlink(hidden.c_str());
        throw;
    }
}

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

bool Named(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

std::string Reason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// Reads at most limit bytes of fd into text; the system's error, or 0.
int ReadBounded(int fd, std::size_t limit, std::string& text)
{
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, text.data() + got, limit - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return 0;
}

std::vector<std::string> CutLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// Looks at one entry named like a journal without trusting it: never
// through a link, never waiting on a FIFO, never reading more than a
// journal's size.
TFoundJournal LookAt(const fs::path& path)
{
    TFoundJournal found;
    found.Path = path.string();
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        found.Refusal = Reason(errno);
        return found;
    }
    if (S_ISLNK(named.st_mode)) {
        found.Refusal = "a symbolic link";
        return found;
    }
    if (!S_ISREG(named.st_mode)) {
        found.Refusal = "not a regular file";
        return found;
    }
    if (named.st_uid != ::geteuid()) {
        found.Refusal = "another user's file";
        return found;
    }
    platform::UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        found.Refusal = "cannot be opened: " + Reason(errno);
        return found;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
        found.Refusal = "changed while it was looked at";
        return found;
    }
    std::error_code ec;
    found.Written = fs::last_write_time(path, ec);
    found.Live = ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > WorkJournalMaxBytes) {
        found.Refusal = "larger than a journal (" + std::to_string(st.st_size) + " bytes)";
        if (!found.Live)
            found.Lock = std::move(fd);
        return found;
    }
    if (const int error = ReadBounded(fd.Get(), WorkJournalMaxBytes, found.Text); error != 0) {
        found.Refusal = "cannot be read: " + Reason(error);
        found.Text.clear();
    }
    found.Lines = CutLines(found.Text);
    if (!found.Live)
        found.Lock = std::move(fd);
    return found;
}

}  // namespace

platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines)
{
    std::string hidden =
        (fs::path(path).parent_path() / ("." + fs::path(path).filename().string() + ".XXXXXX")).string();
    platform::UniqueFd lock = CreateHidden(hidden, 0);
    Fill(lock.Get(), hidden, lines);
    if (::rename(hidden.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        Fail("cannot create", path);
    }
    FlushFolder(FolderOf(path));
    return lock;
}

platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path)
{
    for (;;) {
        std::string hidden = folder + "/." + prefix + "XXXXXX" + suffix;
        platform::UniqueFd lock = CreateHidden(hidden, static_cast<int>(suffix.size()));
        Fill(lock.Get(), hidden, lines);
        // The journal's name is the hidden one without its dot; never over
        // another journal.
        path = folder + "/" + fs::path(hidden).filename().string().substr(1);
        if (::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            FlushFolder(folder);
            return lock;
        }
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        if (error != EEXIST)
            Fail("cannot create", path);
    }
}

void AddWorkJournalLine(int fd, const std::string& path, const std::string& line)
{
    if (::lseek(fd, 0, SEEK_END) < 0)
        Fail("cannot write", path);
    WriteAll(fd, line + "\n", path);
    FlushFileBytes(fd, path);
}

std::vector<TFoundJournal> FindWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    std::vector<TFoundJournal> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (Named(entry.path().filename().string(), prefix, suffix))
            found.push_back(LookAt(entry.path()));
    return found;
}

std::vector<TLeftJournal> LeftWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    std::vector<TLeftJournal> left;
    for (TFoundJournal& journal : FindWorkJournals(folder, prefix, suffix))
        if (!journal.Live && journal.Refusal.empty())
            left.push_back({journal.Path, std::move(journal.Lines), std::move(journal.Lock), journal.Written});
    return left;
}

void RemoveUnfinishedWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    const std::string hiddenPrefix = "." + std::string(prefix);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(hiddenPrefix) && name.find(suffix) != std::string::npos)
            platform::RemoveUnheldTemporary(entry.path().string());
    }
}

void FlushFolder(const std::string& folder) noexcept
{
    const platform::UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}
