#include "comm/cloud/CloudShareOperations.h"

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"
#include "comm/cloud/RelayDataReceive.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/ExceptionReport.h"
#include "foundation/data/AccInf.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "platform/Cp932.h"

namespace comm {
namespace {

constexpr const char* kCloudBackupName = "cpacc.fbk";

void Tell(const char* text, TMsgDlgType type) { ShowUserMessage(text, type, {TMsgDlgBtn::mbOK}); }

void ShowFailure(const char* head, const std::exception& e)
{
    ShowUserMessage(ExceptionReport(head, e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

bool Blank(const std::string& text) { return TrimZen(text).empty(); }

// The data's area record; nullptr for data without an area.
const TRelayAreaRecord* DataArea(const TRelayCommands& relay)
{
    const int line = AccInf.CLOUD_LINE;
    return line >= 1 && line <= 10 ? &relay.ServerInfo.Areas[static_cast<std::size_t>(line - 1)] : nullptr;
}

// Runs body between connecting the data of the path and disconnecting it
// again, however it ends.
template <class Body>
std::int32_t WithDataConnected(TTransferScreen& screen, Body&& body)
{
    screen.ConnectCurrentData();
    std::int32_t result = 1;
    try {
        result = body();
    } catch (...) {
        screen.DisconnectCurrentData();
        throw;
    }
    screen.DisconnectCurrentData();
    return result;
}

// Runs body with the check window open, closing it however it ends.
template <class Body>
std::int32_t WithCheckWindowOpen(TTransferScreen& screen, Body&& body)
{
    std::int32_t result = 1;
    try {
        result = WithDataConnected(screen, body);
    } catch (...) {
        screen.CloseCheckWindow();
        throw;
    }
    screen.CloseCheckWindow();
    return result;
}

// Runs body; an exception is reported under the head and stops (1).
template <class Body>
std::int32_t Reported(const char* head, Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ShowFailure(head, e);
        return 1;
    }
}

}  // namespace

void TCloudShareOperations::Begin(int kind)
{
    relay_.SyoriType = kind;
    relay_.PrepareOperatorNames();
    relay_.AreaHeldElsewhere = [](const TRelayAreaRecord& holder) {
        Tell(InUseMessage(holder, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
    };
}

bool TCloudShareOperations::HeldElsewhere(const TRelayAreaRecord& area) const
{
    return area.AreaStatus == "2" && !relay_.IsThisHolder(area.AreaUser, area.AreaPcName);
}

bool TCloudShareOperations::MaySendOver(const TRelayAreaRecord& area) const
{
    if (HeldElsewhere(area)) {
        Tell(InUseMessage(area, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
        return false;
    }
    // The area's copy moved on since this data took it: another computer's
    // work would be replaced.
    TDateTime stamp{};
    if (!AreaStamp(area, stamp) || SameStamp(AccInf.CLOUD_TIME, stamp))
        return true;
    TUserMessage question;
    question.Text = cloud::kSendOverNewer;
    question.Type = TMsgDlgType::mtConfirmation;
    question.Buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    question.DefaultButton = 1;
    return ShowUserMessage(question) == mrYes;
}

std::int32_t TCloudShareOperations::SendCloudShareData(const std::string& path, const std::string& caption,
                                                       std::int32_t automatic)
{
    Begin(20);
    if (path.empty())
        return 1;
    screen_.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithDataConnected(screen_, [&]() -> std::int32_t {
        TTransferDataFile file(path);
        if (!file.ReadVersionOrClearCloudLine(1)) {
            Tell(cloud::kVersionUnreadable, TMsgDlgType::mtWarning);
            return 1;
        }
        if (AccInf.CLOUD_LINE == 0) {
            Tell(cloud::kSendNoArea, TMsgDlgType::mtWarning);
            return 1;
        }
        relay_.CommId = AccInf.WEB_HOLDER;
        return Reported(cloud::kSendFailureHead, [&]() -> std::int32_t {
            if (relay_.QueryServerInfo() != 1)
                return 1;
            if (const TRelayAreaRecord* area = DataArea(relay_); area != nullptr && !MaySendOver(*area)) {
                // The data keeps work the area does not have.
                file.WriteUnsentMark(true);
                return 1;
            }
            // The cloud-share kind sends nothing to the web analysis service.
            const TSendSource source{
                path, kCloudBackupName, caption, file.VersionMajor, file.VersionMinor1, file.VersionMinor2, 0, {}};
            return TRelayDataSend(relay_, screen_).SendRelayData(source) == 0 ? 0 : 1;
        });
    });
}

std::int32_t TCloudShareOperations::ReceiveCloudShareData(const std::string& path, std::int32_t automatic,
                                                          std::int32_t checkInUse)
{
    Begin(21);
    if (path.empty())
        return 1;
    screen_.OpenCheckWindow();
    screen_.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithCheckWindowOpen(screen_, [&] {
        return Reported(cloud::kReceiveFailureHead, [&]() -> std::int32_t {
            relay_.CommId = AccInf.WEB_HOLDER;
            if (relay_.QueryServerInfo() != 1)
                return 1;
            const TRelayAreaRecord* area = DataArea(relay_);
            if (area == nullptr) {
                Tell(cloud::kReceiveNoArea, TMsgDlgType::mtInformation);
                return 1;
            }
            if (Blank(area->DataName)) {
                Tell(cloud::kAreaEmpty, TMsgDlgType::mtInformation);
                return 1;
            }
            screen_.CheckWindowDone();
            return ReceiveOrStamp(path, *area, checkInUse);
        });
    });
}

bool TCloudShareOperations::LocalCopyCurrent(const TRelayAreaRecord& area) const
{
    TDateTime stamp{};
    if (!AreaStamp(area, stamp) || !SameStamp(AccInf.CLOUD_TIME, stamp))
        return false;
    if (ConnectionMode == 0)
        return true;
    const bool sameComputer = Blank(area.AreaPcName) || cp932::ToUtf8(relay_.PcNameText) == area.AreaPcName;
    const bool sameOperator = Blank(area.AreaUser) || cp932::ToUtf8(relay_.OperatorText) == area.AreaUser;
    return sameComputer && sameOperator;
}

std::int32_t TCloudShareOperations::ReceiveOrStamp(const std::string& path, const TRelayAreaRecord& area,
                                                   std::int32_t checkInUse)
{
    const bool inUse = area.AreaStatus == "2";
    // The holder itself takes its area back, also after a send of its own
    // that never completed.
    const bool heldElsewhere = HeldElsewhere(area);
    const bool current = LocalCopyCurrent(area);
    bool fetch = true;
    if (current && ProgramKind == 2) {
        fetch = !inUse;
    } else if (current) {
        const auto write = [&path](TDateTime stamp) {
            if (!TTransferDataFile(path).WriteCloudTime(stamp))
                return false;
            AccInf.CLOUD_TIME = stamp;
            return true;
        };
        if (!relay_.StampCloudShareArea(AccInf.CLOUD_LINE, write))
            return 1;
        fetch = false;
    } else if (ProgramKind != 2 && heldElsewhere && checkInUse == 0) {
        Tell(InUseMessage(area, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
        return 1;
    }
    if (fetch && Fetch(path) != 0)
        return 1;
    return checkInUse != 0 && inUse ? 5 : 0;
}

int TCloudShareOperations::Fetch(const std::string& path)
{
    screen_.CloseCheckWindow();
    return TRelayDataReceive(relay_, screen_).ReceiveRelayData({path, kCloudBackupName});
}

std::int32_t TCloudShareOperations::ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic)
{
    Begin(22);
    screen_.OpenCheckWindow();
    if (path.empty()) {
        screen_.CloseCheckWindow();
        return 1;
    }
    screen_.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithCheckWindowOpen(screen_, [&] {
        return Reported(cloud::kReceiveFailureHead, [&]() -> std::int32_t {
            relay_.CommId = AccInf.WEB_HOLDER;
            // Data without an area has nothing to fetch.
            const TRelayAreaRecord* area = DataArea(relay_);
            if (area == nullptr) {
                Tell(cloud::kReceiveNoArea, TMsgDlgType::mtInformation);
                return 1;
            }
            if (relay_.QueryServerInfo() != 1)
                return 1;
            screen_.CheckWindowDone();
            if (HeldElsewhere(*area)) {
                Tell(InUseMessage(*area, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
                return 1;
            }
            return Fetch(path) == 0 ? 0 : 1;
        });
    });
}

std::int32_t TCloudShareOperations::ReleaseCloudShareArea(const std::string& path)
{
    Begin(23);
    if (path.empty())
        return 1;
    screen_.UseCloudData(path);
    // The values the receive before it left.
    if (AccInf.CLOUD_LINE == 0) {
        Tell(cloud::kReleaseNoArea, TMsgDlgType::mtWarning);
        return 1;
    }
    if (ProgramKind == 2)
        return 1;
    relay_.CommId = AccInf.WEB_HOLDER;
    try {
        return relay_.SetCloudAreaShareFlag(AccInf.CLOUD_LINE, 1) ? 0 : 1;
    } catch (const std::exception&) {
        Tell(kMsgCannotConnect, TMsgDlgType::mtError);
        return 1;
    }
}

}  // namespace comm
