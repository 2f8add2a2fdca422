#pragma once
// Zip archives with a password, as the web-analysis upload makes them: the
// zip library's two calls, with the command line of the usual zip tool, on
// libzip. Encryption is the traditional PKWARE one, the kind every unzip
// opens.

#include <cstdint>
#include <string>

namespace webanalysis {

// True when the library can write encrypted archives.
bool ZipQueryEncryption();

// Runs a zip command line: options ("-D" no folder entries, "-P password",
// "-q" quiet, "-j" names without folders), the archive, then the files;
// names may be in double quotes. 0 on success, else a nonzero code (and, when
// output has room, the reason in it).
std::int32_t Zip(std::intptr_t window, const char* commandLine, char* output, std::uint32_t outputSize);

// Deletes an archive of that name first; 0 when the archive was written,
// -3 when the options ask for a password the library cannot write, else
// the library's own nonzero result.
int ZipFiles(const std::string& options, const std::string& archive, const std::string& files);

}  // namespace webanalysis
