/*
 * Builds the inputs the send and receive roads share: the request with road family, transfer
 * names, folder, password and FTP login, and hooks that forward progress to the screen. The
 * remaining helpers format relay reply times and completion values.
 */
#include "comm/cloud/RoadRequest.h"

#include <cstdio>

namespace comm {

TRoadRequest TransferRoadRequest(const TRelayCommands& relay, const TTransferEnvironment& environment, bool cloudShare,
                                 const std::string& backupFileName, int folder, const std::string& password)
{
    // This short form logs into FTP as the communication ID.
    return TransferRoadRequest(relay, environment, cloudShare ? TRoadFamily::CloudShare : TRoadFamily::Relay,
                               backupFileName, folder, relay.CommId, password);
}

TRoadRequest TransferRoadRequest(const TRelayCommands& relay, const TTransferEnvironment& environment,
                                 TRoadFamily family, const std::string& backupFileName, int folder,
                                 const std::string& ftpUser, const std::string& password)
{
    TRoadRequest request;
    request.Family = family;
    request.WorkFolder = environment.WorkFolder;
    // Cloud-share names do not depend on the backup name; relay names do.
    request.Names = family == TRoadFamily::CloudShare ? CloudShareTransferNames() : RelayTransferNames(backupFileName);
    request.FolderNumber = folder;
    request.Password = password;
    // Host and password come from the server information the relay holds at this moment, so a
    // later QueryServerInfo does not change a request already built.
    request.Ftp = {relay.ServerInfo.FtpHost, ftpUser, relay.ServerInfo.FtpPassword, relay.Settings().TimeoutSeconds};
    request.ProgramKind = environment.ProgramKind;
    return request;
}

TRoadHooks ScreenRoadHooks(TTransferScreen& screen)
{
    TRoadHooks hooks;
    // The lambdas hold the screen by reference, so it must outlive the hooks.
    hooks.Progress = [&screen](int line, TProgressStep step) { screen.Progress(line, step); };
    hooks.Pause = [&screen] { screen.Pause(); };
    hooks.CloseProgressDialog = [&screen] { screen.CloseProgress(); };
    return hooks;
}

std::string CompactTimeText(const std::string& raw)
{
    // Shorter texts come back unchanged and characters after the twelfth are dropped; 202404011530
    // gives 2024/04/01 15:30.
    if (raw.size() < 12)
        return raw;
    return raw.substr(0, 4) + "/" + raw.substr(4, 2) + "/" + raw.substr(6, 2) + " " + raw.substr(8, 2) + ":" +
           raw.substr(10, 2);
}

TSendCompletion OpenDataCompletion(int folder, const std::string& name, const std::string& password,
                                   const TOpenDataFacts& data)
{
    TSendCompletion values;
    values.Folder = folder;
    values.Name = name;
    values.Nendo = data.Nendo;
    values.Kishu = data.Kishu;
    values.Kimatu = data.Kimatu;
    values.Password = password;
    return values;
}

std::string CompletionVersion(int major, int minor1)
{
    char text[16];
    // Each part has at least two digits with leading zeros: 3 and 1 give 0301, and 12 and 5 give
    // 1205.
    std::snprintf(text, sizeof text, "%2.2d%2.2d", major, minor1);
    return text;
}

std::string VersionText(int major, int minor1, int minor2)
{
    // 3, 1 and 0 give 3.1.0.
    return std::to_string(major) + "." + std::to_string(minor1) + "." + std::to_string(minor2);
}

}  // namespace comm
