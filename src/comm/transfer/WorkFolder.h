#pragma once
// The road's work folders and files.

#include <cstdint>
#include <string>

namespace comm {

// Makes the folder (and missing parents) and keeps it private to the user:
// mode 0700, owned by this user, a real folder and not a link. False when
// that cannot be had, and for a path that is not absolute or lies directly
// in the root (the work folder was not set).
bool MakePrivateFolder(const std::string& folder);

bool FileExists(const std::string& path);
// True when the file is gone afterwards (also when it never was).
bool RemoveIfExists(const std::string& path);
// The file's size; 0 when it cannot be read.
std::int64_t FileSize(const std::string& path);

// Empties the road's private work folder when the road ends, whichever way:
// the backup, the archive, the enciphered file and whatever else unpacking
// left there. Errors are swallowed; a file that cannot go stays.
class WorkFolderCleanup final {
public:
    explicit WorkFolderCleanup(std::string folder) : folder_(std::move(folder)) {}
    ~WorkFolderCleanup();
    WorkFolderCleanup(const WorkFolderCleanup&) = delete;
    WorkFolderCleanup& operator=(const WorkFolderCleanup&) = delete;

private:
    std::string folder_;
};

}  // namespace comm
