/*
 * A journal is written to a locked temporary, filled, fsynced, renamed to its name, and then the
 * folder is fsynced, so a reader sees either no journal or a whole one. The returned descriptor
 * keeps the temporary's hold, and AddWorkJournalLines appends events through it. ReadWorkJournals
 * picks names of the form prefix plus six alphanumerics plus suffix and looks at each without
 * following links. It tries a non-blocking flock, splits the text at WorkJournalEnd, lets the form
 * check it, and sorts it into Live, Left or Refused. Refused journals are renamed aside with a
 * date stamp and told together by TJournalRefusals::Tell.
 */
#include "foundation/files/WorkJournal.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/PrivateFile.h"
#include "foundation/files/RecoveryListing.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/HeldTemporary.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    // errno must still hold the failing call's error here, which is why WriteWorkJournal and
    // WriteNewWorkJournal restore it after their unlink.
    throw TPrivateFileError(what + " " + path + ": " + std::error_code(errno, std::generic_category()).message());
}

void WriteAll(int fd, const std::string& text, const std::string& path)
{
    std::size_t done = 0;
    // done counts the bytes already written, and EINTR retries the same remainder.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// The temporary a journal is written under in folder, made and locked; its
// path goes to hidden. One that a killed writer left is swept as every
// temporary of ours is.
platform::UniqueFd CreateHidden(const std::string& folder, std::string& hidden)
{
    hidden = platform::OwnTemporaryPattern(folder);
    platform::UniqueFd fd = platform::CreateHeldTemporary(hidden, 0, platform::THoldLock::Exclusive);
    if (!fd)
        Fail("cannot create a file in", folder);
    return fd;
}

// Writes the lines to the hidden journal and flushes them; the hidden file
// is removed when they cannot be written whole.
void Fill(int fd, const std::string& hidden, const std::vector<std::string>& lines)
{
    try {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        WriteAll(fd, text, hidden);
        FlushFileBytes(fd, hidden);
    } catch (...) {
        ::unlink(hidden.c_str());
        throw;
    }
}

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

// Exactly the form WriteNewWorkJournal makes: prefix, six letters or
// digits, suffix.
bool Named(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    // The length is checked first: with prefix "j" and suffix ".txt", only 11-character names
    // pass, such as "j" plus "a1B2c3" plus ".txt".
    if (name.size() != prefix.size() + 6 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view middle = name.substr(prefix.size(), 6);
    return std::all_of(middle.begin(), middle.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::string Reason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// Reads at most limit bytes of fd, whose size was size, into text; the
// system's error, or 0. Room is made for what the file held, not for the
// limit: a kind's limit may be large.
int ReadBounded(int fd, std::size_t size, std::size_t limit, std::string& text)
{
    text.assign(std::min(size, limit), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file grew since its size was taken: read on to the limit.
            if (text.size() >= limit)
                break;
            // The buffer grows in steps of 4096 bytes, capped at the limit: with a size of 200 and
            // a limit of 300 it goes from 200 straight to 300, and reading stops there.
            text.resize(std::min(limit, text.size() + 4096));
        }
        // pread at offset got leaves the descriptor's own offset untouched.
        const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A return of 0 is end of file, so a file that shrank since its size was taken simply
        // yields fewer bytes.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return 0;
}

std::vector<std::string> CutLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Splits on "\n" without keeping it: "a\nb\n" and "a\nb" both give a and b, and "a\n\nb" gives
    // a, an empty line and b. Any "\r" stays in the line.
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// An entry of the work folder named like a journal, as found.
struct TFoundJournal {
    std::string Path;
    // Empty when the journal was read; else why it was not (a link, not a
    // regular file, another user's, too large, cannot be opened).
    std::string Refusal;
    bool Live = false;  // held by a live run: read, but not taken
    std::string Text;   // as read, at most the kind's limit
    // Holds the opened descriptor, and with it the flock taken in LookAt, only when the journal
    // was not live. It is empty otherwise.
    platform::UniqueFd Lock;
    // file_time_type::min() when the time cannot be read.
    fs::file_time_type Written;
};

// Looks at one entry named like a journal without trusting it: never
// through a link, never waiting on a FIFO, never reading more than
// maxBytes.
TFoundJournal LookAt(const fs::path& path, std::size_t maxBytes)
{
    TFoundJournal found;
    found.Path = path.string();
    struct stat named {};
    // lstat comes first, so a link is judged as a link and not by its target.
    if (::lstat(path.c_str(), &named) != 0) {
        found.Refusal = Reason(errno);
        return found;
    }
    if (S_ISLNK(named.st_mode)) {
        found.Refusal = "記録がシンボリックリンクです";
        return found;
    }
    if (!S_ISREG(named.st_mode)) {
        found.Refusal = "記録が通常のファイルではありません";
        return found;
    }
    if (named.st_uid != ::geteuid()) {
        found.Refusal = "記録がほかのユーザーのファイルです";
        return found;
    }
    // O_NONBLOCK keeps the open from waiting if a FIFO replaced the file after the lstat, and
    // O_NOFOLLOW makes the open fail on a link swapped in the same way.
    platform::UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        found.Refusal = "記録を開けません: " + Reason(errno);
        return found;
    }
    struct stat st {};
    // Matching device and inode against the lstat result proves that the descriptor is the file
    // that was checked, not one put in its place meanwhile.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
        found.Refusal = "記録が読み取り中に変わりました";
        return found;
    }
    std::error_code ec;
    found.Written = fs::last_write_time(path, ec);
    // A lock that cannot be taken at once means another process holds the file. A lock that is
    // taken stays on fd, which then goes to Lock.
    found.Live = ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
    // A negative size, or one above maxBytes, is refused before anything is read, and the size is
    // quoted in the refusal.
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > maxBytes) {
        found.Refusal = "記録が大きすぎます (" + std::to_string(st.st_size) + " バイト)";
        if (!found.Live)
            found.Lock = std::move(fd);
        return found;
    }
    if (const int error = ReadBounded(fd.Get(), static_cast<std::size_t>(st.st_size), maxBytes, found.Text);
        error != 0) {
        found.Refusal = "記録を読めません: " + Reason(error);
        // A read error leaves no partial text behind, so half a file is never split or described.
        found.Text.clear();
    }
    if (!found.Live)
        found.Lock = std::move(fd);
    return found;
}

bool HasControl(const std::string& text)
{
    // Control characters are the bytes below 0x20 plus DEL. Tab and "\r" count too, so a line
    // holding either is refused.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// A journal's text as its record and its events; empty when it is whole,
// else why not.
std::string SplitForm(const std::string& text, std::vector<std::string>& record, std::vector<std::string>& events)
{
    std::vector<std::string> lines = CutLines(text);
    // A last line without its end is an event a kill cut short.
    if (!text.empty() && text.back() != '\n')
        lines.pop_back();
    // Lines before the first WorkJournalEnd are the record and lines after it are the events. A
    // journal without that line counts as cut short.
    const auto end = std::find(lines.begin(), lines.end(), WorkJournalEnd);
    if (end == lines.end())
        return "記録が途中で切れています";
    // An empty line anywhere, in the record or in the events, refuses the whole journal.
    if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); }))
        return "記録に空の行があります";
    if (std::any_of(lines.begin(), lines.end(), HasControl))
        return "記録に制御文字があります";
    record.assign(lines.begin(), end);
    events.assign(end + 1, lines.end());
    return {};
}

