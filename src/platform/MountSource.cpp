/*
 * Finds the file system and the path within it that lie behind a resolved path. MountSourceOf
 * walks up to the nearest existing part, asks statx for its mount id, finds that id in
 * /proc/self/mountinfo through MountWithId, and joins the mount's root, the part below the mount
 * point and the part that did not exist.
 */
#include "platform/MountSource.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mount table writes a space, a tab, a line break and a backslash in a
// path as three octal digits after a backslash.
std::string Unescaped(const std::string& field)
{
    // Example: "/mnt/my\040disk" becomes "/mnt/my disk"; a backslash not followed by octal digits
    // is copied as it is.
    const auto octal = [&field](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

struct TMount {
    std::string Device;
    std::string Root;
    std::string MountPoint;
};

// The line of the mount table for the mount with this id.
std::optional<TMount> MountWithId(std::uint64_t id)
{
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::uint64_t lineId = 0;
        std::uint64_t parent = 0;
        TMount mount;
        // A mountinfo line begins with the mount id, the parent id, the device as "major:minor",
        // the mount's root and the mount point; lines that do not parse are skipped.
        if (!(fields >> lineId >> parent >> mount.Device >> mount.Root >> mount.MountPoint))
            continue;
        if (lineId != id)
            continue;
        mount.Root = Unescaped(mount.Root);
        mount.MountPoint = Unescaped(mount.MountPoint);
        return mount;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TMountSource> MountSourceOf(const std::string& resolvedPath)
{
    // The nearest part that exists, and what lies below it.
    fs::path existing(resolvedPath);
    fs::path rest;
    struct statx st {};
    while (::statx(AT_FDCWD, existing.c_str(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &st) != 0) {
        if (!existing.has_relative_path())
            return std::nullopt;
        rest = existing.filename() / rest;
        existing = existing.parent_path();
    }
    // A kernel that cannot report mount ids leaves this bit out of stx_mask.
    if (!(st.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    const std::optional<TMount> mount = MountWithId(st.stx_mnt_id);
    if (!mount)
        return std::nullopt;
    const fs::path inMount = fs::path(existing).lexically_relative(mount->MountPoint);
    // Example: "/srv/x/sub" under the mount point "/srv/x" with root "/etc/ssl" gives "sub", then
    // "/etc/ssl/sub"; a leading ".." means the path is not under the mount point.
    if (inMount.empty() || *inMount.begin() == "..")
        return std::nullopt;
    fs::path within = fs::path(mount->Root) / inMount / rest;
    within = within.lexically_normal();
    std::string path = within.string();
    // An empty rest appended with "/" and an inMount of "." both leave a trailing slash
    // ("/etc/ssl/"), trimmed here except for "/" alone.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return TMountSource{mount->Device, path};
}
