#pragma once
// Temporary files that show whether their maker still lives.
//
// A step that writes a file whole writes it first under a temporary name
// beside it and renames it into place at the end. A step that is killed
// leaves the temporary behind, a full copy of the data. The maker holds a
// lock (flock) on its temporary from the moment it exists until it is
// renamed or removed, and the system drops the lock when the maker dies: a
// temporary nobody holds is a left one and may go; one that is held belongs
// to a live step and stays.

#include "platform/UniqueFd.h"

#include <string>
#include <string_view>

namespace platform {

// The pattern of a temporary of this program in folder: ".qhztmp-" and six
// characters that the making fills in. Data folders and the work folder are
// shared with the user and his other programs (a sync tool's own temporary,
// a file another program writes), so a temporary of ours bears a name that
// nothing else makes, and a sweep takes nothing but names of exactly that
// form.
std::string OwnTemporaryPattern(const std::string& folder);

// Whether name is exactly the form OwnTemporaryPattern makes.
bool IsOwnTemporaryName(std::string_view name);

// Removes from folder the temporaries of ours that no live step holds
// (killed steps' leftovers); anything else in the folder is never touched.
void RemoveLeftOwnTemporaries(const std::string& folder) noexcept;

enum class THoldLock { Shared, Exclusive };

// Makes a new file from pattern (whose last six characters before the
// suffixLength last ones are "XXXXXX", replaced by the file's name), with
// mode 0600, and locks it. A remover that took the new file for a left one
// between its making and the lock is noticed, and another name is made.
// Returns the descriptor (open for reading and writing, closed on exec), or
// an invalid one with errno set; pattern holds the path made.
UniqueFd CreateHeldTemporary(std::string& pattern, int suffixLength, THoldLock lock);

// Removes path when it is a regular file of this user, not a link, that no
// process holds locked. True when it was removed.
bool RemoveUnheldTemporary(const std::string& path);

}  // namespace platform
