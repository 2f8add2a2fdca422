#include "foundation/files/WorkJournal.h"

#include "foundation/files/PrivateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Locks the new journal, writes its lines and flushes it with its folder; a
// journal that cannot be written whole is removed.
platform::UniqueFd FillJournal(platform::UniqueFd lock, const std::string& path, const std::vector<std::string>& lines)
{
    try {
        ::flock(lock.Get(), LOCK_EX | LOCK_NB);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        if (::write(lock.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw TPrivateFileError("cannot write " + path + ": " +
                                    std::error_code(errno, std::generic_category()).message());
        FlushFileBytes(lock.Get(), path);
    } catch (...) {
        std::error_code ec;
        fs::remove(path, ec);
        throw;
    }
    FlushFolder(fs::path(path).parent_path().string());
    return lock;
}

}  // namespace

platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines)
{
    return FillJournal(CreatePrivateFile(path), path, lines);
}

platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path)
{
    platform::UniqueFd lock = CreateUniquePrivateFile(folder, prefix, suffix, path);
    return FillJournal(std::move(lock), path, lines);
}

std::vector<TLeftJournal> LeftWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    std::vector<TLeftJournal> left;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        platform::UniqueFd lock(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC));
        // Locked: the journal of a run that is still going.
        if (!lock || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        TLeftJournal journal{entry.path().string(), {}, std::move(lock), entry.last_write_time(ec)};
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            journal.Lines.push_back(std::move(line));
        left.push_back(std::move(journal));
    }
    return left;
}

void FlushFolder(const std::string& folder) noexcept
{
    const platform::UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}
