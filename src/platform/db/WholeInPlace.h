#pragma once
// Puts a file or folder in place whole: made under a temporary name beside
// its target and renamed, so that another process sees it complete or not
// at all. Processes that lay out the same Firebird root at the same time
// rely on it.

#include <filesystem>
#include <functional>

namespace db {

// A name beside target that no other process picks.
std::filesystem::path TemporarySibling(const std::filesystem::path& target);

// make(temporary) fills a new file or folder at temporary; it is then
// renamed to target. A target that is there already, or appears meanwhile,
// wins and make's work is removed. What make throws is passed on, its work
// removed.
void MakeWholeInPlace(const std::filesystem::path& target,
                      const std::function<void(const std::filesystem::path& temporary)>& make);

}  // namespace db
