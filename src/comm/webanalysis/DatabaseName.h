#pragma once
// Whether the service's MariaDB server can create a database of a name, by
// the server's own rules: at most 64 characters, no NUL, no blank at the
// end. A dump under a name the server refuses would fail only when the
// service loads it, after the upload; the dump writer refuses it first.

#include <cstddef>
#include <string>
#include <string_view>

namespace webanalysis {

inline constexpr std::size_t MaxDatabaseNameLength = 64;

// Why the server would refuse the name, as the operator reads it; empty
// when it takes the name (the name as UTF-8 text, not empty).
std::string DatabaseNameFault(std::string_view name);

}  // namespace webanalysis
