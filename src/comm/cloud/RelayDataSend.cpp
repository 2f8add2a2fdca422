/*
 * Sends the open data to the relay server. SendRelayData picks the folder, asks consent for relay
 * kinds, opens the progress window and hands over to Send. For cloud kinds, Send first takes the
 * area through TakeArea, then runs the send road with hooks for the backup, a fresh FTP login and
 * the completion command. Complete records the send time on the row or, for cloud kinds, the
 * completion stamp. areaTaken, shared by reference among these steps, tells the finish step
 * whether the area must be released.
 */
#include "comm/cloud/RelayDataSend.h"

#include "comm/cloud/CloudMessages.h"
#include "comm/cloud/RoadRequest.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/RelayAreaRows.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/ProcessKind.h"
#include "comm/webanalysis/NavigoreCloudSend.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/EraText.h"
#include "foundation/program/ProgramGlobals.h"

namespace comm {
namespace {

// The era form uses the two-digit year pattern; otherwise the date is four-digit Gregorian.
std::string PeriodDate(bool eraDates, TDateTime date)
{
    return eraDates ? WarekiDateText("yy/mm/dd", 2, date, true) : FormatDateTime("yyyy/mm/dd", date);
}

void ShowError(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

}  // namespace

std::string SentPeriodText(TDateTime kishu, TDateTime kimatu, bool eraDates)
{
    return PeriodDate(eraDates, kishu) + " ～ " + PeriodDate(eraDates, kimatu);
}

void ReleaseTakenArea(TRelayCommands& relay, int area)
{
    try {
        // Share flag 1 is the release value; only std::exception is caught, so any other throw
        // still reaches the caller.
        relay.SetCloudAreaShareFlag(area, 1);
    } catch (const std::exception&) {
        // Nothing more can be done from here: the area list's release key
        // frees the area once the server answers again.
    }
}

int TRelayDataSend::SendRelayData(const TSendSource& source)
{
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    // Cloud kinds send into the data's area; relay kinds into the selected row plus one.
    const int folder = cloudKind ? source.Data.CloudLine : screen_.SelectedRow() + 1;
    if (folder < 1 || folder > 10)
        return 1;
    // Only relay kinds ask; a No returns before the progress window opens.
    if (!cloudKind && ShowUserMessage(cloud::kSendQuestionHead + std::to_string(folder) + cloud::kSendQuestionTail,
                                      TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return 1;
    screen_.OpenProgress(false, cloudKind, cloudKind ? source.Caption : "");
    bool areaTaken = false;
    // Runs on every exit once the progress window is open, also when a step throws; the area is
    // released only while areaTaken is still true.
    const auto finish = [&] {
        screen_.SetBusy(false);
        screen_.CloseProgress();
        if (areaTaken)
            ReleaseTakenArea(relay_, folder);
    };
    int result = 1;
    try {
        // The meeting prompt comes before the screen is disabled: it is the
        // screen's own window.
        if (!cloudKind && screen_.AskMeetingDate() == 2) {
            finish();
            return 0;
        }
        screen_.ShowAnalysisLine(SendsAnalysis(source));
        screen_.Pause();
        screen_.SetBusy(true);
        // areaTaken is passed by reference so that finish sees whether TakeArea took the area and
        // whether Complete freed it.
        result = Send(source, folder, areaTaken);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (result == 0 && !cloudKind)
        ShowUserMessage(cloud::kSendDone, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
    return result;
}

bool TRelayDataSend::SendsAnalysis(const TSendSource& source) const
{
    // Only relay kinds, outside program kind 2, with the switch exactly 1.
    return !IsCloudShareKind(ToProcessKind(relay_.SyoriType)) && parts_.Environment.ProgramKind != 2 &&
           source.WebAnalysisSwitch == 1;
}

int TRelayDataSend::Send(const TSendSource& source, int folder, bool& areaTaken)
{
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    // A failed take ends the send before the road; finish releases the area only if the start
    // command had succeeded.
    if (cloudKind && !TakeArea(source, folder, areaTaken))
        return 1;
    TRoadHooks hooks = ScreenRoadHooks(screen_);
    hooks.BackupDataForSend = [&](const std::string& path) {
        TTransferBackup& backup = BackupFor(parts_, relay_.SyoriType, source.DataPath, screen_.SelectedRow());
        // Version 3, 1, 0 is written into the backup as 3.1.0.
        backup.DataFileVersion = VersionText(source.VersionMajor, source.VersionMinor1, source.VersionMinor2);
        return backup.BackupDataForSend(path, true);
    };
    hooks.Complete = [&] { return Complete(source, folder, areaTaken); };
    if (cloudKind) {
        // The FTP login the server hands out now, not the one it handed out
        // before the backup.
        hooks.BeforeUpload = [this](TFtpLogin& login) {
            // Answering false stops the road before the upload; the user name stays the
            // communication ID set by TransferRoadRequest.
            if (relay_.QueryServerInfo() != 1)
                return false;
            login.Host = relay_.ServerInfo.FtpHost;
            login.Password = relay_.ServerInfo.FtpPassword;
            return true;
        };
    }
    if (!RunSendRoad(TransferRoadRequest(relay_, parts_.Environment, cloudKind, source.BackupFileName, folder,
                                         source.Data.Password),
                     hooks))
        return 1;
    screen_.Progress(4, TProgressStep::Done);
    if (SendsAnalysis(source)) {
        screen_.Progress(5, TProgressStep::Running);
        screen_.Pause();
        // The relay folder holds the data now; the service takes the same
        // data into its folder of that number.
        if (!webanalysis::SendToNavigoreCloud(source.WebAnalysis, source.WebDump, source.Data.CommId, folder))
            return 1;
        screen_.Progress(5, TProgressStep::Done);
    }
    screen_.Pause();
    // ResetMeetingDate is optional; an empty function is skipped.
    if (!cloudKind && source.ResetMeetingDate)
        source.ResetMeetingDate();
    screen_.Reactivate();
    return 0;
}

bool TRelayDataSend::TakeArea(const TSendSource& source, int folder, bool& areaTaken)
{
    // The mark goes into the data before the start command: once the server
    // has stamped the area, the area's stamp is newer than the data's, and
    // a failed stamp write or a process that ends before it would leave
    // the next receive free to replace this data's work unasked.
    if (!TTransferDataFile(parts_.Environment.Login, source.DataPath).WriteUnsentMark(true)) {
        screen_.CloseProgress();
        ShowError(kMsgCloudTimeWrite);
        return false;
    }
    const auto value = relay_.TakeCloudArea(folder, kSendStartMessages);
    if (!value)
        return false;
    // Set as soon as the start command succeeds, before the stamp is parsed, so a parse or write
    // failure below still releases the area in finish.
    areaTaken = true;
    TDateTime stamp{};
    try {
        stamp = StampOf1833(*value);
    } catch (const std::exception&) {
        screen_.CloseProgress();
        ShowError(kSendStartMessages.IoError);
        return false;
    }
    return WriteCloudState(source, stamp, true, kMsgCloudTimeWrite);
}

bool TRelayDataSend::WriteCloudState(const TSendSource& source, TDateTime stamp, bool unsent, const char* failure)
{
    if (!TTransferDataFile(parts_.Environment.Login, source.DataPath).WriteCloudState(stamp, unsent)) {
        screen_.CloseProgress();
        ShowError(failure);
        return false;
    }
    // cloudTime_ changes only after a successful write, so CloudTime() never holds a stamp the
    // data lacks.
    cloudTime_ = stamp;
    return true;
}

bool TRelayDataSend::Complete(const TSendSource& source, int folder, bool& areaTaken)
{
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    TSendCompletion values = OpenDataCompletion(folder, source.Data.Name, source.Data.Password, source.Data);
    // Cloud kinds report the data file's version, relay kinds the program's own; 3 and 1 give
    // 0301.
    values.Version = cloudKind ? CompletionVersion(source.VersionMajor, source.VersionMinor1)
                               : CompletionVersion(DataVersionNumbers.MAJOR, DataVersionNumbers.MINOR1);
    if (cloudKind) {
        values.OperatorParam = relay_.OperatorParam;
        values.PcNameParam = relay_.PcNameParam;
    }
    // Command 1823 for cloud kinds and 1820 for relay kinds; the operator and computer parameters
    // go only into the cloud one.
    const auto value = relay_.RunValueCommand(SendCompletionCommand(cloudKind ? 1823 : 1820, relay_.CommId, values),
                                              kSendCompletionMessages);
    if (!value)
        return false;
    TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(folder - 1)];
    // The new copy has not been received yet, so both receive columns show a dash.
    area.ReceivedAt = "-";
    area.ReceivedAtText = "-";
    if (!cloudKind) {
        area.SentAt = *value;
        ShowSentRow(source, folder - 1, *value);
        return true;
    }
    // The completion freed the area: nothing is left to release.
    areaTaken = false;
    // areaTaken is already cleared here, so a parse failure below no longer releases the area.
    TDateTime stamp{};
    try {
        stamp = StampOf1823(*value);
    } catch (const std::exception&) {
        screen_.CloseProgress();
        ShowError(kSendCompletionMessages.IoError);
        return false;
    }
    return WriteCloudState(source, stamp, false, kMsgSendTimeWrite);
}

void TRelayDataSend::ShowSentRow(const TSendSource& source, int row, const std::string& sentAt)
{
    const TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(row)];
    const bool eraDates = parts_.Environment.EraDates;
    const TOpenDataFacts& data = source.Data;
    std::string sent = CompactTimeText(sentAt);
    // Without the era display, or with a reply under 12 characters, the row shows the compact text
    // and the stored SentAtText is left as it was.
    if (eraDates && sentAt.size() >= 12) {
        sent = ReplyDisplayText(sent, true, true);
        relay_.ServerInfo.Areas[static_cast<std::size_t>(row)].SentAtText = sent;
    }
    TSentFolderRow folder;
    folder.Name = data.Name;
    // Fiscal year 12 shows as 12期.
    folder.Year = std::to_string(data.Nendo) + "期";
    folder.Period = SentPeriodText(data.Kishu, data.Kimatu, eraDates);
    folder.SentAt = sent;
    folder.ReceivedAt = area.ReceivedAt;
    // The version column shows the program's version numbers, not the data file's.
    folder.Version = GetVersionLabel(DataVersionNumbers.MAJOR, DataVersionNumbers.MINOR1);
    screen_.ShowSentFolder(row, folder);
}

}  // namespace comm
