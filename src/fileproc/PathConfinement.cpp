/*
 * Turns a client's path text into either an open folder descriptor with a last name, or a refusal
 * with its reason. ReachConfined checks the form of the text and normalizes the root. It then
 * tries the root, then its numbered neighbours, then the root's canonical path. PartsBelow splits
 * the path relative to a base. Walk opens each folder on the way with openat from the one before,
 * and may create missing folders.
 */
#include "PathConfinement.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace fileproc {

namespace {

// O_NOFOLLOW makes openat fail on a symbolic link, and O_DIRECTORY makes it fail on anything that
// is not a folder.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The parts of path below base, when it lies strictly below it.
std::optional<std::vector<std::string>> PartsBelow(const fs::path& path, const fs::path& base)
{
    auto p = path.begin();
    // Empty base parts, which come from a trailing slash, are skipped. For base /srv/data and path
    // /srv/data/a/b the result is {"a","b"}. For /srv/data itself it is empty, which gives
    // nullopt.
    for (const fs::path& part : base) {
        if (part.empty())
            continue;
        if (p == path.end() || *p != part)
            return std::nullopt;
        ++p;
    }
    std::vector<std::string> parts;
    for (; p != path.end(); ++p)
        if (!p->empty())
            parts.push_back(p->string());
    if (parts.empty())
        return std::nullopt;
    return parts;
}

// Whether name is one of the root's numbered neighbours "<root>01" ...
// "<root>99".
bool IsDataPlace(const std::string& name, const std::string& rootName)
{
    if (rootName.empty() || name.size() != rootName.size() + 2 || name.compare(0, rootName.size(), rootName) != 0)
        return false;
    const char tens = name[rootName.size()];
    const char ones = name[rootName.size() + 1];
    // With root name data, data07 and data99 pass, while data00 and data7x do not.
    return tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9' && !(tens == '0' && ones == '0');
}

Reached Refusal(std::string reason)
{
    return Reached{std::nullopt, std::move(reason)};
}

// Opens base (as configured; it may itself be reached through links) and
// walks every part but the last without following a link.
Reached Walk(const fs::path& base, const std::vector<std::string>& parts, MissingFolders missing)
{
    platform::UniqueFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return Refusal("the data folder " + base.string() + " cannot be opened: " + std::strerror(errno));
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* name = parts[i].c_str();
        platform::UniqueFd next(::openat(folder.Get(), name, FolderFlags));
        // EEXIST covers a folder made by someone else between the failed open and mkdirat; it is
        // then opened all the same.
        if (!next && errno == ENOENT && missing == MissingFolders::Create &&
            (::mkdirat(folder.Get(), name, 0777) == 0 || errno == EEXIST))
            next = platform::UniqueFd(::openat(folder.Get(), name, FolderFlags));
        if (!next) {
            struct stat entry {};
            // A link on the way is refused. A folder that is missing or is not a folder gives an
            // empty entry without a refusal.
            if (::fstatat(folder.Get(), name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
                return Refusal("a symbolic link is on the way: " + parts[i]);
            return {};
        }
        folder = std::move(next);
    }
    // The last part is not opened here, so it may name a file that does not exist yet.
    return Reached{ConfinedEntry{std::move(folder), parts.back()}, {}};
}

std::optional<Reached> ReachBelow(const fs::path& path, const fs::path& root, MissingFolders missing)
{
    if (const auto parts = PartsBelow(path, root))
        return Walk(root, *parts, missing);
    // For root /srv/data, the path /srv/data05/x splits below /srv into {"data05","x"} and is
    // walked from /srv.
    const auto parts = PartsBelow(path, root.parent_path());
    if (parts && IsDataPlace(parts->front(), root.filename().string()))
        return Walk(root.parent_path(), *parts, missing);
    return std::nullopt;
}

}  // namespace

Reached ReachConfined(const std::string& text, const fs::path& configuredRoot, MissingFolders missing)
{
    const std::string outside = "the path lies outside the data folders of " + configuredRoot.string() + ": " + text;
    if (configuredRoot.empty())
        return Refusal("no data root is configured");
    if (text.empty() || text.find('\0') != std::string::npos)
        return Refusal(outside);
    const fs::path path(text);
    if (!path.is_absolute())
        return Refusal(outside);
    for (const fs::path& part : path)
        if (part == "." || part == "..")
            return Refusal(outside);
    fs::path root = configuredRoot.lexically_normal();
    // lexically_normal keeps a trailing slash as an empty filename. Dropping it makes filename()
    // the root's own name for the data-place check.
    if (!root.has_filename())
        root = root.parent_path();
    if (auto reached = ReachBelow(path, root, missing))
        return std::move(*reached);
    // The clients may name the root by its real path.
    std::error_code ec;
    const fs::path real = fs::canonical(root, ec);
    if (!ec && real != root)
        if (auto reached = ReachBelow(path, real, missing))
            return std::move(*reached);
    return Refusal(outside);
}

}  // namespace fileproc
