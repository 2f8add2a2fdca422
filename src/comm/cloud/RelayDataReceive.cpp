/*
 * Runs a receive from the relay server. ReceiveRelayData picks the folder and checks the password,
 * asking consent for relay kinds. Receive then takes the area for cloud kinds, reads the local
 * merged-data settings and runs the receive road, whose restore hook closes the data and restores
 * the fetched backup. Afterwards the merged settings are written back and the data list committed.
 * Then either the relay completion command records the receive time, or the cloud stamp and unsent
 * mark are written. The finish step clears the comparison notice, releases a taken area on failure
 * and ends the busy state and progress window.
 */
#include "comm/cloud/RelayDataReceive.h"

#include "comm/cloud/CloudMessages.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/cloud/RoadRequest.h"
#include "comm/datafile/TransferBackup.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/RelayReply.h"
#include "foundation/hooks/UserMessage.h"

namespace comm {
namespace {

void ShowError(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

}  // namespace

// True only in stand-alone mode outside program kind 3; only then are the local merged-data
// settings carried over a receive.
bool TRelayDataReceive::StandAloneKeepsMerged() const
{
    return parts_.Environment.Mode == db::ConnectionMode::StandAlone && parts_.Environment.ProgramKind != 3;
}

int TRelayDataReceive::ReceiveRelayData(const TReceiveTarget& target)
{
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    const int programKind = parts_.Environment.ProgramKind;
    // Cloud kinds use the area recorded in the data; relay kinds use the selected list row plus
    // one, so row 2 gives folder 3 and area record index 2.
    const int folder = cloudKind ? target.Data.CloudLine : screen_.SelectedRow() + 1;
    // A folder outside 1 to 10 or a failed check returns before anything is taken, so finish does
    // not run and no area is released.
    if (folder < 1 || folder > 10 || !PreChecks(target, folder))
        return 1;
    int result = 1;
    relay_.AreaRefused = false;
    // Runs on every exit from Receive, also when it throws. Program kind 2 never sends the start
    // command in Receive, so only other kinds release the area.
    const auto finish = [&] {
        parts_.Backup.Comparison.Notice.clear();
        // An area another holder kept is theirs to release.
        if (cloudKind && result != 0 && programKind != 2 && !relay_.AreaRefused)
            ReleaseTakenArea(relay_, folder);
        screen_.SetBusy(false);
        screen_.CloseProgress();
    };
    try {
        result = Receive(target, folder);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (result == 0 && !cloudKind)
        ShowUserMessage(cloud::kReceiveDone, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
    return result;
}

bool TRelayDataReceive::PreChecks(const TReceiveTarget& target, int folder)
{
    const TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(folder - 1)];
    if (IsCloudShareKind(ToProcessKind(relay_.SyoriType))) {
        if (area.Password == target.Data.Password)
            return true;
        ShowUserMessage(cloud::kCloudPassword, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return false;
    }
    if (!screen_.RowHoldsData(folder - 1)) {
        ShowUserMessage(cloud::kFolderEmpty, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
        return false;
    }
    if (area.Password != target.Data.Password) {
        ShowUserMessage(cloud::kFolderPassword, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return false;
    }
    // Relay kinds go on only when the operator answers Yes.
    return ShowUserMessage(cloud::kReceiveQuestion, TMsgDlgType::mtConfirmation,
                           {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

int TRelayDataReceive::Receive(const TReceiveTarget& target, int folder)
{
    const ProcessKind kind = ToProcessKind(relay_.SyoriType);
    const bool cloudKind = IsCloudShareKind(kind);
    // Program kind 2 neither takes the area nor writes the received stamp into the data.
    const bool ownCopy = parts_.Environment.ProgramKind != 2;
    const std::string receivedData = kind == ProcessKind::CloudShareReceiveForServer
                                         ? TTransferBackup::TemporaryReceiveFolder(parts_.Environment.TempDir)
                                         : target.DataPath;
    screen_.SetBusy(true);
    mergedKind_.clear();
    mergedCount_.clear();
    // The local settings are read before the restore replaces the data file, so KeepMergedSettings
    // can write them back into the received data.
    if (StandAloneKeepsMerged()) {
        TTransferDataFile local(parts_.Environment.Login, target.DataPath);
        local.ReadMergedDataSettings();
        mergedKind_ = local.MergedKindText;
        mergedCount_ = local.MergedCountText;
    }
    screen_.OpenProgress(true, cloudKind, "");
    screen_.Pause();

    TDateTime stamp{};
    if (cloudKind && ownCopy && !StartCloudReceive(folder, stamp))
        return 1;
    // Fails only when the unsent mark cannot be read; a set mark only fills the comparison notice.
    if (kind == ProcessKind::CloudShareReceive && !AskBeforeReplacingUnsent(target, folder))
        return 1;
    TRoadHooks hooks = ScreenRoadHooks(screen_);
    hooks.RestoreReceivedData = [&](const std::string& path) { return Restore(target, path); };
    if (!RunReceiveRoad(TransferRoadRequest(relay_, parts_.Environment, cloudKind, target.BackupFileName, folder,
                                            target.Data.Password),
                        hooks))
        return 1;

    screen_.Progress(4, TProgressStep::Done);
    screen_.Pause();
    screen_.Reactivate();
    screen_.CloseProgress();
    // Settings go into receivedData, which for kind 22 is the temporary receive folder, not the
    // data folder.
    KeepMergedSettings(receivedData);
    parts_.Data.CommitDataListChanges();
    if (!cloudKind && !CompleteRelayReceive(folder))
        return 1;
    // The received data is the area's copy: whatever unsent mark its
    // sender's data carried when it was saved is not this data's.
    if (kind == ProcessKind::CloudShareReceive && ownCopy) {
        if (!TTransferDataFile(parts_.Environment.Login, target.DataPath).WriteCloudState(stamp, false)) {
            ShowError(kMsgCloudTimeWrite);
            return 1;
        }
        cloudTime_ = stamp;
    } else if (cloudKind) {
        TTransferDataFile(parts_.Environment.Login, receivedData).WriteUnsentMark(false);
    }
    return 0;
}

bool TRelayDataReceive::Restore(const TReceiveTarget& target, const std::string& receivedBackup)
{
    parts_.Data.Disconnect();
    return BackupFor(parts_, relay_.SyoriType, target.DataPath, screen_.SelectedRow())
        .RestoreReceivedData(receivedBackup);
}

bool TRelayDataReceive::StartCloudReceive(int folder, TDateTime& stamp)
{
    const auto value = relay_.TakeCloudArea(folder, kReceiveStartMessages);
    // The value starts at the reply line's 8th character: a line shorter
    // than 11 characters holds no stamp.
    if (!value || value->size() < 4)
        return false;
    // Only relay reply errors are caught here; any other exception reaches ReceiveRelayData, whose
    // finish runs before it is rethrown.
    try {
        stamp = StampOf1833(*value);
        return true;
    } catch (const RelayReplyError&) {
        screen_.CloseProgress();
        ShowError(kReceiveStartMessages.IoError);
        return false;
    }
}

bool TRelayDataReceive::AskBeforeReplacingUnsent(const TReceiveTarget& target, int folder)
{
    bool unsent = false;
    if (!TTransferDataFile(parts_.Environment.Login, target.DataPath).ReadUnsentMark(unsent))
        return false;
    if (!unsent)
        return true;
    const TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(folder - 1)];
    // Four notice lines: a heading, the area's send time, this data's cloud time as yyyy/mm/dd
    // hh:nn:ss, and an empty line; finish clears them after the receive.
    parts_.Backup.Comparison.Notice = {
        cloud::kUnsentHead, cloud::kUnsentSource + area.SentAtFull,
        cloud::kUnsentTarget + FormatDateTime("yyyy/mm/dd hh:nn:ss", target.Data.CloudTime), ""};
    return true;
}

void TRelayDataReceive::KeepMergedSettings(const std::string& receivedData)
{
    TTransferDataFile received(parts_.Environment.Login, receivedData);
    // Outside stand-alone mode the received data always ends up marked normal, with count 0.
    if (parts_.Environment.Mode != db::ConnectionMode::StandAlone) {
        received.MergedKindText = "0";
        received.MergedCountText = "0";
        received.WriteMergedDataSettings();
        return;
    }
    // Stand-alone program kind 3 leaves whatever settings the received data brought.
    if (!StandAloneKeepsMerged())
        return;
    // Local kinds 1, 2 and 10 are copied with their count, and local 0 over a received 10 becomes
    // 0. Any other combination leaves the received settings as they are.
    if (mergedKind_ == "1" || mergedKind_ == "2" || mergedKind_ == "10") {
        received.MergedKindText = mergedKind_;
        received.MergedCountText = mergedCount_;
        received.WriteMergedDataSettings();
    } else if (mergedKind_ == "0" && received.ReadMergedDataSettings() && received.MergedKindText == "10") {
        // Data that was normal here stays normal: a distributed child sent
        // from elsewhere does not make it one.
        received.MergedKindText = "0";
        received.MergedCountText = "0";
        received.WriteMergedDataSettings();
    }
}

bool TRelayDataReceive::CompleteRelayReceive(int folder)
{
    const auto value =
        relay_.RunValueCommand(ReceiveCompletionCommand(relay_.CommId, folder), kReceiveCompletionMessages);
    if (!value)
        return false;
    TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(folder - 1)];
    const std::string& raw = *value;
    // A 12-character reply such as 202404011530 becomes 2024/04/01 15:30; a shorter reply is shown
    // as it came.
    area.ReceivedAt = CompactTimeText(raw);
    area.ReceivedAtText =
        raw.size() >= 12 ? ReplyDisplayText(area.ReceivedAt, true, parts_.Environment.EraDates) : area.ReceivedAt;
    screen_.ShowReceivedAt(folder - 1, area.ReceivedAtText);
    return true;
}

}  // namespace comm
