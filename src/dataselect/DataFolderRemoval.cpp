/*
 * Removes a data set from its folder by working through file descriptors. RemoveDataFolder
 * resolves a linked folder to its target, opens it without following links and hands it to
 * TRemoval. TRemoval deletes the merged children's data, then the database, then the other
 * data-owned names, and records each path in Removed, Kept or Failed. Every open below the top
 * folder is done by name relative to its parent descriptor and is refused when it meets a link or
 * another device. RemoveEmptied takes the folder itself, and then a dangling link to it, only when
 * the database went, nothing failed and nothing was kept.
 */
#include "dataselect/DataFolderRemoval.h"

#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/XdgTrash.h"
#include "foundation/program/InstallationNames.h"
#include "platform/HeldTemporary.h"
#include "platform/OpenFolderEntries.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;
using platform::UniqueFd;

namespace {

// A restore's folder name is RestoringHead followed by exactly this many characters of any kind; a
// longer or shorter name with that head does not match.
constexpr std::size_t RandomPart = 6;

bool IsRestoringName(std::string_view name)
{
    return name.size() == RestoringHead.size() + RandomPart && name.starts_with(RestoringHead);
}

std::string Reason(int error)
{
    return std::strerror(error);
}

// Builds paths for the result lists only. At the root "/" it gives "/name" rather than "//name".
std::string Below(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// False both when the folder has entries and when it cannot be listed, so a listing failure never
// leads to removing a folder.
bool IsEmpty(int folder)
{
    const auto names = platform::NamesInOpenFolder(folder);
    return names && names->empty();
}

// The folder below parent by its name, never through a link, and only on
// the file system given.
UniqueFd OpenFolderBelow(int parent, const std::string& name, dev_t device)
{
    // O_NOFOLLOW refuses a link standing in name's place, and the device check refuses a mount
    // below the folder. Either case gives an empty descriptor, which callers record as Kept.
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0 || st.st_dev != device)
        return {};
    return fd;
}

class TRemoval {
public:
    TRemoval(TDataFolderRemoval& out, TRemovalBy by, dev_t device) : out_(out), by_(by), device_(device) {}

    // Takes the data's own from the open folder, merged children (names of
    // folders in it) first; false when the data stays: a child's data or
    // the database could not go. Once the database went, the rest of the
    // data's own files are each tried, whatever one of them does.
    bool Clear(int folder, const std::string& path, const std::vector<std::string>& children)
    {
        // The names are read at removal time. Each entry that may go is examined again (opened or
        // stat'ed) before anything is removed, so it is judged as it is now.
        const auto listed = platform::NamesInOpenFolder(folder);
        if (!listed) {
            const int error = errno;
            out_.Failed.push_back(path + ": " + Reason(error));
            return false;
        }
        const std::vector<std::string>& names = *listed;
        // Only names that are both listed here and among children are descended into; a child name
        // absent from the folder is skipped.
        for (const std::string& name : names) {
            if (std::find(children.begin(), children.end(), name) != children.end() && !ClearFolder(folder, path, name))
                return false;
        }
        // The database first: where it stays, the data stays whole.
        if (std::find(names.begin(), names.end(), DataDbFileName) != names.end() &&
            !RemoveOwn(folder, path, DataDbFileName))
            return false;
        // A name that is not the data's own is kept untouched. A failure of the remaining own
        // files is recorded in Failed but neither stops the loop nor changes the true result.
        for (const std::string& name : names) {
            if (name == DataDbFileName || std::find(children.begin(), children.end(), name) != children.end())
                continue;
            if (!IsDataOwnName(name)) {
                out_.Kept.push_back(Below(path, name));
                continue;
            }
            RemoveOwn(folder, path, name);
        }
        return true;
    }

private:
    // A folder of the data's (a merged child, a restore's own folder): its
    // own files, then the folder when nothing else is left in it.
    bool ClearFolder(int parent, const std::string& parentPath, const std::string& name)
    {
        const std::string path = Below(parentPath, name);
        // A child that is missing, is a link or lies on another device is kept and counts as
        // success, so it does not stop the parent's removal.
        const UniqueFd folder = OpenFolderBelow(parent, name, device_);
        if (!folder) {
            out_.Kept.push_back(path);
            return true;
        }
        // No children are passed down, so inside a child only a restore's folder is descended
        // into, through RemoveOwn.
        if (!Clear(folder.Get(), path, {}))
            return false;
        // The folder goes only when clearing left it empty. Otherwise, or when unlinkat fails, it
        // stays without being listed in Kept or Failed.
        if (IsEmpty(folder.Get()) && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0)
            out_.Removed.push_back(path);
        return true;
    }

    bool RemoveOwn(int folder, const std::string& folderPath, const std::string& name)
    {
        const std::string path = Below(folderPath, name);
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW stats a link itself, so a link under an own name is removed as a
        // link and its target is left alone. A name that vanished since the listing counts as
        // already gone.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT)
                return true;
            out_.Failed.push_back(path + ": " + Reason(error));
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            // Only a restore's folder is ours as a folder; a folder under a
            // file's name is the office's.
            if (!IsRestoringName(name)) {
                out_.Kept.push_back(path);
                return true;
            }
            return ClearFolder(folder, folderPath, name);
        }
        // Only regular files and links on the folder's device may go; device files, sockets and
        // entries on another file system are kept.
        if (st.st_dev != device_ || (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))) {
            out_.Kept.push_back(path);
            return true;
        }
        if (platform::IsOwnTemporaryName(name) && platform::IsTemporaryHeld(folder, name)) {
            out_.Kept.push_back(path);
            return true;
        }
        // Only regular files go to the trash; a link is always unlinked, even in Trash mode.
        if (by_ == TRemovalBy::Trash && S_ISREG(st.st_mode)) {
            try {
                xdgtrash::MoveToTrash(path);
            } catch (const std::exception& e) {
                out_.Failed.push_back(path + ": " + e.what());
                return false;
            }
        } else if (::unlinkat(folder, name.c_str(), 0) != 0) {
            const int error = errno;
            out_.Failed.push_back(path + ": " + Reason(error));
            return false;
        }
        out_.Removed.push_back(path);
        return true;
    }

    TDataFolderRemoval& out_;
    TRemovalBy by_;
    dev_t device_;
};

