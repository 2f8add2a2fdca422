#include "dataselect/flows/FolderContentsReplace.h"

#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool RealFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

// The copy's entries that take a place in the target, by name: a folder
// that the target holds as well is gone into, so that what only the
// target's folder holds stays where it is. A folder of the target where
// the copy has something else is never replaced, with all it holds, by a
// single entry: the paste stops before anything moved. Throws when a
// folder cannot be read, and then.
void PlanEntries(const fs::path& staged, const fs::path& target, const fs::path& relative, std::vector<fs::path>& plan)
{
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(staged / relative))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        const fs::path entry = relative.empty() ? name : relative / name;
        const bool copyFolder = RealFolder(staged / entry);
        if (RealFolder(target / entry) && !copyFolder)
            throw std::runtime_error("a folder of the target stands where the copy has a file: " +
                                     (target / entry).string());
        if (copyFolder && RealFolder(target / entry))
            PlanEntries(staged, target, entry, plan);
        else
            plan.push_back(entry);
    }
}

// Puts the copy's entries in the target's places one by one: what stands
// at an entry's place steps aside first, into a folder of ours, and all of
// it comes back when an entry does not go through. Whatever else the
// target holds is never moved.
class TEntrySwap {
public:
    TEntrySwap(fs::path staged, fs::path target, fs::path aside, TDataStepJournal* journal)
        : staged_(std::move(staged)), target_(std::move(target)), aside_(std::move(aside)), journal_(journal)
    {}

    bool MoveIn(const fs::path& entry)
    {
        if (journal_ && !journal_->Entering(staged_.string(), entry.string()))
            return false;
        entered_.push_back(entry);
        if (Exists(target_ / entry)) {
            std::error_code ec;
            fs::create_directories(aside_ / entry.parent_path(), ec);
            if (ec || !filetree::Rename(target_ / entry, aside_ / entry))
                return false;
        }
        return filetree::Rename(staged_ / entry, target_ / entry);
    }

    // The entries moved so far go back, the last first: the copy's into its
    // own folder, the target's own into their places.
    void PutBack()
    {
        for (auto entry = entered_.rbegin(); entry != entered_.rend(); ++entry) {
            if (!Exists(staged_ / *entry) && Exists(target_ / *entry))
                filetree::Rename(target_ / *entry, staged_ / *entry);
            if (!Exists(target_ / *entry) && Exists(aside_ / *entry))
                filetree::Rename(aside_ / *entry, target_ / *entry);
        }
        entered_.clear();
    }

private:
    fs::path staged_;
    fs::path target_;
    fs::path aside_;
    TDataStepJournal* journal_;
    std::vector<fs::path> entered_;
};

// Puts the whole copy in the target: false, with the target as it was,
// when it could not.
bool SwapIn(const fs::path& staged, const fs::path& target, TDataStepJournal* journal)
{
    if (!Exists(target))
        return filetree::Rename(staged, target);
    std::string aside;
    try {
        aside = NewOwnFolderBeside(target.string(), AsideHead);
    } catch (const std::exception&) {
        return false;
    }
    std::error_code ec;
    if (journal && !journal->SettingAside(aside)) {
        fs::remove(aside, ec);
        return false;
    }
    TEntrySwap swap(staged, target, aside, journal);
    bool swapped = true;
    try {
        std::vector<fs::path> plan;
        PlanEntries(staged, target, {}, plan);
        for (auto entry = plan.begin(); swapped && entry != plan.end(); ++entry)
            swapped = swap.MoveIn(*entry);
    } catch (const std::exception&) {
        swapped = false;
    }
    // Once the journal says the copy stands whole, a paste that never ends
    // keeps it; before, a later start puts the target's own back.
    if (swapped && (!journal || journal->Swapped())) {
        fs::remove_all(aside, ec);
        return true;
    }
    swap.PutBack();
    // What could not go back stays aside, for the journal's settling to
    // put back or name.
    if (filetree::HoldsOnlyFolders(aside))
        fs::remove_all(aside, ec);
    return false;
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
    // On success it holds at most the folders the target held as well.
    fs::remove_all(staged, ec);
    return copied;
}
