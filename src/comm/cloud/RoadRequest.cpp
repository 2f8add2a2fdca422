#include "comm/cloud/RoadRequest.h"

#include "foundation/data/AccInf.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

namespace comm {

TRoadRequest TransferRoadRequest(const TRelayCommands& relay, bool cloudShare, const std::string& backupFileName,
                                 int folder)
{
    TRoadRequest request;
    request.Family = cloudShare ? TRoadFamily::CloudShare : TRoadFamily::Relay;
    request.WorkFolder = SystemDef.WinTempDir;
    request.Names = cloudShare ? CloudShareTransferNames() : RelayTransferNames(backupFileName);
    request.FolderNumber = folder;
    request.Password = AccInf.PASWORD;
    request.Ftp = {relay.ServerInfo.FtpHost, relay.CommId, relay.ServerInfo.FtpPassword,
                   relay.Settings().TimeoutSeconds};
    request.ProgramKind = ProgramKind;
    return request;
}

TRoadHooks ScreenRoadHooks(TTransferScreen& screen)
{
    TRoadHooks hooks;
    hooks.Progress = [&screen](int line, TProgressStep step) { screen.Progress(line, step); };
    hooks.Pause = [&screen] { screen.Pause(); };
    hooks.CloseProgressDialog = [&screen] { screen.CloseProgress(); };
    return hooks;
}

std::string CompactTimeText(const std::string& raw)
{
    if (raw.size() < 12)
        return raw;
    return raw.substr(0, 4) + "/" + raw.substr(4, 2) + "/" + raw.substr(6, 2) + " " + raw.substr(8, 2) + ":" +
           raw.substr(10, 2);
}

std::string VersionText(int major, int minor1, int minor2)
{
    return std::to_string(major) + "." + std::to_string(minor1) + "." + std::to_string(minor2);
}

}  // namespace comm
