#pragma once
// Where the relay server is and how long to wait for it.
//
// The values are keys of the application information file's [Relay]
// section:
//   Host     the relay server's host name (an empty host: no relay server)
//   Port     its TLS port, 443 when missing
//   Serial   the installation's product serial sent with every command
//   CAFile   a PEM file of the certificate authorities the server's
//            certificate is checked against; empty: the system's authorities
//   TimeOut  seconds a connect, a read or a transfer may wait, 30 when missing

#include <string>

class IniFile;

namespace comm {

struct TRelaySettings final {
    std::string Host;
    int Port = 443;
    std::string Serial;
    std::string CaFile;
    int TimeoutSeconds = 30;
};

TRelaySettings ReadRelaySettings(const IniFile& appInfo);

// The program's relay settings, read once at start-up from the application
// information file beside the program (the defaults until then, and when the
// file cannot be read).
const TRelaySettings& ProgramRelaySettings();
void LoadProgramRelaySettings(const std::string& programPath);

}  // namespace comm
