/*
 * Takes and keeps the data file locks a step needs, and works out which folders a step must hold.
 * Take builds a local hold and passes each folder's data file to Add, which resolves a share
 * drive's path before locking; Renew is Add on a folder's current data file. WithDataFoldersWithin
 * walks each folder's tree for sub-folders that hold a data file, and ShareStepFolders feeds it
 * the local, children's and share area's folders. HoldStepData skips locking in the server modes,
 * and otherwise shows the refused folder through the notice HeldDataNotice builds.
 */
#include "dataselect/flows/DataStepHold.h"

#include "dataselect/DataFolderStatus.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataSentakuContext.h"
#include "foundation/companydata/DataInfomation.h"
#include "platform/NetworkDrive.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

std::optional<TDataStepHold> TDataStepHold::Take(const std::vector<std::string>& folders, std::string* refusedFolder)
{
    // local_ is set only here, so a default-built hold (the server modes) answers true from Add
    // and Renew without locking anything.
    TDataStepHold hold;
    hold.local_ = true;
    for (const std::string& folder : folders) {
        if (!hold.Add(DataDbFileOfFolder(folder))) {
            if (refusedFolder)
                *refusedFolder = folder;
            // The hold built so far goes out of scope here with the locks it took for earlier
            // folders.
            return std::nullopt;
        }
    }
    return hold;
}

bool TDataStepHold::Add(const std::string& file)
{
    if (!local_)
        return true;
    // A share area's file is named by its drive letter.
    std::optional<platform::DataFileLock> lock = platform::DataFileLock::Take(netdrive::ResolvePath(file));
    if (!lock)
        return false;
    // A lock returned that does not report Held is not kept, yet Add still succeeds: only a lock
    // that could not be taken at all refuses.
    if (lock->Held())
        locks_.push_back(std::move(*lock));
    return true;
}

bool TDataStepHold::Renew(const std::string& folder)
{
    // The hold of the file replaced stays in the list: it goes with the
    // step, after the new one is held.
    return Add(DataDbFileOfFolder(folder));
}

std::vector<std::string> WithDataFoldersWithin(const std::vector<std::string>& folders)
{
    std::vector<std::string> all;
    for (const std::string& folder : folders) {
        all.push_back(folder);
        // A sub-folder that cannot be read is passed over, never the rest
        // of the walk with it.
        std::error_code walking;
        fs::recursive_directory_iterator walk(netdrive::ResolvePath(folder),
                                              fs::directory_options::skip_permission_denied, walking);
        // Any error the iterator reports in walking ends this folder's walk; the folders found so
        // far stay in the list.
        for (const fs::recursive_directory_iterator end; !walking && walk != end; walk.increment(walking)) {
            std::error_code looking;
            const fs::directory_entry& entry = *walk;
            // Links, plain files and ".qhz" folders are not descended into; an entry whose status
            // cannot be read counts as no folder and is skipped the same way.
            if (entry.is_symlink(looking) || !entry.is_directory(looking) ||
                entry.path().filename().string().starts_with(".qhz")) {
                walk.disable_recursion_pending();
                continue;
            }
            // A folder is listed only when its data file is a regular file, but folders without
            // one are still walked into: for a/b/ holding a data file and a/ holding none, both
            // are walked and only a/b is added.
            if (fs::is_regular_file(DataDbFileOfFolder(entry.path().string()), looking))
                all.push_back(entry.path().string());
        }
    }
    return all;
}

std::vector<std::string> ShareStepFolders(const TDataSentakuRec& entry, const std::string& local)
{
    // Order: the local folder, the children's local paths, the share area, the children's share
    // paths; empty names are skipped, so data without a share area adds only local folders.
    std::vector<std::string> folders{local};
    for (const TDataListRec& child : entry.Children)
        if (!child.LOCALPATH.empty())
            folders.push_back(child.LOCALPATH);
    if (!entry.Data.PASNAME.empty())
        folders.push_back(entry.Data.PASNAME);
    for (const TDataListRec& child : entry.Children)
        if (!child.PASNAME.empty())
            folders.push_back(child.PASNAME);
    return WithDataFoldersWithin(folders);
}

TDataSentakuNotice HeldDataNotice(const TDataSentakuFacts& facts, const std::string& folder)
{
    TDataInfomationRec state;
    try {
        state = ReadDataFolderStatus(folder);
    } catch (const std::exception&) {
        // The box still names the folder; its holder left no readable mark.
    }
    // When the status could not be read, state keeps its defaults and only STATUS is set.
    state.STATUS = DataStatusInUse;
    return DataStatusNotice(facts, folder, state, true);
}

std::optional<TDataStepHold> HoldStepData(const std::function<void(const TDataSentakuNotice&)>& show,
                                          const TDataSentakuFacts& facts, const std::vector<std::string>& folders)
{
    if (facts.ServerMode())
        return TDataStepHold();
    std::string refused;
    std::optional<TDataStepHold> hold = TDataStepHold::Take(folders, &refused);
    // refused names the folder Take could not lock; the nullopt is passed on after the notice.
    if (!hold)
        show(HeldDataNotice(facts, refused));
    return hold;
}

std::optional<TDataStepHold> HoldStepData(TDataSentakuContext& context, const std::vector<std::string>& folders)
{
    return HoldStepData([&context](const TDataSentakuNotice& notice) { context.Screen.ShowNotice(notice); },
                        context.Facts(), folders);
}
