#pragma once
// The desktop's own names for the user's folders: the file user-dirs.dirs
// in the configuration home, which the desktop's folder settings write, e.g.
//   XDG_DOCUMENTS_DIR="$HOME/Dokumente"
// Values are quoted and either "$HOME/..." or absolute; anything else is not
// a folder of that format and is skipped, as the desktop's own readers do.

#include <string>

namespace folders {

// The folder that the line `<name>="..."` of <configHome>/user-dirs.dirs
// gives ("$HOME" standing for home), without a trailing "/"; when a name
// stands on several lines the last counts. Empty when the file cannot be
// read or has no such line.
std::string XdgUserDir(const std::string& configHome, const std::string& home, const std::string& name);

}  // namespace folders
