#pragma once
// The relay commands as the data communication screen runs them: one TLS
// connection per command, the reply read by position, and the message of
// each outcome shown through the installed message presenter.
//
// The object keeps what the commands share: the processing kind, the IDs,
// the operator it runs for (handed in by the screen that makes it), the
// operator texts made by PrepareOperatorNames and the last server
// information. Every command connects, sends, reads and disconnects within
// the call, also when it fails; no connection outlives a call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/RelayMessages.h"
#include "comm/relay/RelayReply.h"
#include "comm/relay/RelayServerInfo.h"
#include "comm/relay/RelaySettings.h"
#include "platform/DateTime.h"

namespace comm {

// The logged-on operator as the relay commands name them to the server, and
// how dates are shown to them.
struct TRelayOperator final {
    std::int32_t Code = 0;    // operator number (OPCODE)
    std::string Name;         // operator name (OPNAME), UTF-8
    bool EraDisplay = false;  // dates in Japanese era form
};

class TRelayCommands final {
public:
    TRelayCommands(TRelaySettings settings, TRelayOperator user);

    int SyoriType = 0;  // the kind as the screen was handed it
    ProcessKind Kind() const { return ToProcessKind(SyoriType); }
    bool AutoMode = false;
    std::string CommId;      // WEB_HOLDER
    std::string CashBookId;  // HOLDER of TUSIN_ID

    // Made by PrepareOperatorNames.
    std::string OperatorNo, OperatorText, OperatorParam, PcNameText, PcNameParam;
    TRelayServerInfo ServerInfo;

    // Called before a failure message of a command inside a transfer.
    std::function<void()> CloseProgressDialog;
    // Called when the server information cannot be read (the screen then
    // disables its delete and execute keys).
    std::function<void()> ConnectionLost;

    const TRelaySettings& Settings() const { return settings_; }
    const TRelayOperator& Operator() const { return operator_; }

    // Operator number and name, computer name: CP932 texts and their
    // request forms. False after a message.
    bool PrepareOperatorNames();
    // 1 when ServerInfo was read; 0 after a message.
    int QueryServerInfo();
    // True on "000"; false after a message. A connection or read failure is
    // thrown (RelayConnectError, RelayIoError, RelayReplyError) for the
    // caller's own handling.
    bool SetCloudAreaShareFlag(int area, int flag);
    // 1833 as the stamp after a receive check; the stamp goes to
    // writeCloudTime. True on "000" (after a message when writing failed).
    bool StampCloudShareArea(int cloudLine, const std::function<bool(TDateTime)>& writeCloudTime);
    // A command with a reply value, inside a transfer: the value on "000";
    // nothing after the matching message. readMore reads what follows an
    // "000" code line.
    std::optional<std::string> RunValueCommand(const TRelayCommand& command, const TCommandMessages& messages,
                                               const std::function<void(const LineReader&)>& readMore = nullptr);
    // 1833 on the area for this operator and computer, with the messages of
    // its use. One computer at a time holds an area: the value counts only
    // when the server names this operator and computer as the holder after
    // it (its reply, or the area's record when the reply names nobody). An
    // area another holds is not taken: AreaHeldElsewhere is shown who holds
    // it, AreaRefused is set and the answer is nothing.
    std::optional<std::string> TakeCloudArea(int area, const TCommandMessages& messages);
    std::function<void(const TRelayAreaRecord& holder)> AreaHeldElsewhere;
    bool AreaRefused = false;
    // Whether the user and computer (UTF-8, as the server reports them) are
    // this operator and computer.
    bool IsThisHolder(const std::string& user, const std::string& pcName) const;

    // Sends a command and reads its reply; throws RelayConnectError,
    // RelayIoError or RelayReplyError.
    TCommandReply Exchange(const TRelayCommand& command,
                           const std::function<void(const LineReader&)>& readMore = nullptr) const;

private:
    void CloseProgress() const;
    TRelaySettings settings_;
    TRelayOperator operator_;
};

// "　\r\nサーバーエラー(" + code + ")\r\n " and its kin.
std::string ServerErrorText(const char* head, const std::string& code);

}  // namespace comm
