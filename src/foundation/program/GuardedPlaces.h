#pragma once
// The places no data folder may be or hold (platform/DataPlaceGuard.h), as
// the running program knows them: the user's home folder, the data root,
// the system folder, the program's own folders (the executable's and its
// installation's, the ini, log, temp and documents folders, the database
// engine's root) and the work folders. Built at the boundary where a screen
// hands its facts down; the steps below take the list as a value.

#include "foundation/program/SystemDef.h"

#include <string>
#include <vector>

std::vector<std::string> ProgramGuardedPlaces(const TSystemDef& program);
