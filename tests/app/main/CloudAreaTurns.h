#pragma once
// What the tests of the program with its data communication need of the
// cloud-share area they share with another installation: that
// installation running a cloud-share operation on its own data (its own
// computer, operator and work folder), and the area as the relay server
// reports it.

#include "comm/relay/RelayCommands.h"
#include "comm/relay/RelaySettings.h"
#include "comm/screens/TfmDataTusin.h"
#include "foundation/program/SystemDef.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace cloudturns {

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
        screen.StepPauseMs = 0;
        result = operation(screen, dataFolder);
    }
    SystemDef = saved;
    return result;
}

// The area (1 to 10) of the communication ID now.
inline comm::TRelayAreaRecord AreaOf(const comm::TRelaySettings& relay, const std::string& commId, int area)
{
    comm::TRelayCommands commands(relay);
    commands.SyoriType = 25;
    commands.CommId = commId;
    EXPECT_EQ(1, commands.QueryServerInfo());
    return commands.ServerInfo.Areas[static_cast<std::size_t>(area - 1)];
}

}  // namespace cloudturns
