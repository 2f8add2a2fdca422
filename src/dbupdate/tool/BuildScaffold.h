#pragma once
// What a build of the database tool makes on its way (its work folder, the
// database under its work name, the folder itself when the tool made it, a
// Firebird root it laid out there, the finished database and its backup
// until the whole command has succeeded): taken away again when the build
// does not end well, so that a failed build leaves the place as it found it
// and a rerun finds nothing in its way. Nothing that was there before the
// tool ran is ever named here.

#include <filesystem>
#include <vector>

namespace dbtool {

class BuildScaffold final {
public:
    BuildScaffold() = default;
    BuildScaffold(const BuildScaffold&) = delete;
    BuildScaffold& operator=(const BuildScaffold&) = delete;
    // Removes what it holds, the last added first (errors ignored: a
    // destructor runs while the failure is on its way out).
    ~BuildScaffold();

    // The folder, made with its missing parents when needed; when the
    // tool made any of it, the topmost folder it made goes on failure.
    void MakeFolder(const std::filesystem::path& folder);
    // A path that goes on failure (a file or a whole folder).
    void Add(const std::filesystem::path& path);
    // The build succeeded: nothing goes.
    void Keep() { paths_.clear(); }

private:
    std::vector<std::filesystem::path> paths_;
};

}  // namespace dbtool
