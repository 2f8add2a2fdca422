#include "foundation/program/GuardedPlaces.h"

#include "platform/SpecialFolders.h"

#include <cstdlib>

std::vector<std::string> ProgramGuardedPlaces(const TSystemDef& program)
{
    std::vector<std::string> places{
        folders::UserHome(),      program.SYSDIR,   program.WinSystemDir, program.HomeDir,      program.IniDir,
        program.LogDir,           program.TempDir,  program.WinTempDir,   program.DocumentsDir, program.ProgramDir,
        program.ProgramParentDir, program.PrintDir, program.HelpDir,      program.SqlDir};
    // The engine's root: the program names it to the engine by this variable.
    if (const char* engine = std::getenv("FIREBIRD"))
        places.emplace_back(engine);
    return places;
}
