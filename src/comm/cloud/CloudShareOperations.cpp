/*
 * Runs the cloud-share send, receive, receive for the server and release over the relay's areas.
 * Each public operation first calls Begin, then UseCloudData with the path and sets AutoMode.
 * Except for the release, it then runs its work inside WithDataConnected, which loads data_ and
 * disconnects on every exit. The receives also run inside WithCheckWindowOpen, which closes the
 * check window on every exit. Reported turns a std::exception into a message and 1. Results are 0
 * for done, 1 for stopped, and 5 for a receive from an area in use when checkInUse is set. Keep
 * stores each transfer's new cloud stamp in both data_ and cloudTime_.
 */
#include "comm/cloud/CloudShareOperations.h"

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"
#include "comm/cloud/RelayDataReceive.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/ExceptionReport.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/text/StringUtils.h"
#include "platform/Cp932.h"

namespace comm {
namespace {

// The same backup file name is used for the cloud send and the cloud receive.
constexpr const char* kCloudBackupName = "cpacc.fbk";

void Tell(const char* text, TMsgDlgType type)
{
    ShowUserMessage(text, type, {TMsgDlgBtn::mbOK});
}

void ShowFailure(const char* head, const std::exception& e)
{
    ShowUserMessage(ExceptionReport(head, e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

bool Blank(const std::string& text)
{
    return TrimZen(text).empty();
}

// Runs body; an exception is reported under the head and stops (1).
template <class Body>
std::int32_t Reported(const char* head, Body&& body)
{
    try {
        // Only std::exception is caught; anything else passes to the caller.
        return body();
    } catch (const std::exception& e) {
        ShowFailure(head, e);
        return 1;
    }
}

}  // namespace

template <class Body>
std::int32_t TCloudShareOperations::WithDataConnected(Body&& body)
{
    // data_ is replaced by the connection's data before the body runs. The later steps read
    // CloudLine, CommId and CloudTime from it.
    data_ = parts_.Data.Connect();
    std::int32_t result = 1;
    try {
        result = body();
    } catch (...) {
        parts_.Data.Disconnect();
        throw;
    }
    parts_.Data.Disconnect();
    return result;
}

template <class Body>
std::int32_t TCloudShareOperations::WithCheckWindowOpen(Body&& body)
{
    // The data is disconnected before the check window closes, on the normal path and on an
    // exception alike. The caller opens the window.
    std::int32_t result = 1;
    try {
        result = WithDataConnected(body);
    } catch (...) {
        screen_.CloseCheckWindow();
        throw;
    }
    screen_.CloseCheckWindow();
    return result;
}

const TRelayAreaRecord* TCloudShareOperations::DataArea() const
{
    const int line = data_.CloudLine;
    return line >= 1 && line <= 10 ? &relay_.ServerInfo.Areas[static_cast<std::size_t>(line - 1)] : nullptr;
}

void TCloudShareOperations::Keep(const std::optional<TDateTime>& stamp)
{
    // A transfer that produced no stamp leaves the stamp kept before it.
    if (!stamp)
        return;
    data_.CloudTime = *stamp;
    cloudTime_ = stamp;
}

void TCloudShareOperations::Begin(ProcessKind kind)
{
    // Runs even when the path turns out empty, so the processing kind and the in-use callback are
    // set for every call.
    relay_.SyoriType = KindNumber(kind);
    relay_.PrepareOperatorNames();
    relay_.AreaHeldElsewhere = [](const TRelayAreaRecord& holder) {
        Tell(InUseMessage(holder, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
    };
}

bool TCloudShareOperations::HeldElsewhere(const TRelayAreaRecord& area) const
{
    // An area is held elsewhere only when its status is "2" and the relay does not recognise this
    // operator and computer as the holder.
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
    // An area without a readable stamp, or one stamped to the same second as this data, is sent
    // over without a question.
    if (!AreaStamp(area, stamp) || SameStamp(data_.CloudTime, stamp))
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
    Begin(ProcessKind::CloudShareSend);
    // An empty path stops with 1 and shows no message.
    if (path.empty())
        return 1;
    parts_.Data.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithDataConnected([&]() -> std::int32_t {
        TTransferDataFile file(parts_.Environment.Login, path);
        // A failure here warns and stops before any server call.
        if (!file.ReadVersionOrClearCloudLine(1)) {
            Tell(cloud::kVersionUnreadable, TMsgDlgType::mtWarning);
            return 1;
        }
        if (data_.CloudLine == 0) {
            Tell(cloud::kSendNoArea, TMsgDlgType::mtWarning);
            return 1;
        }
        relay_.CommId = data_.CommId;
        return Reported(cloud::kSendFailureHead, [&]() -> std::int32_t {
            // Any answer other than 1 stops with no message of its own.
            if (relay_.QueryServerInfo() != 1)
                return 1;
            // A line outside 1 to 10 gives no area, so the send goes ahead without the in-use and
            // stamp checks.
            if (const TRelayAreaRecord* area = DataArea(); area != nullptr && !MaySendOver(*area)) {
                // The data keeps work the area does not have.
                file.WriteUnsentMark(true);
                return 1;
            }
            // The cloud-share kind sends nothing to the web analysis service.
            TSendSource source;
            source.DataPath = path;
            source.BackupFileName = kCloudBackupName;
            source.Caption = caption;
            source.VersionMajor = file.VersionMajor;
            source.VersionMinor1 = file.VersionMinor1;
            source.VersionMinor2 = file.VersionMinor2;
            source.Data = data_;
            TRelayDataSend send(relay_, parts_);
            const int sent = send.SendRelayData(source);
            // The stamp is kept even when the send failed, as long as the send produced one. Any
            // nonzero send result is answered as 1.
            Keep(send.CloudTime());
            return sent == 0 ? 0 : 1;
        });
    });
}

std::int32_t TCloudShareOperations::ReceiveCloudShareData(const std::string& path, std::int32_t automatic,
                                                          std::int32_t checkInUse)
{
    Begin(ProcessKind::CloudShareReceive);
    if (path.empty())
        return 1;
    // The window opens only after the path check, so the early return above needs no close.
    screen_.OpenCheckWindow();
    parts_.Data.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithCheckWindowOpen([&] {
        return Reported(cloud::kReceiveFailureHead, [&]() -> std::int32_t {
            relay_.CommId = data_.CommId;
            if (relay_.QueryServerInfo() != 1)
                return 1;
            const TRelayAreaRecord* area = DataArea();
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
    // The local copy is current only when its stamp matches the area's to the second. In
    // stand-alone mode that is enough. Otherwise the area's computer and operator must also match
    // this one's after conversion from cp932; a blank on the area side matches anyone.
    if (!AreaStamp(area, stamp) || !SameStamp(data_.CloudTime, stamp))
        return false;
    if (parts_.Environment.Mode == db::ConnectionMode::StandAlone)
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
    const bool ownCopy = parts_.Environment.ProgramKind != 2;
    bool fetch = true;
    // When the copy is current but not its own (ProgramKind 2), it fetches only while the area is
    // not in use. When the copy is current and its own, the area is stamped again and its stamp
    // written to the file, with no fetch. When the copy is not current and the area is held
    // elsewhere, it is refused unless checkInUse is set. In every other case it fetches.
    if (current && !ownCopy) {
        fetch = !inUse;
    } else if (current) {
        const auto write = [&](TDateTime stamp) {
            if (!TTransferDataFile(parts_.Environment.Login, path).WriteCloudTime(stamp))
                return false;
            Keep(stamp);
            return true;
        };
        // A stamping or file write that fails stops with 1. The stamp is kept only after the file
        // has taken it.
        if (!relay_.StampCloudShareArea(data_.CloudLine, write))
            return 1;
        fetch = false;
    } else if (ownCopy && heldElsewhere && checkInUse == 0) {
        Tell(InUseMessage(area, cloud::kInUseChoice).c_str(), TMsgDlgType::mtInformation);
        return 1;
    }
    if (fetch && Fetch(path) != 0)
        return 1;
    // The answer 5 depends only on checkInUse and the area's status. For example, a current copy
    // that is not its own, with checkInUse set, skips the fetch for an area in use and still
    // answers 5.
    return checkInUse != 0 && inUse ? 5 : 0;
}

int TCloudShareOperations::Fetch(const std::string& path)
{
    // The check window is closed before the receive's own screens run.
    screen_.CloseCheckWindow();
    TRelayDataReceive receive(relay_, parts_);
    const int received = receive.ReceiveRelayData({path, kCloudBackupName, data_});
    Keep(receive.CloudTime());
    return received;
}

std::int32_t TCloudShareOperations::ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic)
{
    Begin(ProcessKind::CloudShareReceiveForServer);
    screen_.OpenCheckWindow();
    if (path.empty()) {
        // Here the window opens before the path check, so the empty path closes it itself.
        screen_.CloseCheckWindow();
        return 1;
    }
    parts_.Data.UseCloudData(path);
    relay_.AutoMode = automatic != 0;
    return WithCheckWindowOpen([&] {
        return Reported(cloud::kReceiveFailureHead, [&]() -> std::int32_t {
            relay_.CommId = data_.CommId;
            // Data without an area has nothing to fetch.
            const TRelayAreaRecord* area = DataArea();
            if (area == nullptr) {
                Tell(cloud::kReceiveNoArea, TMsgDlgType::mtInformation);
                return 1;
            }
            if (relay_.QueryServerInfo() != 1)
                return 1;
            screen_.CheckWindowDone();
            // An area held elsewhere is refused whatever the stamps are; otherwise the data is
            // always fetched.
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
    Begin(ProcessKind::CloudShareRelease);
    if (path.empty())
        return 1;
    parts_.Data.UseCloudData(path);
    // The values the receive before it left.
    if (data_.CloudLine == 0) {
        Tell(cloud::kReleaseNoArea, TMsgDlgType::mtWarning);
        return 1;
    }
    // ProgramKind 2 stops with 1 and shows no message.
    if (parts_.Environment.ProgramKind == 2)
        return 1;
    relay_.CommId = data_.CommId;
    try {
        // Any std::exception is shown as a connection error and answered as 1. A flag that was set
        // answers 0.
        return relay_.SetCloudAreaShareFlag(data_.CloudLine, 1) ? 0 : 1;
    } catch (const std::exception&) {
        Tell(kMsgCannotConnect, TMsgDlgType::mtError);
        return 1;
    }
}

}  // namespace comm
