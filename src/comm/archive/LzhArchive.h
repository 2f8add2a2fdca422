#pragma once
// The LZH archiver of the transfer files.
//
// Unlha runs the two command lines the transfer road gives it:
//   a "<archive>" "<file>"     packs the file (as its base name, -lh5-) into
//                              the archive, replacing a member of that name;
//   e "<archive>" "<folder>/"  extracts every member into the folder under
//                              its own name, without folders.
// Paths with blanks are enclosed in double quotes. The result is 0 when the
// command did its work and not 0 otherwise; a failed command leaves no
// half-written file behind (the archive and each extracted file take their
// names only when whole).
//
// Members are streamed: packing and extracting a backup of several GiB keeps
// no more than the window and a block in memory. The archive holds level-2
// headers, so a member is below 4 GiB.
//
// The archives are real LZH: other LZH readers read what "a" writes, and
// "e" reads -lh0-, -lh5-, -lh6- and -lh7- members of level-2 archives.

#include <string>

namespace comm {

int Unlha(const std::string& commandLine);

// True when the archive's headers are sound and every member decodes to its
// size and CRC. Every mode checks the whole archive.
bool UnlhaCheckArchive(const std::string& archive, int mode);

// The building blocks; they throw LzhError or std::system_error.
void PackFile(const std::string& archive, const std::string& file);
void ExtractArchive(const std::string& archive, const std::string& folder);
void CheckArchive(const std::string& archive);

}  // namespace comm
