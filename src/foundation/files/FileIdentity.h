#pragma once
// What makes a file or folder the one a step made or moved: its device and
// inode, and for a file its size and modification time. A recovery compares
// what a journal recorded with what stands at the path now before it removes
// or puts back anything: a path that holds another file (a user's own copy, a
// folder made since, anything a journal that is not ours names) is left
// alone.

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    // Files only; a folder's change with every entry, so it is not compared.
    std::int64_t Size = -1;
    std::int64_t ModifiedNs = -1;

    bool operator==(const TFileIdentity&) const = default;
};

// The identity of what stands at path, never through a link (a link, or
// nothing, has none).
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);
std::optional<TFileIdentity> FolderIdentityOf(const std::string& path);

// One word, "dev:ino:size:mtime" ("dev:ino" for a folder), and back.
std::string IdentityText(const TFileIdentity& identity);
std::optional<TFileIdentity> IdentityFromText(const std::string& text);

// Whether path holds exactly what identity records.
bool StillFile(const std::string& path, const TFileIdentity& identity);
bool StillFolder(const std::string& path, const TFileIdentity& identity);
