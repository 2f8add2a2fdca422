/*
 * Keeps the recently used locations in one ini section. Load replaces the list with the section's
 * values, Promote and Clear change it in memory only, and nothing reaches the file until Save.
 */
#include "dataselect/LocationHistory.h"

#include "foundation/program/IniSections.h"

#include <algorithm>
#include <sstream>

TLocationHistory::TLocationHistory(const std::string& iniFolder, const std::string& iniFileName, std::string section)
    : section_(std::move(section))
{
    // With either part empty, fileName_ stays empty, so Kept is false.
    if (!iniFolder.empty() && !iniFileName.empty())
        fileName_ = LocationWithoutSlash(iniFolder) + "/" + iniFileName;
}

void TLocationHistory::Load()
{
    items_.clear();
    if (!Kept())
        return;
    std::istringstream lines(ReadIniSection(fileName_, section_));
    std::string line;
    while (std::getline(lines, line)) {
        // Drops the carriage return that a CRLF line leaves behind.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the text after the first "=" counts, whatever the key is called: "HIST3=/data"
        // gives "/data". A line without "=" is skipped.
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        items_.push_back(line.substr(equals + 1));
    }
}

std::vector<std::string> TLocationHistory::Offered(const std::string& defaultFolder) const
{
    std::vector<std::string> offered = items_;
    if (std::find(offered.begin(), offered.end(), defaultFolder) == offered.end())
        offered.push_back(defaultFolder);
    return offered;
}

void TLocationHistory::Promote(const std::string& location)
{
    // Every earlier copy goes before the insert, so promoting a in {a, b, a} gives {a, b}.
    items_.erase(std::remove(items_.begin(), items_.end(), location), items_.end());
    items_.insert(items_.begin(), location);
}

void TLocationHistory::Save() const
{
    if (!Kept())
        return;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < items_.size() && i < MaxEntries; ++i)
        values.push_back("HIST" + std::to_string(i + 1) + "=" + items_[i]);
    WriteIniSection(fileName_, section_, values);
}

std::string LocationWithoutSlash(std::string location)
{
    // Strips every trailing slash but stops at one character: "/a//" becomes "/a", and "/" stays.
    while (location.size() > 1 && location.back() == '/')
        location.pop_back();
    return location;
}
