#include "dataselect/flows/FolderContentsReplace.h"

#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"

#include <exception>

namespace fs = std::filesystem;

namespace {

// Puts the copied folder in place of the target: the old one steps aside
// first, onto a name reserved for it, and comes back when the swap does not
// go through.
bool SwapIn(const fs::path& staged, const fs::path& target, TDataStepJournal* journal)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec)))
        return filetree::Rename(staged, target);
    std::string aside;
    try {
        aside = NewOwnFolderBeside(target.string(), AsideHead);
    } catch (const std::exception&) {
        return false;
    }
    // A rename onto the reserved, empty folder replaces it.
    if ((journal && !journal->SteppingAside(aside)) || !filetree::Rename(target, aside)) {
        fs::remove(aside, ec);
        return false;
    }
    if (!filetree::Rename(staged, target)) {
        filetree::Rename(aside, target);
        return false;
    }
    fs::remove_all(aside, ec);
    return true;
}

}  // namespace

bool ReplaceFolderContents(const std::string& sourceFolder, const fs::path& target, TDataStepJournal* journal)
{
    std::string staged;
    try {
        staged = NewOwnFolderBeside(target.string(), StagedHead);
    } catch (const std::exception&) {
        return false;
    }
    std::error_code ec;
    const bool copied = (!journal || journal->Staged(staged)) &&
                        ShellCopyEx(IncludePathDelim(sourceFolder) + "*", staged, FO_COPY) &&
                        SwapIn(staged, target, journal);
    if (!copied)
        fs::remove_all(staged, ec);
    return copied;
}
