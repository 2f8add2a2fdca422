// A second installation of the program on the test's computer, for the
// tests of two homes on one data folder:
//
//   data_open_peer <home> <folder> <operator code> [unmarked]
//
// Its own home (work, log and temporary folders) and its own Firebird root
// under it, so its engine keeps its lock tables apart from the test's; the
// computer's name is the test's (LEDRIX_COMPUTERNAME), the login comes from
// ISC_USER and ISC_PASSWORD. It opens the folder's data as the wizard opens
// chosen data (the data module's open with the in-use mark; without it,
// as the program's other steps open data, when unmarked) and prints
// "open", or "refused" and ends. Each line "read" on its input then reads
// the data's company name and prints "read <name>" (or "read failed"). It
// keeps the data open until its input ends (then closes it as the program
// does) or it is killed.

#include "dataselect/DataListAccess.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string CompanyName()
{
    db::Transaction transaction(DM->IBDatabaseDAT);
    transaction.Start();
    db::Query query(DM->IBDatabaseDAT, transaction, "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1");
    query.Open();
    return query.FieldByName("SHOUGOU").AsString();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "unmarked")) {
        std::fprintf(stderr, "usage: data_open_peer <home> <folder> <operator code> [unmarked]\n");
        return 2;
    }
    const std::filesystem::path home = argv[1];
    const std::string folder = argv[2];
    try {
        db::LayOutFirebirdRoot(home / "firebird");
        db::UseFirebirdRoot(home / "firebird");
        SystemDef.USER = Env("ISC_USER");
        SystemDef.PASSWORD = Env("ISC_PASSWORD");
        SystemDef.HOSTNAME.clear();
        SystemDef.HomeDir = home.string();
        SystemDef.TempDir = (home / "temp").string();
        SystemDef.LogDir = (home / "log").string();
        std::filesystem::create_directories(SystemDef.TempDir);
        std::filesystem::create_directories(SystemDef.LogDir);
        SystemDef.OPCODE = std::stoi(argv[3]);
        SystemDef.OPNAME = "山田";
        ConnectionMode = 0;
        DM = std::make_unique<TDM>();
        InstallDataModuleServices(*DM);
        if (!DM->fnAccDatConnected("", folder, argc == 4)) {
            std::printf("refused\n");
            return 3;
        }
        std::printf("open\n");
        std::fflush(stdout);
        for (std::string line; std::getline(std::cin, line);) {
            if (line != "read")
                continue;
            try {
                std::printf("read %s\n", CompanyName().c_str());
            } catch (const std::exception& error) {
                std::fprintf(stderr, "data_open_peer: %s\n", error.what());
                std::printf("read failed\n");
            }
            std::fflush(stdout);
        }
        DM->fnAccDatDisConnected(folder, true, false);
        DM.reset();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "data_open_peer: %s\n", error.what());
        return 1;
    }
}
