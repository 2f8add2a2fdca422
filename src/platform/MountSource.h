#pragma once
// Where a folder comes from: the file system its mount shows, and the path
// the folder has within that file system. A bind mount gives a folder a
// second path that says nothing of where it lies (`mount --bind /etc/ssl
// /srv/x` makes /srv/x the system's certificates); the mount's own record
// (/proc/self/mountinfo: the mount's root within its file system, and the
// file system's device) still says it, whatever path reaches the folder.
//
// The folder is asked of the kernel by its path, which must be resolved
// already (no links, "." or ".."); a folder not made yet is judged by the
// nearest part of its path that exists, the rest appended.

#include <optional>
#include <string>

struct TMountSource {
    // The file system, as the mount table names its device ("major:minor").
    std::string FileSystem;
    // The folder's path within that file system ("/" its root).
    std::string Path;
};

// Empty where the kernel does not say (no mount table, a kernel without
// mount ids): the caller judges by what else it knows.
std::optional<TMountSource> MountSourceOf(const std::string& resolvedPath);
