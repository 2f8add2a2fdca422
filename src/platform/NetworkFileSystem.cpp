#include "platform/NetworkFileSystem.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace netfs {
namespace {

// The magic numbers of the kernel's network, FUSE and cluster file systems
// (linux/magic.h, and coreutils' list of remote file systems for those
// the kernel headers lack).
constexpr std::array<std::uint32_t, 18> NetworkTypes{
    0x00006969,  // NFS
    0x0000517B,  // SMB (smbfs)
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x65735546,  // FUSE (sshfs, glusterfs, rclone, ...)
    0x01021997,  // 9p (v9fs)
    0x00C36400,  // Ceph
    0x5346414F,  // AFS (OpenAFS)
    0x6B414653,  // kAFS
    0x73757245,  // Coda
    0x0000564C,  // NCP (NetWare)
    0x0BD00BD0,  // Lustre
    0x47504653,  // GPFS
    0x20030528,  // OrangeFS (PVFS2)
    0x7461636F,  // OCFS2
    0x01161970,  // GFS2
    0x786F4256,  // VirtualBox shared folder
    0x61636673,  // ACFS
};

}  // namespace

bool IsNetworkFileSystemType(std::uint32_t type)
{
    return std::find(NetworkTypes.begin(), NetworkTypes.end(), type) != NetworkTypes.end();
}

bool IsOnNetworkFileSystem(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path at = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec)
        return true;
    // statfs needs something that exists: a folder about to be made is on
    // the file system of the folder it is made in.
    while (!fs::exists(at, ec) && at.has_relative_path())
        at = at.parent_path();
    struct statfs info {};
    if (::statfs(at.c_str(), &info) != 0)
        return true;
    return IsNetworkFileSystemType(static_cast<std::uint32_t>(info.f_type));
}

}  // namespace netfs
