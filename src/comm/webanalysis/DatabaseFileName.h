#pragma once
// The length of the folder name the service's MariaDB server makes for a
// database: the server writes each character of the name into the name of
// the database's folder in its own file-name encoding, and the file system
// takes at most MaxDatabaseFileNameBytes bytes of that name. A name whose
// characters fit the 64 the server counts may still not fit there (64
// kana take 320 bytes).

#include <cstddef>
#include <string_view>

namespace webanalysis {

inline constexpr std::size_t MaxDatabaseFileNameBytes = 255;

// The bytes the server's file-name encoding takes for the characters (code
// points of the Basic Multilingual Plane, which is all the server takes in
// a name): 1 for an ASCII letter, digit or "_", 3 for the letters the
// encoding has a short form for (Latin, Greek, Cyrillic and Armenian
// letters, Roman numerals, circled and full-width Latin letters), 5 for
// every other character.
std::size_t DatabaseFileNameBytes(std::u32string_view characters);

}  // namespace webanalysis
