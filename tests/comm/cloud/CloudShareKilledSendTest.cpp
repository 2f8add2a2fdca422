// A sending installation killed part-way, as a power cut or a closed
// session ends it: a real process, killed with SIGKILL once the FTP server
// has its upload's first bytes on disk, or once the relay server has taken
// the area for it and sent the start command's answer.

#include "comm/cloud/CloudShareFixture.h"

#include "platform/ChildProcess.h"
#include "support/InterruptedSteps.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace cloudtest;
using namespace std::chrono_literals;

namespace {

class CloudShareKilledSendTest : public CloudShareTest {
protected:
    // The installation's send in a process of its own, in the root of the
    // processes a test kills (TestFirebird::PeerRoot says why); this
    // process's data module is closed until KillSender.
    std::unique_ptr<proc::ChildProcess> StartSender(const TInstallation& i)
    {
        if (DM && DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
        DM.reset();
        proc::ChildOptions options = steptest::PeerOptions();
        options.SetEnv("LEDRIX_COMPUTERNAME", i.Computer);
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
    // Kills the sender; once it has ended, the data module opens again.
    proc::ExitStatus KillSender(proc::ChildProcess& sender)
    {
        const proc::ExitStatus status = sender.Kill();
        steptest::OpenDataModuleAgain([](TDM& module) { InstallDataModuleServices(module); });
        return status;
    }
    // Waits until the condition holds or the sender ended; false when the
    // sender ended (its end and output are then part of the failure).
    bool WaitWhileSending(proc::ChildProcess& sender, const TInstallation& i, const std::function<bool()>& reached)
    {
        // A process that starts on a loaded machine may take a while.
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!reached() && sender.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (reached())
            return true;
        ADD_FAILURE() << "the send never got there: " << (sender.Running() ? "" : sender.Kill().Describe()) << "\n"
                      << ReadFileBytes(RootOf(i) + "/sender.out");
        return false;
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
    ASSERT_TRUE(WaitWhileSending(*sender, A, [&] { return !servers_->HeldUpload().empty(); }));
    EXPECT_TRUE(KillSender(*sender).KilledBySignal());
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

namespace {

// Killed once the server has taken the area for it and answered its start
// command, before its stamp reached the data: the data carries the unsent
// mark all the same, so the receive that follows on this computer (the
// holder's own, taking the area back) asks before it replaces the work.
TEST_F(CloudShareKilledSendTest, ASendKilledRightAfterItsStartLeavesTheUnsentMark)
{
    ASSERT_EQ(0, SendFrom(A));
    const TDateTime sentStamp = CloudTimeOf(A);
    PostJournal(A);

    servers_->HoldStarts(true);
    const std::unique_ptr<proc::ChildProcess> sender = StartSender(A);
    ASSERT_TRUE(WaitWhileSending(*sender, A, [&] { return servers_->StartHeld(); }));
    EXPECT_TRUE(KillSender(*sender).KilledBySignal());
    servers_->HoldStarts(false);

    EXPECT_EQ("PC-A", Area().AreaPcName);
    EXPECT_TRUE(comm::SameStamp(sentStamp, CloudTimeOf(A)));
    EXPECT_TRUE(KeepsUnsentWorkUnlessAllowed(A));
}

}  // namespace