std::string DateStamp()
{
    // Local time as year, month, day, a dash, then hour, minute and second: fifteen characters.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void Tell(const std::string& text) noexcept
{
    // Any failure to show the message is swallowed, as Tell is noexcept.
    try {
        ShowUserMessage(text, TMsgDlgType::mtWarning);
    } catch (...) {
    }
}

void Refuse(TJournalRefusals& refused, const std::string& path, const std::string& reason,
            const std::string& description) noexcept
{
    // When the rename aside fails, the refusal is recorded under the journal's own path, so it is
    // still reported.
    std::string aside = path;
    try {
        aside = RenameAsideWithDate(path);
    } catch (const std::exception&) {
    }
    try {
        refused.Add(aside, reason, description);
    } catch (...) {
    }
}

std::string Described(const TJournalForm& form, const std::string& text) noexcept
{
    if (!form.Describe)
        return {};
    try {
        // A trailing "\r" is stripped from each line before Describe sees it, and any exception
        // from Describe yields no description.
        std::vector<std::string> lines = CutLines(text);
        for (std::string& line : lines)
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        return form.Describe(lines);
    } catch (...) {
        return {};
    }
}

// A path a journal names as this program writes one: absolute, no ".",
// "..", doubled or trailing "/", no control character.
bool IsPlainPath(const std::string& path)
{
    // "/a/b" passes, while "/", "/a/b/", "/a//b" and "/a/../b" fail: the size must exceed 1 and
    // lexically_normal must give back the same text.
    return path.size() > 1 && path.front() == '/' && path.back() != '/' && !HasControl(path) &&
           fs::path(path).lexically_normal().string() == path;
}

std::string Plain(const std::string& path)
{
    std::string normal = fs::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

}  // namespace

bool TJournalScope::HoldsFolder(const std::string& folder) const
{
    // Only paths in exactly the plain form that this program writes can be held.
    if (!IsPlainPath(folder))
        return false;
    const fs::path real = filetree::Canonical(folder);
    for (const std::string& root : Roots) {
        const std::string plainRoot = Plain(root);
        // A root itself is never held, only what lies below it. The test is made twice, on the
        // names as written and on the canonical paths, so a link inside a root that leads outside
        // it fails the second test.
        if (folder != plainRoot && filetree::IsSameOrInside(fs::path(folder), fs::path(plainRoot))) {
            const fs::path realRoot = filetree::Canonical(plainRoot);
            if (real != realRoot && filetree::IsSameOrInside(real, realRoot))
                return true;
        }
    }
    for (const std::string& place : Places) {
        const fs::path realPlace = filetree::Canonical(Plain(place));
        // A place is held only as itself. The folder must name the place, plainly or as its
        // canonical path, and must also resolve to the same canonical path.
        if ((folder == Plain(place) || fs::path(folder) == realPlace) && real == realPlace)
            return true;
    }
    return false;
}

bool TJournalScope::HoldsFile(const std::string& file) const
{
    if (!IsPlainPath(file))
        return false;
    // Listed files match by exact plain name. Any other file is held when its folder is.
    for (const std::string& one : Files)
        if (file == Plain(one))
            return true;
    return HoldsFolder(fs::path(file).parent_path().string());
}

platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines)
{
    std::string hidden;
    platform::UniqueFd lock = CreateHidden(FolderOf(path), hidden);
    Fill(lock.Get(), hidden, lines);
    // The rename replaces any journal already at path. errno is restored after the unlink so that
    // Fail reports the rename's error.
    if (::rename(hidden.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        Fail("cannot create", path);
    }
    // fsyncing the folder makes the rename itself durable.
    FlushFolder(FolderOf(path));
    return lock;
}

platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path)
{
    for (;;) {
        std::string hidden;
        platform::UniqueFd lock = CreateHidden(folder, hidden);
        Fill(lock.Get(), hidden, lines);
        // The journal's name takes the temporary's six characters; never
        // over another journal.
        path = folder + "/" + prefix + hidden.substr(hidden.size() - 6) + suffix;
        if (::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            FlushFolder(folder);
            return lock;
        }
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        // EEXIST means another journal already has that name, so the loop makes a fresh temporary
        // and tries again. Any other error throws.
        if (error != EEXIST)
            Fail("cannot create", path);
    }
}

