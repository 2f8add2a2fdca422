/*
 * Tests TTransferDataFile against a fresh copy of the company master database placed in the
 * data/0001 folder. The tests cover reading and writing the merged-data settings in ACCREG,
 * reading the data version, clearing or stamping the cloud columns of ACCDEF1, and finding
 * approved journals in SIWAKE. Value and Change each open their own attachment, so the object
 * under test sees whatever the last committed Change left. Reports go to the fixture's presenter,
 * and its shown list stays empty when nothing was reported.
 */
#include "dataselect/DataListStoreFixture.h"

#include "comm/datafile/TransferDataFile.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A data folder of the newest company data, read and changed through a
// connection of the test's own.
class TransferDataFileTest : public datalisttest::DataListStoreTest {
protected:
    // Runs the base fixture first so folder_ exists, then creates the data folder and copies a
    // fresh master file into it, so every test starts from the same database.
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        fs::create_directories(Folder());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Folder() / "qhacc.fdb");
    }
    // Folder 0001 is the only one SetUp creates; the missing-file test points at 0009 instead.
    fs::path Folder() const { return folder_ / "data" / "0001"; }
    static TDataFileLogin Login() { return TDataFileLogin{"", dbtest::User, dbtest::Password}; }
    std::string Value(const std::string& sql)
    {
        // Attaches anew for each read so only committed changes are seen; returns the first column
        // of the first row, or "(none)" when the query yields no row, and makes no commit since it
        // only reads.
        db::Database database;
        database.Attach((Folder() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, sql);
        q.Open();
        return q.Eof() ? std::string("(none)") : q.FieldByIndex(0).AsString();
    }
    void Change(const std::string& sql)
    {
        // Runs one statement in its own attachment and commits it before returning, so a
        // TTransferDataFile built later, or one already built that reads again, sees the change.
        db::Database database;
        database.Attach((Folder() / "qhacc.fdb").string(), dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, sql).ExecSQL();
        tr.Commit();
    }
    void SetVersion(int major, int minor1, int minor2)
    {
        // Row REC=1 holds the version; SetVersion(11,0,1) stores MAJOR=11, MINOR1=0, MINOR2=1.
        Change("UPDATE ACCVERSION SET MAJOR=" + std::to_string(major) + ",MINOR1=" + std::to_string(minor1) +
               ",MINOR2=" + std::to_string(minor2) + " WHERE REC=1");
    }
};

