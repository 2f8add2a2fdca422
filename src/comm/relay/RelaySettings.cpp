/*
 * Reads the relay connection values from the [Relay] section. The program's copy is kept in one
 * function-local object, which LoadProgramRelaySettings replaces and ProgramRelaySettings hands
 * out by reference, so earlier references see each reload.
 */
#include "comm/relay/RelaySettings.h"

#include "foundation/program/AppInfo.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <system_error>

namespace comm {

TRelaySettings ReadRelaySettings(const IniFile& appInfo)
{
    const std::string section = "Relay";
    TRelaySettings settings;
    settings.Host = appInfo.ReadString(section, "Host", "");
    settings.Port = appInfo.ReadInteger(section, "Port", 443);
    settings.Serial = appInfo.ReadString(section, "Serial", "");
    settings.CaFile = appInfo.ReadString(section, "CAFile", "");
    settings.TimeoutSeconds = appInfo.ReadInteger(section, "TimeOut", 30);
    // A zero or negative time-out would put the connection's deadline at or before its start, so
    // it falls back to 30 seconds.
    if (settings.TimeoutSeconds <= 0)
        settings.TimeoutSeconds = 30;
    return settings;
}

namespace {

TRelaySettings& Stored()
{
    static TRelaySettings settings;
    return settings;
}

}  // namespace

const TRelaySettings& ProgramRelaySettings()
{
    return Stored();
}

void LoadProgramRelaySettings(const std::string& programPath)
{
    const std::filesystem::path file = std::filesystem::path(programPath).parent_path() / AppInfoFileName;
    std::error_code ec;
    // When the file is missing or the check fails (is_regular_file sets the error code and answers
    // false), the stored settings go back to the defaults instead of keeping earlier ones.
    Stored() =
        std::filesystem::is_regular_file(file, ec) ? ReadRelaySettings(IniFile(file.string())) : TRelaySettings{};
}

}  // namespace comm