std::string WithoutTrailingDelim(std::string path)
{
    // Strips trailing slashes but keeps a lone "/": "a/b//" becomes "a/b" and "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Removes the emptied folder from its parent, and the link that led there.
void RemoveEmptied(const std::string& named, int folder, TDataFolderRemoval& out)
{
    const fs::path path(out.Folder);
    // Opens the parent of the worked folder, which is the link's target when the folder was
    // linked. Any step that fails below returns without recording anything.
    const UniqueFd parent(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat held {};
    struct stat there {};
    // Still the folder that was emptied under that name.
    if (!parent || ::fstat(folder, &held) != 0 ||
        ::fstatat(parent.Get(), path.filename().c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        held.st_dev != there.st_dev || held.st_ino != there.st_ino || !IsEmpty(folder) ||
        ::unlinkat(parent.Get(), path.filename().c_str(), AT_REMOVEDIR) != 0)
        return;
    out.Removed.push_back(out.Folder);
    out.FolderRemoved = true;
    if (!out.Linked)
        return;
    struct stat link {};
    std::error_code ec;
    // The link goes only while it is still a link and no longer leads anywhere, that is, it
    // dangles because the folder went. A link that now leads to a live place stays.
    if (::lstat(named.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !fs::exists(named, ec) &&
        ::unlink(named.c_str()) == 0)
        out.Removed.push_back(named);
}

}  // namespace

bool IsDataOwnName(std::string_view name)
{
    const std::string text(name);
    return text == DataDbFileName || text == DataIniFileName || IsSetAsideName(DataDbFileName, text) ||
           IsRestoringName(name) || platform::IsOwnTemporaryName(name);
}

std::vector<std::string> MergedChildNames(const std::string& folder, const std::vector<std::string>& children)
{
    std::vector<std::string> names;
    // Paths are compared lexically after trimming, without resolving links. For example,
    // "/data/a/" and "/data/a/./b" give the name "b"; a grandchild or a folder elsewhere gives no
    // name.
    const fs::path parent = fs::path(WithoutTrailingDelim(folder)).lexically_normal();
    for (const std::string& child : children) {
        const fs::path normal = fs::path(WithoutTrailingDelim(child)).lexically_normal();
        if (normal.has_filename() && normal.parent_path() == parent)
            names.push_back(normal.filename().string());
    }
    return names;
}

std::string LinkedFolderTarget(const std::string& folder)
{
    const std::string named = WithoutTrailingDelim(folder);
    std::error_code ec;
    // An empty name or a folder that is not a link gives empty. canonical resolves every link on
    // the way, and a target that does not exist gives empty through ec.
    if (named.empty() || !fs::is_symlink(named, ec))
        return {};
    const fs::path reached = fs::canonical(named, ec);
    return ec ? std::string() : reached.string();
}

TDataFolderRemoval RemoveDataFolder(const std::string& folder, const std::vector<std::string>& mergedChildren,
                                    TRemovalBy by) noexcept
{
    TDataFolderRemoval out;
    try {
        const std::string named = WithoutTrailingDelim(folder);
        out.Folder = named;
        struct stat st {};
        // A missing folder counts as both folder and data removed. An empty name is recorded as
        // failed instead, with ENOENT's text.
        if (named.empty() || ::lstat(named.c_str(), &st) != 0) {
            const int error = named.empty() ? ENOENT : errno;
            // Nothing there: nothing of the data is left to take.
            if (!named.empty() && error == ENOENT)
                out.FolderRemoved = out.DataRemoved = true;
            else
                out.Failed.push_back(named + ": " + Reason(error));
            return out;
        }
        if (S_ISLNK(st.st_mode)) {
            out.Linked = true;
            // From here on, out.Folder is the target and the result paths name it. named keeps the
            // link path for MergedChildNames and RemoveEmptied.
            out.Folder = LinkedFolderTarget(named);
            if (out.Folder.empty()) {
                out.Failed.push_back(named + ": " + Reason(ENOENT));
                return out;
            }
        }
        // O_NOFOLLOW refuses a link put at the target's last component after it was resolved. The
        // fstat result's device becomes the one TRemoval keeps to.
        const UniqueFd fd(::open(out.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd || ::fstat(fd.Get(), &st) != 0) {
            const int error = errno;
            out.Failed.push_back(out.Folder + ": " + Reason(error));
            return out;
        }
        TRemoval removal(out, by, st.st_dev);
        // Children are matched against the name as given, not the target, so paths registered
        // through the link still match.
        out.DataRemoved = removal.Clear(fd.Get(), out.Folder, MergedChildNames(named, mergedChildren));
        if (out.DataRemoved && out.Done() && out.Kept.empty())
            RemoveEmptied(named, fd.Get(), out);
    } catch (const std::exception& e) {
        out.Failed.push_back(out.Folder + ": " + e.what());
    }
    return out;
}
