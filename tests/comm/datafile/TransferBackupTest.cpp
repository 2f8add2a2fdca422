#include "comm/support/CompanyDataFixture.h"

#include "comm/datafile/TransferBackup.h"
#include "dataselect/DataListAccess.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/AccInf.h"
#include "foundation/files/BackupTrailer.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Company data in data/0001 registered as row 1 of the data list, a temp
// folder, and a send work folder with the backup sent from that data.
class TransferBackupTest : public commtest::CompanyDataTest {
protected:
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        SystemDef.TempDir = (folder_ / "temp").string();
        fs::create_directories(folder_ / "temp");
        fs::create_directories(folder_ / "ComS");
        Exec(
            "UPDATE ACCDEF1 SET SHOUGOU='東京商事',ENTTEXT='東京商事 第1期',KISHU='2024-04-01',KIMATU='2025-03-31' "
            "WHERE REC=1");
        Row(1, "元の会社", 1, Data().string());
        AccInf.SHOUGOU = CompanyName();
        AccInf.KISHU = StrToDate(kishu_);
        AccInf.KIMATU = StrToDate(kimatu_);
        backup.DataPath = Data().string();
        backup.GridRow = 0;
        backup.Comparison.Consent = [](const std::string&, const std::vector<std::string>&) { return false; };
    }
    fs::path Sent() const { return folder_ / "ComS" / "qhacc.fbk"; }
    // The company name the data's information file gives.
    std::string CompanyName()
    {
        TDataInfomationRec info;
        backup.Comparison.Information.ReadDataIni(Data().string(), info);
        kishu_ = info.KISHU;
        kimatu_ = info.KIMATU;
        return info.SHOUGOU;
    }
    void Exec(const std::string& sql)
    {
        db::Database database;
        database.Attach((Data() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, sql).ExecSQL();
        tr.Commit();
    }
    std::string Marker()
    {
        db::Database database;
        database.Attach((Data() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, "SELECT ATEXT FROM ACCREG WHERE AGROUP='試験' AND ACODE='印'");
        q.Open();
        return q.Eof() ? std::string("(none)") : q.FieldByIndex(0).AsString();
    }
    // Sends the data as it is now.
    void SendBackup()
    {
        ASSERT_TRUE(DM->fnAccDatConnected("", Data().string(), false));
        backup.SyoriType = 1;
        ASSERT_TRUE(backup.BackupDataForSend(Sent().string(), true));
        if (DM->IBTransactionDAT.InTransaction())
            DM->IBTransactionDAT.Commit();
        DM->fnAccDatDisConnected(Data().string(), false, false);
    }
    int Status() { return IniFile(DataInfoFileOfFolder(Data().string())).ReadInteger("DATASTS", "STATUS", -1); }
    bool TempHoldsNoBackup() const { return !fs::exists(folder_ / "temp" / "qhacc.fbk"); }

    TTransferBackup backup{TTransferScreenHooks{}};
    std::string kishu_, kimatu_;
};

TEST_F(TransferBackupTest, SentBackupCarriesItsTrailerAndReceivingItRestoresOverTheData)
{
    SendBackup();
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Sent().string(), false));
    EXPECT_EQ(AccInf.SHOUGOU, trailer.SHOUGOU);
    EXPECT_EQ("0.0.0", trailer.DATAVARSION);
    EXPECT_EQ(1, Status());

    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','送信後')");
    Exec("UPDATE ACCDEF1 SET CLOUD_LINE=6 WHERE REC=1");
    backup.SyoriType = 2;
    ASSERT_TRUE(backup.RestoreReceivedData(Sent().string()))
        << (presenter.shown.empty() ? "" : presenter.shown.back().Text);
    EXPECT_EQ("(none)", Marker());
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
    EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
    EXPECT_TRUE(fs::exists(Sent()));
    // The data list's row follows the restored data.
    EXPECT_EQ(Data().string(), Single("SELECT PASNAME FROM DATALIST WHERE REC=1"));
    EXPECT_EQ("東京商事 第1期", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferBackupTest, AFailedRestoreLeavesTheDataFolderAsItWas)
{
    // A damaged backup whose trailer names the same company.
    const fs::path damaged = folder_ / "ComR" / "qhacc.fbk";
    fs::create_directories(damaged.parent_path());
    std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x');
    TBackupTrailerValues trailer;
    trailer.SHOUGOU = AccInf.SHOUGOU;
    trailer.KISHU = kishu_;
    trailer.KIMATU = kimatu_;
    trailer.AppendBackupTrailer(damaged.string());
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','受信前')");

    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData(damaged.string()));
    EXPECT_EQ("受信前", Marker());
    EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
    // The restore's failure is told (by the job and by the receive).
    EXPECT_FALSE(presenter.shown.empty());
}

TEST_F(TransferBackupTest, MergedDataRefusesOrdinaryDataWithoutRestoring)
{
    SendBackup();
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','送信後')");
    AccInf.GassanKind = 1;
    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData(Sent().string()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("現在の処理データは、合算データですが、受信したデータは、通常データなので、復元出来ません。",
              presenter.shown[0].Text);
    EXPECT_EQ("送信後", Marker());
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
}

TEST_F(TransferBackupTest, AMissingBackupOrAMissingRowIsRefused)
{
    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData((folder_ / "ComR" / "qhacc.fbk").string()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("この場所には、バックアップファイル(qhacc.fbk)がありませんでした。\r", presenter.shown[0].Text);
    backup.GridRow = -1;
    EXPECT_FALSE(backup.RestoreReceivedData((folder_ / "ComR" / "qhacc.fbk").string()));
    EXPECT_EQ(1u, presenter.shown.size());
}

}  // namespace
