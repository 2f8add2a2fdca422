// The cash-book kinds' decisions before any transfer, as one table: the
// folders the server reports, the open company, the operator's answers, and
// what the run decides, asks and says. The windows are a recording
// implementation; a run that reaches a transfer fails the row, since none of
// these situations may send or receive anything.

#include "comm/cashbookexchange/CashBookKindRun.h"
#include "comm/cashbookexchange/CashBookMessages.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

using comm::ProcessKind;
using K = comm::ProcessKind;
namespace msg = comm::cashbook;

// The company's cash-book password and every folder's default; a folder reporting any other value
// fails the password check, as the "wrong password" row shows.
constexpr const char* kPassword = "cb1234";
constexpr const char* kOurName = "東京商事";
// Matches the company's FiscalStart of 2026-04-01. kOtherStart is a year earlier, and a folder
// with it counts as another period.
constexpr const char* kOurStart = "2026/04/01 00:00:00";
constexpr const char* kOtherStart = "2025/04/01 00:00:00";

// One relay folder as the server reports it; no name: the folder is empty.
struct Folder {
    // An empty Name marks the folder as empty. Start and Password default to the company's own, so
    // a folder differs only where a row says so.
    const char* Name = "";
    const char* Start = kOurStart;
    const char* Password = kPassword;
};

// kOurs agrees with the company on everything, kOtherCompany differs by name only, and
// kOtherPeriod by period start only.
constexpr Folder kOurs{kOurName};
constexpr Folder kOtherCompany{"大阪物産"};
constexpr Folder kOtherPeriod{kOurName, kOtherStart};

// Every transfer of the road starts by opening the progress window: a run
// that gets there has let a refused situation through.
class NoTransferScreen final : public comm::TTransferScreen {
public:
    // Throws, so any step that belongs to a transfer ends the row with an exception. Because
    // Reached never returns, the bool and int overrides below need no return statement.
    [[noreturn]] static void Reached() { throw std::logic_error("a refused kind reached the transfer"); }
    void OpenProgress(bool, bool, const std::string&) override { Reached(); }
    void Progress(int, comm::TProgressStep) override { Reached(); }
    // Closing, pausing and redrawing are allowed and do nothing. SelectedRow -1 and RowHoldsData
    // false report no selected row and no data in any row.
    void CloseProgress() override {}
    void Pause() override {}
    void SetBusy(bool) override {}
    void Reactivate() override {}
    void OpenCheckWindow() override { Reached(); }
    void CheckWindowDone() override {}
    void CloseCheckWindow() override {}
    int SelectedRow() const override { return -1; }
    bool RowHoldsData(int) const override { return false; }
    void ShowSentFolder(int, const comm::TSentFolderRow&) override { Reached(); }
    void ShowReceivedAt(int, const std::string&) override { Reached(); }
    void ClearRow(int) override { Reached(); }
    bool BackupDataForSend(const std::string&, const std::string&) override { Reached(); }
    bool RestoreReceivedData(const std::string&) override { Reached(); }
    bool ConfirmPassword(const std::string&, const std::string&) override { Reached(); }
    void OpenDeleteProgress() override { Reached(); }
    int AskMeetingDate() override { Reached(); }
    void ShowAnalysisLine(bool) override {}
};

// The comparison, refusal and question windows, answering as told and
// remembering what they were shown.
class RecordingCashBookScreen final : public comm::TCashBookScreen {
public:
    // Answers the windows give, copied from the row before the run.
    int CompareAnswer = -1;
    bool OtherNameAnswer = false;

    // What the windows were shown; each stays empty or false when its window never opened, which
    // is how the test tells that a question was not asked.
    std::optional<int> Compared;
    std::optional<comm::TRelayFolderDifferences> Refused;
    bool RefusedWithSwitchLine = false;
    bool AskedOtherName = false;

    // Keeps the folder index it was asked to compare and gives back CompareAnswer unchanged.
    int CompareRelayData(int folderIndex) override
    {
        Compared = folderIndex;
        return CompareAnswer;
    }
    // Keeps the differences and the switch-data flag, so the test can check the Name and Period
    // flags and SwitchLine afterwards.
    void RefuseReceive(const comm::TRelayFolderDifferences& differences, bool switchData) override
    {
        Refused = differences;
        RefusedWithSwitchLine = switchData;
    }
    bool AskReceiveUnderOtherName(const comm::TRelayFolderDifferences&) override
    {
        AskedOtherName = true;
        return OtherNameAnswer;
    }
    // Importing received data is a transfer step too, so reaching it fails the row in the same
    // way.
    comm::TCashBookImportOutcome ImportReceivedData(TImportKind, TMergeMode, const std::string&) override
    {
        NoTransferScreen::Reached();
    }
};

