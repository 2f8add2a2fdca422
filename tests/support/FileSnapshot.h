#pragma once
// What a run could change on disk below some folders: every file's size and
// time of change, to compare before and after a run that must change
// nothing.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Database files change on every attachment (their content is checked
// through the server instead), and a server keeps its locks and its log.
inline std::map<std::string, std::string> FileSnapshot(const std::vector<std::filesystem::path>& folders)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path& path = it->path();
            if (!it->is_regular_file() || path.extension() == ".fdb" || path.filename() == "firebird.log" ||
                path.string().find("/lock/") != std::string::npos)
                continue;
            files[path.string()] = std::to_string(it->file_size()) + "@" +
                                   std::to_string(fs::last_write_time(path).time_since_epoch().count());
        }
    }
    return files;
}
