#include "comm/relay/RelaySettings.h"

#include "platform/IniFile.h"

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
    if (settings.TimeoutSeconds <= 0)
        settings.TimeoutSeconds = 30;
    return settings;
}

}  // namespace comm
