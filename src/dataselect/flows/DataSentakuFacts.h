#pragma once
// What the selection screen's flows need to know of the program: how the
// databases are reached, the operator, the data chosen last and the
// folders the program works in. The screen builds the value from the
// program's state at the moment a flow asks; flows never read the
// program's globals themselves.

#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <string>
#include <vector>

struct TDataSentakuFacts {
    db::ConnectionMode Mode = db::ConnectionMode::StandAlone;
    // The data server; empty in stand-alone mode.
    std::string HostName;
    // The operator: his group, his number within it and both together.
    std::int32_t GroupId = 0;
    std::int32_t LoginCode = 0;
    std::int32_t OpCode = 0;
    // 1 when shared data is taken and stored back without the buttons.
    std::int32_t AutoShareData = 0;
    // This computer's name: marks of data in use say where they were set.
    std::string ComputerName;
    // The data chosen last and the path it is registered under.
    std::string DataDir;
    std::string DataPathRegistered;
    // The data root (the system database and the data folders), the
    // program's own folders and the temp folders of this computer, of the
    // system and of the server.
    std::string SysDir;
    std::string HomeDir;
    std::string IniDir;
    std::string TempDir;
    std::string WinTempDir;
    std::string ServerTempDir;
    // The places no data folder may be or hold besides the folders above
    // (the user's home folder, the system folder, the program's folders,
    // its documents folder, the engine's root).
    std::vector<std::string> GuardedPlaces;

    // Whether the data lies on a data server (client/server and
    // server-based modes).
    bool ServerMode() const { return IsServerMode(Mode); }
    static constexpr bool IsServerMode(db::ConnectionMode mode)
    {
        return mode == db::ConnectionMode::ClientServer || mode == db::ConnectionMode::ServerBased;
    }
    // The operator's number without his group.
    std::int32_t OperatorNumber(std::int32_t opcode) const
    {
        const std::int32_t group = GroupId * 10000;
        return group != 0 ? opcode % group : opcode;
    }
};
