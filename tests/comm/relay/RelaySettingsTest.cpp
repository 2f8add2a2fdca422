/*
 * Checks that LoadProgramRelaySettings reads the [Relay] section of AppInfo.ini, found in the
 * program's own folder, into the settings that ProgramRelaySettings returns. Without the file, the
 * host is empty and the port is 443. After the file is written, a second load picks up the host,
 * port, serial and CA file.
 */
#include "comm/relay/RelaySettings.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(ProgramRelaySettings, AreReadFromTheInformationFileBesideTheProgram)
{
    const testsupport::UniqueFolder own("relay-settings");
    const fs::path& folder = own.Path();
    const std::string program = (folder / "varimon-rendo").string();

    comm::LoadProgramRelaySettings(program);
    EXPECT_EQ("", comm::ProgramRelaySettings().Host);
    EXPECT_EQ(443, comm::ProgramRelaySettings().Port);

    std::ofstream(folder / "AppInfo.ini") << "[Relay]\nHost=relay.example.jp\nPort=8443\nSerial=A123\n"
                                             "CAFile=/etc/relay-ca.pem\nTimeOut=0\n";
    // The settings are shared state, so this second load replaces what the first one found.
    comm::LoadProgramRelaySettings(program);
    const comm::TRelaySettings& settings = comm::ProgramRelaySettings();
    EXPECT_EQ("relay.example.jp", settings.Host);
    EXPECT_EQ(8443, settings.Port);
    EXPECT_EQ("A123", settings.Serial);
    EXPECT_EQ("/etc/relay-ca.pem", settings.CaFile);
    // A time-out of 0 would wait for ever: the default stands.
    EXPECT_EQ(30, settings.TimeoutSeconds);
    fs::remove_all(folder);
}

}  // namespace
