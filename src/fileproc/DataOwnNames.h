#pragma once
// The names of what belongs to a data set in its folder on the server: its
// database, its information file, the copies the program's steps set the
// database aside under, and the program's own temporaries there (a
// restore's folder, a step's temporary file). A backup beside the data
// (qhacc.fbk) is the office's way back after a wrong delete and stays, as
// every other name does.
//
// The module links nothing of the program, and the program's names are
// values its start-up may set, so the server keeps its own: the built-in
// ones, which are what the program writes on the server.

#include <cctype>
#include <string_view>

namespace fileproc {

inline constexpr std::string_view DataDbName = "qhacc.fdb";
inline constexpr std::string_view DataIniName = "qhacc.ini";
// A restore's safety copy, a received database's, a cash-book replacement's.
inline constexpr std::string_view SetAsideNames[] = {"qhacc.rs_", "qhacc.fdb.keep", "qhacc.f00"};
// A restore into a blank place works in a folder of this name plus six
// characters; a step's temporary file is named like mkstemp's.
inline constexpr std::string_view RestoringHead = ".qhzrestore-";
inline constexpr std::string_view TemporaryHead = ".qhztmp-";
inline constexpr std::size_t RandomPart = 6;

inline bool IsRestoringName(std::string_view name)
{
    return name.size() == RestoringHead.size() + RandomPart && name.starts_with(RestoringHead);
}

inline bool IsTemporaryName(std::string_view name)
{
    if (name.size() != TemporaryHead.size() + RandomPart || !name.starts_with(TemporaryHead))
        return false;
    for (const char c : name.substr(TemporaryHead.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Whether an entry of a data folder with this name is the data's own,
// whatever it is on the disk.
inline bool IsDataOwnName(std::string_view name)
{
    if (name == DataDbName || name == DataIniName || IsRestoringName(name) || IsTemporaryName(name))
        return true;
    for (const std::string_view kept : SetAsideNames)
        if (name == kept)
            return true;
    return false;
}

}  // namespace fileproc
