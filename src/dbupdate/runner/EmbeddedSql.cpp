/*
 * Joins the generated table's pieces into whole texts once, on first use, in a sorted map keyed by
 * file name, which Find and Names then both read. Find hands out pointers into that static map, so
 * they stay valid for the program's life.
 */
#include "dbupdate/runner/EmbeddedSql.h"

#include <map>

namespace embeddedsql {

namespace {

// std::less<> lets find take a string_view without building a std::string.
const std::map<std::string, std::string, std::less<>>& Files()
{
    static const std::map<std::string, std::string, std::less<>> files = [] {
        std::map<std::string, std::string, std::less<>> joined;
        for (const auto& [name, pieces] : GeneratedFiles()) {
            std::string text;
            for (const std::string_view piece : pieces)
                text += piece;
            // emplace keeps the first text of a name that appears twice.
            joined.emplace(std::string(name), std::move(text));
        }
        return joined;
    }();
    return files;
}

}  // namespace

const std::string* Find(std::string_view name)
{
    const auto found = Files().find(name);
    return found == Files().end() ? nullptr : &found->second;
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& [name, text] : Files())
        names.push_back(name);
    return names;
}

}  // namespace embeddedsql
