#pragma once
// A work journal: a few lines in the work folder that name what a piece of
// work set aside before it changed a database, so that a run that ends
// before its work does (a kill, a closed terminal, a power cut) is found and
// put right at the next start.
//
// A journal is written whole and on the disk, with its folder, before the
// work goes on, and it stays locked (flock) while the process that wrote it
// lives. A journal that nobody holds is therefore a left one; whoever takes
// it holds its lock until it has dealt with it, so that two starts never put
// the same data back twice, and a live run's journal is never taken.

#include "platform/UniqueFd.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Makes the journal at path anew, as a private file, holding the lines (each
// ended by "\n"), locked by the descriptor it returns and flushed to the
// disk with its folder. Throws TPrivateFileError, leaving no journal, when
// it cannot.
platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines);

// The same under a new name in folder: prefix + six random characters +
// suffix, whose path goes to path.
platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path);

// A journal that an interrupted run left, locked for its taker.
struct TLeftJournal {
    std::string Path;
    std::vector<std::string> Lines;
    platform::UniqueFd Lock;
    std::filesystem::file_time_type Written;
};

// The journals in folder named prefix + ... + suffix that no live run holds,
// each locked for the caller. A folder that cannot be read has none.
std::vector<TLeftJournal> LeftWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix);

// Flushes a folder's entries (a file made, renamed or removed in it) to the
// disk; a folder that cannot be opened is passed over.
void FlushFolder(const std::string& folder) noexcept;
