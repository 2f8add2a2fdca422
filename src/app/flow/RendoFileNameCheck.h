#pragma once
// The check of the intermediate file's name when the operator leaves the
// file-name step: a name must be given, and the file may not go straight
// into the root of the system drive, where nobody may write (refused here
// rather than failing at the finish). A name without a folder goes to the
// documents folder.

#include <string>

// The warning to show for the name, or empty when the name will do.
std::string RendoFileNameRefusal(const std::string& fileName, const std::string& systemDrive);

// Whether a name a calling application passed will do: the checks above, a
// name the file system takes (at most NAME_MAX bytes a part, below PATH_MAX
// the path) and a folder that exists. A caller's run has no file-name step,
// so a name found wrong only at the finish would cost the operator the
// whole wizard.
bool CallerFileNameUsable(const std::string& fileName, const std::string& systemDrive);
