#pragma once
// The dump file as the web-analysis dump writes it: lines end with CR LF,
// comment and statement lines of plain text go out in the system code page
// (CP932), rows and statements with Japanese text in UTF-8.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace webanalysis {

class DumpFile final {
public:
    // Creates (replaces) the file; throws std::runtime_error with the
    // system's reason when it cannot.
    explicit DumpFile(const std::string& path);
    ~DumpFile();
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    // A line converted to CP932 (throws for a text CP932 cannot hold).
    void SystemLine(std::string_view utf8);
    // Text as UTF-8, without a line break.
    void Utf8(std::string_view utf8);
    void Utf8Line(std::string_view utf8);
    // A line copied byte for byte.
    void RawLine(std::string_view bytes);
    void LineBreak();
    // Flushes and closes; throws std::runtime_error when the data did not
    // all reach the disk.
    void Close();

private:
    void Write(std::string_view bytes);
    std::string path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace webanalysis
