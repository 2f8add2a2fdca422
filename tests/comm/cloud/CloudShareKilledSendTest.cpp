// A sending installation killed in the middle of its upload, as a power cut
// or a closed session ends it: a real process, killed with SIGKILL once the
// FTP server has its upload's first bytes on disk.

#include "comm/cloud/CloudShareFixture.h"

#include "platform/ChildProcess.h"

#include <chrono>
#include <thread>

using namespace cloudtest;
using namespace std::chrono_literals;

namespace {

class CloudShareKilledSendTest : public CloudShareTest {
protected:
    // The installation's send in a process of its own.
    std::unique_ptr<proc::ChildProcess> StartSender(const TInstallation& i)
    {
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string())
            .SetEnv("ISC_USER", dbtest::User)
            .SetEnv("ISC_PASSWORD", dbtest::Password)
            .SetEnv("LEDRIX_COMPUTERNAME", i.Computer);
        options.stdoutTarget = proc::OutputTarget::ToFile(RootOf(i) + "/sender.out");
        options.stderrTarget = proc::OutputTarget::SameAsStdout();
        auto sender = std::make_unique<proc::ChildProcess>(
            std::vector<std::string>{LEDRIX_CLOUD_SEND_PEER, SystemDef.SYSDIR, DataOf(i), WorkOf(i),
                                     RootOf(i) + "/temp", std::to_string(servers_->Settings().Port),
                                     servers_->Settings().CaFile, std::to_string(i.OperatorCode), i.OperatorName},
            options);
        sender->Start();
        return sender;
    }
};

// The server keeps the previous copy whole under its name, the killed
// holder goes on with its own work and sends it, and the other computer
// then receives that.
TEST_F(CloudShareKilledSendTest, ASendKilledMidUploadLeavesOneWholeCopyAndTheHolderGoesOn)
{
    ASSERT_EQ(0, SendFrom(A));
    const std::string whole = ReadFileBytes(RemoteFile());
    PostJournal(A);

    servers_->HoldUploads(true);
    const std::unique_ptr<proc::ChildProcess> sender = StartSender(A);
    // A process that starts on a loaded machine saves and packs the data
    // before its upload begins: that can take a while.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (servers_->HeldUpload().empty() && sender->Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(servers_->HeldUpload().empty())
        << "the upload never began: " << (sender->Running() ? "" : sender->Kill().Describe()) << "\n"
        << ReadFileBytes(RootOf(A) + "/sender.out");
    EXPECT_TRUE(sender->Kill().KilledBySignal());
    servers_->HoldUploads(false);

    EXPECT_EQ(whole, ReadFileBytes(RemoteFile()));
    EXPECT_EQ("PC-A", Area().AreaPcName);
    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(B));
    EXPECT_TRUE(presenter.Shows("現在使用中のため選択できません。"));

    EXPECT_EQ(0, ReceiveAt(A));
    EXPECT_EQ(1, JournalsOf(A));
    ASSERT_EQ(0, SendFrom(A));
    ASSERT_EQ(0, ReceiveAt(B));
    EXPECT_EQ(1, JournalsOf(B));
}

}  // namespace
