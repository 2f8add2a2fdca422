#pragma once
// A backup cut short, as a copy that stopped part-way leaves it: its body
// ends at a share of its length, and the summary it carried behind its end
// (when it had one) is appended again, so that everything that reads only
// the summary still takes it for whole.

#include "foundation/files/BackupTrailer.h"

#include <filesystem>
#include <string>

namespace testsupport {

inline void CutBackupBody(const std::string& backup, int percent)
{
    TBackupTrailerValues trailer;
    const bool hadTrailer = trailer.GetBackupFileInfo(backup, true);
    std::filesystem::resize_file(backup, std::filesystem::file_size(backup) * percent / 100);
    if (hadTrailer)
        trailer.AppendBackupTrailer(backup);
}

}  // namespace testsupport
