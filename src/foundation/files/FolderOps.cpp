/*
 * Runs shell-style delete, copy and move on paths that may carry a drive letter, or a wildcard in
 * their last part. Each path is resolved through netdrive::ResolvePath, then Expand turns it into
 * one item or the sorted wildcard matches. GuardAllows refuses the root, the system folder and
 * whatever holds it before anything is touched. The items then go to the trash, to RemoveItem, or
 * to filetree's copy and move. Failures are caught and reported through the message hooks, with
 * TCopySides picking out a cause on the written side.
 */
#include "foundation/files/FolderOps.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/files/FileTree.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/files/XdgTrash.h"
#include "platform/DateTime.h"
#include "platform/NetworkDrive.h"
#include "platform/SpecialFolders.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

bool TrimmedEmpty(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), IsBlankOrControl);
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(std::string_view path)
{
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

// "X:" or "X:" with one delimiter.
bool IsBareDrive(std::string_view path)
{
    return HasDrive(path) && (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/')));
}

// Any spelling of a drive's root: "X:", "X:\", "X:\.", "X:\\", "X:\a\..".
bool IsDriveRootSpelling(std::string_view path)
{
    // Backslashes become '/', repeated slashes collapse, and the rest is normalized. Example:
    // "X:\a\.." gives "/a/..", which normalizes to "/", so it counts as a root; "X:\a" gives "/a"
    // and does not.
    if (!HasDrive(path))
        return false;
    std::string rest = "/";
    for (const char c : path.substr(2)) {
        const char d = c == '\\' ? '/' : c;
        if (d == '/' && rest.back() == '/')
            continue;
        rest += d;
    }
    return fs::path(rest).lexically_normal() == fs::path("/");
}

std::string LocalPath(const std::string& path)
{
    return netdrive::ResolvePath(path);
}

// The canonical tests of the guard on a path already free of drive letters:
// the root, the system folder and everything that holds it are protected.
bool IsSafeLocalPath(const fs::path& local)
{
    // Example: with a system folder at "/s/sys", "/s" is refused because it holds that folder,
    // while "/s/sys/a" passes. An empty system folder skips that test.
    const fs::path canon = filetree::Canonical(local);
    if (canon == fs::path("/"))
        return false;
    const std::string system = folders::SystemDir();
    if (!system.empty() && filetree::IsSameOrInside(filetree::Canonical(system), canon))
        return false;
    return true;
}

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// The lead byte gives the sequence length, and a continuation or invalid byte counts as one. The
// min keeps a truncated sequence from running past the end.
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// Matches bytes literally and case-sensitively, with '?' taking one UTF-8 character. On a mismatch
// after a '*', the star takes one more character and matching resumes after it. Example: for "a*c"
// on "abc", 'b' fails against 'c', the star takes 'b', and then 'c' matches.
bool GlobMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Utf8Length(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            starN += Utf8Length(name, starN);
            n = starN;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// As the Windows file search matches: a pattern ending in ".*" also takes
// the name without any extension, so "*.*" takes every name.
bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Example: "report.*" fails on "report" directly, then its stem "report" matches it.
    if (GlobMatch(pattern, name))
        return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           GlobMatch(pattern.substr(0, pattern.size() - 2), name);
}

// What a path names: itself, or the wildcard matches in its folder.
struct Expansion {
    bool wildcard = false;
    fs::path folder;
    std::vector<fs::path> items;
};

// The trailing '/' is dropped so that the last part is the name. The path is taken literally as
// one item when something stands there (a dangling link too), when its name has no '*' or '?', or
// when a folder part has one. Otherwise the parent is listed: a missing parent, or one that is not
// a folder, gives no matches, and other listing errors throw.
Expansion Expand(const std::string& path)
{
    std::string local = LocalPath(path);
    while (local.size() > 1 && local.back() == '/')
        local.pop_back();
    Expansion e;
    const fs::path p(local);
    std::error_code ec;
    const std::string pattern = p.filename().string();
    if (fs::exists(fs::symlink_status(p, ec)) || !HasWildcard(pattern) || HasWildcard(p.parent_path().string())) {
        e.items.push_back(p);
        return e;
    }
    e.wildcard = true;
    e.folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    fs::directory_iterator it(e.folder, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return e;
        throw fs::filesystem_error("cannot list", e.folder, ec);
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            throw fs::filesystem_error("cannot list", e.folder, ec);
        if (WildcardMatch(pattern, it->path().filename().string()))
            e.items.push_back(it->path());
    }
    if (ec)
        throw fs::filesystem_error("cannot list", e.folder, ec);
    std::sort(e.items.begin(), e.items.end());
    return e;
}

// The path as spelled is checked first; for a wildcard, the listed folder and every match must
// pass too.
bool GuardAllows(const std::string& path, const Expansion& e)
{
    if (!IsSafeShellPath(path))
        return false;
    if (!e.wildcard)
        return true;
    // Emptying a protected folder through a wildcard destroys it as surely
    // as deleting it.
    if (!IsSafeLocalPath(e.folder))
        return false;
    return std::all_of(e.items.begin(), e.items.end(), IsSafeLocalPath);
}

// Refusals of the guard go through the comma-message routine, so a comma in
// a path starts a new line there and a "//" ends what is shown.
void ShowRefusal(const std::string& text)
{
    ShowCommaMessage(text, TMsgDlgType::mtError);
}

// The error report in place of the shell's own error dialog.
void ShowFailure(const std::string& what, const std::exception& e)
{
    ShowErrorMessage(what, e.what(), TMsgDlgType::mtError);
}

// Where a copy or move writes, and what it reads: a failure the system
// names for a path it writes is the target place's (a full disk, a folder
// that may not be written), and the operator can act on its cause; one
// for what it reads is not, and stays in the detail.
struct TCopySides {
    fs::path written;
    std::vector<fs::path> read;

    // Returns the error only when the failing path1 lies under written and under no read item;
    // otherwise it returns an empty code. Example: when copying "/src/f" to "/dst", a failure at
    // "/dst/f" gives its code, and one at "/src/f" gives none. A two-path failure from filetree
    // names the source as path1.
    std::error_code WriteCauseOf(const std::exception& e) const
    {
        const auto* failure = dynamic_cast<const fs::filesystem_error*>(&e);
        if (!failure || written.empty() || !filetree::IsSameOrInside(failure->path1(), written))
            return {};
        for (const fs::path& item : read)
            if (filetree::IsSameOrInside(failure->path1(), item))
                return {};
        return failure->code();
    }
};

// remove_all reports nothing for a missing path, so absence is raised here. symlink_status lets a
// dangling link count as present, and remove_all removes a link itself, not what it leads to.
void RemoveItem(const fs::path& item)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(item, ec)))
        throw fs::filesystem_error("cannot delete", item, std::make_error_code(std::errc::no_such_file_or_directory));
    fs::remove_all(item, ec);
    if (ec)
        throw fs::filesystem_error("cannot delete", item, ec);
}

}  // namespace

