#include "platform/DataPlaceGuard.h"

#include "platform/MountSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The installed system and the kernel's views: nothing at or inside them
// is data.
constexpr std::array SystemTrees{"/bin",   "/boot",   "/dev",  "/etc",  "/lib", "/lib32",
                                 "/lib64", "/libx32", "/proc", "/sbin", "/sys", "/usr"};
// Where the system keeps the files of others: data may lie below them,
// never at them. The root heads them: it holds everything.
constexpr std::array SystemPlaces{
    "/",         "/home",      "/media",   "/mnt",      "/opt",     "/root",        "/run",
    "/run/user", "/run/media", "/srv",     "/tmp",      "/var",     "/var/backups", "/var/cache",
    "/var/lib",  "/var/local", "/var/log", "/var/mail", "/var/opt", "/var/spool",   "/var/tmp"};

// What the kernel knows a folder by, whatever path reaches it.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// The path with its links followed as far as it exists, and no closing "/".
fs::path Resolved(const std::string& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        resolved = fs::path(path).lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

bool Within(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

// The identities of a resolved folder and of each of its parents up to
// the root; a part that does not exist (yet) has none.
std::vector<Identity> Lineage(const fs::path& resolved)
{
    std::vector<Identity> lineage;
    for (fs::path at = resolved; !at.empty(); at = at.parent_path()) {
        if (const std::optional<Identity> id = IdentityOf(at))
            lineage.push_back(*id);
        if (at == at.parent_path())
            break;
    }
    return lineage;
}

bool Among(const std::vector<Identity>& lineage, const Identity& id)
{
    return std::find(lineage.begin(), lineage.end(), id) != lineage.end();
}

// A folder as the guard judges it: its resolved path, and its identity
// when it exists (a folder not made yet is no other folder's alias).
struct Folder {
    explicit Folder(const std::string& name) : path(Resolved(name)), id(IdentityOf(path)) {}
    fs::path path;
    std::optional<Identity> id;
};

// Whether the folder is the place or holds it: by path, or as the place
// itself or one of its parents reached by another path.
bool Holds(const Folder& folder, const std::string& place)
{
    const fs::path at = Resolved(place);
    return Within(at, folder.path) || (folder.id && Among(Lineage(at), *folder.id));
}

// Whether the folder comes from inside the tree by where its mount comes
// from: the same file system, and a path within it inside the tree's. A bind
// mount of a folder inside a tree shares neither the tree's path nor the
// identity of any of its own parents with the tree.
bool MountedFromWithin(const std::optional<TMountSource>& folder, const fs::path& tree)
{
    if (!folder)
        return false;
    const std::optional<TMountSource> source = MountSourceOf(tree.string());
    return source && source->FileSystem == folder->FileSystem && Within(folder->Path, source->Path);
}

// Whether the folder is one of the system's trees or lies inside one, by
// path, through another path to the tree, or mounted from inside it.
bool InSystemTree(const Folder& folder)
{
    const std::vector<Identity> lineage = Lineage(folder.path);
    const std::optional<TMountSource> source = MountSourceOf(folder.path.string());
    for (const char* tree : SystemTrees) {
        const fs::path at = Resolved(tree);
        if (Within(folder.path, at))
            return true;
        // A tree this system does not have holds nothing.
        const std::optional<Identity> id = IdentityOf(tree);
        if (id && (Among(lineage, *id) || MountedFromWithin(source, at)))
            return true;
    }
    return false;
}

bool HoldsAny(const Folder& folder, const std::vector<std::string>& places)
{
    return std::any_of(places.begin(), places.end(),
                       [&folder](const std::string& place) { return !place.empty() && Holds(folder, place); });
}

}  // namespace

bool MayHoldData(const std::string& folder, const std::vector<std::string>& guardedPlaces)
{
    if (folder.empty())
        return false;
    const Folder target(folder);
    if (target.path == target.path.root_path() || InSystemTree(target))
        return false;
    for (const char* place : SystemPlaces)
        if (Holds(target, place))
            return false;
    return !HoldsAny(target, guardedPlaces);
}

bool HoldsAnyOf(const std::string& folder, const std::vector<std::string>& places)
{
    return !folder.empty() && HoldsAny(Folder(folder), places);
}
