#pragma once
// Reading a relay reply by line and byte position.
//
// Line 1 is the first line that is not empty; positions count bytes from 1.
// A part that starts past a line's end is empty, so a short line never
// reads past its end. Where a value must have a form (a date-time text of at
// least 16 bytes, Base64 that decodes to Shift-JIS text) a reply that
// breaks it raises RelayReplyError instead of giving a made-up value.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "comm/relay/RelayServerInfo.h"

namespace comm {

class RelayReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using LineReader = std::function<std::string()>;

// The line from its position `from` (1-based) to its end.
std::string ReplyPart(std::string_view line, std::size_t from);

struct TCommandReply final {
    std::string Value;  // line 5 from its 8th byte, for commands with a value
    std::string Code;   // bytes 11 to 13 of the code line
};

// Reads lines 1 to 5 (and 6 for a command with a value).
TCommandReply ReadCommandReply(const LineReader& read, bool hasValue);

// "YYYY?MM?DD?hh?mm" of a server time as "YYYY/MM/DD hh:mm" (withSeconds:
// "YYYY/MM/DD hh:mm:ss").
std::string ReplyDateTimeText(std::string_view raw, bool withSeconds);
// A "YYYY/MM/DD[ hh:mm]" text as shown: itself, or with the era display on
// (eraDisplay, the operator's setting) the date in era form ("yy/mm/dd") and,
// withTime, a blank and hh:mm.
std::string ReplyDisplayText(const std::string& dateTime, bool withTime, bool eraDisplay);

// The holder an area-start reply names after its code line: two lines as
// the information record's user and computer lines (UTF-8 here).
struct TAreaHolder final {
    std::string User;
    std::string PcName;
};
// Nothing when the reply ends after its code line or its lines are not the
// holder's: the server did not name one.
std::optional<TAreaHolder> ReadAreaHolder(const LineReader& read);

// Reads the lines after an "000" code line of the server-information
// command: FTP host, FTP password, an unused line, then ten records of nine
// lines (twelve for cloud-share kinds). The display texts of the dates
// follow eraDisplay.
TRelayServerInfo ReadServerInfo(const LineReader& read, bool cloudKinds, bool eraDisplay);

}  // namespace comm
