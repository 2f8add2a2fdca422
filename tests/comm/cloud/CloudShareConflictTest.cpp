// Two installations whose work on the shared data meets: a send that did not
// complete, a receive over the work it left, two computers after the same
// area, a send over a copy that moved on, and the holder taking back its
// own area.

#include "comm/cloud/CloudShareFixture.h"

#include "comm/cloud/CloudMessages.h"
#include "comm/relay/RelayMessages.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace cloudtest;

namespace {

class CloudShareConflictTest : public CloudShareTest {
protected:
    // A send of the installation that fails after its start command: the
    // area's FTP folder is away during it.
    std::int32_t FailedSendFrom(const TInstallation& i)
    {
        fs::rename(AreaFolder(), AreaFolder() + ".away");
        const std::int32_t result = SendFrom(i);
        fs::rename(AreaFolder() + ".away", AreaFolder());
        return result;
    }
    bool Sent1833Since(std::size_t before)
    {
        const std::vector<std::string> sent = Requests();
        for (std::size_t n = before; n < sent.size(); ++n)
            if (Is(sent[n], 1833))
                return true;
        return false;
    }
};

// The wizard's receive before use on the computer whose send failed keeps
// the local work (its stamp is the area's since the start command), and the
// next send uploads it.
TEST_F(CloudShareConflictTest, AFailedSendKeepsTheWorkForTheNextSendOfTheSameComputer)
{
    ASSERT_EQ(0, SendFrom(A));
    PostJournal(A);
    EXPECT_EQ(1, FailedSendFrom(A));
    EXPECT_TRUE(HoldsAreaStamp(A));
    EXPECT_TRUE(Unsent(A));

    EXPECT_EQ(0, ReceiveAt(A));
    EXPECT_EQ(1, JournalsOf(A));
    EXPECT_TRUE(Unsent(A));
    ASSERT_EQ(0, SendFrom(A));
    EXPECT_FALSE(Unsent(A));

    ASSERT_EQ(0, ReceiveAt(B));
    EXPECT_EQ(1, JournalsOf(B));
    // The mark the sender's data carried while it was saved is not B's.
    EXPECT_FALSE(Unsent(B));
}

// A send whose start command took the area and whose stamp write then
// failed (the data refuses the change of its stamp) leaves the unsent mark:
// the receive that follows asks before it replaces the work, and keeps it
// when the operator says no.
TEST_F(CloudShareConflictTest, AStampWriteThatFailsAfterTheStartLeavesTheUnsentMark)
{
    ASSERT_EQ(0, SendFrom(A));
    const TDateTime sentStamp = CloudTimeOf(A);
    PostJournal(A);
    ExecOn(A, "CREATE EXCEPTION STAMP_REFUSED 'the stamp is refused'");
    ExecOn(A,
           "CREATE TRIGGER REFUSE_STAMP FOR ACCDEF1 BEFORE UPDATE AS BEGIN "
           "IF (NEW.CLOUD_TIME IS DISTINCT FROM OLD.CLOUD_TIME) THEN EXCEPTION STAMP_REFUSED; END");
    presenter.shown.clear();
    EXPECT_EQ(1, SendFrom(A));
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(comm::kMsgCloudTimeWrite, presenter.shown.back().Text);
    EXPECT_TRUE(comm::SameStamp(sentStamp, CloudTimeOf(A)));
    EXPECT_EQ("1", Area().AreaStatus);
    EXPECT_TRUE(KeepsUnsentWorkUnlessAllowed(A));
}

// Another computer took the older copy the failed send left on the server,
// worked on it and sent it: the receive here asks before it replaces the
// unsent work, also when the data show no difference of their own.
TEST_F(CloudShareConflictTest, AReceiveOverTheWorkOfAFailedSendAsksFirst)
{
    ASSERT_EQ(0, SendFrom(A));
    PostJournal(A);
    EXPECT_EQ(1, FailedSendFrom(A));
    const TDateTime unsentStamp = CloudTimeOf(A);
    ASSERT_EQ(0, ReceiveAt(B));
    PostJournal(B);
    ASSERT_EQ(0, SendFrom(B));
    const std::string areaStamp = Area().SentAtFull;

    std::vector<std::string> asked;
    EXPECT_EQ(1, ReceiveAnswering(A, false, asked, 1));
    EXPECT_EQ((std::vector<std::string>{
                  comm::cloud::kUnsentHead, std::string(comm::cloud::kUnsentSource) + areaStamp,
                  std::string(comm::cloud::kUnsentTarget) + FormatDateTime("yyyy/mm/dd hh:nn:ss", unsentStamp), ""}),
              asked);
    EXPECT_EQ(1, JournalsOf(A));
    EXPECT_TRUE(Unsent(A));
    EXPECT_EQ("1", Area().AreaStatus);

    EXPECT_EQ(0, ReceiveAnswering(A, true, asked, 1));
    EXPECT_FALSE(asked.empty());
    EXPECT_FALSE(Unsent(A));
    EXPECT_TRUE(HoldsAreaStamp(A));
}

// Who takes and holds an area, a suite of its own: each case sends and
// receives whole company data through the engine, and two suites of a few
// cases each keep every ctest entry well inside its time limit on a busy
// two-core machine.
class CloudShareAreaTakingTest : public CloudShareConflictTest {};

// Both computers found the area free; the one whose start command comes
// second is refused and told who holds it.
TEST_F(CloudShareAreaTakingTest, OfTwoComputersThatFoundTheAreaFreeOnlyOneTakesIt)
{
    ASSERT_EQ(0, SendFrom(A));
    const auto a = RelayAs(A);
    const auto b = RelayAs(B);
    ASSERT_EQ(1, a->QueryServerInfo());
    ASSERT_EQ(1, b->QueryServerInfo());
    EXPECT_EQ("1", a->ServerInfo.Areas[kArea - 1].AreaStatus);
    std::vector<comm::TRelayAreaRecord> told;
    a->AreaHeldElsewhere = [&](const comm::TRelayAreaRecord& holder) { told.push_back(holder); };

    EXPECT_TRUE(b->TakeCloudArea(kArea, comm::kReceiveStartMessages));
    EXPECT_FALSE(a->TakeCloudArea(kArea, comm::kReceiveStartMessages));
    EXPECT_TRUE(a->AreaRefused);
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ("   7営業 花子", told[0].AreaUser);
    EXPECT_EQ("PC-B", told[0].AreaPcName);
    EXPECT_EQ("PC-B", Area().AreaPcName);
}

// A copy whose stamp is the area's is only stamped, but not while another
// computer holds the area: that one keeps it.
TEST_F(CloudShareAreaTakingTest, TheStampOfACurrentCopyDoesNotTakeAnAreaAnotherHolds)
{
    ASSERT_EQ(0, SendFrom(A));
    ASSERT_EQ(0, ReceiveAt(B));
    const TDateTime held = CloudTimeOf(B);
    ExecOn(A, "UPDATE ACCDEF1 SET CLOUD_TIME='" + FormatDateTime("yyyy-mm-dd hh:nn:ss", held) + "' WHERE REC=1");
    const std::size_t before = Requests().size();
    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(A));
    EXPECT_TRUE(Sent1833Since(before));
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(0u, presenter.shown.back().Text.find("現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]"));
    EXPECT_TRUE(comm::SameStamp(held, CloudTimeOf(A)));
    EXPECT_EQ("PC-B", Area().AreaPcName);
    EXPECT_TRUE(HoldsAreaStamp(B));
}

