// The failure branches of the relay send, receive and deletion and of the
// cloud-share operations, run on the transfers themselves against the
// tests' relay and FTP servers, with a screen that records what it was
// asked: each stops with its answer and its message, leaves no window open
// and the screen usable, and touches neither the data's backup nor its
// restore.

#include "comm/cloud/CloudMessages.h"
#include "comm/cloud/CloudShareOperations.h"
#include "comm/cloud/RecordingTransferScreen.h"
#include "comm/cloud/RelayDataReceive.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/cloud/ServerDataDeletion.h"
#include "comm/cloud/TransferParts.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayMessages.h"
#include "comm/transfer/TransferMessages.h"
#include "comm/support/CommServersTest.h"
#include "support/RecordingMessagePresenter.h"

#include <deque>
#include <functional>
#include <memory>

namespace {

using comm::ProcessKind;

// The open data's cloud-share area, set as its CloudLine before each case's Arrange; the cases
// "without an area" set CloudLine to 0 instead.
constexpr int kArea = 3;
// The open data's password: a row listed with it belongs to this data, and a row listed with any
// other (as "other") is refused with the folder-password message.
constexpr const char* kPassword = "pw12AB";

// One transfer's setting: the recording screen and data, the relay.
struct TStage {
    commtest::RecordingTransferScreen Screen;
    commtest::RecordingCurrentData Data;
    // Built with empty hooks; the test's last check reads its comparison notice to show the
    // transfer never reached the comparison.
    TTransferBackup Backup{TTransferScreenHooks{}};
    const CommServers* Servers = nullptr;
    // Held by pointer so an Arrange can replace it with commands over other settings, as the
    // unreachable-relay case does.
    std::unique_ptr<comm::TRelayCommands> Relay;
    TempFolder Work;
    // Initialised from Work, which must stay declared above it: members are built in declaration
    // order, so moving it up would read an unbuilt folder.
    std::string DataPath = Work / "data";

