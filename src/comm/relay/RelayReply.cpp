/*
 * Parses relay replies read line by line through a LineReader, picking fields by line position and
 * 1-based column. ReadCommandReply reads the header and code lines of a command reply;
 * ReadServerInfo and ReadAreaHolder read what follows an "000" code. Names arrive as Base64 of
 * Shift-JIS and become UTF-8, and dates are reshaped into slash form and, with era display on,
 * into era text. An undecodable name or a short or invalid date throws RelayReplyError.
 */
#include "comm/relay/RelayReply.h"

#include "controlrules/Base64Coder.h"
#include "foundation/program/EraText.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"

namespace comm {
namespace {

std::string DecodeName(std::string_view base64)
{
    std::string sjis;
    // Decoded bytes that are not CP932 text become a RelayReplyError, so callers handle a single
    // error type for bad replies.
    TxPzConv().Base64Decode(std::string(base64), sjis);
    try {
        return cp932::ToUtf8(sjis);
    } catch (const cp932::TextEncodingError&) {
        throw RelayReplyError("a name in the relay reply is not Shift-JIS text");
    }
}

bool Blank(std::string_view text)
{
    // An empty text counts as blank as well.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

// The display text of a date-time text: itself, or with the era display on
// the date in era form (and for times, the hour and minute after it).
std::string ReplyDisplayText(const std::string& dateTime, bool withTime, bool eraDisplay)
{
    if (!eraDisplay)
        return dateTime;
    TDateTime date{};
    // Expects the "YYYY/MM/DD" layout ReplyDateTimeText makes, with the year at 0, the month at 5
    // and the day at 8.
    if (!TryEncodeDate(std::atoi(dateTime.substr(0, 4).c_str()), std::atoi(dateTime.substr(5, 2).c_str()),
                       std::atoi(dateTime.substr(8, 2).c_str()), date))
        throw RelayReplyError("the relay reply holds the invalid date " + dateTime);
    const std::string text = WarekiDateText("yy/mm/dd", 2, date, true);
    // With a time, the hh:mm at characters 11 to 15 follows the era date.
    return withTime ? text + " " + dateTime.substr(11, 5) : text;
}

std::string ReplyPart(std::string_view line, std::size_t from)
{
    // from is 1-based, so "abcdefg" with from 3 gives "cdefg". A line too short for it gives an
    // empty text instead of a throw from substr.
    return from - 1 < line.size() ? std::string(line.substr(from - 1)) : std::string();
}

TCommandReply ReadCommandReply(const LineReader& read, bool hasValue)
{
    std::string line;
    do
        line = read();
    while (line.empty());
    for (int n = 2; n <= 5; ++n)
        line = read();
    TCommandReply reply;
    // A value reply takes its value from column 8 of the fifth line and reads its code from the
    // next line.
    if (hasValue) {
        reply.Value = ReplyPart(line, 8);
        line = read();
    }
    // The code is the three characters starting at column 11.
    reply.Code = ReplyPart(line, 11).substr(0, 3);
    return reply;
}

std::string ReplyDateTimeText(std::string_view raw, bool withSeconds)
{
    // The raw time needs 16 characters, or 19 with seconds, before any substr touches it.
    if (raw.size() < (withSeconds ? 19u : 16u))
        throw RelayReplyError("the relay reply holds the short time \"" + std::string(raw) + "\"");
    // The characters at 4, 7 and 10 become "/", "/" and a space. hh:mm is copied as it stands, and
    // with seconds the separator and ss are appended.
    std::string text = std::string(raw.substr(0, 4)) + "/" + std::string(raw.substr(5, 2)) + "/" +
                       std::string(raw.substr(8, 2)) + " " + std::string(raw.substr(11, 5));
    if (withSeconds)
        text += std::string(raw.substr(16, 3));
    return text;
}

TRelayServerInfo ReadServerInfo(const LineReader& read, bool cloudKinds, bool eraDisplay)
{
    TRelayServerInfo info;
    // The first two lines give the host and password from column 8; the third is read and dropped.
    info.FtpHost = ReplyPart(read(), 8);
    info.FtpPassword = ReplyPart(read(), 8);
    read();
    // Each record reads its whole block of lines before any check, so the next record stays in
    // step even when this one is empty.
    for (TRelayAreaRecord& r : info.Areas) {
        std::string lines[12];
        for (int i = 0; i < (cloudKinds ? 12 : 9); ++i)
            lines[i] = read();
        r.RecordKey = ReplyPart(lines[0], 14);
        r.DataName = DecodeName(ReplyPart(lines[1], 11));
        // A blank name leaves the rest of the record at its defaults; its lines have already been
        // consumed.
        if (Blank(r.DataName))
            continue;
        r.FiscalYear = ReplyPart(lines[2], 11);
        r.PeriodStart = ReplyDateTimeText(ReplyPart(lines[3], 12), false);
        r.PeriodStartText = ReplyDisplayText(r.PeriodStart, false, eraDisplay);
        r.PeriodEnd = ReplyDateTimeText(ReplyPart(lines[4], 12), false);
        r.PeriodEndText = ReplyDisplayText(r.PeriodEnd, false, eraDisplay);
        const std::string sent = ReplyPart(lines[5], 11);
        r.SentAt = ReplyDateTimeText(sent, false);
        r.SentAtText = ReplyDisplayText(r.SentAt, true, eraDisplay);
        if (cloudKinds)
            r.SentAtFull = ReplyDateTimeText(sent, true);
        r.Password = ReplyPart(lines[6], 11);
        r.Version = ReplyPart(lines[7], 13);
        const std::string received = ReplyPart(lines[8], 11);
        // Outside the cloud kinds, a received time is shown only when it sorts after the sent time
        // as text. A received year of "0000" also shows "-".
        if (cloudKinds || sent < received) {
            r.ReceivedAt = ReplyDateTimeText(received, false);
            r.ReceivedAtText =
                r.ReceivedAt.starts_with("0000") ? "-" : ReplyDisplayText(r.ReceivedAt, true, eraDisplay);
        } else {
            r.ReceivedAtText = "-";
        }
        if (cloudKinds) {
            // Status 2 adds the holder's user and computer names, read from the last two lines at
            // column 15.
            r.AreaStatus = ReplyPart(lines[9], 14);
            if (r.AreaStatus == "2") {
                r.AreaUser = DecodeName(ReplyPart(lines[10], 15));
                r.AreaPcName = DecodeName(ReplyPart(lines[11], 15));
            }
        }
    }
    return info;
}

std::optional<TAreaHolder> ReadAreaHolder(const LineReader& read)
{
    std::string user, pc;
    try {
        user = read();
        pc = read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Both lines must start with their labels. If either does not, or reading throws, the reply
    // names nobody and the caller looks elsewhere.
    if (user.rfind("AreaUserName:", 0) != 0 || pc.rfind("AreaPcName:", 0) != 0)
        return std::nullopt;
    return TAreaHolder{DecodeName(ReplyPart(user, 15)), DecodeName(ReplyPart(pc, 15))};
}

}  // namespace comm
