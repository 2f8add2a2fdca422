#pragma once
// What makes a file or folder the one a step made or moved: its file
// system, its inode, and for a file its size and modification time. A
// recovery compares what a journal recorded with what stands at the path now
// before it removes or puts back anything: a path that holds another file (a
// user's own copy, a folder made since, anything a journal that is not ours
// names) is left alone.
//
// The device number alone does not say which file system a file lies on
// across the event a journal exists for (a power cut, the next boot): NFS
// and btrfs get a new anonymous device at each mount, a USB disk or a loop
// device takes whatever number is free. So the identity also records the
// file system's own id (statfs f_fsid, which ext2/3/4 and btrfs derive from
// the file system's UUID), and two identities are the same object when:
//   - their inodes agree, and for a file its size and modification time to
//     the nanosecond; and
//   - both record a file-system id and these agree, or (one of them has
//     none: a journal of the earlier form, a file system without one) their
//     devices agree, or, for a file, the inode, size and nanosecond time
//     alone (the path they are compared at lies where this program keeps
//     data: the journals' scope is checked first).
// Two file systems that both name their ids are never taken for one: a
// different disk that took the same device number is not the one recorded.
//
// XFS and most file systems but ext2/3/4 and btrfs give their device number
// as that id (the kernel's huge_encode_dev of the device, the number stat
// gives): it follows the device, and says no more than it. Such an id counts
// as none: the object is judged as on a file system without an id, so a
// file whose disk came back under another device number is still known by
// its inode, size and nanosecond time.
//
// A folder's size and time change with every entry; what names it as a
// file's size and time name a file is its birth time, to the nanosecond,
// which the file systems that keep one (XFS, ext4, btrfs, tmpfs) set once
// when it is made. A folder is recorded with it where its file system gives
// it, and two folder identities whose birth times are both recorded are the
// same object only when these agree; then they are judged as files are:
// the inode and the birth time name the folder on whatever device its disk
// came back under. A folder recorded without one (the earlier form, a file
// system that keeps none) is still known by its device alone.

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    // Files only; a folder's change with every entry, so it is not compared.
    std::int64_t Size = -1;
    std::int64_t ModifiedNs = -1;
    // The file system's id; 0 where it has none or the record predates it.
    std::uint64_t FileSystem = 0;
    // Folders only: the birth time in nanoseconds; -1 where the file system
    // keeps none or the record predates it.
    std::int64_t BornNs = -1;

    // The same object, by the rule above.
    bool operator==(const TFileIdentity& other) const;
};

// The identity of what stands at path, never through a link (a link, or
// nothing, has none).
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);
std::optional<TFileIdentity> FolderIdentityOf(const std::string& path);

// One word, "dev:ino:size:mtime:fsid" ("dev:ino:fsid@birth" for a folder),
// and back; the earlier "dev:ino:size:mtime", "dev:ino:fsid" and "dev:ino"
// are read too, without a file-system id or a birth time.
std::string IdentityText(const TFileIdentity& identity);
std::optional<TFileIdentity> IdentityFromText(const std::string& text);

// Whether path holds exactly what identity records.
bool StillFile(const std::string& path, const TFileIdentity& identity);
bool StillFolder(const std::string& path, const TFileIdentity& identity);
