/*
 * Binds a server routine to its data root and guards the two databases it must not change. RootOf
 * pairs the system database named by the module's setting with the calling database's file, read
 * from the attachment's information, and raises when no system database is configured. Reach
 * confines a path to the root's folder, raising on a refusal and answering nothing when something
 * on the way is missing. IsProtected compares device and inode, so any other name of a database
 * file still matches.
 */
#include "DataRoot.h"

#include "ModuleSetting.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace fileproc {

namespace {

// The file of the database the routine runs in, from the attachment's
// information (isc_info_db_id: a count, then the file name and the site,
// each a length byte and the text).
fs::path DatabaseFile(Firebird::ThrowStatusWrapper* status, Firebird::IExternalContext* context)
{
    Firebird::IAttachment* attachment = context->getAttachment(status);
    const unsigned char items[] = {isc_info_db_id, isc_info_end};
    unsigned char buffer[1024] = {};
    attachment->getInfo(status, sizeof items, items, sizeof buffer, buffer);
    attachment->release();
    if (buffer[0] != isc_info_db_id)
        return {};
    // The item's length is two bytes, low first (0x20, 0x00 gives 32); with its tag and these two
    // bytes the item must fit in the buffer.
    const unsigned length = buffer[1] | (buffer[2] << 8);
    if (length < 2 || length + 3 > sizeof buffer)
        return {};
    // buffer[3] is the count; the first name's length byte follows, and its text starts at 5 and
    // must end within the item.
    const unsigned nameLength = buffer[4];
    if (nameLength + 5 > length + 3)
        return {};
    return fs::path(std::string(reinterpret_cast<const char*>(buffer + 5), nameLength));
}

// An empty path, such as a calling database whose file could not be read, matches nothing.
bool SameFile(const struct stat& file, const fs::path& database)
{
    struct stat other {};
    return !database.empty() && ::stat(database.c_str(), &other) == 0 && other.st_dev == file.st_dev &&
           other.st_ino == file.st_ino;
}

}  // namespace

bool DataRoot::IsProtected(int fd) const
{
    struct stat file {};
    // A file whose state cannot be read counts as protected, so it is refused rather than changed.
    if (::fstat(fd, &file) != 0)
        return true;
    return SameFile(file, systemDatabase) || SameFile(file, callingDatabase);
}

bool DataRoot::IsProtected(const ConfinedEntry& entry) const
{
    struct stat file {};
    if (::fstatat(entry.folder.Get(), entry.name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return false;  // nothing there to protect
    return SameFile(file, systemDatabase) || SameFile(file, callingDatabase);
}

std::optional<ConfinedEntry> DataRoot::Reach(Firebird::ThrowStatusWrapper* status, const std::string& path,
                                             MissingFolders missing) const
{
    Reached reached = ReachConfined(path, Root(), missing);
    if (reached.Refused())
        Raise(status, "refused: " + reached.refusal);
    return std::move(reached.entry);
}

DataRoot RootOf(Firebird::ThrowStatusWrapper* status, Firebird::IExternalContext* context)
{
    DataRoot data{ConfiguredSystemDatabase(), DatabaseFile(status, context)};
    if (data.systemDatabase.empty())
        Raise(status, std::string("the server's file procedures are not configured: no SystemDatabase in ") +
                          ModuleSettingFileName + " beside the module");
    return data;
}

void Raise(Firebird::ThrowStatusWrapper* status, const std::string& message)
{
    const ISC_STATUS errors[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<ISC_STATUS>(message.c_str()),
                                 isc_arg_end};
    throw Firebird::FbException(status, errors);
}

}  // namespace fileproc
