// A process that puts set-aside data back and dies right after the rename
// that puts it back, before its journal goes:
//
//   set-aside-kill-peer start <work> <data root> <data file> <kept file>
//       the start of the program, which puts back a left journal's data;
//   set-aside-kill-peer step <work> <data root> <data file> <kept file>
//       a step that sets the data file aside, spoils it and puts it back;
//   set-aside-kill-peer aside <work> <data root> <data file> <kept file>
//       a step killed while the data file is aside and spoilt: its journal
//       and the kept file stay.
//
// An answer of 0 means it ended without being killed, 2 a wrong call.

#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FileTree.h"

#include <signal.h>
#include <stdio.h>

#include <fstream>
#include <string>

namespace {

std::string g_dataFile;

int RenameThenDie(const char* from, const char* to)
{
    const int result = ::rename(from, to);
    if (result == 0 && g_dataFile == to)
        ::raise(SIGKILL);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const std::string mode = argv[1];
    const std::string work = argv[2];
    g_dataFile = argv[4];
    if (mode == "start") {
        filetree::SetRename(&RenameThenDie);
        RecoverSetAsideData(work, argv[3], "qhacc.fdb");
        return 0;
    }
    if (mode == "step") {
        TDataFileSetAside aside(work, g_dataFile, argv[5], "データの復元", TDataFileSetAside::TBy::Copy);
        std::ofstream(g_dataFile, std::ios::trunc) << "half written";
        filetree::SetRename(&RenameThenDie);
        aside.PutBack();
        return 0;
    }
    if (mode == "aside") {
        TDataFileSetAside aside(work, g_dataFile, argv[5], "データの復元", TDataFileSetAside::TBy::Copy);
        std::ofstream(g_dataFile, std::ios::trunc) << "half written";
        ::raise(SIGKILL);
    }
    return 2;
}
