/*
 * Tests the backup and restore job against a company database copied in for each test. Each test
 * sets the job's fields (mode, route, paths, My Number switches), runs it through RunJob as a
 * screen would, and then checks the job's Success, Failed and error fields and the databases'
 * contents, read over attachments of the test's own. The base fixture points the program's global
 * settings at the test folder. BackupRestoreServerTest adds a running server and the server
 * connection mode. FileManRouteTest adds the file-manager database and the server's file routines,
 * so that a backup travels as FILETRANS rows. The validation tests call ValidateDataBase directly
 * rather than through a job.
 */
#include "foundation/backup/BackupRestoreThread.h"

#include "foundation/stores/AccRegStore.h"
#include "foundation/data/DataModule.h"
#include "foundation/backup/DatabaseBackup.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/program/SystemDef.h"
#include "foundation/FileProcModule.h"
#include "foundation/backup/FileManTransfer.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <vector>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class BackupRestoreThreadTest : public dbtest::FirebirdTest {
protected:
    // The base SetUp runs first so that folder_ exists before any path below is built on it. The
    // data module is created before the company master is copied to Live(), and TearDown drops it
    // before the connection mode is put back.
    void SetUp() override
    {
        dbtest::FirebirdTest::SetUp();
        SystemDef.USER = dbtest::User;
        SystemDef.PASSWORD = dbtest::Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.TempDir = (folder_ / "temp").string();
        SystemDef.LogDir = (folder_ / "log").string();
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.DataDir = (folder_ / "data" / "0001").string();
        SystemDef.OPCODE = 100007;
        SystemDef.LOGINCODE = 7;
        SystemDef.OPNAME = "経理 太郎";
        SystemDef.PCName = "PC01";
        SystemDef.MYNUMBER_ADM = 0;
        // The data folders themselves are not made here: Live()'s folder comes with the master
        // copy, and tests that need the second data folder make it or copy into it.
        for (const char* sub : {"temp", "log", "sys", "backup"})
            fs::create_directories(folder_ / sub);
        SysDbFileName = "qhaccdef.fdb";
        DataDbFileName = "qhacc.fdb";
        ConnectionMode = 0;
        DM = std::make_unique<TDM>();
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Live());
    }
    void TearDown() override
    {
        DM.reset();
        ConnectionMode = savedMode_;
    }

    // Live() is the company database SetUp copies in. Other() lies in a second data folder, 0002,
    // which holds nothing until a test puts a copy there. BackupFile() is the backup the jobs
    // write and read.
    std::string Live() const { return (folder_ / "data" / "0001" / "qhacc.fdb").string(); }
    std::string Other() const { return (folder_ / "data" / "0002" / "qhacc.fdb").string(); }
    std::string BackupFile() const { return (folder_ / "backup" / "save.fbk").string(); }

    // Runs the job as a screen does: resume, then poll while pumping.
    static void RunJob(TBackupRestoreThread& job)
    {
        job.Resume();
        // A job that never ends fails after three minutes instead of hanging the run. The fatal
        // assertion returns from RunJob only, so the test goes on to check the job's fields as
        // they stand.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!job.BackupThreadTerminated()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job did not end";
            DelayMSec(5);
        }
    }

    static void Exec(const std::string& path, const std::string& sql)
    {
        // Opens its own attachment, so the change is committed and visible to the job and to the
        // checks whatever the data module holds open.
        db::Database database;
        database.Attach(path, dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query(database, transaction, sql).ExecSQL();
        transaction.Commit();
    }
    static std::string Text(const std::string& path, const std::string& sql)
    {
        db::Database database;
        database.Attach(path, dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction, sql);
        query.Open();
        return query.Eof() ? "<none>" : query.FieldByIndex(0).AsString();
    }
    static std::string MyNumberRows(const std::string& path)
    {
        db::Database database;
        database.Attach(path, dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        // Collects rows as ACODE=ATEXT; in code order, so two states compare as one string. After
        // a restore that left only the use setting at 0, the string is "＃USE=0;".
        db::Query query(database, transaction,
                        "SELECT ACODE, ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE STARTING WITH '＃' "
                        "ORDER BY ACODE");
        query.Open();
        std::string rows;
        for (; !query.Eof(); query.Next())
            rows += query.FieldByIndex(0).AsString() + "=" + query.FieldByIndex(1).AsString() + ";";
        return rows;
    }
    // Live data that manages My Number with a stored key and value.
    void ManageMyNumber(const std::string& path)
    {
        // UPDATE OR INSERT ... MATCHING keeps this repeatable: a second call on the same data
        // changes the three rows rather than adding more.
        Exec(path,
             "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '＃USE', '整数', '1') "
             "MATCHING (AGROUP, ACODE)");
        Exec(path,
             "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '＃KEY', '文字', "
             "'stored-key-text') MATCHING (AGROUP, ACODE)");
        Exec(path,
             "UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '＃VALUE', '文字', "
             "'stored-value-text') MATCHING (AGROUP, ACODE)");
    }

    RecordingMessagePresenter messages_;
    dbtest::SavedGlobals saved_;
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(BackupRestoreThreadTest, BackupWithTrailerRestoresOverOtherDataAndEmptiesTheHistory)
{
    // One history row in the live data, so that the restored copy's empty OPINF shows the history
    // was emptied, while the live data still counts 1.
    Exec(Live(), "INSERT INTO OPINF (JOBNAME, OPCODE) VALUES ('画面', 7)");
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='株式会社テスト' WHERE REC=1");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());

    TBackupRestoreThread backup;
    backup.Mode = 0;
    backup.DatabasePath = Live();
    backup.BackupFilePath = BackupFile();
    // The trailer carries the name and data version; GetBackupFileInfo below reads the version
    // back out of the backup file.
    backup.AppendTrailer = 1;
    backup.SHOUGOU = "株式会社テスト";
    backup.DATAVARSION = "15.0.0";
    RunJob(backup);
    ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << backup.ErrorDetail;
    EXPECT_EQ(backup.Failed, 0);
    // No .fb_ file is left beside the live database once the backup has ended.
    EXPECT_FALSE(fs::exists(fs::path(Live()).replace_extension(".fb_")));

    TBackupRestoreThread restore;
    ASSERT_TRUE(restore.GetBackupFileInfo(BackupFile(), true));
    EXPECT_EQ(restore.DATAVARSION, "15.0.0");
    restore.Mode = 1;
    restore.DatabasePath = Other();
    restore.BackupFilePath = BackupFile();
    RunJob(restore);
    ASSERT_EQ(restore.Success, 1) << restore.ErrorMessage << restore.ErrorDetail;
    EXPECT_EQ(Text(Other(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "株式会社テスト");
    EXPECT_EQ(Text(Other(), "SELECT COUNT(*) FROM OPINF"), "0");
    EXPECT_EQ(Text(Live(), "SELECT COUNT(*) FROM OPINF"), "1");
    // After a restore, the data module's company connection is left closed.
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
}

TEST_F(BackupRestoreThreadTest, PathsThatNameNeitherDatabaseAreRefused)
{
    struct Case {
        std::int32_t mode;
        const char* operation;
        const char* code;
        const char* detail;
    };
    for (const Case& c : {Case{0, "BackupDatabase", "101", "データベースの保存処理を中止しました。"},
                          Case{1, "RestoreDatabase", "201", "データベースの復元処理を中止しました。"}}) {
        SCOPED_TRACE(c.code);
        TBackupRestoreThread job;
        job.Mode = c.mode;
        job.AskMyNumber = 0;
        // other.fdb is not the data file name set in SetUp (qhacc.fdb). Each mode refuses it with
        // its own operation name, code (101 for backup, 201 for restore) and detail.
        job.DatabasePath = (folder_ / "data" / "0001" / "other.fdb").string();
        job.BackupFilePath = BackupFile();
        RunJob(job);
        EXPECT_EQ(job.Success, 0);
        EXPECT_EQ(job.Failed, 1);
        EXPECT_EQ(job.ErrorOperation, c.operation);
        EXPECT_EQ(job.ErrorCode, c.code);
        EXPECT_EQ(job.ErrorMessage, "指定されたファイルはLedrix財務用のデータではありません。");
        EXPECT_EQ(job.ErrorDetail, c.detail);
    }
}

// A restore from a backup cut short is a failed restore, though the engine
// ends it as a service that succeeded.
TEST_F(BackupRestoreThreadTest, ARestoreFromABackupCutShortFails)
{
    TBackupRestoreThread backup;
    backup.Mode = 0;
    backup.DatabasePath = Live();
    backup.BackupFilePath = BackupFile();
    RunJob(backup);
    ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << backup.ErrorDetail;
    // Keeps the first 60% of the backup: a 10 MB file becomes 6 MB, a whole-looking start with no
    // end.
    fs::resize_file(BackupFile(), fs::file_size(BackupFile()) * 60 / 100);

    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
    TBackupRestoreThread restore;
    restore.Mode = 1;
    restore.DatabasePath = Other();
    restore.BackupFilePath = BackupFile();
    RunJob(restore);
    EXPECT_EQ(restore.Success, 0);
    EXPECT_EQ(restore.Failed, 1);
    EXPECT_EQ(restore.ErrorCode, "200");
    // The failure is reported both in the job's code and through the message presenter.
    EXPECT_TRUE(messages_.Shows("データベースのリストアに失敗しました。"));
}

TEST_F(BackupRestoreThreadTest, ModeThreeRestoresOverTheSameDataOnlyAfterItsBackup)
{
    Exec(Live(), "INSERT INTO OPINF (JOBNAME, OPCODE) VALUES ('一', 1)");
    TBackupRestoreThread same;
    same.Mode = 3;
    same.DatabasePath = Live();
    same.BackupFilePath = BackupFile();
    RunJob(same);
    ASSERT_EQ(same.Success, 1);
    // The job fills in the second path itself: in mode 3 the restore target is the live database.
    EXPECT_EQ(same.SecondDatabasePath, Live());
    EXPECT_EQ(Text(Live(), "SELECT COUNT(*) FROM OPINF"), "0");  // restored and cleaned

    // Now the backup fails (the data cannot be read: it is not where the
    // job looks) while an older backup lies at the target: the restore must
    // not follow it, which would make the data anew from the older backup.
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='最新' WHERE REC=1");
    // Moving the database away makes the backup fail while the first run's backup still lies at
    // BackupFile(). The expectation that Live() stays absent proves the restore did not run from
    // that older file.
    const std::string away = Live() + ".away";
    fs::rename(Live(), away);
    TBackupRestoreThread failing;
    failing.Mode = 3;
    failing.DatabasePath = Live();
    failing.BackupFilePath = BackupFile();
    RunJob(failing);
    EXPECT_EQ(failing.Success, 0);
    EXPECT_EQ(failing.Failed, 1);
    EXPECT_FALSE(fs::exists(Live())) << "restored from the older backup";
    // Clears anything made at Live() before putting the real data back, so that the last check
    // reads the 最新 name set before the failed job.
    fs::remove(Live());
    fs::rename(away, Live());
    EXPECT_EQ(Text(Live(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "最新");
}

// Job 2 copies the data into a second file, new or existing, through a
// fresh backup: the second file gets the data without its process history,
// the live data stays as it is. A failed backup leaves the second file alone.
TEST_F(BackupRestoreThreadTest, ModeTwoRestoresIntoTheSecondFileOnlyAfterItsBackup)
{
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='複写元' WHERE REC=1");
    Exec(Live(), "INSERT INTO OPINF (JOBNAME, OPCODE) VALUES ('一', 1)");
    // Made once here; each round below removes only the file, so the first round copies into a new
    // file and the second over an existing one.
    fs::create_directories(fs::path(Other()).parent_path());
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "into a new file");
        fs::remove(Other());
        if (existing)
            dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
        TBackupRestoreThread copy;
        copy.Mode = 2;
        copy.DatabasePath = Live();
        copy.SecondDatabasePath = Other();
        copy.BackupFilePath = BackupFile();
        RunJob(copy);
        ASSERT_EQ(copy.Success, 1) << copy.ErrorMessage << " " << copy.ErrorDetail;
        EXPECT_EQ(copy.Failed, 0);
        EXPECT_EQ(Text(Other(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "複写元");
        EXPECT_EQ(Text(Other(), "SELECT COUNT(*) FROM OPINF"), "0");
        // The live data's own history row is still there after each copy.
        EXPECT_EQ(Text(Live(), "SELECT COUNT(*) FROM OPINF"), "1");
    }

    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='新しい' WHERE REC=1");
    // The backup fails: the data is not where the job looks.
    const std::string away = Live() + ".away";
    // As in mode 3: with the data moved away the backup fails. The second file must still hold the
    // earlier round's 複写元 name, not the 新しい one set just before.
    fs::rename(Live(), away);
    TBackupRestoreThread failing;
    failing.Mode = 2;
    failing.DatabasePath = Live();
    failing.SecondDatabasePath = Other();
    failing.BackupFilePath = BackupFile();
    RunJob(failing);
    // Put back before the checks, so Text and TearDown find the live database in its place.
    fs::rename(away, Live());
    EXPECT_EQ(failing.Failed, 1);
    EXPECT_EQ(Text(Other(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "複写元");
}

// The My Number log switch: a backup with My Number information and a
// restore of one write a log row into the data only when it is on.
TEST_F(BackupRestoreThreadTest, MyNumberLogRowsOnlyWithTheLogSwitch)
{
    ManageMyNumber(Live());
    fs::create_directories(fs::path(Other()).parent_path());
    // Lists the backup (state 6) and restore (state 7) rows as state:process name, in state order,
    // such as "6:保存試験,7:復元試験".
    const auto logRows = [](const std::string& path) {
        return Text(path,
                    "SELECT LIST(R, ',') FROM (SELECT FSTATE || ':' || FPROCNAME AS R FROM MYNUMBER_LOG"
                    " WHERE FSTATE IN (6, 7) ORDER BY FSTATE)");
    };
    for (const std::uint8_t log : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(log));
        // Each round starts with no log rows in the live data and a fresh second copy, so the rows
        // counted are this round's only.
        Exec(Live(), "DELETE FROM MYNUMBER_LOG");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
        ManageMyNumber(Other());
        TBackupRestoreThread backup;
        backup.Mode = 0;
        backup.DatabasePath = Live();
        backup.BackupFilePath = BackupFile();
        backup.USEMYNUMBER = 1;
        backup.LogMyNumber = log;
        backup.ProcessName = "保存試験";
        RunJob(backup);
        ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << " " << backup.ErrorDetail;
        // The job's answer matches the log state a backup writes, 6; a restore answers 7.
        EXPECT_EQ(backup.MyNumberAnswer, 6);
        EXPECT_EQ(logRows(Live()), log == 1 ? "6:保存試験" : "");

        TBackupRestoreThread restore;
        restore.Mode = 1;
        restore.DatabasePath = Other();
        restore.BackupFilePath = BackupFile();
        restore.USEMYNUMBER = 1;
        restore.LogMyNumber = log;
        restore.ProcessName = "復元試験";
        RunJob(restore);
        ASSERT_EQ(restore.Success, 1) << restore.ErrorMessage << " " << restore.ErrorDetail;
        EXPECT_EQ(restore.MyNumberAnswer, 7);
        // The restored data carries the backup's rows and, switched on, the
        // restore's own.
        EXPECT_EQ(logRows(Other()), log == 1 ? "6:保存試験,7:復元試験" : "");
    }
}

TEST_F(BackupRestoreThreadTest, RestoreWithoutMyNumberOverManagingDataIsRefusedUntouched)
{
    ManageMyNumber(Live());
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='元' WHERE REC=1");
    // A file that is no backup. The job refuses before reading it, which the unchanged 元 name and
    // the refusal's own code and text show.
    std::ofstream(BackupFile()) << "not touched";
    TBackupRestoreThread job;
    job.Mode = 1;
    job.DatabasePath = Live();
    job.BackupFilePath = BackupFile();
    // Restoring without My Number information over Live(), whose data manages My Number
    // (ManageMyNumber above).
    job.USEMYNUMBER = 0;
    RunJob(job);
    EXPECT_EQ(job.Failed, 1);
    EXPECT_EQ(job.ErrorOperation, "RestoreDatabase");
    EXPECT_EQ(job.ErrorCode, "200");
    EXPECT_EQ(job.ErrorMessage, "マイナンバー情報を管理しているデータへの復元はおこなえません。");
    EXPECT_EQ(job.ErrorDetail, "データベースの復元処理を中止しました。");
    EXPECT_EQ(Text(Live(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "元");
}

// A backup without My Number information carries use 0 and neither key nor
// value; the live data keeps its settings byte for byte, also when the
// backup fails or raises.
TEST_F(BackupRestoreThreadTest, ExcludedMyNumberStaysInTheLiveDataWhateverTheBackupDoes)
{
    ManageMyNumber(Live());
    // The live settings before any job, for the byte-for-byte comparisons below.
    const std::string before = MyNumberRows(Live());

    TBackupRestoreThread job;
    job.Mode = 0;
    job.DatabasePath = Live();
    job.BackupFilePath = BackupFile();
    job.USEMYNUMBER = 1;
    job.OfferMyNumberChoice = 1;  // the operator is no administrator: excluded
    RunJob(job);
    ASSERT_EQ(job.Success, 1) << job.ErrorMessage << job.ErrorDetail;
    ASSERT_FALSE(messages_.shown.empty());
    // The first message shown tells the operator the backup holds no My Number information.
    EXPECT_EQ(messages_.shown.front().Text, "保存データにマイナンバー情報は含まれません。");
    EXPECT_EQ(MyNumberRows(Live()), before);
    // The job's own use switch is left as set; the exclusion shows only in what the backup file
    // carries.
    EXPECT_EQ(job.USEMYNUMBER, 1);

    TBackupRestoreThread restore;
    restore.Mode = 1;
    restore.AskMyNumber = 0;
    restore.DatabasePath = Other();
    restore.BackupFilePath = BackupFile();
    fs::create_directories(fs::path(Other()).parent_path());
    RunJob(restore);
    ASSERT_EQ(restore.Success, 1) << restore.ErrorMessage << restore.ErrorDetail;
    // The restored copy holds the use setting at 0 and neither key nor value row.
    EXPECT_EQ(MyNumberRows(Other()), "＃USE=0;");

    struct Failure {
        const char* name;
        std::uint8_t method;
        std::string server;
    };
    // The service route fails and reports; the tool route (a server that
    // does not answer) raises out of the step.
    for (const Failure& f : {Failure{"service", 0, ""}, Failure{"tool", 1, "localhost/1"}}) {
        SCOPED_TRACE(f.name);
        TBackupRestoreThread failing;
        failing.Mode = 0;
        failing.Method = f.method;
        failing.ServerName = f.server;
        failing.DatabasePath = Live();
        // A backup file in a folder that does not exist, so both routes fail at writing it.
        failing.BackupFilePath = (folder_ / "missing" / "x.fbk").string();
        failing.USEMYNUMBER = 1;
        failing.OfferMyNumberChoice = 1;
        RunJob(failing);
        EXPECT_EQ(failing.Success, 0);
        EXPECT_EQ(failing.Failed, 1);
        EXPECT_EQ(failing.ErrorCode, "100");
        EXPECT_EQ(failing.ErrorMessage, "データベースの保存に失敗しました。");
        EXPECT_EQ(MyNumberRows(Live()), before);
    }
}

TEST_F(BackupRestoreThreadTest, ValidationOfSoundDataReopensTheOpenCompany)
{
    // Opens the live data as the data module's company database first, so the check below sees
    // whether validation leaves it connected again afterwards.
    ASSERT_TRUE(DM->fnAccDatConnected("", fs::path(Live()).parent_path().string(), false));
    EXPECT_EQ(ValidateDataBase(ServiceProtocolLocal, "", Live()).Verdict, TValidationVerdict::Sound);
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
    EXPECT_TRUE(messages_.shown.empty());
}

// Damaged copies of a company database: whether the validation finds the
// damage itself or the engine cannot even open or read the file, the data
// is not sound.
TEST_F(BackupRestoreThreadTest, ValidationOfDamagedDataIsNeverSound)
{
    std::int64_t pageSize = 0;
    std::int64_t pointerPage = 0;
    {
        // Page size and the first pointer page (type 4, sequence 0) of KAMOKUMST are read from the
        // live copy. Other() below is a fresh copy of the same master, so the page numbers hold
        // there too.
        db::Database database;
        database.Attach(Live(), dbtest::User, dbtest::Password);
        db::Transaction transaction(database);
        transaction.Start();
        db::Query size(database, transaction, "SELECT MON$PAGE_SIZE FROM MON$DATABASE");
        size.Open();
        pageSize = size.FieldByIndex(0).AsInteger();
        db::Query pages(database, transaction,
                        "SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R"
                        " ON R.RDB$RELATION_ID = P.RDB$RELATION_ID"
                        " WHERE R.RDB$RELATION_NAME = 'KAMOKUMST' AND P.RDB$PAGE_TYPE = 4 AND P.RDB$PAGE_SEQUENCE = 0");
        pages.Open();
        ASSERT_FALSE(pages.Eof());
        pointerPage = pages.FieldByIndex(0).AsInteger();
    }
    ASSERT_GT(pageSize, 0);
    const auto overwrite = [&](const std::string& path, std::int64_t page, char fill) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Page n starts at n × page size: with 8192-byte pages, page 3 starts at byte 24576.
        file.seekp(page * pageSize);
        const std::string bytes(static_cast<std::size_t>(pageSize), fill);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    // Five kinds of damage, from damage the validation itself must find to files the engine cannot
    // open or read at all.
    const Damage damages[] = {
        {"a table's pointer page overwritten", [&](const std::string& path) { overwrite(path, pointerPage, 'Z'); }},
        {"the header page wiped", [&](const std::string& path) { overwrite(path, 0, '\0'); }},
        {"the file cut short", [&](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 3); }},
        {"the file missing", [](const std::string& path) { fs::remove(path); }},
        {"a folder in the file's place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // remove_all, since the previous round may have left a folder in the file's place.
        fs::remove_all(Other());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
        // The fresh copy must first validate as sound, so that a Damaged verdict comes from this
        // round's damage alone.
        ASSERT_EQ(ValidateDataBase(ServiceProtocolLocal, "", Other()).Verdict, TValidationVerdict::Sound);
        damage.apply(Other());
        EXPECT_EQ(ValidateDataBase(ServiceProtocolLocal, "", Other()).Verdict, TValidationVerdict::Damaged);
    }
    // Damage is reported only as the verdict; no message is shown to the operator.
    EXPECT_TRUE(messages_.shown.empty());
}

class BackupRestoreServerTest : public BackupRestoreThreadTest {
protected:
    void SetUp() override
    {
        // Base settings first, then the server is started with its login and the settings are
        // switched to the server connection through localhost.
        BackupRestoreThreadTest::SetUp();
        dbtest::TestFirebird::Get().StartServer();
        dbtest::TestFirebird::Get().SetUpServerLogin();
        ConnectionMode = 1;
        SystemDef.HOSTNAME = "localhost";
    }
};

// Through the server: the engine's services over TCP (Method 0) and the
// command-line tool (Method 1 without the file-manager database), each a
// backup and a restore over other data that already exists.
TEST_F(BackupRestoreServerTest, ServiceAndToolRoutesBackUpAndRestoreThroughTheServer)
{
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='サーバー' WHERE REC=1");
    for (const std::uint8_t method : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(method));
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
        // Removed each round, so that the existence check proves this round's backup wrote the
        // file.
        fs::remove(BackupFile());
        TBackupRestoreThread backup;
        backup.Mode = 0;
        backup.Method = method;
        backup.ServerName = "localhost";
        backup.DatabasePath = Live();
        backup.BackupFilePath = BackupFile();
        RunJob(backup);
        ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << " " << backup.ErrorDetail;
        ASSERT_TRUE(fs::exists(BackupFile()));

        TBackupRestoreThread restore;
        restore.Mode = 1;
        restore.Method = method;
        restore.AskMyNumber = 0;
        restore.ServerName = "localhost";
        restore.DatabasePath = Other();
        restore.BackupFilePath = BackupFile();
        RunJob(restore);
        ASSERT_EQ(restore.Success, 1) << restore.ErrorMessage << " " << restore.ErrorDetail;
        EXPECT_EQ(Text(Other(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "サーバー");
    }
}

TEST_F(BackupRestoreServerTest, RestoreOverDataInUseIsRefused)
{
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
    TBackupRestoreThread backup;
    backup.Mode = 0;
    backup.ServerName = "localhost";
    backup.DatabasePath = Live();
    backup.BackupFilePath = BackupFile();
    RunJob(backup);
    ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << " " << backup.ErrorDetail;

    // Holds an attachment through the server to the restore target for the rest of the test. The
    // restore is refused with 202 and the backup file is left in place.
    db::Database other;  // another operator's program
    other.Attach(db::ConnectionString("localhost", Other()), dbtest::User, dbtest::Password);
    TBackupRestoreThread restore;
    restore.Mode = 1;
    restore.AskMyNumber = 0;
    restore.ServerName = "localhost";
    restore.DatabasePath = Other();
    restore.BackupFilePath = BackupFile();
    RunJob(restore);
    EXPECT_EQ(restore.Failed, 1);
    EXPECT_EQ(restore.ErrorCode, "202");
    EXPECT_EQ(restore.ErrorMessage, "このデータは、他のオペレータが使用中のため復元処理を行うことが出来ません。");
    EXPECT_TRUE(fs::exists(BackupFile()));
}

// The server route with the file-manager database: the backup travels
// between the server's temporary folder in SYSDIR and this machine as a
// FILETRANS row, written and read there by the server's own functions.
class FileManRouteTest : public BackupRestoreServerTest {
protected:
    void SetUp() override
    {
        BackupRestoreServerTest::SetUp();
        // The module takes the system database's folder as its data root; the server's temporary
        // folder is set under the same sys folder at the end of SetUp.
        dbtest::InstallFileProcModule(folder_ / "sys" / SysDbFileName);
        FileMan() = dbtest::CopyMasterFile(dbtest::BaseMaster(dbupdate::BaseSchema::FileManager),
                                           folder_ / "sys" / FileManDbFileName)
                        .string();
        // The file-manager database gets the FILETRANS declarations, and the system database is
        // created and given the file procedures. Both must exist before the data module connects
        // to the system database below.
        dbtest::Declare(FileMan(), LEDRIX_FILETRANSFER_SQL);
        // The system database with the file procedures, through which the
        // transfer removes its server file.
        {
            db::Database database;
            dbtest::CreateTestDatabase(database, (folder_ / "sys" / SysDbFileName).string());
        }
        dbtest::Declare((folder_ / "sys" / SysDbFileName).string(), LEDRIX_FILEPROC_SQL);
        // A failed connection stops the test here, before any job runs against a half-prepared
        // route.
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        SystemDef.ServerTempDir = (folder_ / "sys" / "temp").string();
    }
    std::string& FileMan() { return fileMan_; }
    std::string Rows() { return Text(fileMan_, "SELECT COUNT(*) FROM FILETRANS"); }

    TBackupRestoreThread& Job(std::uint8_t mode, const std::string& database)
    {
        // Replaces the previous job, so a reference from an earlier Job call is good only until
        // the next call. Method 1 with the file-manager database set up takes the FILETRANS route.
        job_ = std::make_unique<TBackupRestoreThread>();
        job_->Mode = mode;
        job_->Method = 1;
        job_->AskMyNumber = 0;
        job_->ServerName = "localhost";
        job_->DatabasePath = database;
        job_->BackupFilePath = BackupFile();
        return *job_;
    }

private:
    std::string fileMan_;
    std::unique_ptr<TBackupRestoreThread> job_;
};

TEST_F(FileManRouteTest, BackupAndRestoreTravelThroughTheFileManagerDatabase)
{
    Exec(Live(), "UPDATE ACCDEF1 SET SHOUGOU='転送' WHERE REC=1");
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
    // A quote in the server's folder travels as a parameter.
    SystemDef.ServerTempDir = (folder_ / "sys" / "tmp'q").string();
    TBackupRestoreThread& backup = Job(0, Live());
    RunJob(backup);
    ASSERT_EQ(backup.Success, 1) << backup.ErrorMessage << " " << backup.ErrorDetail;
    ASSERT_GT(fs::file_size(BackupFile()), 0u);
    // After the transfer, the server's copy is removed and the FILETRANS table holds no rows.
    EXPECT_FALSE(fs::exists(FileManServerFile())) << "the copy of the data stayed on the server";
    EXPECT_EQ(Rows(), "0");

    TBackupRestoreThread& restore = Job(1, Other());
    RunJob(restore);
    ASSERT_EQ(restore.Success, 1) << restore.ErrorMessage << " " << restore.ErrorDetail;
    EXPECT_EQ(Text(Other(), "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"), "転送");
    EXPECT_FALSE(fs::exists(FileManServerFile()));
    EXPECT_TRUE(fs::exists(BackupFile()));
    EXPECT_EQ(Rows(), "0");
    // The job leaves the file-manager connection closed and shows no messages.
    EXPECT_FALSE(DM->IBFileMan.Connected());
    EXPECT_TRUE(messages_.shown.empty());
}

// The file size this process may write, lowered for a scope: a write past
// it fails (EFBIG, the signal ignored) as a write onto a full disk does.
class FileSizeLimit final {
public:
    // Saves the current limit and ignores SIGXFSZ, so that a write past the limit returns EFBIG
    // rather than ending the process. The destructor puts back the limit and then the handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    // Not copyable, so the saved limit and handler are put back exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limit and SIGXFSZ handler in force before construction.
    rlimit saved_{};
    void (*signal_)(int) = SIG_DFL;
};

// A save through the server over an old backup here that cannot be written
// whole: the old backup stays as it was, and no part of the new one lies
// beside it.
TEST_F(FileManRouteTest, ABackupThatCannotBeWrittenWholeKeepsTheOldOne)
{
    const std::string old = "an older backup of the data set";
    fs::create_directories(fs::path(BackupFile()).parent_path());
    std::ofstream(BackupFile(), std::ios::binary) << old;
    TBackupRestoreThread& backup = Job(0, Live());
    {
        // 32 KiB for this process's writes. The scope ends before the checks, so reading the file
        // back and listing the folder run under the old limit.
        const FileSizeLimit full(32 * 1024);
        RunJob(backup);
    }
    EXPECT_EQ(backup.Failed, 1);
    EXPECT_EQ(backup.ErrorCode, "102");
    std::ifstream in(BackupFile(), std::ios::binary);
    EXPECT_EQ(old, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
        << "the old backup stays until a new one stands whole";
    // Only save.fbk may be in the backup folder, with no part-written new file beside it.
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(BackupFile()).parent_path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"save.fbk"}, beside);
    EXPECT_EQ(Rows(), "0");
}

// The server's functions reach only its data folders: a temporary folder
// elsewhere fails the transfer with the server's reason, and nothing is
// written there.
TEST_F(FileManRouteTest, ServerFilesOutsideTheDataFoldersAreRefused)
{
    // A temporary folder outside the data folders the server's functions may reach.
    const fs::path outside = folder_ / "outside";
    SystemDef.ServerTempDir = outside.string();
    TBackupRestoreThread& backup = Job(0, Live());
    RunJob(backup);
    EXPECT_EQ(backup.Failed, 1);
    EXPECT_EQ(backup.ErrorCode, "102");
    EXPECT_EQ(backup.ErrorMessage, "バックアップファイルの転送処理（qhfileman.fdb）に失敗しました。");
    // The detail carries the server's own reason text.
    EXPECT_NE(backup.ErrorDetail.find("outside the data folders"), std::string::npos) << backup.ErrorDetail;
    EXPECT_FALSE(fs::exists(BackupFile()));
    // The engine's own backup service wrote the server file there; the
    // restore must not write it again.
    const fs::path serverFile = outside / ("qhacc." + std::to_string(SystemDef.OPCODE));
    fs::remove(serverFile);

    // Any file at BackupFile() will do; the restore fails with 203, leaves it in place and does
    // not write the server file again.
    std::ofstream(BackupFile(), std::ios::binary) << "not a backup";
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), Other());
    TBackupRestoreThread& restore = Job(1, Other());
    RunJob(restore);
    EXPECT_EQ(restore.Failed, 1);
    EXPECT_EQ(restore.ErrorCode, "203");
    EXPECT_FALSE(fs::exists(serverFile));
    EXPECT_EQ(Rows(), "0");
    EXPECT_TRUE(fs::exists(BackupFile()));
}

}  // namespace
