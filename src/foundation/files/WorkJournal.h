#pragma once
// A work journal: a few lines in the work folder that name what a piece of
// work set aside before it changed a database, so that a run that ends
// before its work does (a kill, a closed terminal, a power cut) is found and
// put right at the next start.
//
// A journal appears whole: it is written under a hidden name, flushed to
// the disk and locked (flock), and only then renamed to its journal name,
// so that no reader ever takes a journal being written for a cut one. It
// stays locked while the process that wrote it lives. A journal that nobody
// holds is therefore a left one; whoever takes it holds its lock until it
// has dealt with it, so that two starts never put the same data back twice,
// and a live run's journal is never taken.
//
// What lies in the work folder under a journal's name is not trusted: it is
// opened without following a link and without waiting (a FIFO never blocks
// the reader), and read only when it is a regular file of this user of a
// journal's size at most; anything else is handed back refused, unread.

#include "platform/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The most a journal holds; a larger file is refused without being read.
inline constexpr std::size_t WorkJournalMaxBytes = 16 * 1024;

// Makes the journal at path anew, as a private file, holding the lines (each
// ended by "\n"), locked by the descriptor it returns and flushed to the
// disk with its folder. Throws TPrivateFileError, leaving no journal, when
// it cannot.
platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines);

// The same under a new name in folder: prefix + six random characters +
// suffix, whose path goes to path.
platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path);

// Adds a line to the journal open as fd and flushes it to the disk: the
// state its work has reached. Throws TPrivateFileError when it cannot.
void AddWorkJournalLine(int fd, const std::string& path, const std::string& line);

// An entry of the work folder named like a journal.
struct TFoundJournal {
    std::string Path;
    // Empty when the journal was read; else why it was not (a link, not a
    // regular file, another user's, too large, cannot be opened).
    std::string Refusal;
    // Held by a live run (read, but not taken).
    bool Live = false;
    std::string Text;                // as read, at most WorkJournalMaxBytes
    std::vector<std::string> Lines;  // Text cut at each "\n"
    platform::UniqueFd Lock;         // taken, open for reading and writing (not when live or refused)
    std::filesystem::file_time_type Written;
};

// Every entry in folder named prefix + ... + suffix, each left one locked
// for the caller. A folder that cannot be read has none.
std::vector<TFoundJournal> FindWorkJournals(const std::string& folder, std::string_view prefix,
                                            std::string_view suffix);

// A journal that an interrupted run left, locked for its taker.
struct TLeftJournal {
    std::string Path;
    std::vector<std::string> Lines;
    platform::UniqueFd Lock;
    std::filesystem::file_time_type Written;
};

// The journals in folder that no live run holds and that could be read
// (FindWorkJournals), each locked for the caller.
std::vector<TLeftJournal> LeftWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix);

// Removes from folder the hidden files that journals are written under
// before they appear, left by runs killed while writing one (no live run
// holds them).
void RemoveUnfinishedWorkJournals(const std::string& folder, std::string_view prefix, std::string_view suffix);

// Flushes a folder's entries (a file made, renamed or removed in it) to the
// disk; a folder that cannot be opened is passed over.
void FlushFolder(const std::string& folder) noexcept;
