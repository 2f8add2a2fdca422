/*
 * Builds the list of guarded folders. ProgramGuardedPlaces copies the running program's folders
 * from SystemDef into a TGuardedPlaceFacts. It adds the user's home folder and, from the
 * environment, the engine root. It then hands the facts to GuardedPlaces, which flattens them into
 * a single list.
 */
#include "foundation/program/GuardedPlaces.h"

#include "platform/SpecialFolders.h"

#include <cstdlib>

std::vector<std::string> GuardedPlaces(const TGuardedPlaceFacts& facts)
{
    const TInstallationFolders& i = facts.Installation;
    // The list always has fifteen entries in this fixed order. Nothing here filters them, so an
    // unset fact stays in the list as an empty text, for example EngineRoot when the variable is
    // absent.
    return {facts.UserHome, i.ProgramDir,   i.ProgramParentDir, i.PrintDir,       i.HelpDir,
            i.SqlDir,       i.HomeDir,      i.IniDir,           i.LogDir,         i.TempDir,
            i.DocumentsDir, facts.DataRoot, facts.SystemDir,    facts.SystemTemp, facts.EngineRoot};
}

std::vector<std::string> ProgramGuardedPlaces(const TSystemDef& program)
{
    TGuardedPlaceFacts facts;
    TInstallationFolders& i = facts.Installation;
    i.ProgramDir = program.ProgramDir;
    i.ProgramParentDir = program.ProgramParentDir;
    i.PrintDir = program.PrintDir;
    i.HelpDir = program.HelpDir;
    i.SqlDir = program.SqlDir;
    i.HomeDir = program.HomeDir;
    i.IniDir = program.IniDir;
    i.LogDir = program.LogDir;
    i.TempDir = program.TempDir;
    i.DocumentsDir = program.DocumentsDir;
    facts.UserHome = folders::UserHome();
    facts.DataRoot = program.SYSDIR;
    facts.SystemDir = program.WinSystemDir;
    facts.SystemTemp = program.WinTempDir;
    // The program names its engine's root to the engine by this variable.
    if (const char* engine = std::getenv("FIREBIRD"))
        facts.EngineRoot = engine;
    return GuardedPlaces(facts);
}