void AddWorkJournalLine(int fd, const std::string& path, const std::string& line)
{
    AddWorkJournalLines(fd, path, {line});
}

void AddWorkJournalLines(int fd, const std::string& path, const std::vector<std::string>& lines)
{
    // Seeks to the end so the lines are appended whatever the descriptor's offset is, and they are
    // fsynced before returning.
    if (::lseek(fd, 0, SEEK_END) < 0)
        Fail("cannot write", path);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    WriteAll(fd, text, path);
    FlushFileBytes(fd, path);
}

TJournalsRead ReadWorkJournals(const std::string& folder, const TJournalForm& form, const TJournalScope& scope)
{
    // With an empty scope the listing reads only the work folder. Its temporaries are swept after
    // the journals are read, and only those that no live step holds.
    const TRecoveryListing listing(folder, TJournalScope{});
    TJournalsRead read = ReadWorkJournals(folder, listing.WorkNames(), form, scope);
    listing.SweepLeftTemporaries();
    return read;
}

TJournalsRead ReadWorkJournals(const std::string& folder, const std::vector<std::string>& names,
                               const TJournalForm& form, const TJournalScope& scope)
{
    TJournalsRead read;
    std::vector<fs::path> named;
    for (const std::string& name : names)
        if (Named(name, form.Prefix, form.Suffix))
            named.push_back(fs::path(folder) / name);
    // Sorted by path, so journals are handled in name order.
    std::sort(named.begin(), named.end());
    for (const fs::path& path : named) {
        // Settled and gone since the folder was listed: nothing to refuse.
        if (std::error_code gone; !fs::exists(fs::symlink_status(path, gone)))
            continue;
        TFoundJournal found = LookAt(path, form.MaxBytes);
        // The lock moves into the journal here and follows it into whichever list it ends in.
        TReadJournal journal{found.Path, {}, {}, std::move(found.Lock), found.Written};
        std::string problem = found.Refusal;
        if (problem.empty())
            problem = SplitForm(found.Text, journal.Record, journal.Events);
        std::vector<std::string> folders;
        std::vector<std::string> files;
        if (problem.empty() && form.Check)
            problem = form.Check(journal.Record, journal.Events, folders, files);
        bool outside = false;
        if (problem.empty())
            outside =
                std::any_of(folders.begin(), folders.end(),
                            [&](const std::string& f) { return !scope.HoldsFolder(f); }) ||
                std::any_of(files.begin(), files.end(), [&](const std::string& f) { return !scope.HoldsFile(f); });
        // A live journal is never refused or renamed. A sound one inside the scope is reported as
        // Live, and any other is passed over.
        if (found.Live) {
            // Another process's step: its data is busy, whatever it is.
            if (problem.empty() && !outside)
                read.Live.push_back(std::move(journal));
            continue;
        }
        if (problem.empty() && outside) {
            // In a partial scope, a journal reaching outside it is neither refused nor kept. It
            // and its lock are dropped at the end of this pass, so a later read with a wider scope
            // can take it.
            if (!scope.Whole)
                continue;  // the lock goes with the journal: left for later
            problem = "データの場所の外を指しています";
        }
        if (!problem.empty()) {
            // The lock is released before the journal is renamed aside, and AllSound turns false
            // on any refusal.
            journal.Lock.Reset();
            Refuse(read.Refused, journal.Path, problem, Described(form, found.Text));
            read.AllSound = false;
            continue;
        }
        // Only a sound journal that no other process holds and that lies inside the scope reaches
        // Left, carrying this process's lock.
        read.Left.push_back(std::move(journal));
    }
    return read;
}

