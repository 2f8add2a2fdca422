#pragma once
// Whether the service's MariaDB server can create a database of a name, by
// the server's own rules: a name of at least one and at most 64
// characters, UTF-8 of the server's three-byte kind (no character beyond
// U+FFFF), no NUL, no blank, tab or line break at the end, not the prefix
// the server keeps for its old file names ("#mysql50#"), and a folder name
// for it that the server's file system takes (DatabaseFileName.h). A dump
// under a name the server refuses would fail only when the service loads
// it, after the upload; the dump writer refuses it first.

#include <cstddef>
#include <string>
#include <string_view>

namespace webanalysis {

inline constexpr std::size_t MaxDatabaseNameLength = 64;

// Why the server would refuse the name (UTF-8 bytes), as the operator reads
// it; empty when it takes the name.
std::string DatabaseNameFault(std::string_view name);

}  // namespace webanalysis
