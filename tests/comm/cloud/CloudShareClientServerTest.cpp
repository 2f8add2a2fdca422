// The two installations in client/server mode over the private Firebird
// server: the send and receive go through the server's backup and restore,
// the received data is never merged data, and a copy whose stamp equals the
// area's is not taken for current while the area records another computer.

#include "comm/cloud/CloudShareFixture.h"

#include "comm/datafile/TransferDataFile.h"

using namespace cloudtest;

namespace {

class CloudShareClientServerTest : public CloudShareTest {
protected:
    void SetUp() override
    {
        CloudShareTest::SetUp();
        dbtest::TestFirebird::Get().StartServer();
        dbtest::TestFirebird::Get().SetUpServerLogin();
        ConnectionMode = 1;
        SystemDef.HOSTNAME = "127.0.0.1";
    }
};

TEST_F(CloudShareClientServerTest, TheServerCarriesTheDataAndAnotherComputersStampIsNotCurrent)
{
    PostJournal(A);
    ExecOn(B,
           "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATEXT) VALUES ('基本設定', '合算データ区分', '10') "
           "MATCHING (AGROUP, ACODE)");
    ASSERT_EQ(0, Run(A, [&](TfmDataTusin& s) { return s.SendCloudShareData(DataOf(A), "", 0); }));
    ASSERT_EQ(0, ReceiveAt(B));
    EXPECT_EQ(1, JournalsOf(B));
    EXPECT_TRUE(HoldsAreaStamp(B));
    TTransferDataFile received(TDataFileLogin{"127.0.0.1", dbtest::User, dbtest::Password}, DataOf(B));
    ASSERT_TRUE(received.ReadMergedDataSettings());
    EXPECT_EQ("0", received.MergedKindText);

    // A's copy now carries the area's stamp, but the area records B.
    const TDateTime stamp = CloudTimeOf(B);
    ExecOn(A, "UPDATE ACCDEF1 SET CLOUD_TIME='" + FormatDateTime("yyyy-mm-dd hh:nn:ss", stamp) + "' WHERE REC=1");
    ASSERT_TRUE(HoldsAreaStamp(A));
    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(A));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(0u, presenter.shown[0].Text.find("現在使用中のため選択できません。\r\nオペレータコード: [ 7 ]"));
    EXPECT_EQ("2", Area().AreaStatus);
}

// The same operator on another computer: equal stamps, but the area
// records the other computer, so the copy is not taken for current and no
// stamp is asked for.
TEST_F(CloudShareClientServerTest, TheSameOperatorOnAnotherComputerHasNoCurrentCopy)
{
    ASSERT_EQ(0, Run(B, [&](TfmDataTusin& s) { return s.SendCloudShareData(DataOf(B), "", 0); }));
    ASSERT_EQ(0, ReceiveAt(A));
    ASSERT_TRUE(HoldsAreaStamp(A));
    const TInstallation elsewhere{A.Name, A.OperatorCode, A.OperatorName, "PC-Z"};
    const std::size_t before = Requests().size();
    presenter.shown.clear();
    EXPECT_EQ(1, ReceiveAt(elsewhere));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("[ PC-A ]"));
    const std::vector<std::string> sent = Requests();
    ASSERT_EQ(before + 1, sent.size());
    EXPECT_TRUE(Is(sent[before], 1725));
}

}  // namespace
