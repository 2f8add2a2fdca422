// The checks before a processing kind of the communication screen starts,
// as one table: each row a situation, the answers the operator gives, and
// what the checks decide and say last.

#include "comm/datafile/ProcessKindChecks.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <ostream>

using comm::CheckProcessKind;
using comm::TKindFacts;

namespace {

struct Case {
    const char* Name;
    int Kind;
    int ProgramKind = 0;
    int ConnectionMode = 0;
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
    int RunKind = 0;             // 0: the kind itself
    const char* LastMessage = "";  // empty: nothing shown
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.Name;
}

constexpr const char* NoId = "　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ";
constexpr const char* SendQuestion = "  \r\n中継サーバーにデータを送信します。\r\n ";

const Case kCases[] = {
    {.Name = "management program on cloud data", .Kind = 1, .ProgramKind = 2, .CloudLine = 3, .Go = false,
     .Result = 0, .LastMessage = "クラウドシェアデータでは利用できません。"},
    {.Name = "relay receive of cloud data", .Kind = 2, .CloudLine = 3, .Go = false,
     .LastMessage = "クラウドシェアデータでデータ受信は実行できません。"},
    {.Name = "relay receive of cloud data, server-based", .Kind = 2, .ConnectionMode = 2, .CloudLine = 3},
    {.Name = "relay send of cloud data", .Kind = 1, .CloudLine = 3},
    {.Name = "management program receives", .Kind = 1, .ProgramKind = 2, .RunKind = 2},
    {.Name = "ID of blanks only", .Kind = 1, .CommId = "            ", .Go = false, .LastMessage = NoId},
    {.Name = "relay kinds ignore other screens", .Kind = 2, .OpenScreens = 2},
    {.Name = "other screens open", .Kind = 3, .OpenScreens = 1, .Go = false,
     .LastMessage = "　\r\n現在メニュー以外の画面を表示中なので、データ通信処理は行えません。\r\n "},
    {.Name = "other screens open, edition", .Kind = 4, .EditionFlag = 1, .OpenScreens = 1, .Go = false,
     .LastMessage = "　\r\n現在メニュー以外の画面を表示中なので、データ送受信処理は行えません。\r\n "},
    {.Name = "automatic send ignores other screens", .Kind = 7, .OpenScreens = 1, .LastMessage = SendQuestion},
    {.Name = "automatic receive without cash-book ID", .Kind = 6, .CashBookId = "", .Go = false, .Result = 0,
     .LastMessage = NoId},
    {.Name = "cash-book receive without cash-book ID", .Kind = 4, .CashBookId = "", .Go = false,
     .LastMessage = NoId},
    {.Name = "approved journals, server check", .Kind = 8, .Approved = true, .Go = false,
     .LastMessage = "現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。"},
    {.Name = "approved journals do not stop the automatic receive", .Kind = 6, .Approved = true},
    {.Name = "merged data, cash-book send", .Kind = 3, .MergedKind = 1, .Go = false,
     .LastMessage = "現在選択中のデータは合算データのため、現金出納帳の送信処理は行えません。\r\n "},
    {.Name = "merged data, automatic send asks", .Kind = 7, .MergedKind = 2, .LastMessage = SendQuestion},
    {.Name = "cash-book updater open", .Kind = 9, .UpdaterOpen = true, .Go = false},
    {.Name = "send not confirmed", .Kind = 5, .Answer = mrNo, .Go = false, .LastMessage = SendQuestion},
    {.Name = "merged data, cash-book receive", .Kind = 4, .MergedKind = 2, .Go = false,
     .LastMessage = "現在選択中のデータは合算データのため、現金出納帳の受信処理は行えません。\r\n "},
    {.Name = "server check passes", .Kind = 8},
};

class ProcessKindChecksTest : public testing::TestWithParam<Case> {};

TEST_P(ProcessKindChecksTest, DecidesAndSays)
{
    const Case& c = GetParam();
    RecordingMessagePresenter messages;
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
    facts.OpenScreens = [&] { return c.OpenScreens; };
    facts.HasApprovedJournals = [&] { return c.Approved; };
    facts.CashBookUpdaterOpen = [&] { return c.UpdaterOpen; };

    const comm::TKindCheck check = CheckProcessKind(facts);
    EXPECT_EQ(c.Go, check.Go);
    if (!c.Go) {
        EXPECT_EQ(c.Result, check.Result);
    }
    EXPECT_EQ(c.RunKind != 0 ? c.RunKind : c.Kind, check.Kind);
    EXPECT_EQ(std::string(c.LastMessage), messages.shown.empty() ? "" : messages.shown.back().Text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProcessKindChecksTest, testing::ValuesIn(kCases));

}  // namespace
