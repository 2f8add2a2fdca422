/*
 * Builds the TRelayCommand of each relay request: a code, the ID it runs for, its named parameters
 * (plain or encoded) and whether the reply carries a value line. ServerInfoCommand chooses the
 * code, ID and parameter from the processing kind and edition. The completion and area commands
 * carry folder codes, dates and the operator and computer texts the caller passes in. The two
 * stamp layouts the server returns for cloud areas are parsed here into TDateTime values.
 */
#include "comm/relay/RelayCommandCatalogue.h"

#include "comm/relay/RelayReply.h"
#include "controlrules/Base64Coder.h"
#include "foundation/text/StringUtils.h"
#include "platform/Cp932.h"

#include <cstdlib>

namespace comm {
namespace {

// The area release asks nothing of the server's areas: it goes with the
// relay folders' information like the cash-book kinds.
bool AsksAreaInformation(ProcessKind kind)
{
    return kind == ProcessKind::CloudShareSend || kind == ProcessKind::CloudShareReceive ||
           kind == ProcessKind::CloudShareReceiveForServer || kind == ProcessKind::AreaChoiceForSetting ||
           kind == ProcessKind::AreaChoiceForCommSettings;
}

std::string DateParam(TDateTime date)
{
    // The date as yyyymmdd with "0000" appended for the hour and minute.
    return FormatDateTime("yyyymmdd", date) + "0000";
}

// Reads the six numbers at the given positions; RelayReplyError unless
// they make a valid time.
TDateTime StampAt(const std::string& value, const int (&at)[6], std::size_t minimum)
{
    // minimum is the length the six positions need, so every substr below stays inside the value.
    if (value.size() < minimum)
        throw RelayReplyError("the relay reply holds the short stamp \"" + value + "\"");
    int n[6];
    for (int i = 0; i < 6; ++i) {
        // The first field is four digits, the rest two each. Any non-digit throws here instead of
        // letting atoi read it as a smaller number.
        const std::string part = value.substr(static_cast<std::size_t>(at[i]), i == 0 ? 4 : 2);
        if (part.find_first_not_of("0123456789") != std::string::npos)
            throw RelayReplyError("the relay reply holds the stamp \"" + value + "\"");
        n[i] = std::atoi(part.c_str());
    }
    TDateTime date{}, time{};
    // A field the encoders refuse, such as month 13 or minute 60, makes the stamp throw as well.
    if (!TryEncodeDate(n[0], n[1], n[2], date) || !TryEncodeTime(n[3], n[4], n[5], 0, time))
        throw RelayReplyError("the relay reply holds the invalid stamp \"" + value + "\"");
    // The date and time parts add up to one TDateTime.
    return date + time;
}

}  // namespace

TRelayCommand ServerInfoCommand(ProcessKind kind, bool autoMode, int editionFlag, int programKind,
                                const std::string& commId, const std::string& cashBookId)
{
    // Edition flags 1 and 2 replace the kind-specific parameter with sTRKubn=10.
    const bool edition = editionFlag == 1 || editionFlag == 2;
    // The relay-list kinds ask 1720 for the folders of the communication ID.
    if (IsRelayListKind(kind)) {
        TRelayCommand c{1720, commId, {}, false};
        if (edition)
            c.Params.push_back(Plain("sTRKubn", "10"));
        return c;
    }
    // The cloud-area kinds ask 1725. Outside the editions, sRendou is "1" for program kind 2 or in
    // automatic mode, else "0".
    if (AsksAreaInformation(kind)) {
        TRelayCommand c{1725, commId, {}, false};
        if (edition)
            c.Params.push_back(Plain("sTRKubn", "10"));
        else
            c.Params.push_back(Plain("sRendou", programKind == 2 || autoMode ? "1" : "0"));
        return c;
    }
    // Every other kind, including the cash-book kinds, the release and unlisted numbers, asks 1720
    // under the cash-book ID with sTRKubn=2.
    return {1720, cashBookId, {Plain("sTRKubn", "2")}, false};
}

TRelayCommand AreaShareFlagCommand(const std::string& commId, int area, int flag, const std::string& operatorParam,
                                   const std::string& pcNameParam)
{
    return {1730,
            commId,
            {Plain("fSname", FolderCode(area)), Plain("fShare", std::to_string(flag)),
             Encoded("fOpName", operatorParam), Encoded("fPcName", pcNameParam)},
            false};
}

TRelayCommand DeleteDataCommand(int code, const std::string& id, int folder)
{
    return {code, id, {Plain("fSname", FolderCode(folder))}, false};
}

TRelayCommand SendCompletionCommand(int code, const std::string& id, const TSendCompletion& v)
{
    // The final true marks that the reply has a value line before its code line.
    TRelayCommand c{code,
                    id,
                    {Plain("fSname", FolderCode(v.Folder)), Encoded("fSg", NameParam(v.Name)),
                     Plain("fNe", std::to_string(v.Nendo)), Plain("fKis", DateParam(v.Kishu)),
                     Plain("fKie", DateParam(v.Kimatu)), Plain("fPa", v.Password), Plain("fYobi", v.Version)},
                    true};
    // Only the cloud send, 1823, also names the operator and the computer.
    if (code == 1823) {
        c.Params.push_back(Encoded("fOpName", v.OperatorParam));
        c.Params.push_back(Encoded("fPcName", v.PcNameParam));
    }
    return c;
}

TRelayCommand ReceiveCompletionCommand(const std::string& commId, int folder)
{
    return {1830, commId, {Plain("fSname", FolderCode(folder))}, true};
}

TRelayCommand AreaStartCommand(const std::string& commId, int cloudLine, const std::string& operatorParam,
                               const std::string& pcNameParam)
{
    return {
        1833,
        commId,
        {Plain("fSname", FolderCode(cloudLine)), Encoded("fOpName", operatorParam), Encoded("fPcName", pcNameParam)},
        true};
}

std::string NameParam(const std::string& utf8Name)
{
    std::string base64;
    // The UTF-8 name becomes CP932 bytes and passes through RepairSJIS. Those bytes are then
    // Base64-encoded and escaped for the request.
    TxPzConv().Base64Encode(RepairSJIS(cp932::FromUtf8(utf8Name)), base64);
    return EscapeQueryValue(base64);
}

TDateTime StampOf1833(const std::string& value)
{
    // A four-digit year at 0 and two-digit fields at 5, 8, 11, 14 and 17, each after one separator
    // character: 19 characters in all.
    return StampAt(value, {0, 5, 8, 11, 14, 17}, 19);
}

TDateTime StampOf1823(const std::string& value)
{
    // The same six fields packed without separators: 14 characters.
    return StampAt(value, {0, 4, 6, 8, 10, 12}, 14);
}

}  // namespace comm
