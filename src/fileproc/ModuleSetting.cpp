/*
 * Finds the folder of the shared object that holds this code, reads the setting file there line by
 * line and answers the SystemDatabase value, but only when it is an absolute path. Trimmed strips
 * spaces, tabs and carriage returns from keys and values.
 */
#include "ModuleSetting.h"

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace fileproc {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // For "  a=b \r" the first kept index is 2 and the last is 4, so the length is 3 and the
    // result is "a=b".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The folder this module was loaded from.
fs::path ModuleFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ConfiguredSystemDatabase), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return fs::path(info.dli_fname).parent_path();
}

}  // namespace

fs::path ConfiguredSystemDatabase()
{
    const fs::path folder = ModuleFolder();
    if (folder.empty())
        return {};
    std::ifstream in(folder / ModuleSettingFileName);
    fs::path database;
    for (std::string line; std::getline(in, line);) {
        line = Trimmed(line);
        const auto equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        // Each matching line replaces the value before it, so the last SystemDatabase line wins.
        if (Trimmed(line.substr(0, equals)) == "SystemDatabase")
            database = Trimmed(line.substr(equals + 1));
    }
    // A relative value, or no value at all, gives an empty path.
    return database.is_absolute() ? database : fs::path();
}

}  // namespace fileproc
