#pragma once
// Every relay command the program sends, built from the values it carries.
// The requests' bytes follow from these and RelayRequestLine alone.

#include <string>

#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayRequest.h"
#include "platform/DateTime.h"

namespace comm {

// Server information (1720 relay and cash-book folders, 1725 cloud areas).
TRelayCommand ServerInfoCommand(ProcessKind kind, bool autoMode, int editionFlag, int programKind,
                                const std::string& commId, const std::string& cashBookId);
// 1730: the area is no longer in use.
TRelayCommand AreaShareFlagCommand(const std::string& commId, int area, int flag, const std::string& operatorParam,
                                   const std::string& pcNameParam);
// 1750 (a relay or cash-book folder) and 1753 (a cloud area): delete its data.
TRelayCommand DeleteDataCommand(int code, const std::string& id, int folder);

// The values a send completion carries.
struct TSendCompletion final {
    int Folder = 0;
    std::string Name;  // UTF-8: the company or data name (fSg)
    int Nendo = 0;
    TDateTime Kishu = 0, Kimatu = 0;
    std::string Password;
    std::string Version = "0000";
    std::string OperatorParam, PcNameParam;  // 1823 only
};
// 1810 (cash-book send), 1820 (relay send), 1823 (cloud send).
TRelayCommand SendCompletionCommand(int code, const std::string& id, const TSendCompletion& values);
// 1830: a relay receive is complete.
TRelayCommand ReceiveCompletionCommand(const std::string& commId, int folder);
// 1833: start of a cloud send or receive, or the stamp after a receive check.
TRelayCommand AreaStartCommand(const std::string& commId, int cloudLine, const std::string& operatorParam,
                               const std::string& pcNameParam);

// The Base64 of a name's Shift-JIS bytes (broken characters blanked),
// escaped for the request line.
std::string NameParam(const std::string& utf8Name);

// The area stamps: "YYYY?MM?DD?hh?mm?ss" of 1833 and "YYYYMMDDhhmmss" of
// 1823. RelayReplyError for a value that is no valid time.
TDateTime StampOf1833(const std::string& value);
TDateTime StampOf1823(const std::string& value);

}  // namespace comm
