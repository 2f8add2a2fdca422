#pragma once
// Writing a whole file so that no reader ever sees it half written.
//
// The bytes go to a temporary file in the target's folder, which is flushed
// and then renamed over the target: a failure or a crash leaves the old file
// (or no file) whole, never a truncated one, and the temporary file is
// removed on every failure path. Through a symbolic link the link stays and
// its target is replaced. A file that exists but may not be written (no
// write bit at all, or none for this process) is refused, as writing it in
// place would be.

#include "platform/UniqueFd.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Puts `bytes` in place of `file` with the permission bits `mode`. Throws
// std::system_error ("cannot create a temporary file in <folder>: ..." or
// "cannot write: ...", EACCES for a read-only file) and leaves the target
// as it was.
void ReplaceFileContents(const std::string& file, std::string_view bytes, mode_t mode);

// The same for a file written in pieces, so that a large file is never
// held whole in memory: the constructor refuses a target that may not be
// written and makes the temporary (throwing as above), Write adds bytes,
// Commit flushes the temporary and renames it over the target. Destroyed
// before its Commit, it removes the temporary and the target stays as it
// was.
class TFileReplacement final {
public:
    explicit TFileReplacement(const std::string& file);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    void Write(std::string_view bytes);
    void Commit(mode_t mode);

private:
    std::string target_;
    std::string folder_;
    std::string temp_;
    UniqueFd out_;
    bool committed_ = false;
};

// The permission bits a new file gets here: 0666 less the process's umask.
mode_t NewFileMode();

}  // namespace platform
