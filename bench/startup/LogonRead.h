#pragma once
// The logon's database work up to the data selection's list, timed inside a
// process of its own: the first attachment of the process (lc_ctype
// SJIS_0208, where the engine loads its character sets and looks for ICU)
// and the read of a list of 1,000 companies.

#include <filesystem>

// Makes the database the logon reads, at path.
void MakeLogonDatabase(const std::filesystem::path& path);

// Milliseconds from the first attachment to the last row read.
double TimeLogonRead(const std::filesystem::path& path);