void RefuseWorkJournal(TReadJournal& journal, const std::string& reason, const std::string& description) noexcept
{
    // The refusal goes into a list local to this call, and Tell is not called on it here.
    TJournalRefusals refused;
    RefuseWorkJournal(refused, journal, reason, description);
}

void RefuseWorkJournal(TJournalRefusals& refused, TReadJournal& journal, const std::string& reason,
                       const std::string& description) noexcept
{
    journal.Lock.Reset();
    Refuse(refused, journal.Path, reason, description);
}

TJournalRefusals::TJournalRefusals(TJournalRefusals&& other) noexcept : refusals_(std::move(other.refusals_))
{
    // Clearing the moved-from list keeps its refusals from being told a second time.
    other.refusals_.clear();
}

void TJournalRefusals::Add(std::string path, std::string reason, std::string description)
{
    refusals_.push_back({std::move(path), std::move(reason), std::move(description)});
}

void TJournalRefusals::Tell() noexcept
{
    if (refusals_.empty())
        return;
    try {
        std::string text = "中断された処理の記録を使えないため、データを元に戻していません。";
        if (refusals_.size() > 1)
            text += "（" + std::to_string(refusals_.size()) + " 件）";
        // At most NamedInFull refusals are told in full, separated by a blank line. The rest are
        // counted, followed by the folder of the last one: with five refusals and NamedInFull at
        // 3, three are detailed, then a count of 2.
        for (std::size_t i = 0; i < refusals_.size() && i < NamedInFull; ++i) {
            const TRefusal& one = refusals_[i];
            if (i > 0)
                text += "\r";
            text += "\r記録：" + one.Path + "\r理由：" + one.Reason;
            if (!one.Description.empty())
                text += "\r" + one.Description;
        }
        if (refusals_.size() > NamedInFull)
            text += "\r\rほか " + std::to_string(refusals_.size() - NamedInFull) +
                    " 件の記録も使えないため、日付を付けた名前で次のフォルダに残してあります。\r" +
                    FolderOf(refusals_.back().Path);
        // The list is emptied whether or not the text is built, so each refusal is told at most
        // once.
        refusals_.clear();
        ::Tell(text);
    } catch (...) {
        refusals_.clear();
    }
}

std::string RenameAsideWithDate(const std::string& path)
{
    // Tries path plus "." plus the stamp, then the same with "-2", "-3" and so on, never replacing
    // an existing name. Any error other than EEXIST throws.
    const std::string dated = path + "." + DateStamp();
    for (int n = 1;; ++n) {
        const std::string aside = n == 1 ? dated : dated + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            FlushFolder(FolderOf(path));
            return aside;
        }
        if (errno != EEXIST)
            throw fs::filesystem_error("cannot rename aside", path, std::error_code(errno, std::generic_category()));
    }
}

void FlushFolder(const std::string& folder) noexcept
{
    // An empty folder, the parent of a bare file name, means the current directory. A folder that
    // cannot be opened is simply not flushed.
    const platform::UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}
