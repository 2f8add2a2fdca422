#pragma once
// The road's work folders and files.

#include "platform/UniqueFd.h"

#include <cstdint>
#include <string>

namespace comm {

bool FileExists(const std::string& path);
// True when the file is gone afterwards (also when it never was).
bool RemoveIfExists(const std::string& path);
// The file's size; 0 when it cannot be read.
std::int64_t FileSize(const std::string& path);

// A road's own work folder, new for each run: "<prefix>-XXXXXX" under the
// work folder, its name drawn at random when it is made, so that no other
// user of a shared temporary folder can take it first and block the road;
// mode 0700 and owned by this user. The run holds a lock on it while the
// object lives; when the object goes, the folder goes with whatever the
// road left in it (the backup, the archive, the enciphered file, unpacked
// files), whichever way the road ended.
//
// A run that is killed runs no destructor. So making a folder first removes
// the folders of the same prefix that earlier runs of this user left: those
// that no living run holds. Made() is false when the work folder is not an
// absolute path below the root (it was not set) or no folder can be made.
class RoadWorkFolder final {
public:
    RoadWorkFolder(const std::string& workFolder, const std::string& prefix);
    ~RoadWorkFolder();
    RoadWorkFolder(const RoadWorkFolder&) = delete;
    RoadWorkFolder& operator=(const RoadWorkFolder&) = delete;

    bool Made() const noexcept { return static_cast<bool>(lock_); }
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
    platform::UniqueFd lock_;
};

}  // namespace comm
