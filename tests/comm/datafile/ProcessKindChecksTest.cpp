// The checks before a processing kind of the communication screen starts,
// as one table: each row a situation, the answers the operator gives, and
// what the checks decide and say last.

#include "comm/datafile/ProcessKindChecks.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <ostream>

using comm::CheckProcessKind;
using comm::TKindFacts;
using K = comm::ProcessKind;

namespace {

// Each row of kCases describes one situation, and the parameterized test turns it into TKindFacts,
// queues the row's answer in a recording presenter and calls CheckProcessKind once. It then
// compares the decision, the result (only when the checks stop), the kind chosen to run and the
// last message shown. A row names only the fields that differ from the defaults below: stand-alone
// connection, both IDs set, no other screens open, approval and updater off, a yes answer, and the
// checks expected to go.
struct Case {
    const char* Name;
    comm::ProcessKind Kind;
    int ProgramKind = 0;
    db::ConnectionMode ConnectionMode = db::ConnectionMode::StandAlone;
    int CloudLine = 0;
    int MergedKind = 0;
    int EditionFlag = 0;
    const char* CommId = "ABCD12345678";
    const char* CashBookId = "WXYZ12345678";
    int OpenScreens = 0;
    bool Approved = false;
    bool UpdaterOpen = false;
    TModalResult Answer = mrYes;  // to the send confirmation
    bool Go = true;
    int Result = -1;
    comm::ProcessKind RunKind = comm::ProcessKind::None;  // None: the kind itself
    const char* LastMessage = "";                         // empty: nothing shown
};

// gtest prints a failing parameter with this, so the row's Name appears in the failure output.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.Name;
}

// The leading full-width space and the line breaks are part of the expected text, which is
// compared exactly, so three rows share this one constant.
constexpr const char* NoId = "　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ";
constexpr const char* SendQuestion = "  \r\n中継サーバーにデータを送信します。\r\n ";

// A row that stops without naming Result expects -1, though the test reads Result only for rows
// whose Go is false.
const Case kCases[] = {
    {.Name = "management program on cloud data",
     .Kind = K::RelaySend,
     .ProgramKind = 2,
     .CloudLine = 3,
     .Go = false,
     .Result = 0,
     .LastMessage = "クラウドシェアデータでは利用できません。"},
    {.Name = "relay receive of cloud data",
     .Kind = K::RelayReceive,
     .CloudLine = 3,
     .Go = false,
     .LastMessage = "クラウドシェアデータでデータ受信は実行できません。"},
    {.Name = "relay receive of cloud data, server-based",
     .Kind = K::RelayReceive,
     .ConnectionMode = db::ConnectionMode::ServerBased,
     .CloudLine = 3},
    {.Name = "relay send of cloud data", .Kind = K::RelaySend, .CloudLine = 3},
    {.Name = "management program receives", .Kind = K::RelaySend, .ProgramKind = 2, .RunKind = K::RelayReceive},
    {.Name = "ID of blanks only", .Kind = K::RelaySend, .CommId = "            ", .Go = false, .LastMessage = NoId},
    {.Name = "relay kinds ignore other screens", .Kind = K::RelayReceive, .OpenScreens = 2},
    {.Name = "other screens open",
     .Kind = K::CashBookSend,
     .OpenScreens = 1,
     .Go = false,
     .LastMessage = "　\r\n現在メニュー以外の画面を表示中なので、データ通信処理は行えません。\r\n "},
    {.Name = "other screens open, edition",
     .Kind = K::CashBookReceive,
     .EditionFlag = 1,
     .OpenScreens = 1,
     .Go = false,
     .LastMessage = "　\r\n現在メニュー以外の画面を表示中なので、データ送受信処理は行えません。\r\n "},
    {.Name = "automatic send ignores other screens",
     .Kind = K::AutoSend,
     .OpenScreens = 1,
     .LastMessage = SendQuestion},
    {.Name = "automatic receive without cash-book ID",
     .Kind = K::AutoReceive,
     .CashBookId = "",
     .Go = false,
     .Result = 0,
     .LastMessage = NoId},
    {.Name = "cash-book receive without cash-book ID",
     .Kind = K::CashBookReceive,
     .CashBookId = "",
     .Go = false,
     .LastMessage = NoId},
    {.Name = "approved journals, server check",
     .Kind = K::ServerCheck,
     .Approved = true,
     .Go = false,
     .LastMessage = "現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。"},
    {.Name = "approved journals do not stop the automatic receive", .Kind = K::AutoReceive, .Approved = true},
    {.Name = "merged data, cash-book send",
     .Kind = K::CashBookSend,
     .MergedKind = 1,
     .Go = false,
     .LastMessage = "現在選択中のデータは合算データのため、現金出納帳の送信処理は行えません。\r\n "},
    {.Name = "merged data, automatic send asks", .Kind = K::AutoSend, .MergedKind = 2, .LastMessage = SendQuestion},
    {.Name = "cash-book updater open", .Kind = K::CashBookSideSend, .UpdaterOpen = true, .Go = false},
    {.Name = "send not confirmed", .Kind = K::MasterSend, .Answer = mrNo, .Go = false, .LastMessage = SendQuestion},
    {.Name = "merged data, cash-book receive",
     .Kind = K::CashBookReceive,
     .MergedKind = 2,
     .Go = false,
     .LastMessage = "現在選択中のデータは合算データのため、現金出納帳の受信処理は行えません。\r\n "},
    {.Name = "server check passes", .Kind = K::ServerCheck},
};

