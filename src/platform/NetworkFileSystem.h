#pragma once
// Folders whose files live on another computer although no drive letter
// names them: a share mounted under an ordinary path (NFS, SMB/CIFS, sshfs
// and other FUSE file systems, 9p, Ceph, AFS, cluster file systems). Such a
// folder is reached by other computers as well, so nothing of it may be
// taken for this computer's own.
//
// The kind is told by the file system's type (statfs's f_type), never by
// the path's form.

#include <cstdint>
#include <string>

namespace netfs {

// Whether a file system type (the magic number statfs reports) is one whose
// files other computers reach too. FUSE counts as such: sshfs and the like
// are FUSE, and a FUSE file system cannot tell what lies behind it.
bool IsNetworkFileSystemType(std::uint32_t type);

// Whether the path lies on such a file system. A path that does not exist
// yet is judged by its nearest existing parent; where the type cannot be
// read at all, the path counts as on the network: the answer guards data
// that may be another computer's.
bool IsOnNetworkFileSystem(const std::string& path);

}  // namespace netfs
