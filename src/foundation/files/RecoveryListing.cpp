/*
 * Builds a TRecoveryListing by reading each folder once. The work folder's names are kept whole,
 * and the names found in every folder read are filtered through platform::IsOwnTemporaryName into
 * full temporary paths. Data roots are read only for their sub-folders. Those sub-folders are read
 * for temporaries and for their own sub-folders, which are read last along with the scope's places
 * and the parents of its files, skipping any folder already read and the work folder.
 * SweepLeftTemporaries later hands the gathered paths to platform::RemoveUnheldTemporary.
 */
#include "foundation/files/RecoveryListing.h"

#include "platform/HeldTemporary.h"
#include "platform/UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace {

std::string Plain(const std::string& folder)
{
    // The normalization is lexical only, with no links followed. It drops trailing "/" but keeps a
    // lone "/", so "/a/b/" and "/a/./b" both become "/a/b".
    std::string plain = std::filesystem::path(folder).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    return plain;
}

// One reading of folder: the names in it, and the real folders (never a
// link) among them when folders is given. Nothing when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder, std::vector<std::string>* folders)
{
    std::vector<std::string> names;
    const platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return names;
    // readdir needs a DIR, so one is built on a duplicate: closedir then closes only the copy, and
    // dir stays open for fstatat below.
    DIR* listing = ::fdopendir(::dup(dir.Get()));
    if (listing == nullptr)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (folders != nullptr) {
            bool isFolder = entry->d_type == DT_DIR;
            // When the file system gives no type, fstatat decides without following a link, so a
            // link to a folder is never taken as a folder.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                isFolder = ::fstatat(dir.Get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder)
                folders->push_back((folder == "/" ? std::string() : folder) + "/" + name);
        }
        names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

}  // namespace

TRecoveryListing::TRecoveryListing(const std::string& workFolder, const TJournalScope& scope) : workFolder_(workFolder)
{
    workNames_ = NamesIn(workFolder, nullptr);
    const auto gather = [this](const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (platform::IsOwnTemporaryName(name))
                temporaries_.push_back((folder == "/" ? std::string() : folder) + "/" + name);
    };
    gather(workFolder, workNames_);

    // A data root is no data folder itself: its folders are, and theirs (the
    // distributed children).
    std::set<std::string> first;
    for (const std::string& root : scope.Roots) {
        std::vector<std::string> folders;
        NamesIn(root, &folders);
        first.insert(folders.begin(), folders.end());
    }
    std::set<std::string> listed;
    std::set<std::string> rest;
    // One reading of each first-level folder yields both its temporaries and its sub-folders.
    // listed records the folder so the last pass does not read it again.
    for (const std::string& folder : first) {
        std::vector<std::string> children;
        gather(folder, NamesIn(folder, &children));
        listed.insert(folder);
        rest.insert(children.begin(), children.end());
    }
    rest.insert(scope.Places.begin(), scope.Places.end());
    for (const std::string& file : scope.Files)
        rest.insert(std::filesystem::path(file).parent_path().string());
    for (const std::string& folder : rest)
        if (!listed.contains(folder) && Plain(folder) != Plain(workFolder))
            gather(folder, NamesIn(folder, nullptr));
}

void TRecoveryListing::SweepLeftTemporaries() const noexcept
{
    for (const std::string& path : temporaries_)
        platform::RemoveUnheldTemporary(path);
}