    // Gives a transfer the stage's recording screen, data and backup, with an environment of
    // program kind 1 whose work folder is the stage's temporary folder.
    comm::TTransferParts Parts()
    {
        comm::TTransferEnvironment environment;
        environment.ProgramKind = 1;
        // Client/server: the receive keeps no merged-data settings of a
        // local file, so nothing but the transfer itself touches the data.
        environment.Mode = db::ConnectionMode::ClientServer;
        environment.WorkFolder = Work.Path();
        return {Screen, Data, Backup, environment};
    }
    // Folder or area row of the list, with data of the open data's password.
    void ListRow(int row, const std::string& password)
    {
        // The row stands both for the screen's cursor and for the index into the relay's area
        // list, so row 4 marks the screen row and names Areas[4] alike.
        Screen.Row = row;
        Screen.RowsWithData.insert(row);
        Relay->ServerInfo.Areas[static_cast<std::size_t>(row)].DataName = "東京商事";
        Relay->ServerInfo.Areas[static_cast<std::size_t>(row)].Password = password;
    }
};

// One failure road: how it is set up, what the operator answers, which transfer runs, and what it
// must return and show.
struct TFailureCase {
    const char* What;
    std::function<void(TStage&)> Arrange;
    // The operator's answers to the questions in turn; the default button
    // after them.
    std::deque<TModalResult> Answers;
    std::function<int(TStage&)> Run;
    int Result;
    // The message the operator reads last; nullptr: none at all.
    const char* Message;
    // Whether the progress window opened at least once before the stop.
    bool ProgressOpened;
};

// Lets the test framework name a failing instance by its What text.
std::ostream& operator<<(std::ostream& out, const TFailureCase& c)
{
    return out << c.What;
}

// The kind number is set on the relay before the send, so the send goes by the relay-send kind
// whatever the stage held.
int RelaySend(TStage& stage)
{
    stage.Relay->SyoriType = comm::KindNumber(ProcessKind::RelaySend);
    comm::TSendSource source;
    source.DataPath = stage.DataPath;
    source.BackupFileName = "qhacc.fbk";
    source.Data = stage.Data.Facts;
    return comm::TRelayDataSend(*stage.Relay, stage.Parts()).SendRelayData(source);
}

int RelayReceive(TStage& stage)
{
    stage.Relay->SyoriType = comm::KindNumber(ProcessKind::RelayReceive);
    return comm::TRelayDataReceive(*stage.Relay, stage.Parts())
        .ReceiveRelayData({stage.DataPath, "qhacc.fbk", stage.Data.Facts});
}

// The deletion gets only the relay and the screen, no data or backup, and runs under the send
// kind's number, the folder list F5 deletes from.
int RelayDelete(TStage& stage)
{
    stage.Relay->SyoriType = comm::KindNumber(ProcessKind::RelaySend);
    return comm::TServerDataDeletion(*stage.Relay, stage.Screen).DeleteSelectedServerData();
}

// The receive connects the data and goes by what it finds there, not by
// what its caller knew before.
int CloudReceive(TStage& stage)
{
    // Empty facts are handed in on purpose: the arranged CommId and CloudLine reach the receive
    // only through Connect, which returns stage.Data.Facts.
    return comm::TCloudShareOperations(*stage.Relay, stage.Parts(), comm::TOpenDataFacts{})
        .ReceiveCloudShareData(stage.DataPath, 0, 0);
}

int CloudRelease(TStage& stage)
{
    // The release, by contrast, goes by the facts it is handed, so Arrange's changes to
    // stage.Data.Facts reach it directly.
    return comm::TCloudShareOperations(*stage.Relay, stage.Parts(), stage.Data.Facts)
        .ReleaseCloudShareArea(stage.DataPath);
}

class TransferFailureBranches : public CommServersTest, public testing::WithParamInterface<TFailureCase> {};

TEST_P(TransferFailureBranches, StopWithTheirMessageAndLeaveNothingOpen)
{
    const TFailureCase& c = GetParam();
    RecordingMessagePresenter messages;
    // The answers are queued before the run so each question the transfer asks takes the next one
    // in turn.
    messages.answers = c.Answers;
    TStage stage;
    stage.Servers = servers_;
    stage.Relay = std::make_unique<comm::TRelayCommands>(servers_->Settings(), comm::TRelayOperator{});
    stage.Relay->CommId = kServersCommId;
    stage.Data.Facts.CommId = kServersCommId;
    stage.Data.Facts.Password = kPassword;
    stage.Data.Facts.CloudLine = kArea;
    // Arrange runs after the defaults so a case can override any of them.
    c.Arrange(stage);

    EXPECT_EQ(c.Result, c.Run(stage));

    if (c.Message == nullptr) {
        // The streamed text is built only when the check fails, that is when a message was shown,
        // so front() then has an element.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().Text;
    } else {
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(c.Message, messages.shown.back().Text);
    }
    // Compared as a yes or no: the roads that reach the transfer open the progress once, the
    // others never.
    EXPECT_EQ(c.ProgressOpened, stage.Screen.ProgressOpened > 0);
    EXPECT_TRUE(stage.Screen.LeftClean());
    // Connected data is closed again; a restore would close it once more.
    EXPECT_EQ(stage.Data.Connects, stage.Data.Disconnects);
    EXPECT_TRUE(stage.Backup.Comparison.Notice.empty());
}

// With the screen's row left at 0 the question names folder 1, as row 9 names folder 10 on the
// screen's own send; the string sits above the instantiation so the c_str pointers the cases keep
// point at a built string.
const std::string kSendQuestion = std::string(comm::cloud::kSendQuestionHead) + "1" + comm::cloud::kSendQuestionTail;

// The stops come in each transfer's order of checks: no row, an empty row, a foreign password, the
// operator's No, then the servers; the meeting stop answers 0, being the operator's choice and not
// a failure.
INSTANTIATE_TEST_SUITE_P(
    Roads, TransferFailureBranches,
    testing::Values(
        TFailureCase{"relay send without a chosen folder",
                     [](TStage& s) { s.Screen.Row = -1; },
                     {},
                     RelaySend,
                     1,
                     nullptr,
                     false},
        TFailureCase{
            "relay send the operator declines", [](TStage&) {}, {mrNo}, RelaySend, 1, kSendQuestion.c_str(), false},
        TFailureCase{"relay send stopped at the meeting prompt",
                     [](TStage& s) { s.Screen.MeetingAnswer = 2; },
                     {mrYes},
                     RelaySend,
                     0,
                     kSendQuestion.c_str(),
                     true},
        TFailureCase{"relay receive of an empty folder",
                     [](TStage& s) { s.Screen.Row = 4; },
                     {},
                     RelayReceive,
                     1,
                     comm::cloud::kFolderEmpty,
                     false},
        TFailureCase{"relay receive of another data's folder",
                     [](TStage& s) { s.ListRow(4, "other"); },
                     {},
                     RelayReceive,
                     1,
                     comm::cloud::kFolderPassword,
                     false},
        TFailureCase{"relay receive the operator declines",
                     [](TStage& s) { s.ListRow(4, kPassword); },
                     {mrNo},
                     RelayReceive,
                     1,
                     comm::cloud::kReceiveQuestion,
                     false},
        TFailureCase{"relay receive with the FTP server unreachable",
                     [](TStage& s) {
                         // The row passes every check, so only the FTP host set next can stop the
                         // receive.
                         s.ListRow(4, kPassword);
                         // Port 1 on this machine gives the FTP connect step a host it cannot
                         // reach, after the progress window has opened.
                         s.Relay->ServerInfo.FtpHost = "127.0.0.1:1";
                     },
                     {mrYes},
                     RelayReceive,
                     1,
                     comm::road::kFtpConnect,
                     true},
        TFailureCase{"relay receive of a folder the FTP server holds nothing in",
                     [](TStage& s) {
                         // Asked under the receive kind, the relay gives the tests' real FTP host,
                         // so the connection succeeds and only the empty folder can fail the
                         // download.
                         s.Relay->SyoriType = comm::KindNumber(ProcessKind::RelayReceive);
                         ASSERT_EQ(1, s.Relay->QueryServerInfo());
                         s.ListRow(4, kPassword);
                     },
                     {mrYes},
                     RelayReceive,
                     1,
                     comm::road::kDownloadMissing,
                     true},
        TFailureCase{"relay deletion of an empty folder",
                     [](TStage& s) { s.Screen.Row = 4; },
                     {},
                     RelayDelete,
                     0,
                     comm::cloud::kFolderEmpty,
                     false},
        TFailureCase{"relay deletion the operator declines",
                     [](TStage& s) { s.ListRow(4, kPassword); },
                     {mrNo},
                     RelayDelete,
                     0,
                     comm::cloud::kDeleteQuestion,
                     false},
        TFailureCase{"cloud-share receive with an ID the server does not know",
                     [](TStage& s) { s.Data.Facts.CommId = "UNKNOWN00000"; },
                     {},
                     CloudReceive,
                     1,
                     comm::kMsgCheckCommId,
                     false},
        TFailureCase{"cloud-share receive of data without an area",
                     [](TStage& s) { s.Data.Facts.CloudLine = 0; },
                     {},
                     CloudReceive,
                     1,
                     comm::cloud::kReceiveNoArea,
                     false},
        TFailureCase{"cloud-share receive of an empty area",
                     [](TStage&) {},
                     {},
                     CloudReceive,
                     1,
                     comm::cloud::kAreaEmpty,
                     false},
        TFailureCase{"cloud-share release of data without an area",
                     [](TStage& s) { s.Data.Facts.CloudLine = 0; },
                     {},
                     CloudRelease,
                     1,
                     comm::cloud::kReleaseNoArea,
                     false},
        TFailureCase{"cloud-share release with the relay server unreachable",
                     [](TStage& s) {
                         // The settings are copied and only the port changed, so the relay
                         // commands that replace the stage's keep its operator and every other
                         // setting.
                         comm::TRelaySettings settings = s.Relay->Settings();
                         settings.Port = 1;
                         s.Relay = std::make_unique<comm::TRelayCommands>(settings, s.Relay->Operator());
                     },
                     {},
                     CloudRelease,
                     1,
                     comm::kMsgCannotConnect,
                     false}));

}  // namespace
