#pragma once
// The recently used locations of the location dialogs, kept in one section
// of an ini file as the keys HIST1 to HIST8, newest first. Reading takes
// every value of the section in file order, so a history written by hand
// with more lines still loads; saving keeps only the newest eight.

#include <cstddef>
#include <string>
#include <vector>

class TLocationHistory final {
public:
    static constexpr std::size_t MaxEntries = 8;

    // The file is iniFolder + "/" + iniFileName. When any of the three is
    // empty the history is not kept: Load finds nothing and Save writes
    // nothing.
    TLocationHistory(const std::string& iniFolder, const std::string& iniFileName, std::string section);

    bool Kept() const { return !fileName_.empty() && !section_.empty(); }
    const std::string& FileName() const { return fileName_; }

    void Load();
    const std::vector<std::string>& Items() const { return items_; }

    // What the location list offers: the history, then defaultFolder when
    // it is not already among them.
    std::vector<std::string> Offered(const std::string& defaultFolder) const;

    // Puts location at the top (taking it out where it was).
    void Promote(const std::string& location);
    void Clear() { items_.clear(); }

    // Rewrites the section with the first eight entries as HIST1..HIST8.
    void Save() const;

private:
    std::string fileName_;
    std::string section_;
    std::vector<std::string> items_;
};

// A location as written into the list and the history: without a trailing
// "/" (the root stays "/").
std::string LocationWithoutSlash(std::string location);
