/*
 * Runs the relay commands for the communication screen, each over its own TlsLineClient opened
 * inside Exchange, and turns reply codes and failures into user messages. PrepareOperatorNames
 * comes first, since the area and completion commands send the operator and computer texts it
 * makes. QueryServerInfo keeps the last good reply in ServerInfo; TakeCloudArea falls back on it
 * when the 1833 reply names no holder, and StampCloudShareArea builds on TakeCloudArea. The
 * screen's callbacks are called only when set.
 */
#include "comm/relay/RelayCommands.h"

#include "comm/relay/ExceptionReport.h"
#include "comm/relay/TlsLineClient.h"
#include "controlrules/Base64Coder.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "platform/Cp932.h"
#include "platform/SpecialFolders.h"

namespace comm {
namespace {

void ShowError(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

std::string EscapedBase64(const std::string& sjis)
{
    std::string base64;
    TxPzConv().Base64Encode(sjis, base64);
    return EscapeQueryValue(base64);
}

// The message of a reply code other than "000" of the information and
// area commands.
std::string CodeMessage(const std::string& code)
{
    // Code 920 points the user at the communication ID; any other code is shown with its number.
    return code == "920" ? kMsgCheckCommId : ServerErrorText(kMsgServerErrorHead, code);
}

}  // namespace

std::string ServerErrorText(const char* head, const std::string& code)
{
    return head + code + kMsgErrorTail;
}

TRelayCommands::TRelayCommands(TRelaySettings settings, TRelayOperator user)
    : settings_(std::move(settings)), operator_(std::move(user))
{}

void TRelayCommands::CloseProgress() const
{
    if (CloseProgressDialog)
        CloseProgressDialog();
}

TCommandReply TRelayCommands::Exchange(const TRelayCommand& command,
                                       const std::function<void(const LineReader&)>& readMore) const
{
    TlsLineClient client(settings_);
    // The client is local, so each call opens its own connection and drops it on return or on a
    // throw alike.
    client.Send(RelayRequestBytes(command, settings_.Serial, settings_.Host));
    const LineReader read = [&] { return client.ReadLine(); };
    TCommandReply reply = ReadCommandReply(read, command.HasValue);
    // readMore sees only the lines after an "000" code; any other code returns at once.
    if (readMore && reply.Code == "000")
        readMore(read);
    return reply;
}

bool TRelayCommands::PrepareOperatorNames()
{
    // The number and request forms are cleared first, so after a failure they are empty instead of
    // left from an earlier call.
    OperatorNo.clear();
    OperatorParam.clear();
    PcNameParam.clear();
    try {
        // The operator code, fixed to four characters by FixLenStrR, leads the operator text
        // before the name.
        OperatorNo = FixLenStrR(std::to_string(operator_.Code), 4);
        OperatorText = RepairSJIS(cp932::FromUtf8(OperatorNo + operator_.Name));
        OperatorParam = EscapedBase64(OperatorText);
        // The name as a 16-byte buffer with its terminating zero holds it.
        PcNameText = RepairSJIS(cp932::FromUtf8(folders::ComputerName()).substr(0, 15));
        PcNameParam = EscapedBase64(PcNameText);
        return true;
    } catch (const std::exception& e) {
        ShowError(ExceptionReport(kMsgComputerNameHead, e));
        return false;
    }
}

int TRelayCommands::QueryServerInfo()
{
    const TRelayCommand command = ServerInfoCommand(Kind(), AutoMode, EditionFlag, ProgramKind, CommId, CashBookId);
    try {
        TRelayServerInfo info;
        const TCommandReply reply = Exchange(command, [&](const LineReader& read) {
            // Cloud kinds read twelve lines per area, the others nine; dates follow the operator's
            // era setting.
            info = ReadServerInfo(read, IsCloudShareKind(Kind()), operator_.EraDisplay);
        });
        if (reply.Code != "000") {
            ShowError(CodeMessage(reply.Code));
            return 0;
        }
        // ServerInfo changes only after a full read with code "000"; any failure keeps the earlier
        // information.
        ServerInfo = std::move(info);
        return 1;
    } catch (const std::exception&) {
        ShowError(kMsgCannotConnect);
        if (ConnectionLost)
            ConnectionLost();
        return 0;
    }
}

bool TRelayCommands::SetCloudAreaShareFlag(int area, int flag)
{
    const TCommandReply reply = Exchange(AreaShareFlagCommand(CommId, area, flag, OperatorParam, PcNameParam));
    if (reply.Code == "000")
        return true;
    ShowError(CodeMessage(reply.Code));
    return false;
}

bool TRelayCommands::StampCloudShareArea(int cloudLine, const std::function<bool(TDateTime)>& writeCloudTime)
{
    // The area is taken with the receive-completion messages; a refusal or failure has already
    // been reported there.
    const auto value = TakeCloudArea(cloudLine, kReceiveCompletionMessages);
    if (!value)
        return false;
    TDateTime stamp{};
    try {
        // A stamp that does not parse is reported as that command's I/O error, after the progress
        // dialog is closed.
        stamp = StampOf1833(*value);
    } catch (const RelayReplyError&) {
        CloseProgress();
        ShowError(kReceiveCompletionMessages.IoError);
        return false;
    }
    bool written = false;
    try {
        // A throw from the writer counts as a failed write. The call still returns true, since the
        // area command itself succeeded.
        written = writeCloudTime(stamp);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written)
        ShowError(kMsgCloudTimeWrite);
    return true;
}

std::optional<std::string> TRelayCommands::RunValueCommand(const TRelayCommand& command,
                                                           const TCommandMessages& messages,
                                                           const std::function<void(const LineReader&)>& readMore)
{
    // failure stays null only when Exchange returned, and then the reply code decides the outcome.
    const char* failure = nullptr;
    TCommandReply reply;
    try {
        reply = Exchange(command, readMore);
    } catch (const RelayConnectError&) {
        failure = messages.CannotConnect;
    } catch (const std::exception&) {
        failure = messages.IoError;
    }
    if (failure == nullptr && reply.Code == "000")
        return reply.Value;
    CloseProgress();
    // A caught failure shows its own message. Otherwise the command's server error head is
    // followed by the code, as ServerErrorText builds it.
    ShowError(failure != nullptr ? std::string(failure) : ServerErrorText(messages.ServerErrorHead, reply.Code));
    return std::nullopt;
}

bool TRelayCommands::IsThisHolder(const std::string& user, const std::string& pcName) const
{
    // The server reports UTF-8 while the stored texts are CP932, so they are converted before
    // comparing. Both the user and the computer must match.
    return user == cp932::ToUtf8(OperatorText) && pcName == cp932::ToUtf8(PcNameText);
}

std::optional<std::string> TRelayCommands::TakeCloudArea(int area, const TCommandMessages& messages)
{
    // Reset on each call so a refusal from an earlier call does not linger.
    AreaRefused = false;
    std::optional<TAreaHolder> holder;
    const auto value = RunValueCommand(AreaStartCommand(CommId, area, OperatorParam, PcNameParam), messages,
                                       [&](const LineReader& read) { holder = ReadAreaHolder(read); });
    if (!value)
        return std::nullopt;
    TRelayAreaRecord record;
    // A holder comes from the labelled lines after the code. Without them the server information
    // is read again; if that fails, its message is shown and the area is not marked refused.
    if (holder) {
        record.AreaStatus = "2";
        record.AreaUser = holder->User;
        record.AreaPcName = holder->PcName;
    } else {
        // A server that names nobody in its reply: its record of the area
        // tells who holds it now.
        if (QueryServerInfo() != 1)
            return std::nullopt;
        // Areas are numbered from 1 in the request but indexed from 0, so area 3 reads Areas[2].
        record = ServerInfo.Areas[static_cast<std::size_t>(area - 1)];
    }
    // Either source must show status 2 with this operator and computer; anything else is a
    // refusal.
    if (record.AreaStatus == "2" && IsThisHolder(record.AreaUser, record.AreaPcName))
        return value;
    AreaRefused = true;
    CloseProgress();
    if (AreaHeldElsewhere)
        AreaHeldElsewhere(record);
    return std::nullopt;
}

}  // namespace comm
