#pragma once
// Where the server's file procedures may act: inside the data root, the
// folder that holds the system database (SYSDIR), and in the data places
// 1-99 beside it (the root's name followed by two digits, "data01" ...),
// and nowhere else.
//
// A path is accepted only when it is absolute, has no "." or ".." part, and
// names a place strictly below the data root (or a data place, the place
// folder itself included). It is then reached folder by folder from a
// descriptor of the root, never following a symbolic link: a link anywhere
// in the path refuses it, and a folder swapped for a link while the
// procedure runs cannot lead the operation out, because what was checked
// is the open folder the operation then uses.
//
// A path that may not be used is refused with the reason, which the
// procedures raise as an error: a client must be able to tell a refusal
// (a confinement that names another root, an escape attempt) from a file
// that is simply not there.

#include "platform/UniqueFd.h"

#include <filesystem>
#include <optional>
#include <string>

namespace fileproc {

// The last part of a confined path and the open folder it lies in.
struct ConfinedEntry {
    platform::UniqueFd folder;
    std::string name;
};

enum class MissingFolders { Refuse, Create };

// What a path reaches: the entry, or nothing when a folder on the way is
// missing (and not to be created) or not a folder; refused, with the
// reason, when the path is not confined to the root, a part on the way is a
// symbolic link, or the root itself cannot be opened.
struct Reached {
    std::optional<ConfinedEntry> entry;
    std::string refusal;  // empty unless refused

    bool Refused() const { return !refusal.empty(); }
};

Reached ReachConfined(const std::string& path, const std::filesystem::path& root, MissingFolders missing);

}  // namespace fileproc