TEST_F(TransferDataFileTest, MergedDataSettingsGoBackIntoTheFileTheyWereReadFrom)
{
    // Kind set to '2' and the count row removed: the read must give the kind text and an empty
    // count text for the missing row.
    Change("UPDATE OR INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('基本設定','合算データ区分','2')");
    Change("DELETE FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ数'");
    TTransferDataFile file(Login(), Folder().string());
    ASSERT_TRUE(file.ReadMergedDataSettings());
    EXPECT_EQ("2", file.MergedKindText);
    EXPECT_EQ("", file.MergedCountText);

    // Both rows are changed on disk after the read, so the write below must put back what the
    // object holds (kind 2 from the read, count 3 set here), not what is stored now.
    Change("UPDATE ACCREG SET ATEXT='0' WHERE AGROUP='基本設定' AND ACODE='合算データ区分'");
    Change("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('基本設定','合算データ数','0')");
    file.MergedCountText = "3";
    ASSERT_TRUE(file.WriteMergedDataSettings());
    EXPECT_EQ("2", Value("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ区分'"));
    EXPECT_EQ("3", Value("SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ数'"));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferDataFileTest, CloudColumnsAreWrittenOnlyInDataLaterThan1100)
{
    const TDateTime stamp = StrToDateTime("2026/01/02 03:04:05");
    struct Case {
        int major, minor1, minor2;
        bool written;
    };
    // 11.0.0 itself is not later than 1100, 11.0.1 is; 10.9.9 lies below and 12.0.0 above. Each
    // pass first resets CLOUD_LINE to 4 and CLOUD_TIME to null, so a written case shows 0 and the
    // stamp while an unwritten one keeps 4 and an empty time.
    for (const Case& c : {Case{11, 0, 0, false}, Case{11, 0, 1, true}, Case{10, 9, 9, false}, Case{12, 0, 0, true}}) {
        SetVersion(c.major, c.minor1, c.minor2);
        Change("UPDATE ACCDEF1 SET CLOUD_LINE=4,CLOUD_TIME=NULL WHERE REC=1");
        TTransferDataFile file(Login(), Folder().string());
        ASSERT_TRUE(file.ReadVersionOrClearCloudLine(0));
        ASSERT_TRUE(file.WriteCloudTime(stamp));
        EXPECT_EQ(c.written ? "0" : "4", Value("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1")) << c.major << c.minor2;
        // COALESCE turns a null time into '', and only the first 19 characters are compared, so
        // any fractional part from the cast is ignored.
        const std::string time = Value("SELECT COALESCE(CAST(CLOUD_TIME AS VARCHAR(30)),'') FROM ACCDEF1 WHERE REC=1");
        EXPECT_EQ(c.written ? "2026-01-02 03:04:05" : "", time.substr(0, 19)) << c.major << c.minor2;
    }
    // Clearing an area number that is already 0 changes nothing and succeeds.
    ASSERT_TRUE(TTransferDataFile(Login(), Folder().string()).ReadVersionOrClearCloudLine(0));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferDataFileTest, VersionIsRead)
{
    SetVersion(15, 2, 3);
    TTransferDataFile file(Login(), Folder().string());
    // Argument 1 here rather than 0, and the three version fields hold exactly what SetVersion
    // stored.
    ASSERT_TRUE(file.ReadVersionOrClearCloudLine(1));
    EXPECT_EQ(15, file.VersionMajor);
    EXPECT_EQ(2, file.VersionMinor1);
    EXPECT_EQ(3, file.VersionMinor2);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferDataFileTest, ApprovedJournalsAreFoundByTheirApprovingOperator)
{
    // The object is built before the rows exist, so each HasApprovedJournals call reads the table
    // as it stands at that moment.
    TTransferDataFile file(Login(), Folder().string());
    EXPECT_FALSE(file.HasApprovedJournals());
    // An entry's two lines, the credit one deleted; neither approved yet.
    Change(
        "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, NUK) "
        "VALUES (9001, 4501, 4501, 0, 1, ' ', '111', ' ', ' ', 4, 12345)");
    Change(
        "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, NUK) "
        "VALUES (9002, 4501, 4501, 1, 2, ' ', '111', ' ', ' ', 4, 12345)");
    EXPECT_FALSE(file.HasApprovedJournals());
    // An approval date alone is no approval: the operator makes it.
    Change("UPDATE SIWAKE SET SHONIN_HIZUKE='2025-07-01' WHERE REC=9001");
    EXPECT_FALSE(file.HasApprovedJournals());
    Change("UPDATE SIWAKE SET SHONIN_OPCODE=100020,SHONIN_NAME='承認 太郎' WHERE REC=9002");
    EXPECT_TRUE(file.HasApprovedJournals());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TransferDataFileTest, AMissingDataFileIsReportedOnceAndEveryOperationAnswersFailure)
{
    // Folder 0009 has no database file; each of the four calls fails and shows a message, the
    // first of them about the failed user-database connection.
    TTransferDataFile file(Login(), (folder_ / "data" / "0009").string());
    EXPECT_FALSE(file.ReadMergedDataSettings());
    EXPECT_FALSE(file.HasApprovedJournals());
    EXPECT_FALSE(file.ReadVersionOrClearCloudLine(0));
    EXPECT_FALSE(file.WriteCloudTime(0));
    ASSERT_EQ(4u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("ユーザーデータベースの接続処理に失敗しました。"));
}

TEST_F(TransferDataFileTest, ADatabaseErrorIsReportedAndChangesNothing)
{
    Change("UPDATE ACCDEF1 SET CLOUD_LINE=4 WHERE REC=1");
    // The check constraint makes setting CLOUD_LINE to 0 fail, so the clear inside
    // ReadVersionOrClearCloudLine(0) meets a database error; the 4 read afterwards shows nothing
    // was committed.
    Change("ALTER TABLE ACCDEF1 ADD CHECK (CLOUD_LINE <> 0)");
    TTransferDataFile file(Login(), Folder().string());
    EXPECT_FALSE(file.ReadVersionOrClearCloudLine(0));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("4", Value("SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
}

}  // namespace
