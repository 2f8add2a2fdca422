#pragma once
// A private folder below the temporary folder ($TMPDIR), named by mkdtemp.
// Never by the process id: two runs on one machine may share $TMPDIR, and a
// run in a PID namespace of its own has the same few ids every time, so a
// name built from the id can be another run's folder, which that run
// removes under this one.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

// A new, empty folder "<prefix>-XXXXXX" of this process's own (mode 0700)
// in parent.
inline std::filesystem::path MakeUniqueFolder(
    const std::string& prefix, const std::filesystem::path& parent = std::filesystem::temp_directory_path())
{
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder " + pattern + ": " + std::strerror(errno));
    return pattern;
}

// The same folder, removed with everything in it when the object goes.
class UniqueFolder final {
public:
    explicit UniqueFolder(const std::string& prefix) : path_(MakeUniqueFolder(prefix)) {}
    ~UniqueFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    UniqueFolder(const UniqueFolder&) = delete;
    UniqueFolder& operator=(const UniqueFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
