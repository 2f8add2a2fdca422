/*
 * Refuses to let the engine start under a soft file-size limit below EngineFileSizeNeed, throwing
 * FileSizeLimitError with the limit it found. No limit at all passes.
 */
#include "platform/db/EngineFileSize.h"

#include <sys/resource.h>

#include <string>

namespace db {

FileSizeLimitError::FileSizeLimitError(std::uint64_t limit)
    : std::runtime_error("the file-size limit (ulimit -f) of " + std::to_string(limit) +
                         " bytes is too small for the database engine, which needs " +
                         std::to_string(EngineFileSizeNeed) + " bytes or no limit"),
      limit_(limit)
{}

void CheckEngineFileSizeLimit()
{
    rlimit limit{};
    // When getrlimit fails, the check is skipped rather than failed.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    if (static_cast<std::uint64_t>(limit.rlim_cur) < EngineFileSizeNeed)
        throw FileSizeLimitError(static_cast<std::uint64_t>(limit.rlim_cur));
}

}  // namespace db
