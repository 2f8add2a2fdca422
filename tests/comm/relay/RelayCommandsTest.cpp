// The relay commands against the tests' relay server over TLS: the state
// they change, the messages of each outcome, an unverifiable server and a
// silent one.

#include "comm/relay/RelayCommands.h"
#include "comm/relay/SampleCompletion.h"
#include "comm/relay/TlsLineClient.h"
#include "comm/support/CommServersTest.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace comm;

namespace {

const std::string& kCommId = kServersCommId;

// Runs against the relay server CommServersTest starts; Commands builds a command object for one
// processing type with operator 10003 and the known ID, so each test changes only what it needs.
class RelayCommandsTest : public CommServersTest {
protected:
    TRelayCommands Commands(int syoriType, TRelaySettings settings = servers_->Settings()) const
    {
        TRelayCommands c(std::move(settings), TRelayOperator{10003, "経理 太郎", false});
        c.SyoriType = syoriType;
        c.CommId = kCommId;
        return c;
    }

    // Collects the text of every recorded message in order, for whole-list comparison.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages.shown)
            texts.push_back(m.Text);
        return texts;
    }

    RecordingMessagePresenter messages;
};

// A port that accepts connections and never says a word.
class SilentListener final {
public:
    // Binds port 0 on loopback so the system picks a free port, listens with a backlog of 4, and
    // reads the chosen port back with getsockname. Connections wait in the backlog without being
    // accepted, so a client connects but never receives a byte.
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(RelayCommandsTest, AnUnknownIdGetsTheCheckTheIdMessage)
{
    TRelayCommands c = Commands(1);
    c.CommId = "ZZZZ99999999";
    // An unknown ID makes the query return 0 with one connection message naming the ID as the
    // thing to check.
    EXPECT_EQ(0, c.QueryServerInfo());
    EXPECT_EQ(std::vector<std::string>{"　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n "}, Texts());
}

TEST_F(RelayCommandsTest, ACloudAreaIsMarkedInUseStampedAndFreedAgain)
{
    TRelayCommands c = Commands(20);
    ASSERT_TRUE(c.PrepareOperatorNames());
    // Operator code 10003 gives the operator number "0003".
    EXPECT_EQ("0003", c.OperatorNo);

    const auto stamp =
        c.RunValueCommand(AreaStartCommand(kCommId, 3, c.OperatorParam, c.PcNameParam), kSendStartMessages);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_NO_THROW(StampOf1833(*stamp));

    ASSERT_EQ(1, c.QueryServerInfo());
    EXPECT_EQ("127.0.0.1:", c.ServerInfo.FtpHost.substr(0, 10));
    EXPECT_EQ("ftp-secret", c.ServerInfo.FtpPassword);
    // Areas is zero-based, so folder 3 is Areas[2].
    const TRelayAreaRecord& area = c.ServerInfo.Areas[2];
    EXPECT_EQ("", area.DataName);  // nothing sent yet: a blank record

    TSendCompletion values = SampleCompletion();
    values.Folder = 3;
    values.Name = "クラウド会社";
    values.Version = "1500";
    values.OperatorParam = c.OperatorParam;
    values.PcNameParam = c.PcNameParam;
    const auto sent =
        c.RunValueCommand(AreaStartCommand(kCommId, 3, c.OperatorParam, c.PcNameParam), kSendStartMessages);
    ASSERT_TRUE(sent.has_value());

    // The completion stores the name and version and frees the area (status "1"); its sent-at time
    // matches the stamp in the reply.
    const auto newStamp = c.RunValueCommand(SendCompletionCommand(1823, kCommId, values), kSendCompletionMessages);
    ASSERT_TRUE(newStamp.has_value());
    ASSERT_EQ(1, c.QueryServerInfo());
    EXPECT_EQ("クラウド会社", c.ServerInfo.Areas[2].DataName);
    EXPECT_EQ("1500", c.ServerInfo.Areas[2].Version);
    EXPECT_EQ("1", c.ServerInfo.Areas[2].AreaStatus);  // the completion frees the area
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", StampOf1823(*newStamp)), c.ServerInfo.Areas[2].SentAtFull);

    // Taken again by this operator, the list shows who holds it.
    ASSERT_TRUE(c.RunValueCommand(AreaStartCommand(kCommId, 3, c.OperatorParam, c.PcNameParam), kReceiveStartMessages));
    ASSERT_EQ(1, c.QueryServerInfo());
    // Status "2" while taken, and AreaUser joins the operator number and name.
    EXPECT_EQ("2", c.ServerInfo.Areas[2].AreaStatus);
    EXPECT_EQ("0003経理 太郎", c.ServerInfo.Areas[2].AreaUser);
    EXPECT_FALSE(c.ServerInfo.Areas[2].AreaPcName.empty());

    // Setting folder 3's share flag to 1 frees the area again and clears its user.
    EXPECT_TRUE(c.SetCloudAreaShareFlag(3, 1));
    ASSERT_EQ(1, c.QueryServerInfo());
    EXPECT_EQ("1", c.ServerInfo.Areas[2].AreaStatus);
    EXPECT_EQ("", c.ServerInfo.Areas[2].AreaUser);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RelayCommandsTest, StampingWritesTheStampOrSaysItCouldNot)
{
    TRelayCommands c = Commands(21);
    ASSERT_TRUE(c.PrepareOperatorNames());
    TDateTime written = 0;
    // The stamp from the server reaches the callback; a true return gives no message. A false
    // return still yields true but shows the local update-date error.
    EXPECT_TRUE(c.StampCloudShareArea(4, [&](TDateTime stamp) {
        written = stamp;
        return true;
    }));
    EXPECT_GT(written, EncodeDate(2020, 1, 1));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_TRUE(c.StampCloudShareArea(4, [](TDateTime) { return false; }));
    EXPECT_EQ(std::vector<std::string>{"ローカルデータの最終更新日付更新エラー"}, Texts());
}

TEST_F(RelayCommandsTest, ServerErrorCodesOfTransferCommandsGiveTheirMessages)
{
    TRelayCommands c = Commands(1);
    bool closed = false;
    // CloseProgressDialog is called on the failure path, as the flag checked below shows.
    c.CloseProgressDialog = [&] { closed = true; };
    // Folder 0 is no folder: the server answers 901.
    EXPECT_FALSE(c.RunValueCommand(ReceiveCompletionCommand(kCommId, 0), kReceiveCompletionMessages));
    EXPECT_FALSE(c.RunValueCommand(AreaStartCommand(kCommId, 0, "", ""), kSendStartMessages));
    EXPECT_TRUE(closed);
    EXPECT_EQ((std::vector<std::string>{"　\r\n完了処理サーバーエラー(901)\r\n ",
                                        "　\r\n送信開始処理サーバーエラー(901)\r\n "}),
              Texts());
}

TEST_F(RelayCommandsTest, AServerWhoseCertificateDoesNotVerifyIsRefused)
{
    TRelaySettings settings = servers_->Settings();
    // A CA file that did not sign the server's certificate: the query returns 0, calls
    // ConnectionLost, and each command shows its connection message.
    settings.CaFile = servers_->Certificates().OtherCaFile();
    TRelayCommands c = Commands(1, settings);
    bool lost = false;
    c.ConnectionLost = [&] { lost = true; };
    EXPECT_EQ(0, c.QueryServerInfo());
    EXPECT_TRUE(lost);
    EXPECT_FALSE(c.RunValueCommand(ReceiveCompletionCommand(kCommId, 1), kReceiveCompletionMessages));
    EXPECT_EQ((std::vector<std::string>{"　\r\nサーバーに接続出来ません。\r\n ",
                                        "　\r\nサーバーに接続出来ません。(完了処理)\r\n "}),
              Texts());
    // A host name the certificate does not carry is refused as well.
    TRelaySettings otherName = servers_->Settings();
    otherName.Host = "127.0.0.2";
    // A host name the certificate lacks makes SetCloudAreaShareFlag throw RelayConnectError
    // instead of showing a message.
    EXPECT_THROW(Commands(20, otherName).SetCloudAreaShareFlag(1, 1), RelayConnectError);
}

TEST_F(RelayCommandsTest, ASilentServerEndsInATimeOutAndItsMessage)
{
    SilentListener silent;
    TRelaySettings settings = servers_->Settings();
    settings.Port = silent.Port();
    // The listener accepts at the socket level but never answers, so with a 1-second limit the
    // query gives up and returns 0.
    settings.TimeoutSeconds = 1;
    EXPECT_EQ(0, Commands(1, settings).QueryServerInfo());

    // Connected, then no answer: the read gives up.
    TRelaySettings quick = servers_->Settings();
    quick.TimeoutSeconds = 1;
    TRelayCommands c = Commands(1, quick);
    // The server takes the SILENT ID's command and does not answer, so the read times out into the
    // receive-completion error.
    EXPECT_FALSE(c.RunValueCommand(ReceiveCompletionCommand("SILENT000000", 1), kReceiveCompletionMessages));
    EXPECT_EQ((std::vector<std::string>{"　\r\nサーバーに接続出来ません。\r\n ", "　\r\n受信完了処理エラー\r\n "}),
              Texts());
}

// Servers that misbehave once connected: each command still ends, with the
// connection message, within its time-out.
TEST_F(RelayCommandsTest, AHostileServerEndsTheCommandWithTheConnectionMessage)
{
    struct Case {
        const char* id;
        int timeoutSeconds;
    };
    // A byte every 0.1 s would finish the reply (the unknown ID's) long
    // after the second; the floods are cut by their size, not by time.
    for (const Case& c : {Case{"DRIP00000000", 1}, Case{"FLOOD0000000", 5}, Case{"BLANKS000000", 5}}) {
        messages.shown.clear();
        TRelaySettings settings = servers_->Settings();
        settings.TimeoutSeconds = c.timeoutSeconds;
        TRelayCommands commands = Commands(1, settings);
        commands.CommId = c.id;
        // Each ID makes the test server misbehave in its own way; every query still returns 0 with
        // only the connection message.
        EXPECT_EQ(0, commands.QueryServerInfo()) << c.id;
        EXPECT_EQ(std::vector<std::string>{"　\r\nサーバーに接続出来ません。\r\n "}, Texts()) << c.id;
    }
}

// A reset by the server is a failed command, never the end of a program
// that left SIGPIPE as it comes (the child below does).
TEST_F(RelayCommandsTest, AResetConnectionIsAFailedCommandNotTheProgramsEnd)
{
    const auto commandsAgainstAResettingServer = [&] {
        // Restores the default SIGPIPE action inside the death-test child, so the test fails if a
        // write to a reset connection lets the signal end the process.
        std::signal(SIGPIPE, SIG_DFL);
        bool reported = true;
        // Three tries, each required to return 0 and show exactly the connection message; reported
        // stays true only if every try does.
        for (int i = 0; i < 3; ++i) {
            messages.shown.clear();
            TRelayCommands commands = Commands(1);
            commands.CommId = "RESET0000000";
            reported = commands.QueryServerInfo() == 0 &&
                       Texts() == std::vector<std::string>{"　\r\nサーバーに接続出来ません。\r\n "} && reported;
        }
        // _Exit ends the child at once with the verdict as its exit code, running no destructors
        // or exit handlers.
        std::_Exit(reported ? 0 : 1);
    };
    EXPECT_EXIT(commandsAgainstAResettingServer(), testing::ExitedWithCode(0), "");
}

TEST_F(RelayCommandsTest, AreaFlagErrorsReachTheCaller)
{
    TRelaySettings settings = servers_->Settings();
    settings.Port = 1;  // nothing listens there
    // A refused connection reaches the caller as RelayConnectError.
    EXPECT_THROW(Commands(20, settings).SetCloudAreaShareFlag(1, 1), RelayConnectError);
}

}  // namespace
