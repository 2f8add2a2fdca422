#include "dataselect/flows/FolderContentsReplace.h"

#include "foundation/companydata/DataStepJournal.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FileTree.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/WorkJournal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* CopyFailed = "データのコピーに失敗しました。\r貼り付け処理を中止しました。";
constexpr const char* JournalFailed = "貼り付けの記録を書き込めませんでした。";
constexpr const char* CopyOpened = "貼り付けるデータを他のプログラムが開いたため、貼り付け先を残して中止しました。";

// A paste that must stop before anything moved, and why (as the user is
// told).
class TPasteRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string SystemReason(int error)
{
    return "(" + std::string(std::strerror(error)) + ")";
}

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

// The mount a path lies on, never through a link: the mount's id where the
// system tells it (a bind mount of the same file system is another mount,
// which no rename crosses), else the device. Empty when it cannot be read.
std::optional<std::uint64_t> MountOf(const fs::path& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &st) != 0)
        return std::nullopt;
    if ((st.stx_mask & STATX_MNT_ID) != 0)
        return st.stx_mnt_id;
    return (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
}

// Whether folder is a mount point: what is made beside it, or in the folder
// that holds it, can never be renamed into it.
bool IsMountPoint(const fs::path& folder)
{
    const std::optional<std::uint64_t> own = MountOf(folder);
    const std::optional<std::uint64_t> parent = MountOf(folder / "..");
    return !own || !parent || *own != *parent;
}

std::string MountPointRefusal(const fs::path& folder)
{
    return "貼り付け先のフォルダはほかのドライブ（マウントポイント）のため、データを移せません。\r" + folder.string();
}

// The copy's entries that take a place in the target, by name: a folder
// that the target holds as well is gone into, so that what only the
// target's folder holds stays where it is. Throws TPasteRefused before
// anything moved where the paste cannot go through whole: a folder of the
// target where the copy has something else is never replaced, with all it
// holds, by a single entry; nor is a file of the target replaced by a
// folder (the office's file would be gone); a link of the copy has no
// identity the journal could know it by; and no entry is moved across a
// mount. Throws other exceptions when a folder cannot be read.
class TPastePlan {
public:
    TPastePlan(fs::path staged, fs::path target, fs::path source)
        : staged_(std::move(staged)), target_(std::move(target)), source_(std::move(source))
    {
        Add({});
    }

    const std::vector<TPasteEntry>& Entries() const { return entries_; }

private:
    void Add(const fs::path& relative)
    {
        std::vector<fs::path> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(staged_ / relative))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        for (const fs::path& name : names) {
            const fs::path entry = relative.empty() ? name : relative / name;
            std::error_code ec;
            const fs::file_status copy = fs::symlink_status(staged_ / entry, ec);
            if (fs::is_symlink(copy))
                throw TPasteRefused("貼り付け元のシンボリックリンクは貼り付けられません。\r" +
                                    (source_ / entry).string());
            const bool copyFolder = fs::is_directory(copy);
            if (!Exists(target_ / entry)) {
                entries_.push_back({entry.string(), false});
                continue;
            }
            const bool targetFolder = RealFolder(target_ / entry);
            if (targetFolder && !copyFolder)
                throw TPasteRefused(
                    "貼り付け先のフォルダと同じ名前のファイルが貼り付け元にあるため、"
                    "フォルダを残して中止しました。\r" +
                    (target_ / entry).string());
            if (!targetFolder && copyFolder)
                throw TPasteRefused(
                    "貼り付け先のファイルと同じ名前のフォルダが貼り付け元にあるため、"
                    "ファイルを残して中止しました。\r" +
                    (target_ / entry).string());
            if (!copyFolder) {
                entries_.push_back({entry.string(), true});
                continue;
            }
            if (IsMountPoint(target_ / entry))
                throw TPasteRefused(MountPointRefusal(target_ / entry));
            Add(entry);
        }
    }

    fs::path staged_;
    fs::path target_;
    fs::path source_;  // as the user knows the copy's entries
    std::vector<TPasteEntry> entries_;
};

// Puts the copy's entries in the target's places one by one: what stands
// at an entry's place steps aside first, into a folder of ours, and all of
// it comes back when an entry does not go through. Whatever else the
// target holds is never moved.
class TEntrySwap {
public:
    TEntrySwap(fs::path staged, fs::path target, fs::path aside)
        : staged_(std::move(staged)), target_(std::move(target)), aside_(std::move(aside))
    {}

