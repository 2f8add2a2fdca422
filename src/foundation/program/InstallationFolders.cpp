/*
 * Derives every installation folder from three roots and the program's home name, joining the
 * parts with "/". The print, help and sql folders lie under the program folder's parent.
 */
#include "foundation/program/InstallationFolders.h"

#include <filesystem>

namespace {

// A folder at the root is its own parent.
std::string ParentFolder(const std::string& folder)
{
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    // An empty parent, as for a bare name such as "prog", falls back to the folder itself.
    return parent.empty() ? folder : parent.string();
}

}  // namespace

TInstallationFolders InstallationFolders(const TInstallationRoots& roots)
{
    TInstallationFolders f;
    f.ProgramDir = roots.ProgramDir;
    f.ProgramParentDir = ParentFolder(roots.ProgramDir);
    f.PrintDir = f.ProgramParentDir + "/print";
    f.HelpDir = f.ProgramParentDir + "/help";
    f.SqlDir = f.ProgramParentDir + "/sql";
    f.HomeDir = roots.AppDataDir + "/" + roots.AppHomeDir;
    f.IniDir = f.HomeDir + "/ini";
    f.LogDir = f.HomeDir + "/log";
    f.TempDir = f.HomeDir + "/temp";
    f.DocumentsDir = roots.DocumentsDir + "/" + roots.AppHomeDir;
    return f;
}
