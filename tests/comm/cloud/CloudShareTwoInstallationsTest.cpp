// Two installations sharing one data set through cloud-share area 3: the
// send, the receive of the newer copy, the refusal of an area another
// operator holds, the stamp-only receive of a current copy, the release
// after a paste or backup and the receive into the "receive" folder; and
// transfers that the FTP server's end interrupts.

#include "comm/cloud/CloudShareFixture.h"

#include "comm/transfer/TransferMessages.h"
#include "comm/transfer/WorkFolder.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace cloudtest;

namespace {

class CloudShareTwoInstallationsTest : public CloudShareTest {
protected:
    // The selection screen's paste and backup: the newer copy, then the
    // area released.
    std::int32_t ReceiveAndRelease(const TInstallation& i)
    {
        return Run(i, [&](TfmDataTusin& s) {
            const std::int32_t received = s.ReceiveCloudShareData(DataOf(i), 0, 0);
            return received != 0 ? received : s.ReleaseCloudShareArea(DataOf(i));
        });
    }
    bool WorkFilesLeft(const TInstallation& i) const
    {
        // A road's folder goes with its files when the road ends.
        std::error_code error;
        for (fs::directory_iterator it(WorkOf(i), error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.rfind("ComS-", 0) == 0 || name.rfind("ComR-", 0) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(CloudShareTwoInstallationsTest, TheInstallationsTakeTheAreaInTurn)
{
    PostJournal(A);
    ASSERT_EQ(0, SendFrom(A)) << presenter.shown.size();
    EXPECT_TRUE(fs::exists(RemoteFile()));
    EXPECT_EQ("1", Area().AreaStatus);
    EXPECT_TRUE(HoldsAreaStamp(A));

    ASSERT_EQ(0, ReceiveAt(B));
    EXPECT_EQ(1, JournalsOf(B));
    const comm::TRelayAreaRecord taken = Area();
    EXPECT_EQ("2", taken.AreaStatus);
    EXPECT_EQ("   7営業 花子", taken.AreaUser);
    EXPECT_EQ("PC-B", taken.AreaPcName);
    EXPECT_TRUE(HoldsAreaStamp(B));
    EXPECT_FALSE(WorkFilesLeft(B));

    // A's copy is older and B holds the area.
    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(A));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(
        "現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]\r\nオペレータ名:     [ 営業 花子 ]\r\n"
        "コンピュータ名:   [ PC-B ]",
        presenter.shown[0].Text);

    // B's copy is the area's: only the area is stamped, no file moves (the
    // server's file is away meanwhile, so a download could not succeed).
    // The stamp is the same second although the data keeps a fraction the
    // server's stamp never has.
    ExecOn(B, "UPDATE ACCDEF1 SET CLOUD_TIME=DATEADD(400 MILLISECOND TO CLOUD_TIME) WHERE REC=1");
    fs::rename(RemoteFile(), RemoteFile() + ".away");
    const std::size_t before = Requests().size();
    presenter.shown.clear();
    EXPECT_EQ(0, ReceiveAt(B));
    EXPECT_TRUE(presenter.shown.empty());
    const std::vector<std::string> sent = Requests();
    ASSERT_EQ(before + 2, sent.size());
    EXPECT_TRUE(Is(sent[before], 1725));
    EXPECT_TRUE(Is(sent[before + 1], 1833));
    EXPECT_TRUE(HoldsAreaStamp(B));
    fs::rename(RemoteFile() + ".away", RemoteFile());

    // A paste or backup at B releases the area after its receive.
    EXPECT_EQ(0, ReceiveAndRelease(B));
    EXPECT_TRUE(Is(Requests().back(), 1730));
    EXPECT_EQ("1", Area().AreaStatus);

    // The shared-data screen's receive fills the temporary folder only.
    const int journalsOfA = JournalsOf(A);
    ASSERT_EQ(0, Run(A, [&](TfmDataTusin& s) { return s.ReceiveCloudShareDataForServer(DataOf(A), 0); }));
    EXPECT_TRUE(fs::exists(RootOf(A) + "/temp/receive/qhacc.fdb"));
    EXPECT_EQ(journalsOfA, JournalsOf(A));
    EXPECT_FALSE(WorkFilesLeft(A));
}

// Whatever goes wrong inside a receive (here the comparison step fails),
// the caller is told to stop: the data may not have been fetched.
TEST_F(CloudShareTwoInstallationsTest, AReceiveThatFailedUnexpectedlyStopsTheCaller)
{
    ASSERT_EQ(0, SendFrom(A));
    presenter.shown.clear();
    const std::int32_t result = Run(B, [&](TfmDataTusin& s) {
        s.Transfer().Comparison.Consent = [](const std::string&, const std::vector<std::string>&) -> bool {
            throw std::runtime_error("the comparison window could not be shown");
        };
        ExecOn(B, "UPDATE ACCDEF1 SET SHOUGOU='別の会社' WHERE REC=1");
        return s.ReceiveCloudShareData(DataOf(B), 0, 0);
    });
    EXPECT_EQ(1, result);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(0u, presenter.shown.back().Text.find("クラウドシェアデータ受信処理中にエラーになりました。\r\n"));
    EXPECT_EQ("別の会社", SingleOn(B, "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"));
    EXPECT_EQ("1", Area().AreaStatus);
    EXPECT_FALSE(WorkFilesLeft(B));
}

TEST_F(CloudShareTwoInstallationsTest, AnInterruptedTransferLeavesTheDataAndFreesTheArea)
{
    ASSERT_EQ(0, SendFrom(A));
    const TDateTime sentStamp = CloudTimeOf(A);
    PostJournal(A);
    servers_->StopFtp();

    presenter.shown.clear();
    EXPECT_EQ(1, SendFrom(A));
    EXPECT_TRUE(presenter.Shows(comm::road::kFtpConnect));
    // The start command's stamp is the data's at once: the data is the
    // area's newest state although the upload failed.
    EXPECT_TRUE(Is(Requests().back(), 1730));
    EXPECT_FALSE(comm::SameStamp(sentStamp, CloudTimeOf(A)));
    EXPECT_TRUE(HoldsAreaStamp(A));
    EXPECT_EQ(1, JournalsOf(A));
    EXPECT_EQ("1", Area().AreaStatus);
    EXPECT_FALSE(WorkFilesLeft(A));

    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(B));
    EXPECT_TRUE(presenter.Shows(comm::road::kFtpConnect));
    EXPECT_EQ(0, JournalsOf(B));
    EXPECT_EQ(0, CloudTimeOf(B));
    EXPECT_TRUE(Is(Requests().back(), 1730));
    EXPECT_EQ("1", Area().AreaStatus);
    EXPECT_FALSE(WorkFilesLeft(B));
}

// The server information is asked again right before the upload, after the
// data is saved and packed: a send that stops before the upload asks
// nothing more after its start command.
TEST_F(CloudShareTwoInstallationsTest, ASendAsksTheServerInformationAgainRightBeforeTheUpload)
{
    // A file where the temporary folder should be: the send cannot make its
    // work folder and stops before its backup.
    fs::remove_all(WorkOf(A));
    WriteFileBytes(WorkOf(A), "");
    std::size_t before = Requests().size();
    EXPECT_EQ(1, SendFrom(A));
    std::vector<std::string> sent = Requests();
    ASSERT_EQ(before + 3, sent.size());
    EXPECT_TRUE(Is(sent[before], 1725));
    EXPECT_TRUE(Is(sent[before + 1], 1833));
    EXPECT_TRUE(Is(sent[before + 2], 1730));

    fs::remove(WorkOf(A));
    fs::create_directories(WorkOf(A));
    before = Requests().size();
    EXPECT_EQ(0, SendFrom(A));
    sent = Requests();
    ASSERT_EQ(before + 4, sent.size());
    EXPECT_TRUE(Is(sent[before + 2], 1725));
    EXPECT_TRUE(Is(sent[before + 3], 1823));
}

}  // namespace
