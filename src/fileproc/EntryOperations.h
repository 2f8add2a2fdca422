#pragma once
// The file operations of the server's routines on a confined entry (an
// open folder and a name in it, PathConfinement.h). None follows a
// symbolic link: a link is neither a file nor a folder here, and removing
// data removes a link under a data file's name, never what it leads to.

#include "PathConfinement.h"

namespace fileproc {

enum class EntryKind { Missing, File, Folder, Other };

EntryKind KindOf(const ConfinedEntry& entry);

// The entry's file opened for reading; empty when it is not a regular file.
platform::UniqueFd OpenFileForReading(const ConfinedEntry& entry);
// The entry's file opened for writing, created when missing (never
// truncated here); empty when that fails or it is not a regular file.
platform::UniqueFd OpenFileForWriting(const ConfinedEntry& entry);
// Whether two open descriptors are the same file.
bool SameFile(int a, int b);
// Replaces the content of to with the content of from.
bool CopyContent(int from, int to);
// Writes all of the bytes.
bool WriteAll(int fd, const char* bytes, std::size_t size);

// Creates the folder (its parents were made by the walk); true when it is
// a folder afterwards.
bool MakeFolder(const ConfinedEntry& entry);
// Removes the data set in the folder and nothing else of it: the data's
// own files (DataOwnNames.h), then the folder itself only when that
// emptied it. A folder below, data in it or not, stays: the data merged
// under a data set is removed by naming each child folder in a call of its
// own. Nothing on another file system is touched and no link is followed.
// True when every file of the data went, whether or not the folder stayed
// for what else it holds; the database goes first, and where it cannot go
// nothing else of the folder goes.
bool RemoveDataFolder(const ConfinedEntry& entry);

}  // namespace fileproc
