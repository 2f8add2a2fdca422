#pragma once
// The program's folders as the installation lays them out: the program's
// own folder and the installation's around it (its print, help and sql
// folders beside the program folder), the program's home below the
// application-data folder with its ini, log and temp folders, and its
// documents folder below the user's. The program's start takes its folders
// from here, and so does every tool that must know them as the program
// does (the guard of data folders above all: a place the program calls its
// own must be one to the tools as well).

#include <string>

// Where the installation's parts lie.
struct TInstallationRoots {
    std::string ProgramDir;    // the folder of the program's executable
    std::string AppDataDir;    // the common application-data folder
    std::string DocumentsDir;  // the user's documents folder
    std::string AppHomeDir;    // the program's folder below those two ("norvel/ledrixzaimu")
};

struct TInstallationFolders {
    std::string ProgramDir;
    std::string ProgramParentDir;  // the installation's folder
    std::string PrintDir;          // ProgramParentDir + "/print"
    std::string HelpDir;           // ProgramParentDir + "/help"
    std::string SqlDir;            // ProgramParentDir + "/sql"
    std::string HomeDir;           // AppDataDir + "/" + AppHomeDir
    std::string IniDir;            // HomeDir + "/ini"
    std::string LogDir;            // HomeDir + "/log"
    std::string TempDir;           // HomeDir + "/temp"
    std::string DocumentsDir;      // DocumentsDir + "/" + AppHomeDir
};

TInstallationFolders InstallationFolders(const TInstallationRoots& roots);
