#pragma once
// The places no data folder may be or hold (platform/DataPlaceGuard.h), as
// the installation makes them: the program's own folders (its executable's
// and its installation's, its home with the ini, log and temp folders, its
// documents folder), the data root, the user's home folder, the system
// folder and the system's temp folder, and the database engine's root.
// One list for the program, its data transfer and its tools, made from the
// installation's facts: a folder the program refuses is refused by every
// one of them. Built at the boundary where a caller hands its facts down;
// the steps below take the list as a value.

#include "foundation/program/InstallationFolders.h"
#include "foundation/program/SystemDef.h"

#include <string>
#include <vector>

struct TGuardedPlaceFacts {
    TInstallationFolders Installation;
    std::string UserHome;    // the user's home folder
    std::string DataRoot;    // the system database's folder, over the data folders
    std::string SystemDir;   // the system folder
    std::string SystemTemp;  // the system's temp folder
    std::string EngineRoot;  // the database engine's root
};

std::vector<std::string> GuardedPlaces(const TGuardedPlaceFacts& facts);

// The list for the running program: its folders as its start set them, the
// user's home folder, and the engine's root it names to the engine.
std::vector<std::string> ProgramGuardedPlaces(const TSystemDef& program);
