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
    std::int32_t ReceiveAt(const TInstallation& i)
    {
        return Run(i, [&](TfmDataTusin& s) { return s.ReceiveCloudShareData(DataOf(i), 0, 0); });
    }
};

TEST_F(CloudShareClientServerTest, TheServerCarriesTheDataAndAnotherComputersStampIsNotCurrent)
{
    PostJournal(A);
    ExecOn(B, "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATEXT) VALUES ('基本設定', '合算データ区分', '10') "
              "MATCHING (AGROUP, ACODE)");
    ASSERT_EQ(0, Run(A, [&](TfmDataTusin& s) { return s.SendCloudShareData(DataOf(A), "", 0); }));
    ASSERT_EQ(0, ReceiveAt(B));
    EXPECT_EQ(1, JournalsOf(B));
    EXPECT_TRUE(HoldsAreaStamp(B));
    TTransferDataFile received(DataOf(B));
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

}  // namespace
