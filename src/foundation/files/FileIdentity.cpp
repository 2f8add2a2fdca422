#include "foundation/files/FileIdentity.h"

#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// The file system's id of what fd stands for; 0 when it has none.
std::uint64_t FileSystemOf(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return 0;
    std::uint32_t halves[2];
    static_assert(sizeof halves == sizeof fs.f_fsid);
    std::memcpy(halves, &fs.f_fsid, sizeof halves);
    return (static_cast<std::uint64_t>(halves[0]) << 32) | halves[1];
}

std::optional<TFileIdentity> IdentityOf(const std::string& path, bool folder)
{
    // One look at one object: the path's last part is never followed, and
    // its inode and its file system are read through the same descriptor.
    const platform::UniqueFd fd(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.Get(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return std::nullopt;
    TFileIdentity identity;
    identity.FileSystem = FileSystemOf(fd.Get());
    identity.Device = static_cast<std::uint64_t>(st.st_dev);
    identity.Inode = static_cast<std::uint64_t>(st.st_ino);
    struct statx born {};
    if (folder && ::statx(fd.Get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &born) == 0 &&
        (born.stx_mask & STATX_BTIME) != 0 && born.stx_ino == st.st_ino)
        identity.BornNs = static_cast<std::int64_t>(born.stx_btime.tv_sec) * 1000000000 + born.stx_btime.tv_nsec;
    if (!folder) {
        identity.Size = static_cast<std::int64_t>(st.st_size);
        identity.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return identity;
}

template <typename T>
bool Parse(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Whether the identity's file-system id is its device number: the kernel
// hands such a file system's f_fsid out as {(u32)dev, (u32)(dev >> 32)},
// which FileSystemOf reads as dev << 32 | dev >> 32 (statvfs packs the same
// two halves the other way round, as dev itself).
bool FileSystemIsItsDevice(const TFileIdentity& identity)
{
    const std::uint64_t device = identity.Device;
    const std::uint64_t asRead = (device << 32) | (device >> 32);
    return identity.FileSystem == asRead || identity.FileSystem == device;
}

// The file-system id that says which file system the object lies on; 0 where
// there is none or it is only the device number.
std::uint64_t NamedFileSystem(const TFileIdentity& identity)
{
    return FileSystemIsItsDevice(identity) ? 0 : identity.FileSystem;
}

}  // namespace

bool TFileIdentity::operator==(const TFileIdentity& other) const
{
    const bool bothBorn = BornNs >= 0 && other.BornNs >= 0;
    if (Inode != other.Inode || Size != other.Size || ModifiedNs != other.ModifiedNs ||
        (bothBorn && BornNs != other.BornNs))
        return false;
    const std::uint64_t mine = NamedFileSystem(*this);
    const std::uint64_t theirs = NamedFileSystem(other);
    if (mine != 0 && theirs != 0)
        return mine == theirs;
    // A file's inode, size and nanosecond time together name it, and a
    // folder's inode and birth time; a folder's inode alone does not, across
    // file systems.
    return Device == other.Device || Size >= 0 || bothBorn;
}

std::optional<TFileIdentity> FileIdentityOf(const std::string& path)
{
    return IdentityOf(path, false);
}

std::optional<TFileIdentity> FolderIdentityOf(const std::string& path)
{
    return IdentityOf(path, true);
}

std::string IdentityText(const TFileIdentity& identity)
{
    std::string text = std::to_string(identity.Device) + ":" + std::to_string(identity.Inode);
    if (identity.Size >= 0)
        text += ":" + std::to_string(identity.Size) + ":" + std::to_string(identity.ModifiedNs);
    if (identity.FileSystem != 0)
        text += ":" + std::to_string(identity.FileSystem);
    if (identity.Size < 0 && identity.BornNs >= 0)
        text += "@" + std::to_string(identity.BornNs);
    return text;
}

std::optional<TFileIdentity> IdentityFromText(const std::string& text)
{
    // A folder's birth time, after the rest.
    const std::size_t at = text.find('@');
    std::int64_t born = -1;
    if (at != std::string::npos && (!Parse(text.substr(at + 1), born) || born < 0))
        return std::nullopt;
    std::vector<std::string> parts(1);
    for (const char c : text.substr(0, at)) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // A folder's two parts or a file's four, each perhaps followed by the
    // file system's id (never 0: none is written then).
    const bool file = parts.size() >= 4;
    const bool withFileSystem = parts.size() == 3 || parts.size() == 5;
    TFileIdentity identity;
    if (parts.size() < 2 || parts.size() > 5 || !Parse(parts[0], identity.Device) || !Parse(parts[1], identity.Inode))
        return std::nullopt;
    if (file && (!Parse(parts[2], identity.Size) || !Parse(parts[3], identity.ModifiedNs) || identity.Size < 0 ||
                 identity.ModifiedNs < 0))
        return std::nullopt;
    if (withFileSystem && (!Parse(parts.back(), identity.FileSystem) || identity.FileSystem == 0))
        return std::nullopt;
    if (born >= 0 && file)
        return std::nullopt;
    identity.BornNs = born;
    return identity;
}

bool StillFile(const std::string& path, const TFileIdentity& identity)
{
    const std::optional<TFileIdentity> now = FileIdentityOf(path);
    return identity.Size >= 0 && now && *now == identity;
}

bool StillFolder(const std::string& path, const TFileIdentity& identity)
{
    const std::optional<TFileIdentity> now = FolderIdentityOf(path);
    return identity.Size < 0 && now && *now == identity;
}
