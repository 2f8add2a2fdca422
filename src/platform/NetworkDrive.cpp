/*
 * Resolves drive-letter paths through the mapped-drive records in the registry store: RemotePath
 * reads a letter's folder, IsNetworkDrive and ResolvePath build on it, and MapDrive writes a new
 * record once the letter is free and the folder exists.
 */
#include "platform/NetworkDrive.h"

#include "platform/Registry.h"

#include <algorithm>
#include <filesystem>

namespace netdrive {
namespace {

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDrive(std::string_view path)
{
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

char Upper(char letter)
{
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

std::string RemotePath(char letter)
{
    if (!IsDriveLetter(letter))
        return {};
    Registry reg(RootKey::HKEY_CURRENT_USER);
    const char upper = Upper(letter);
    // Upper-casing makes "x:" and "X:" share one key; the read-only open creates nothing when the
    // key is absent.
    if (!reg.OpenKeyReadOnly(std::string("\\Network\\") + upper))
        return {};
    // A value of another type means "not mapped" instead of the error ReadString raises for it.
    if (reg.GetDataType("RemotePath") != RegDataType::rdString)
        return {};
    return reg.ReadString("RemotePath");
}

bool IsNetworkDrive(std::string_view path)
{
    return HasDrive(path) && !RemotePath(path[0]).empty();
}

std::string ResolvePath(const std::string& path)
{
    if (!HasDrive(path))
        return path;
    std::string base = RemotePath(path[0]);
    if (base.empty())
        return path;
    // Example: with X mapped to "/srv/share/", "X:data\a" gives "/srv/share/data/a"; with X mapped
    // to "/", "X:\a" gives "/a", not "//a", and "X:" alone gives the mapped folder.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string rest = path.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (rest.empty())
        return base;
    if (rest.front() != '/')
        rest.insert(rest.begin(), '/');
    return base == "/" ? rest : base + rest;
}

void MapDrive(char letter, const std::string& folder)
{
    if (!IsDriveLetter(letter))
        throw MapError("not a drive letter");
    if (!RemotePath(letter).empty())
        throw MapError(std::string(1, Upper(letter)) + ": is mapped already");
    // A relative folder would mean another folder from every working
    // folder the program runs in.
    const std::filesystem::path path(folder);
    std::error_code ec;
    if (folder.empty() || !path.is_absolute() || !std::filesystem::is_directory(path, ec))
        throw MapError("no such folder: " + folder);
    Registry reg(RootKey::HKEY_CURRENT_USER);
    const std::string key = std::string("\\Network\\") + Upper(letter);
    if (!reg.OpenKey(key, true))
        throw RegistryError("cannot open " + key);
    reg.WriteString("RemotePath", folder);
}

}  // namespace netdrive
