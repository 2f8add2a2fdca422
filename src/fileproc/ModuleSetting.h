#pragma once
// The module's own setting, read from "ledrix_fileproc.conf" beside the
// module in the server's UDR folder, a file only the server's administrator
// writes:
//
//     SystemDatabase = /srv/ledrix/data/qhaccdef.fdb
//
// It names the system database, whose folder is the data root. The root is
// never taken from the database that calls a procedure: any user who may
// create a database could otherwise make its folder a root of his own.
// Lines starting with "#" and unknown names are skipped. Read on every
// call, so that a changed setting holds from the next call on.

#include <filesystem>

namespace fileproc {

inline constexpr const char* ModuleSettingFileName = "ledrix_fileproc.conf";

// The configured system database; empty when the file or the setting is
// missing, which confines the procedures to nothing.
std::filesystem::path ConfiguredSystemDatabase();

}  // namespace fileproc
