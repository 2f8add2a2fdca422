// The request bytes of every relay command, pinned: the client and the
// tests' server cannot drift apart unnoticed.

#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/RelayRequest.h"
#include "comm/relay/SampleCompletion.h"

#include <gtest/gtest.h>

using namespace comm;

namespace {

// Name serves only PrintTo, so a failing case is reported by name and not by its bytes.
struct TRequestCase {
    const char* Name;
    TRelayCommand Command;
    const char* Line;
};

void PrintTo(const TRequestCase& c, std::ostream* os)
{
    *os << c.Name;
}

const std::string kOp = "MDAwMeeuoeeQhuiAhQ%3d%3d";  // any already-escaped text
// Both values are already escaped. The 1730 and 1833 lines show them copied in as given, with no
// second escaping.
const std::string kPc = "UEMtMDE%3d";

class RequestLines : public testing::TestWithParam<TRequestCase> {};

TEST_P(RequestLines, AreByteForByteAsPinned)
{
    // The second argument is the serial, which lands as sSno right after Scode.
    EXPECT_EQ(GetParam().Line, RelayRequestLine(GetParam().Command, "SN-123"));
}

// For relay kinds, 1720 names the first ID and adds sTRKubn=10 when the third argument is 1. The
// master send names the second ID with sTRKubn=2. 1725 sends sRendou=1 when the second argument is
// true or the fourth is 2. A third argument of 2 replaces sRendou with sTRKubn=10. Folder numbers
// travel as two digits (fSname=01, 10).
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, RequestLines,
    testing::Values(
        TRequestCase{"1720 relay",
                     ServerInfoCommand(ProcessKind::RelaySend, false, 0, 0, "ABCD12345678", "CASH00000001"),
                     "GET /request.php?Scode=1720&sSno=SN-123&sFName=ABCD12345678 HTTP/1.0"},
        TRequestCase{"1720 relay, edition",
                     ServerInfoCommand(ProcessKind::RelayReceive, false, 1, 0, "ABCD12345678", "CASH00000001"),
                     "GET /request.php?Scode=1720&sSno=SN-123&sFName=ABCD12345678&sTRKubn=10 HTTP/1.0"},
        TRequestCase{"1720 cash book",
                     ServerInfoCommand(ProcessKind::MasterSend, false, 0, 0, "ABCD12345678", "CASH00000001"),
                     "GET /request.php?Scode=1720&sSno=SN-123&sFName=CASH00000001&sTRKubn=2 HTTP/1.0"},
        TRequestCase{"1725 manual", ServerInfoCommand(ProcessKind::CloudShareSend, false, 0, 0, "ABCD12345678", ""),
                     "GET /request.php?Scode=1725&sSno=SN-123&sFName=ABCD12345678&sRendou=0 HTTP/1.0"},
        TRequestCase{"1725 auto", ServerInfoCommand(ProcessKind::CloudShareReceive, true, 0, 0, "ABCD12345678", ""),
                     "GET /request.php?Scode=1725&sSno=SN-123&sFName=ABCD12345678&sRendou=1 HTTP/1.0"},
        TRequestCase{"1725 program kind 2",
                     ServerInfoCommand(ProcessKind::AreaChoiceForSetting, false, 0, 2, "ABCD12345678", ""),
                     "GET /request.php?Scode=1725&sSno=SN-123&sFName=ABCD12345678&sRendou=1 HTTP/1.0"},
        TRequestCase{"1725 edition",
                     ServerInfoCommand(ProcessKind::AreaChoiceForCommSettings, true, 2, 2, "ABCD12345678", ""),
                     "GET /request.php?Scode=1725&sSno=SN-123&sFName=ABCD12345678&sTRKubn=10 HTTP/1.0"},
        TRequestCase{"1730", AreaShareFlagCommand("ABCD12345678", 1, 1, kOp, kPc),
                     "GET /request.php?Scode=1730&sSno=SN-123&sFName=ABCD12345678&fSname=01&fShare=1"
                     "&fOpName=MDAwMeeuoeeQhuiAhQ%3d%3d&fPcName=UEMtMDE%3d HTTP/1.0"},
        TRequestCase{"1730 released from the area list", AreaShareFlagCommand("ABCD12345678", 10, 1, "", ""),
                     "GET /request.php?Scode=1730&sSno=SN-123&sFName=ABCD12345678&fSname=10&fShare=1"
                     "&fOpName=&fPcName= HTTP/1.0"},
        TRequestCase{"1750", DeleteDataCommand(1750, "ABCD12345678", 3),
                     "GET /request.php?Scode=1750&sSno=SN-123&sFName=ABCD12345678&fSname=03 HTTP/1.0"},
        TRequestCase{"1753", DeleteDataCommand(1753, "ABCD12345678", 10),
                     "GET /request.php?Scode=1753&sSno=SN-123&sFName=ABCD12345678&fSname=10 HTTP/1.0"},
        TRequestCase{"1810", SendCompletionCommand(1810, "CASH00000001", SampleCompletion()),
                     "GET /request.php?Scode=1810&sSno=SN-123&sFName=CASH00000001&fSname=10"
                     "&fSg=ie%2bO0CuDZYNYg2c%3d&fNe=2024&fKis=202404010000&fKie=202503310000&fPa=pw12AB"
                     "&fYobi=0000 HTTP/1.0"},
        TRequestCase{"1820", SendCompletionCommand(1820, "ABCD12345678", SampleCompletion()),
                     "GET /request.php?Scode=1820&sSno=SN-123&sFName=ABCD12345678&fSname=10"
                     "&fSg=ie%2bO0CuDZYNYg2c%3d&fNe=2024&fKis=202404010000&fKie=202503310000&fPa=pw12AB"
                     "&fYobi=0000 HTTP/1.0"},
        TRequestCase{"1823",
                     SendCompletionCommand(1823, "ABCD12345678",
                                           [] {
                                               // Among the send completions shown, only 1823
                                               // appends fOpName and fPcName, copied unchanged from
                                               // OperatorParam and PcNameParam. fYobi takes
                                               // Version, here 1500. Kishu and Kimatu go out as
                                               // twelve digits with the time 0000.
                                               TSendCompletion v = SampleCompletion();
                                               v.Version = "1500";
                                               return v;
                                           }()),
                     "GET /request.php?Scode=1823&sSno=SN-123&sFName=ABCD12345678&fSname=10"
                     "&fSg=ie%2bO0CuDZYNYg2c%3d&fNe=2024&fKis=202404010000&fKie=202503310000&fPa=pw12AB"
                     "&fYobi=1500&fOpName=op%2b&fPcName=pc%3d HTTP/1.0"},
        TRequestCase{"1830", ReceiveCompletionCommand("ABCD12345678", 2),
                     "GET /request.php?Scode=1830&sSno=SN-123&sFName=ABCD12345678&fSname=02 HTTP/1.0"},
        TRequestCase{"1833", AreaStartCommand("ABCD12345678", 7, kOp, kPc),
                     "GET /request.php?Scode=1833&sSno=SN-123&sFName=ABCD12345678&fSname=07"
                     "&fOpName=MDAwMeeuoeeQhuiAhQ%3d%3d&fPcName=UEMtMDE%3d HTTP/1.0"},
        // A communication ID saved incomplete keeps its blanks; a stored
        // value never breaks the line or adds a parameter.
        TRequestCase{"blanks and separators in plain values",
                     SendCompletionCommand(1820, "ABCD 1234",
                                           [] {
                                               // The blank in the ID goes out as %20. The &, =, CR
                                               // and LF of the password become %26, %3d, %0d and
                                               // %0a, in lowercase hex like the other escapes.
                                               TSendCompletion v = SampleCompletion();
                                               v.Password = "a&b=c\r\n";
                                               return v;
                                           }()),
                     "GET /request.php?Scode=1820&sSno=SN-123&sFName=ABCD%201234&fSname=10"
                     "&fSg=ie%2bO0CuDZYNYg2c%3d&fNe=2024&fKis=202404010000&fKie=202503310000"
                     "&fPa=a%26b%3dc%0d%0a&fYobi=0000 HTTP/1.0"}));

