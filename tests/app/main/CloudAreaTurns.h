#pragma once
// What the tests of the program with its data communication need of the
// cloud-share area they share with another installation: the program's
// relay settings pointed at the tests' relay server, that installation
// running a cloud-share operation on its own data (its own computer,
// operator and work folder), the area as the relay server reports it, and
// the company data's journals that tell which copy a folder holds.

#include "comm/relay/RelayCommands.h"
#include "comm/relay/RelaySettings.h"
#include "comm/screens/TfmDataTusin.h"
#include "dbupdate/SchemaTestSupport.h"
#include "platform/IniFile.h"
#include "foundation/program/SystemDef.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace cloudturns {

// The program's relay settings, as an installation's "AppInfo.ini" in the
// folder names them, lead to relay.
inline void UseRelay(const comm::TRelaySettings& relay, const std::filesystem::path& programFolder)
{
    std::filesystem::create_directories(programFolder);
    IniFile ini((programFolder / "AppInfo.ini").string());
    ini.WriteString("Relay", "Host", relay.Host);
    ini.WriteInteger("Relay", "Port", relay.Port);
    ini.WriteString("Relay", "CAFile", relay.CaFile);
    ini.WriteInteger("Relay", "TimeOut", 5);
    comm::LoadProgramRelaySettings((programFolder / "program").string());
}

// Statements on the company data of a data folder.
inline void Exec(const std::string& folder, const std::string& sql)
{
    schematest::Session(folder + "/qhacc.fdb").Exec(sql);
}
inline std::string Value(const std::string& folder, const std::string& sql)
{
    return schematest::Session(folder + "/qhacc.fdb").Value(sql).value_or("(null)");
}
inline std::string JournalsOf(const std::string& folder)
{
    return Value(folder, "SELECT COUNT(*) FROM SIWAKE");
}
// One more journal in the folder's data.
inline void PostJournal(const std::string& folder)
{
    Exec(folder,
         "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH, NUK,"
         " ZEI) VALUES (9001, 4501, 4501, 0, 0, ' ', '111', ' ', ' ', 4, 0, 12345, 0)");
}

using TOperation = std::function<std::int32_t(TfmDataTusin&, const std::string& dataFolder)>;

inline std::int32_t AtOtherInstallation(const comm::TRelaySettings& relay, const std::string& workFolder,
                                        const std::string& dataFolder, const TOperation& operation)
{
    ScopedEnv computer("LEDRIX_COMPUTERNAME", "PC-B");
    const TSystemDef saved = SystemDef;
    SystemDef.OPCODE = 7;
    SystemDef.OPNAME = "営業 花子";
    SystemDef.WinTempDir = workFolder;
    std::int32_t result = 1;
    {
        TfmDataTusin screen(nullptr, relay);
        screen.SetStepPause(0);
        result = operation(screen, dataFolder);
    }
    SystemDef = saved;
    return result;
}

// The other installation posts a journal and sends its copy up; true when
// the area holds it.
inline bool SendsNewerData(const comm::TRelaySettings& relay, const std::string& workFolder,
                           const std::string& dataFolder)
{
    PostJournal(dataFolder);
    return AtOtherInstallation(relay, workFolder, dataFolder, [](TfmDataTusin& s, const std::string& path) {
               return s.SendCloudShareData(path, "", 0);
           }) == 0;
}
// The other installation takes the area's copy and so holds the area.
inline bool HoldsTheArea(const comm::TRelaySettings& relay, const std::string& workFolder,
                         const std::string& dataFolder)
{
    return AtOtherInstallation(relay, workFolder, dataFolder, [](TfmDataTusin& s, const std::string& path) {
               return s.ReceiveCloudShareData(path, 0, 0);
           }) == 0;
}

// The area (1 to 10) of the communication ID now.
inline comm::TRelayAreaRecord AreaOf(const comm::TRelaySettings& relay, const std::string& commId, int area)
{
    comm::TRelayCommands commands(relay, comm::TRelayOperator{});
    commands.SyoriType = 25;
    commands.CommId = commId;
    EXPECT_EQ(1, commands.QueryServerInfo());
    return commands.ServerInfo.Areas[static_cast<std::size_t>(area - 1)];
}

}  // namespace cloudturns