// None expects RefuseReceive never called. Name and Period each expect that one flag set and the
// other clear.
enum class Refusal { None, Name, Period };

struct Case {
    const char* Name;
    ProcessKind Kind;
    Folder Folders[3] = {};
    int CompareAnswer = -1;
    // Pushed as the presenter's only answer; the row answering mrNo keeps folder 02 and ends on
    // kCashBookDataDeleted.
    TModalResult Answer = mrYes;  // to the question before dropping folder 02
    bool OtherNameAnswer = false;
    // The defaults describe a run that returns -1, shows nothing, compares nothing, refuses
    // nothing and takes no source folder; each row sets only what differs.
    int Result = -1;
    const char* LastMessage = "";  // empty: nothing shown
    int Compared = -1;             // the folder index compared, -1 none
    Refusal Refused = Refusal::None;
    bool SwitchLine = false;
    bool AskedOtherName = false;
    int Source = -1;  // the receive's source folder index
};

// gtest prints a parameter with this when a row fails, so the report names the row by its
// description.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.Name;
}

// Folders lists indices 0 to 2, which the row names call folders 01 to 03. For example, "master
// send over another period without a yes" has kOtherPeriod at index 2, compares index 2, gets
// answer 2 and ends at -1 with nothing said. "cash-book receive takes folder 01 only" has folders
// 02 and 03 filled yet finds no data.
const Case kCases[] = {
    // Sends.
    {.Name = "cash-book send while master data of this period waits",
     .Kind = K::CashBookSend,
     .Folders = {{}, {}, kOurs},
     .LastMessage = msg::kMasterDataWaiting},
    {.Name = "cash-book send over folder 02 not confirmed",
     .Kind = K::CashBookSend,
     .Folders = {{}, kOurs, {}},
     .Compared = 1},
    {.Name = "automatic send compares folder 01", .Kind = K::AutoSend, .Folders = {kOurs, {}, {}}, .Compared = 0},
    {.Name = "cash-book side send compares folder 01",
     .Kind = K::CashBookSideSend,
     .Folders = {kOurs, kOurs, kOtherPeriod},
     .Compared = 0},
    {.Name = "master send before the office received",
     .Kind = K::MasterSend,
     .Folders = {kOurs, {}, {}},
     .LastMessage = msg::kReceiveFirst},
    {.Name = "master send over another period without a yes",
     .Kind = K::MasterSend,
     .Folders = {{}, {}, kOtherPeriod},
     .CompareAnswer = 2,
     .Compared = 2},
    {.Name = "master send keeps the cash-book data on no",
     .Kind = K::MasterSend,
     .Folders = {{}, kOurs, {}},
     .Answer = mrNo,
     .LastMessage = msg::kCashBookDataDeleted},
    // Receives with nothing to take.
    {.Name = "cash-book receive without data",
     .Kind = K::CashBookReceive,
     .Result = 0,
     .LastMessage = msg::kNoReceiveData},
    {.Name = "cash-book receive takes folder 01 only",
     .Kind = K::CashBookReceive,
     .Folders = {{}, kOurs, kOurs},
     .Result = 0,
     .LastMessage = msg::kNoReceiveData},
    {.Name = "automatic receive without data says nothing", .Kind = K::AutoReceive, .Result = 0},
    {.Name = "cash-book side receive without data",
     .Kind = K::CashBookSideReceive,
     .Result = 0,
     .LastMessage = msg::kNoReceiveData},
    // Receives refused.
    {.Name = "wrong password",
     .Kind = K::CashBookReceive,
     .Folders = {{kOurName, kOurStart, "other"}, {}, {}},
     .LastMessage = msg::kWrongPassword,
     .Source = 0},
    {.Name = "master data of another period, another name too",
     .Kind = K::CashBookSideReceive,
     .Folders = {{}, kOurs, {"大阪物産", kOtherStart}},
     .Refused = Refusal::Period,
     .SwitchLine = true,
     .Source = 2},
    {.Name = "master data under another name, declined",
     .Kind = K::AutoReceive,
     .Folders = {{}, {}, kOtherCompany},
     .AskedOtherName = true,
     .Source = 2},
    {.Name = "office data of another company",
     .Kind = K::CashBookSideReceive,
     .Folders = {{}, kOtherCompany, {}},
     .Refused = Refusal::Name,
     .Source = 1},
    {.Name = "automatic receive of another period asks to switch",
     .Kind = K::AutoReceive,
     .Folders = {{}, kOtherPeriod, {}},
     .Refused = Refusal::Period,
     .SwitchLine = true,
     .Source = 1},
    {.Name = "cash-book receive of another company",
     .Kind = K::CashBookReceive,
     .Folders = {kOtherCompany, {}, {}},
     .Refused = Refusal::Name,
     .Source = 0},
    // Not a cash-book kind.
    {.Name = "relay send is none of these", .Kind = K::RelaySend, .Folders = {kOurs, kOurs, kOurs}},
};