TEST(RelayRequest, TheWholeRequestEndsWithItsHeadersAndThreeLineEnds)
{
    // The serial and host arguments fill sSno and the Host header. The expected bytes are exact,
    // so the header order and the trailing line ends are pinned as well.
    EXPECT_EQ(
        "GET /request.php?Scode=1830&sSno=S&sFName=ID&fSname=01 HTTP/1.0\r\n"
        "Host: relay.example.jp\r\nUser-Agent: Zorvath\r\nConnection: Close\r\n\r\n\r\n",
        RelayRequestBytes(ReceiveCompletionCommand("ID", 1), "S", "relay.example.jp"));
}

TEST(RelayRequest, EscapingAndFolderCodes)
{
    // "+" and "=" become %2b and %3d while "/" stays as it is.
    EXPECT_EQ("ab%2bcd%3d%3d/ef", EscapeQueryValue("ab+cd==/ef"));
    // Folder numbers are padded to two digits, and 10 needs no padding.
    EXPECT_EQ("01", FolderCode(1));
    EXPECT_EQ("10", FolderCode(10));
    // Letters, digits and "-._~" pass through PlainQueryValue untouched.
    EXPECT_EQ("ABCdef012-._~", PlainQueryValue("ABCdef012-._~"));
}

// The Base64 padding is escaped the same way as in EscapeQueryValue, which gives %3d%3d.
TEST(RelayRequest, NamesTravelAsEscapedBase64OfShiftJis)
{
    // "ﾃｽﾄ+" in CP932 is C3 BD C4 2B: Base64 "w73EKw==".
    EXPECT_EQ("w73EKw%3d%3d", NameParam("ﾃｽﾄ+"));
}

TEST(RelayStamps, ReadBothFormsAndRefuseBrokenOnes)
{
    // The 1833 form, with dashes and colons, and the 1823 form, fourteen bare digits, must both
    // give the same value as encoding the date and time separately.
    EXPECT_EQ(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0), StampOf1833("2024-05-06 07:08:09"));
    EXPECT_EQ(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0), StampOf1823("20240506070809"));
    // Missing seconds, month 13, letters in the seconds and an empty string are each refused.
    for (const char* bad : {"2024-05-06 07:08", "2024-13-06 07:08:09", "2024-05-06 07:08:xx", ""})
        EXPECT_ANY_THROW(StampOf1833(bad)) << bad;
    // Twelve digits lack the seconds, so the 1823 form refuses them too.
    EXPECT_ANY_THROW(StampOf1823("202405060708"));
}

}  // namespace
