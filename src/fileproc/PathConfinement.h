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

// The entry the path names below root; nothing when the path is not
// confined to it, a folder on the way is missing (and not to be created),
// or a part on the way is a symbolic link or not a folder.
std::optional<ConfinedEntry> ReachConfined(const std::string& path, const std::filesystem::path& root,
                                           MissingFolders missing);

}  // namespace fileproc
