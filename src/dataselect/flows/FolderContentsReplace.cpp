#include "dataselect/flows/FolderContentsReplace.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"

namespace fs = std::filesystem;

namespace {

// Puts the copied folder in place of the target: the old one steps aside
// first and comes back when the swap does not go through.
bool SwapIn(const fs::path& staged, const fs::path& target)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec)))
        return filetree::Rename(staged, target);
    // The names a paste that never ends leaves behind, which the next start
    // knows (DataStepJournal.cpp).
    const fs::path aside = target.string() + ".replaced";
    fs::remove_all(aside, ec);
    if (!filetree::Rename(target, aside))
        return false;
    if (!filetree::Rename(staged, target)) {
        filetree::Rename(aside, target);
        return false;
    }
    fs::remove_all(aside, ec);
    return true;
}

}  // namespace

bool ReplaceFolderContents(const std::string& sourceFolder, const fs::path& target)
{
    const fs::path staged = target.parent_path() / ("." + target.filename().string() + ".pasting");
    std::error_code ec;
    fs::remove_all(staged, ec);
    fs::create_directories(staged, ec);
    const bool copied =
        !ec && ShellCopyEx(IncludePathDelim(sourceFolder) + "*", staged.string(), FO_COPY) && SwapIn(staged, target);
    if (!copied)
        fs::remove_all(staged, ec);
    return copied;
}
