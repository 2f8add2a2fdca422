#pragma once
// A file that takes its final name only when it is whole.
//
// The bytes go to a private temporary file (0600) in the target's folder;
// Commit flushes it to disk and renames it over the target. Destroyed
// without Commit (a failure, an exception) the temporary file is removed,
// so a reader never finds a half-written target, nor a stray temporary file.

#include <cstdio>
#include <string>

namespace comm {

class PendingFile final {
public:
    // Throws std::system_error when no temporary file can be made there.
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    std::FILE* Stream() const { return stream_; }
    // Throws std::system_error when writing, flushing or renaming fails (the
    // temporary file is then removed by the destructor).
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

// Writes all bytes or throws std::system_error naming the file.
void WriteAll(std::FILE* stream, const void* data, std::size_t size, const std::string& name);

}  // namespace comm
