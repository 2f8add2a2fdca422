#include "platform/XdgUserDirs.h"

#include <fstream>
#include <optional>

namespace folders {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::size_t SkipBlanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

// The folder one line gives for name, or nothing when the line is another
// name's, a comment, or not of the file's format.
std::optional<std::string> FolderOfLine(const std::string& line, const std::string& home, const std::string& name)
{
    std::size_t at = SkipBlanks(line, 0);
    if (line.compare(at, name.size(), name) != 0)
        return std::nullopt;
    at = SkipBlanks(line, at + name.size());
    if (at >= line.size() || line[at] != '=')
        return std::nullopt;
    at = SkipBlanks(line, at + 1);
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    ++at;
    // "$HOME" stands for home only at the start and as a whole folder name.
    const std::string homeMark = "$HOME";
    std::string value;
    if (line.compare(at, homeMark.size(), homeMark) == 0 && at + homeMark.size() < line.size() &&
        (line[at + homeMark.size()] == '/' || line[at + homeMark.size()] == '"')) {
        value = home;
        while (!value.empty() && value.back() == '/')
            value.pop_back();
        at += homeMark.size();
    } else if (at >= line.size() || line[at] != '/') {
        return std::nullopt;
    }
    // The file is read by shells as well: inside the quotes a backslash
    // takes the next character as it is.
    for (;; ++at) {
        if (at >= line.size())
            return std::nullopt;
        if (line[at] == '"')
            break;
        if (line[at] == '\\' && at + 1 < line.size())
            ++at;
        value += line[at];
    }
    // push_back rather than assigning "/": GCC 12 at -O2 sees the
    // assignment inlined here as a possible overlapping copy (-Wrestrict).
    if (value.empty())
        value.push_back('/');
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

}  // namespace

std::string XdgUserDir(const std::string& configHome, const std::string& home, const std::string& name)
{
    std::ifstream file(configHome + "/user-dirs.dirs");
    std::string folder;
    for (std::string line; std::getline(file, line);) {
        if (auto found = FolderOfLine(line, home, name))
            folder = std::move(*found);
    }
    return folder;
}

}  // namespace folders
