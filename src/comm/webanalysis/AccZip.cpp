/*
 * Implements a small zip command on libzip. Tokens splits the command line, Parse sorts it into
 * options, archive and files, and Zip creates the archive file with mode 0600, adds each file,
 * optionally enciphers each entry and closes the archive. Any failure after the archive is opened
 * discards it, removes the file and returns libzip's error code with its text in output. ZipFiles
 * deletes any old archive, builds the command line from its parts and calls Zip.
 */
#include "comm/webanalysis/AccZip.h"

#include "platform/UniqueFd.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace webanalysis {

namespace {

// Codes of Zip's own refusals, beside libzip's error numbers.
constexpr std::int32_t BadCommandLine = 1000;

// Splits on unquoted spaces. A quote toggles quoting and is dropped, so "a b" gives the single
// token a b, and an empty pair "" still gives an empty token.
std::vector<std::string> Tokens(const char* commandLine)
{
    std::vector<std::string> tokens;
    std::string token;
    bool quoted = false, inToken = false;
    for (const char* p = commandLine; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inToken = true;
        } else if (*p == ' ' && !quoted) {
            if (inToken)
                tokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += *p;
            inToken = true;
        }
    }
    if (inToken)
        tokens.push_back(token);
    return tokens;
}

struct ZipCommand {
    bool Junk = false;
    std::string Password;
    std::string Archive;
    std::vector<std::string> Files;
};

bool Parse(const char* commandLine, ZipCommand& command)
{
    const std::vector<std::string> tokens = Tokens(commandLine);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Options count only before the archive name; after it, even a token starting with '-' is
        // a file. A lone '-' becomes the archive name.
        if (command.Archive.empty() && t.size() > 1 && t[0] == '-') {
            if (t == "-P") {
                if (++i == tokens.size())
                    return false;
                command.Password = tokens[i];
            } else if (t == "-j") {
                command.Junk = true;
            } else if (t != "-D" && t != "-q") {
                return false;
            }
        } else if (command.Archive.empty()) {
            command.Archive = t;
        } else {
            command.Files.push_back(t);
        }
    }
    // The line needs both an archive and at least one file.
    return !command.Archive.empty() && !command.Files.empty();
}

void Report(char* output, std::uint32_t size, const std::string& text)
{
    // snprintf cuts the reason to fit the buffer and always ends it with a terminator.
    if (output && size > 0)
        std::snprintf(output, size, "%s", text.c_str());
}

}  // namespace

bool ZipQueryEncryption()
{
    return zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) != 0;
}

std::int32_t Zip(std::intptr_t, const char* commandLine, char* output, std::uint32_t outputSize)
{
    ZipCommand command;
    if (!commandLine || !Parse(commandLine, command)) {
        Report(output, outputSize, "bad command line");
        return BadCommandLine;
    }
    int error = 0;
    // The library gives the archive the mode of the file it replaces: made
    // first as an empty file only this user reads, the archive stays so.
    {
        // The file is created or truncated with mode 0600, and fchmod also resets the mode of a
        // file that already existed. O_NOFOLLOW refuses a symbolic link at that path.
        const platform::UniqueFd made(
            ::open(command.Archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!made || ::fchmod(made.Get(), 0600) != 0) {
            Report(output, outputSize, std::strerror(errno));
            return ZIP_ER_OPEN;
        }
    }
    zip_t* archive = zip_open(command.Archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        Report(output, outputSize, "cannot create " + command.Archive);
        return error ? error : ZIP_ER_OPEN;
    }
    const auto fail = [&](zip_error_t* reason) {
        // Falls back to ZIP_ER_INTERNAL when libzip reports no code, so a failure never returns 0.
        const std::int32_t code = zip_error_code_zip(reason) ? zip_error_code_zip(reason) : ZIP_ER_INTERNAL;
        Report(output, outputSize, zip_error_strerror(reason));
        zip_discard(archive);
        std::error_code ignored;
        fs::remove(command.Archive, ignored);
        return code;
    };
    for (const std::string& file : command.Files) {
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        if (!source)
            return fail(zip_get_error(archive));
        // With -j only the last path component names the entry. Two files with the same name in
        // different folders then collide, and ZIP_FL_OVERWRITE lets the later one replace the
        // earlier.
        const std::string name = command.Junk ? fs::path(file).filename().string() : file;
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The source is freed here only because the add failed; after a successful add the
            // archive owns it.
            zip_source_free(source);
            return fail(zip_get_error(archive));
        }
        if (!command.Password.empty() && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                                                 ZIP_EM_TRAD_PKWARE, command.Password.c_str()) < 0)
            return fail(zip_get_error(archive));
    }
    // A close failure still goes through fail, which discards the archive and removes the file.
    if (zip_close(archive) < 0)
        return fail(zip_get_error(archive));
    return 0;
}

int ZipFiles(const std::string& options, const std::string& archive, const std::string& files)
{
    // The archive argument may carry its quotes; the file is the name inside.
    std::string archivePath = archive;
    if (archivePath.size() >= 2 && archivePath.front() == '"' && archivePath.back() == '"')
        archivePath = archivePath.substr(1, archivePath.size() - 2);
    std::error_code ignored;
    fs::remove(archivePath, ignored);
    // Checked before Zip, so an unsupported password gives -3 instead of a libzip failure; the old
    // archive is already deleted by then.
    if (options.find("-P") != std::string::npos && !ZipQueryEncryption())
        return -3;
    const std::string commandLine = options + " " + archive + " " + files;
    char output[1024] = {};
    // The reason written into output is dropped; only the code is returned.
    return Zip(-1, commandLine.c_str(), output, 512);
}

}  // namespace webanalysis