class ProcessKindChecksTest : public testing::TestWithParam<Case> {};

TEST_P(ProcessKindChecksTest, DecidesAndSays)
{
    const Case& c = GetParam();
    RecordingMessagePresenter messages;
    // Only this one answer is queued. For example, "send not confirmed" answers mrNo to the send
    // confirmation, so the checks stop with SendQuestion as the last message shown.
    messages.answers.push_back(c.Answer);
    TKindFacts facts;
    facts.Kind = c.Kind;
    facts.ProgramKind = c.ProgramKind;
    facts.ConnectionMode = c.ConnectionMode;
    facts.CloudLine = c.CloudLine;
    facts.MergedKind = c.MergedKind;
    facts.EditionFlag = c.EditionFlag;
    facts.CommId = c.CommId;
    facts.CommPassword = "pw12AB";
    facts.CashBookId = c.CashBookId;
    facts.CashBookPassword = "cb34CD";
    // These facts are given as callables that read the row by reference; kCases is a static array,
    // so the row outlives the check.
    facts.OpenScreens = [&] { return c.OpenScreens; };
    facts.HasApprovedJournals = [&] { return c.Approved; };
    facts.CashBookUpdaterOpen = [&] { return c.UpdaterOpen; };

    const comm::TKindCheck check = CheckProcessKind(facts);
    EXPECT_EQ(c.Go, check.Go);
    // A row that goes carries no meaningful Result, so it is compared only for rows where the
    // checks stop.
    if (!c.Go) {
        EXPECT_EQ(c.Result, check.Result);
    }
    // "management program receives" starts as RelaySend with ProgramKind 2, and the checks switch
    // it to RelayReceive; rows without RunKind expect their own Kind back.
    EXPECT_EQ(c.RunKind != comm::ProcessKind::None ? c.RunKind : c.Kind, check.Kind);
    // An empty LastMessage also asserts that nothing was shown, as with "cash-book updater open",
    // which stops silently.
    EXPECT_EQ(std::string(c.LastMessage), messages.shown.empty() ? "" : messages.shown.back().Text);
}

// Instances are named by their index under the Kinds prefix, so Name identifies a row only in
// failure output.
INSTANTIATE_TEST_SUITE_P(Kinds, ProcessKindChecksTest, testing::ValuesIn(kCases));

}  // namespace