// Blank paths and any spelling of a drive root are refused before resolving. An exception while
// resolving or canonicalizing also counts as unsafe.
bool IsSafeShellPath(const std::string& path)
{
    if (TrimmedEmpty(path))
        return false;
    if (IsDriveRootSpelling(path))
        return false;
    try {
        return IsSafeLocalPath(fs::path(LocalPath(path)));
    } catch (const std::exception&) {
        return false;
    }
}

// The guard runs for both operations, so a rename of a protected path still shows the refusal. An
// empty expansion becomes an error. Items go in order, so a failure stops with earlier ones
// already gone. Errors are shown only when showErrors is set.
bool ShellDeleteEx(const std::string& path, std::uint32_t operation, bool toRecycleBin, bool showErrors)
{
    if (operation != FO_DELETE && operation != FO_RENAME)
        return false;
    try {
        const Expansion e = Expand(path);
        if (!GuardAllows(path, e)) {
            ShowRefusal(operation == FO_DELETE ? "ルート・システムディレクトリは、削除できません。<" + path + "> "
                                               : "ルート・システムディレクトリは、変更できません。<" + path + "> ");
            return false;
        }
        // A rename without a new name has nothing it could do.
        if (operation == FO_RENAME)
            return false;
        if (e.items.empty())
            throw fs::filesystem_error("nothing matches", fs::path(path),
                                       std::make_error_code(std::errc::no_such_file_or_directory));
        for (const fs::path& item : e.items) {
            if (toRecycleBin)
                xdgtrash::MoveToTrash(item.string());
            else
                RemoveItem(item);
        }
        return true;
    } catch (const std::exception& ex) {
        if (showErrors)
            ShowFailure("\"" + path + "\" を削除できませんでした。", ex);
        return false;
    }
}