    // Empty when the entry took its place; else why not.
    std::string MoveIn(const TPasteEntry& planned)
    {
        const fs::path entry(planned.Path);
        entered_.push_back(entry);
        if (Exists(target_ / entry)) {
            // Something the plan did not see came since: it stays the
            // target's.
            if (!planned.Replaces)
                return "貼り付け中に貼り付け先に同じ名前のものができたため中止しました。\r" +
                       (target_ / entry).string();
            std::error_code ec;
            fs::create_directories(aside_ / entry.parent_path(), ec);
            if (ec)
                return "貼り付け先のデータを退避できません。" + SystemReason(ec.value()) + "\r" +
                       (target_ / entry).string();
            if (!filetree::Rename(target_ / entry, aside_ / entry))
                return "貼り付け先のデータを退避できません。" + SystemReason(errno) + "\r" + (target_ / entry).string();
            touched_.insert((aside_ / entry).parent_path());
        }
        if (!filetree::Rename(staged_ / entry, target_ / entry))
            return "貼り付けるデータを移せません。" + SystemReason(errno) + "\r" + (target_ / entry).string();
        touched_.insert((target_ / entry).parent_path());
        return {};
    }

    // The folders the entries were renamed into, flushed: the journal may
    // say the copy stands whole only once the renames are on the disk.
    void Flush() const
    {
        for (const fs::path& folder : touched_)
            FlushFolder(folder.string());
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
    std::vector<fs::path> entered_;
    std::set<fs::path> touched_;
};

// Puts the whole copy in the target; not done, with the target as it was,
// when it could not.
TContentsReplaced SwapIn(const fs::path& staged, const fs::path& target, const fs::path& source,
                         TDataStepJournal* journal)
{
    if (!Exists(target)) {
        if (filetree::Rename(staged, target))
            return {true, {}};
        return {false, "貼り付けるデータを移せません。" + SystemReason(errno) + "\r" + target.string()};
    }
    std::vector<TPasteEntry> plan;
    try {
        plan = TPastePlan(staged, target, source).Entries();
    } catch (const TPasteRefused& refused) {
        return {false, refused.what()};
    } catch (const std::exception& e) {
        return {false, std::string("貼り付けるデータを確認できません。\r") + e.what()};
    }
    std::string aside;
    try {
        aside = NewOwnFolderBeside(target.string(), AsideHead);
    } catch (const std::exception& e) {
        return {false, std::string("貼り付け先のデータを退避するフォルダを作れません。\r") + e.what(),
                SystemCauseOf(e)};
    }
    std::error_code ec;
    std::string failure;
    if (journal)
        failure = journal->EntriesPlanned(staged.string(), aside, plan);
    if (!failure.empty()) {
        fs::remove(aside, ec);
        return {false, failure};
    }
    TEntrySwap swap(staged, target, aside);
    for (auto entry = plan.begin(); failure.empty() && entry != plan.end(); ++entry)
        failure = swap.MoveIn(*entry);
    // Once the journal says the copy stands whole, a paste that never ends
    // keeps it; before, a later start puts the target's own back.
    if (failure.empty()) {
        swap.Flush();
        if (!journal || journal->Swapped()) {
            fs::remove_all(aside, ec);
            return {true, {}};
        }
        failure = JournalFailed;
    }
    swap.PutBack();
    // What could not go back stays aside, for the journal's settling to
    // put back or name.
    if (filetree::HoldsOnlyFolders(aside))
        fs::remove_all(aside, ec);
    return {false, failure};
}

}  // namespace

TContentsReplaced ReplaceFolderContents(const std::string& sourceFolder, const fs::path& target,
                                        TDataStepJournal* journal,
                                        const std::function<bool(const fs::path&)>& beforeSwap)
{
    // Decided before anything is made or copied.
    if (Exists(target) && IsMountPoint(target))
        return {false, MountPointRefusal(target)};
    std::string staged;
    try {
        staged = NewOwnFolderBeside(target.string(), StagedHead);
    } catch (const std::exception& e) {
        return {false, std::string("貼り付け先の隣に作業用のフォルダを作れません。\r") + e.what(), SystemCauseOf(e)};
    }
    TContentsReplaced result;
    if (journal && !journal->Staged(staged)) {
        result.Reason = JournalFailed;
    } else if (ShellCopyEx(IncludePathDelim(sourceFolder) + "*", staged, FO_COPY)) {
        if (beforeSwap && !beforeSwap(staged))
            result.Reason = CopyOpened;
        else
            result = SwapIn(staged, target, ExcludePathDelim(sourceFolder), journal);
    }
    // On success it holds at most the folders the target held as well.
    std::error_code ec;
    fs::remove_all(staged, ec);
    return result;
}

std::string PasteFolderOf(const std::string& folder)
{
    return filetree::Canonical(folder).string();
}

std::string PasteFailureText(const TContentsReplaced& failure)
{
    const std::string text =
        failure.Reason.empty() ? std::string(CopyFailed) : std::string(CopyFailed) + "\r" + failure.Reason;
    return LedByKnownCause(failure.Cause, text);
}
