// The system database's file procedures, run by the server on its own file
// system: FILEOPERATION ("FEXIST", "FCOPY", "FDEL"), DIRECTORYTEST
// ("DEXIST", "MKDIR", "RMDIR") and LONGTOSHORTFILENAME. Each answers one
// row; WBOOL 1 means success (or "exists"), 0 a file or folder that is not
// there or an operation that failed on it.
//
// The clients name data folders of the server, so every path must lie in
// the data root, the folder of the system database the module's setting
// names (ModuleSetting.h, PathConfinement.h). A path outside it, an unknown
// operation, a change to the system database file or to the database the
// procedure runs in, and a module without its setting are refused with an
// error, never answered 0: a client that read "no such file" there would
// take data it may not see for data that is gone. Short names do not exist
// on this file system: LONGTOSHORTFILENAME answers a confined path itself
// and an empty text for one that is missing.

#include "DataRoot.h"
#include "EntryOperations.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Paths travel as UTF-8: the procedures declare their texts in UTF8, so the
// engine converts from the connection's character set.
constexpr unsigned PathBytes = 4 * 1024;
constexpr unsigned ModeBytes = 4 * 16;
constexpr unsigned UTF8 = 4;

template <typename VarChar>
std::string Text(const VarChar& value, bool isNull)
{
    return isNull ? std::string() : std::string(value.str, value.length);
}

template <typename VarChar>
void SetText(VarChar& target, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), sizeof target.str);
    std::memcpy(target.str, text.data(), length);
    target.length = static_cast<ISC_USHORT>(length);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

using fileproc::DataRoot;
using fileproc::EntryKind;
using fileproc::KindOf;
using fileproc::MissingFolders;
using fileproc::Raise;
using fileproc::RootOf;
using Status = Firebird::ThrowStatusWrapper;

constexpr const char* ProtectedDatabase = "refused: the system database and the calling database are never changed: ";

bool FileOperation(Status* status, const DataRoot& data, const std::string& mode, const std::string& path1,
                   const std::string& path2)
{
    if (mode == "FEXIST") {
        const auto file = data.Reach(status, path1);
        return file && KindOf(*file) == EntryKind::File;
    }
    if (mode == "FDEL") {
        const auto file = data.Reach(status, path1);
        if (!file || KindOf(*file) != EntryKind::File)
            return false;
        if (data.IsProtected(*file))
            Raise(status, ProtectedDatabase + path1);
        return ::unlinkat(file->folder.Get(), file->name.c_str(), 0) == 0;
    }
    if (mode == "FCOPY") {
        const auto source = data.Reach(status, path1);
        const auto target = data.Reach(status, path2);
        if (!source || !target)
            return false;
        const platform::UniqueFd from = fileproc::OpenFileForReading(*source);
        if (!from)
            return false;
        const platform::UniqueFd to = fileproc::OpenFileForWriting(*target);
        if (!to)
            return false;
        // Checked on the open files: the target named by another path (a
        // hard link) is still the source or a database.
        if (data.IsProtected(to.Get()))
            Raise(status, ProtectedDatabase + path2);
        if (fileproc::SameFile(from.Get(), to.Get()))
            Raise(status, "refused: a file is not copied onto itself: " + path2);
        return fileproc::CopyContent(from.Get(), to.Get());
    }
    Raise(status, "refused: FILEOPERATION has no operation " + mode);
}

bool DirectoryTest(Status* status, const DataRoot& data, const std::string& mode, const std::string& path)
{
    if (mode == "DEXIST") {
        const auto folder = data.Reach(status, path);
        return folder && KindOf(*folder) == EntryKind::Folder;
    }
    if (mode == "MKDIR") {
        const auto folder = data.Reach(status, path, MissingFolders::Create);
        return folder && fileproc::MakeFolder(*folder);
    }
    if (mode == "RMDIR") {
        // The data set in the folder, never what else the office keeps
        // there (EntryOperations.h). The root itself is never confined.
        const auto folder = data.Reach(status, path);
        return folder && fileproc::RemoveDataFolder(*folder);
    }
    Raise(status, "refused: DIRECTORYTEST has no operation " + mode);
}

}  // namespace

// Every procedure answers exactly one row, filled when it opens.
#define ONE_ROW_FETCH                 \
    FB_UDR_FETCH_PROCEDURE            \
    {                                 \
        (void)status;                 \
        const bool first = !fetched_; \
        fetched_ = true;              \
        return first;                 \
    }                                 \
    bool fetched_ = false;

FB_UDR_BEGIN_PROCEDURE(fileoperation)
FB_UDR_MESSAGE(InMessage,
               (FB_INTL_VARCHAR(ModeBytes, UTF8), mode)(FB_INTL_VARCHAR(PathBytes, UTF8),
                                                        filepath1)(FB_INTL_VARCHAR(PathBytes, UTF8), filepath2));
FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, wbool));

FB_UDR_EXECUTE_PROCEDURE
{
    const DataRoot data = RootOf(status, context);
    const bool done = FileOperation(status, data, Upper(Text(in->mode, in->modeNull)),
                                    Text(in->filepath1, in->filepath1Null), Text(in->filepath2, in->filepath2Null));
    out->wboolNull = FB_FALSE;
    out->wbool = done ? 1 : 0;
}

ONE_ROW_FETCH
FB_UDR_END_PROCEDURE

FB_UDR_BEGIN_PROCEDURE(directorytest)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(ModeBytes, UTF8), mode)(FB_INTL_VARCHAR(PathBytes, UTF8), filepath1));
FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, wbool));

FB_UDR_EXECUTE_PROCEDURE
{
    const DataRoot data = RootOf(status, context);
    const bool done =
        DirectoryTest(status, data, Upper(Text(in->mode, in->modeNull)), Text(in->filepath1, in->filepath1Null));
    out->wboolNull = FB_FALSE;
    out->wbool = done ? 1 : 0;
}

ONE_ROW_FETCH
FB_UDR_END_PROCEDURE

FB_UDR_BEGIN_PROCEDURE(longtoshortfilename)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(PathBytes, UTF8), longname));
FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(PathBytes, UTF8), shortname));

FB_UDR_EXECUTE_PROCEDURE
{
    const DataRoot data = RootOf(status, context);
    const std::string name = Text(in->longname, in->longnameNull);
    const auto entry = data.Reach(status, name);
    out->shortnameNull = FB_FALSE;
    SetText(out->shortname, entry && KindOf(*entry) != EntryKind::Missing ? name : std::string());
}

ONE_ROW_FETCH
FB_UDR_END_PROCEDURE

FB_UDR_IMPLEMENT_ENTRY_POINT