class CashBookKindRunTest : public testing::TestWithParam<Case> {};

TEST_P(CashBookKindRunTest, DecidesAsksAndSays)
{
    const Case& c = GetParam();
    RecordingMessagePresenter messages;
    // The presenter answers the one question a row may ask with the row's Answer.
    messages.answers.push_back(c.Answer);
    comm::TRelayCommands relay(comm::TRelaySettings{}, comm::TRelayOperator{});
    // The run takes its kind from SyoriType, given as the number KindNumber maps the row's
    // ProcessKind to.
    relay.SyoriType = comm::KindNumber(c.Kind);
    relay.CashBookId = "CASH00000001";
    // The run reads the server's folders from ServerInfo, so filling the three areas here sets
    // what it sees without any connection.
    for (std::size_t i = 0; i < 3; ++i) {
        comm::TRelayAreaRecord& folder = relay.ServerInfo.Areas[i];
        folder.DataName = c.Folders[i].Name;
        folder.PeriodStart = c.Folders[i].Start;
        // Every folder ends on the company's FiscalEnd, so a period difference comes from the
        // start date alone.
        folder.PeriodEnd = "2027/03/31 00:00:00";
        folder.Password = c.Folders[i].Password;
    }
    NoTransferScreen transfers;
    RecordingCashBookScreen windows;
    windows.CompareAnswer = c.CompareAnswer;
    windows.OtherNameAnswer = c.OtherNameAnswer;
    comm::TCashBookCompany company;
    company.Name = kOurName;
    company.CashBookPassword = kPassword;
    company.DataFolder = "/nowhere";
    company.CashAccount = "1101";
    // TryEncodeDate reports an invalid date by returning false; asserting stops the row before a
    // run with an unset period.
    ASSERT_TRUE(TryEncodeDate(2026, 4, 1, company.FiscalStart));
    ASSERT_TRUE(TryEncodeDate(2027, 3, 31, company.FiscalEnd));

    comm::TCashBookKindRun run(relay, transfers, windows, "qhacc.fbk", company);
    EXPECT_EQ(c.Result, run.Run());

    // Only the last message shown is compared; an empty LastMessage also matches a run that showed
    // none.
    EXPECT_EQ(std::string(c.LastMessage), messages.shown.empty() ? "" : messages.shown.back().Text);
    EXPECT_EQ(c.Compared, windows.Compared.value_or(-1));
    // A refusal record must exist exactly when the row expects one, and its flags and SwitchLine
    // are checked only then.
    EXPECT_EQ(c.Refused != Refusal::None, windows.Refused.has_value());
    if (windows.Refused) {
        EXPECT_EQ(c.Refused == Refusal::Name, windows.Refused->Name);
        EXPECT_EQ(c.Refused == Refusal::Period, windows.Refused->Period);
        EXPECT_EQ(c.SwitchLine, windows.RefusedWithSwitchLine);
    }
    EXPECT_EQ(c.AskedOtherName, windows.AskedOtherName);
    // ReceiveSource is the folder index the receive chose, -1 for none. MasterReceive must be true
    // exactly when that index is 2, the master-data folder.
    EXPECT_EQ(c.Source, run.ReceiveSource);
    EXPECT_EQ(c.Source == 2, run.MasterReceive);
}

// Runs DecidesAsksAndSays once for each row of kCases.
INSTANTIATE_TEST_SUITE_P(Kinds, CashBookKindRunTest, testing::ValuesIn(kCases));

}  // namespace
