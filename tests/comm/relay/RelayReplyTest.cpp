// The reply reader on golden replies: positions, codes, blank records,
// "0000" times, the era display and in-use areas.

#include "comm/relay/RelayReply.h"
#include "comm/relay/TlsLineClient.h"
#include "calctables/FiscalDates.h"

#include <gtest/gtest.h>

#include <deque>

using namespace comm;

namespace {

// Lines as the connection gives them; past the last, the server has closed.
LineReader Lines(std::deque<std::string>& lines)
{
    // Captures the deque by reference, so the deque must outlive the reader. Each call takes the
    // front line, which lets a test check afterwards that the reply reader took every line and no
    // more.
    return [&lines] {
        // A request for a line past the last one throws RelayIoError, the same error a closed
        // connection gives. An early end to a reply therefore shows up as that error.
        if (lines.empty())
            throw RelayIoError("closed");
        std::string line = lines.front();
        lines.pop_front();
        return line;
    };
}

TEST(RelayReply, CodeAndValueLinesByPosition)
{
    struct TCase {
        const char* Name;
        std::deque<std::string> Lines;
        bool HasValue;
        std::string Value, Code;
    };
    // The code is the text after the ten-byte "ResultCode" prefix. "ResultCode920" gives "920",
    // and a line of ten bytes or fewer gives "" instead of an error. The value is the text after
    // the seven-byte "Value: " prefix, so the six-byte "Value:" gives "".
    const TCase cases[] = {
        {"leading empty lines skipped", {"", "", "HTTP/1.0 200 OK", "h2", "h3", "", "ResultCode000"}, false, "", "000"},
        {"920", {"s", "h", "h", "", "ResultCode920"}, false, "", "920"},
        {"empty code line", {"s", "h", "h", "", ""}, false, "", ""},
        {"code line of ten bytes", {"s", "h", "h", "", "ResultCode"}, false, "", ""},
        {"short code", {"s", "h", "h", "", "ResultCode9"}, false, "", "9"},
        {"value then code", {"s", "h", "h", "", "Value: 202405060708", "ResultCode000"}, true, "202405060708", "000"},
        {"value line shorter than its position", {"s", "h", "h", "", "Value:", "ResultCode901"}, true, "", "901"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh copy, because the reader consumes the deque and the case table is
        // const.
        std::deque<std::string> lines = c.Lines;
        // HasValue tells the reader that a value line comes between the blank line and the code
        // line.
        const TCommandReply reply = ReadCommandReply(Lines(lines), c.HasValue);
        EXPECT_EQ(c.Value, reply.Value);
        EXPECT_EQ(c.Code, reply.Code);
    }
}

TEST(RelayReply, AReplyThatEndsEarlyIsAnError)
{
    // The reply stops before the blank line and the code line, so the reader asks past the end.
    // The RelayIoError from the line source must reach the caller; an empty code is not returned.
    std::deque<std::string> lines{"s", "h", "h"};
    EXPECT_THROW(ReadCommandReply(Lines(lines), false), RelayIoError);
}

// One record's lines with the prefixes our server writes (widths 13, 10,
// 10, 11, 11, 10, 10, 12, 10 and 13, 14, 14).
void AddRecord(std::deque<std::string>& lines, const std::string& name64, const std::string& sent,
               const std::string& received, bool cloud, const std::string& status = "1", const std::string& user64 = "",
               const std::string& pc64 = "")
{
    // These are nine lines per relay record. The test expects the text after each prefix, so
    // "DataVersion:0000", with no blank after the colon, must still give "0000".
    for (const std::string& line :
         {std::string("Record-Key = K1"), "DataName: " + name64, std::string("FiscalYr: 2024"),
          std::string("KishuDate: 2024-04-01 00:00:00"), std::string("KimatDate: 2025-03-31 00:00:00"),
          "SendTime: " + sent, std::string("Password: pw12AB"), std::string("DataVersion:0000"),
          "RecvTime: " + received})
        lines.push_back(line);
    // Cloud kinds add three area lines. The defaults give status "1" with empty user and computer
    // names.
    if (cloud)
        for (const std::string& line : {"AreaStatus:  " + status, "AreaUserName: " + user64, "AreaPcName:   " + pc64})
            lines.push_back(line);
}

// The all-zero stamp is used here both for blank records and for receive times that are not set.
const std::string kNoTime = "0000-00-00 00:00:00";
// "ﾃｽﾄ" (CP932 C3 BD C4) and "0001ﾃﾝﾄ" as Base64.
const std::string kName64 = "w73E";
const std::string kUser64 = "MDAwMcPdxA==";

// These are the three lines before the records. The host and the FTP password come from the first
// two; nothing is checked of the third.
std::deque<std::string> InfoHead()
{
    return {"Host = 127.0.0.1:2121", "Pass = ftp-secret", "Info = unused"};
}

TEST(RelayServerInfoReply, RelayFoldersWithBlankRecordsAndReceiveTimes)
{
    std::deque<std::string> lines = InfoHead();
    AddRecord(lines, kName64, "2024-05-06 07:08:09", "2024-05-07 10:11:12", false);  // received later
    AddRecord(lines, "", kNoTime, kNoTime, false);                                   // blank record
    AddRecord(lines, kName64, "2024-05-06 07:08:09", "2024-05-06 07:08:09", false);  // not later: "-"
    // There are ten records in all. lines.empty() below shows that the reader takes exactly ten
    // records of nine lines each after the head.
    for (int i = 3; i < 10; ++i)
        AddRecord(lines, "", kNoTime, kNoTime, false);
    // The two flags are the cloud kind and the era display, and both are off here.
    const TRelayServerInfo info = ReadServerInfo(Lines(lines), false, false);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ("127.0.0.1:2121", info.FtpHost);
    EXPECT_EQ("ftp-secret", info.FtpPassword);

    const TRelayAreaRecord& a = info.Areas[0];
    EXPECT_EQ("K1", a.RecordKey);
    EXPECT_EQ("ﾃｽﾄ", a.DataName);
    EXPECT_EQ("2024", a.FiscalYear);
    // Stamps lose their dashes and seconds: "2024-04-01 00:00:00" becomes "2024/04/01 00:00".
    EXPECT_EQ("2024/04/01 00:00", a.PeriodStartText);
    EXPECT_EQ("2025/03/31 00:00", a.PeriodEndText);
    EXPECT_EQ("2024/05/06 07:08", a.SentAtText);
    EXPECT_EQ("pw12AB", a.Password);
    EXPECT_EQ("0000", a.Version);
    EXPECT_EQ("2024/05/07 10:11", a.ReceivedAtText);
    EXPECT_EQ("", a.SentAtFull);  // relay kinds only show minutes

    // A record with an empty name keeps none of its fields. That includes the fiscal year, even
    // though its line still carried 2024.
    EXPECT_EQ("", info.Areas[1].DataName);
    EXPECT_EQ("", info.Areas[1].SentAtText);
    EXPECT_EQ("", info.Areas[1].FiscalYear);
    // The receive time of record 2 equals its send time, so the raw ReceivedAt is dropped as well
    // as the display text.
    EXPECT_EQ("-", info.Areas[2].ReceivedAtText);
    EXPECT_EQ("", info.Areas[2].ReceivedAt);
}

TEST(RelayServerInfoReply, CloudAreasInUseCarryUserAndComputer)
{
    std::deque<std::string> lines = InfoHead();
    AddRecord(lines, kName64, "2024-05-06 07:08:09", kNoTime, true, "2", kUser64, "UEMtMDE=");
    AddRecord(lines, kName64, "2024-05-06 07:08:09", kNoTime, true, "1", kUser64, "UEMtMDE=");
    for (int i = 2; i < 10; ++i)
        AddRecord(lines, "", kNoTime, kNoTime, true);
    // With the cloud flag on, each record is read as twelve lines.
    const TRelayServerInfo info = ReadServerInfo(Lines(lines), true, false);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ("2", info.Areas[0].AreaStatus);
    EXPECT_EQ("0001ﾃﾝﾄ", info.Areas[0].AreaUser);
    EXPECT_EQ("PC-01", info.Areas[0].AreaPcName);
    // Cloud kinds also keep the sent time to the second in SentAtFull.
    EXPECT_EQ("2024/05/06 07:08:09", info.Areas[0].SentAtFull);
    EXPECT_EQ("-", info.Areas[0].ReceivedAtText);  // "0000" receive time
    // Record 1 carries the same user and computer names as record 0, but under status "1", and
    // they come back empty.
    EXPECT_EQ("1", info.Areas[1].AreaStatus);
    EXPECT_EQ("", info.Areas[1].AreaUser);
    EXPECT_EQ("", info.Areas[1].AreaPcName);
}

TEST(RelayServerInfoReply, EraDisplayFormsDatesAndRefusesInvalidOnes)
{
    // The era display reads this table. It is cleared at the end so that later tests start without
    // it.
    BuildGengoTable();
    std::deque<std::string> lines = InfoHead();
    AddRecord(lines, kName64, "2024-05-06 07:08:09", "2024-05-07 10:11:12", false);
    for (int i = 1; i < 10; ++i)
        AddRecord(lines, "", kNoTime, kNoTime, false);
    const TRelayServerInfo info = ReadServerInfo(Lines(lines), false, true);
    // With the era display on, 2024 shows as "R 06". The period start keeps only the date, while
    // the sent and receive times keep their minutes.
    EXPECT_EQ("R 06/04/01", info.Areas[0].PeriodStartText);
    EXPECT_EQ("R 06/05/06 07:08", info.Areas[0].SentAtText);
    EXPECT_EQ("R 06/05/07 10:11", info.Areas[0].ReceivedAtText);

    std::deque<std::string> invalid = InfoHead();
    // 30 February cannot be turned into an era date, so the reader throws RelayReplyError.
    AddRecord(invalid, kName64, "2024-02-30 07:08:09", kNoTime, false);
    EXPECT_THROW(ReadServerInfo(Lines(invalid), false, true), RelayReplyError);
    ClearGengoTable();
}

// The display text follows the era display it is handed, whatever the
// program's own setting is.
TEST(RelayReply, DisplayTextFollowsTheEraDisplayHandedIn)
{
    struct TCase {
        const char* dateTime;
        bool withTime, era;
        const char* shown;
    };
    // 30 April 2019 is still "H 31" and 1 May 2019 is "R 01", so the era follows the full date,
    // not only the year.
    const TCase cases[] = {
        {"2024/05/06 07:08", true, false, "2024/05/06 07:08"},
        {"2024/05/06 07:08", true, true, "R 06/05/06 07:08"},
        {"2024/05/06", false, true, "R 06/05/06"},
        {"2019/04/30 23:59", true, true, "H 31/04/30 23:59"},
        {"2019/05/01", false, true, "R 01/05/01"},
    };
    BuildGengoTable();
    for (const TCase& c : cases)
        EXPECT_EQ(c.shown, ReplyDisplayText(c.dateTime, c.withTime, c.era)) << c.dateTime << " era " << c.era;
    EXPECT_THROW(ReplyDisplayText("2024/02/30", false, true), RelayReplyError);
    // Only the era display checks the date: without it, the same 30 February passes through
    // unchanged.
    EXPECT_EQ("2024/02/30", ReplyDisplayText("2024/02/30", false, false));
    ClearGengoTable();
}

TEST(RelayServerInfoReply, ShortFieldsAndEarlyEndsAreErrors)
{
    std::deque<std::string> shortTime = InfoHead();
    // A sent time that holds only a date, shorter than a full stamp, is a reply error and not an
    // I/O error.
    AddRecord(shortTime, kName64, "2024-05-06", kNoTime, false);
    EXPECT_THROW(ReadServerInfo(Lines(shortTime), false, false), RelayReplyError);

    std::deque<std::string> early = InfoHead();
    AddRecord(early, "", kNoTime, kNoTime, false);
    // This reply has one record where ten are expected. The line source runs dry, and its
    // RelayIoError passes through.
    EXPECT_THROW(ReadServerInfo(Lines(early), false, false), RelayIoError);
}

}  // namespace