// The holder whose stamp write never happened (stopped between its start
// command and the write) takes its own area back.
TEST_F(CloudShareAreaTakingTest, TheHolderTakesBackItsOwnArea)
{
    ASSERT_EQ(0, SendFrom(A));
    ASSERT_EQ(0, ReceiveAt(B));
    ExecOn(B, "UPDATE ACCDEF1 SET CLOUD_TIME=NULL WHERE REC=1");
    presenter.shown.clear();
    EXPECT_EQ(0, ReceiveAt(B));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(HoldsAreaStamp(B));
}

// A send is refused while another computer holds the area, and asks before
// it replaces a copy that moved on since this data took it; either way the
// data keeps the unsent mark.
TEST_F(CloudShareAreaTakingTest, ASendDoesNotReplaceAnotherComputersWorkUnasked)
{
    ASSERT_EQ(0, SendFrom(A));
    ASSERT_EQ(0, ReceiveAt(B));
    std::size_t before = Requests().size();
    presenter.shown.clear();
    EXPECT_EQ(1, SendFrom(A));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, presenter.shown[0].Text.find("現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]"));
    EXPECT_FALSE(Sent1833Since(before));
    EXPECT_TRUE(Unsent(A));

    PostJournal(B);
    ASSERT_EQ(0, SendFrom(B));
    const std::string sentByB = Area().SentAtFull;
    before = Requests().size();
    presenter.shown.clear();
    EXPECT_EQ(1, SendFrom(A));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(comm::cloud::kSendOverNewer, presenter.shown[0].Text);
    EXPECT_FALSE(Sent1833Since(before));
    EXPECT_EQ(sentByB, Area().SentAtFull);

    presenter.answers = {mrYes};
    EXPECT_EQ(0, SendFrom(A));
    EXPECT_FALSE(Unsent(A));
    EXPECT_TRUE(HoldsAreaStamp(A));
}

}  // namespace