// Items go into a folder when the source had a wildcard, the target ends in '/', or the target is
// an existing folder; otherwise the single item takes the target's exact name. Example: "/a/f" to
// a missing "/b/g" writes "/b/g" and records "/b" as written, while "/a/f" to "/b/" writes "/b/f".
// Failures are always shown.
bool ShellCopyEx(const std::string& source, const std::string& target, std::uint32_t operation)
{
    if (operation != FO_MOVE && operation != FO_COPY)
        return false;
    TCopySides sides;
    try {
        const Expansion e = Expand(source);
        sides.read = e.items;
        if (!GuardAllows(source, e) || !IsSafeShellPath(target)) {
            ShowRefusal("指定ディレクトリ[" + source + "->" + target + "]の複写・移動はできません。 ");
            return false;
        }
        if (e.items.empty())
            throw fs::filesystem_error("nothing matches", fs::path(source),
                                       std::make_error_code(std::errc::no_such_file_or_directory));
        std::string local = LocalPath(target);
        const bool namedAsFolder = local.size() > 1 && local.back() == '/';
        while (local.size() > 1 && local.back() == '/')
            local.pop_back();
        const fs::path t(local);
        std::error_code ec;
        const bool intoFolder = e.wildcard || namedAsFolder || fs::is_directory(t, ec);
        // A single file under a new name is written beside that name first.
        sides.written = intoFolder || !t.has_parent_path() ? t : t.parent_path();
        if (intoFolder)
            fs::create_directories(t);
        else if (t.has_parent_path())
            fs::create_directories(t.parent_path());
        for (const fs::path& item : e.items) {
            const fs::path dest = intoFolder ? t / item.filename() : t;
            if (operation == FO_COPY)
                filetree::CopyItem(item, dest);
            else
                filetree::MoveItem(item, dest);
        }
        return true;
    } catch (const std::exception& ex) {
        const std::string failed = "\"" + source + "\" を \"" + target + "\" へ" +
                                   (operation == FO_COPY ? "複写" : "移動") + "できませんでした。";
        // WriteCauseOf hands LedByKnownCause the write-side cause, which is empty for read-side
        // and non-file-system failures.
        ShowFailure(LedByKnownCause(sides.WriteCauseOf(ex), failed), ex);
        return false;
    }
}

bool CopyFileEx(const std::string& source, const std::string& target)
{
    std::error_code ignored;
    return CopyFileEx(source, target, ignored);
}

// writeCause is cleared first, so a success leaves it empty. On failure it holds only a cause in
// the target's folder, not one at the source.
bool CopyFileEx(const std::string& source, const std::string& target, std::error_code& writeCause)
{
    writeCause.clear();
    TCopySides sides;
    try {
        const fs::path from(LocalPath(source));
        const fs::path to(LocalPath(target));
        // The copy is written beside its target.
        sides = {to.has_parent_path() ? to.parent_path() : to, {from}};
        filetree::CopyRegularFile(from, to);
        return true;
    } catch (const std::exception& e) {
        writeCause = sides.WriteCauseOf(e);
        return false;
    }
}

// An existing folder succeeds even for a bare drive, while a missing bare drive returns false
// rather than being created. Success needs both no error and a folder standing at the path
// afterwards.
bool ForceDir(const std::string& folder)
{
    if (TrimmedEmpty(folder))
        return false;
    const fs::path local(LocalPath(folder));
    std::error_code ec;
    if (fs::is_directory(local, ec))
        return true;
    if (IsBareDrive(folder))
        return false;
    fs::create_directories(local, ec);
    return !ec && fs::is_directory(local, ec);
}

// Removes only one trailing '/': "a//" becomes "a/", and "/" becomes "".
std::string ExcludePathDelim(std::string_view path)
{
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

std::string IncludePathDelim(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() != '/')
        out += '/';
    return out;
}

// Lists the resolved folder but prefixes names with the folder as given; namesOnly equal to 1
// gives bare names. is_directory follows links, so a linked folder is listed. An unreadable folder
// gives an empty list, and an error partway through keeps what was read.
void GetSubDirList(const std::string& folder, int namesOnly, std::vector<std::string>& list)
{
    list.clear();
    if (TrimmedEmpty(folder))
        return;
    const fs::path local(LocalPath(folder));
    std::error_code ec;
    std::vector<std::string> names;
    fs::directory_iterator it(local, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        if (it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::string prefix = IncludePathDelim(folder);
    for (const std::string& name : names)
        list.push_back(namesOnly == 1 ? name : prefix + name);
}

// Returns 0 for a blank name, no match, a missing path or a folder, and -1 for other stat errors
// or exceptions. A wildcard takes the first match in sorted order, and stat follows links.
std::int64_t GetFileSize64(const std::string& fileName)
{
    try {
        if (TrimmedEmpty(fileName))
            return 0;
        const Expansion e = Expand(fileName);
        if (e.items.empty())
            return 0;
        struct stat st {};
        if (::stat(e.items.front().c_str(), &st) != 0)
            return (errno == ENOENT || errno == ENOTDIR) ? 0 : -1;
        return S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    } catch (const std::exception&) {
        return -1;
    }
}

// Returns the path unchanged once it exists; otherwise throws EConvertError.
std::string GetShortPath(const std::string& longPath)
{
    std::error_code ec;
    if (TrimmedEmpty(longPath) || !fs::exists(fs::path(LocalPath(longPath)), ec))
        throw EConvertError("ファイルが見つかりません。");
    return longPath;
}

std::string GetUNCName(const std::string& path)
{
    if (TrimmedEmpty(path))
        return path;
    return netdrive::ResolvePath(path);
}

RenameFunction SetRenameFunction(RenameFunction rename)
{
    return filetree::SetRename(rename);
}
