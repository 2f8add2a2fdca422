// Updates killed part-way, the way a power cut, a closed terminal or the
// out-of-memory killer ends them: real processes, killed with SIGKILL at a
// statement that the tool's log shows reached.

#include "CompanyUpdateTestSupport.h"
#include "SchemaTestSupport.h"
#include "UpdateTestSupport.h"

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/runner/IsqlRunner.h"
#include "dbupdate/runner/UpdateBackupJournal.h"
#include "dbupdate/runner/UnitRollback.h"
#include "foundation/program/SystemDef.h"
#include "platform/ChildProcess.h"
#include "platform/PeerProcess.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace updtest;
using namespace std::chrono_literals;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Alive(pid_t pid)
{
    // A zombie is gone for this purpose: it runs no more statements.
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const auto state = stat.rfind(") ");
    return state != std::string::npos && stat[state + 2] != 'Z';
}

// The first child of a process (its isql-fb), 0 while it has none.
pid_t FirstChild(pid_t pid)
{
    std::istringstream children(
        FileText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    pid_t child = 0;
    children >> child;
    return child;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class InterruptedUpdateTest : public UpdateDbTest {
protected:
    // The processes these tests kill, and every process that uses the
    // databases while one of them may run: a root of their own
    // (TestFirebird::PeerRoot says why). This process attaches only while
    // none of them runs.
    proc::ChildOptions Environment() const
    {
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().PeerRoot().string())
            .SetEnv("ISC_USER", dbtest::User)
            .SetEnv("ISC_PASSWORD", dbtest::Password);
        return options;
    }
    // The updates of the company data up to a version, in a process of
    // their own.
    std::vector<std::string> UpdaterArguments(const std::string& to) const
    {
        return {LEDRIX_UPDATE_RUNNER, SystemDef.DataDir, folder_.string(), to};
    }
};

// An isql-fb that updates the version row and then waits for more input
// from a pipe this object keeps open, holding the row's lock until it is
// killed.
class RowHold final {
public:
    RowHold(const std::string& database, const std::string& folder, proc::ChildOptions options)
        : fifo_(fs::path(folder) / "row-hold.fifo")
    {
        fs::remove(fifo_);
        if (::mkfifo(fifo_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + fifo_.string());
        isql_ = std::make_unique<proc::ChildProcess>(
            std::vector<std::string>{"isql-fb", "-q", "-i", fifo_.string(), database}, std::move(options));
        isql_->Start();
        // Opening for reading and writing does not wait for the reader.
        fd_ = ::open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error("open " + fifo_.string());
        const std::string script = "UPDATE ACCVERSION SET MEMO = MEMO WHERE REC = 1;\n";
        if (::write(fd_, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
            throw std::runtime_error("write " + fifo_.string());
    }
    ~RowHold()
    {
        try {
            isql_->Kill();
        } catch (...) {
        }
        ::close(fd_);
        std::error_code ignored;
        fs::remove(fifo_, ignored);
    }
    RowHold(const RowHold&) = delete;
    RowHold& operator=(const RowHold&) = delete;

private:
    fs::path fifo_;
    std::unique_ptr<proc::ChildProcess> isql_;
    int fd_ = -1;
};

// Whether another transaction holds the version row: an update that would
// wait fails at once without waiting. Asked by an isql-fb of the holder's
// root, since only a process of that root sees its transactions; it ends
// before any kill.
bool RowIsHeld(const std::string& database, const std::string& folder, proc::ChildOptions options)
{
    const fs::path script = fs::path(folder) / "row-held.sql";
    const fs::path output = fs::path(folder) / "row-held.out";
    std::ofstream(script, std::ios::trunc) << "SET TRANSACTION READ COMMITTED NO WAIT;\n"
                                              "UPDATE ACCVERSION SET MEMO = MEMO WHERE REC = 1;\n"
                                              "ROLLBACK;\n";
    options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    const proc::ExitStatus ended =
        proc::RunAndWait({"isql-fb", "-q", "-b", "-i", script.string(), database}, std::move(options), 60s);
    const std::string text = FileText(output);
    if (ended.Succeeded())
        return false;
    // Any other failure is no answer.
    if (text.find("conflict") == std::string::npos && text.find("deadlock") == std::string::npos)
        throw std::runtime_error("cannot tell whether the row is held: " + ended.Describe() + "\n" + text);
    return true;
}

struct KillCase {
    const char* name;
    const char* statement;  // killed once the tool's log shows it
    bool toolToo;           // the tool is killed with the updater
    const char* to;         // the run's last version, from 8.0.0
    const char* undone;     // the versions the message names as interrupted
    bool holdTheStamp;      // a second attachment holds the stamp's row
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateKillTest : public InterruptedUpdateTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(UpdateKillTest, TheNextStartPutsTheDatabaseBackAndARerunSucceeds)
{
    const KillCase& c = GetParam();
    const std::string database = companytest::CopyCompanyMaster(companytest::CompanyMaster("8.0.0"), SystemDef.DataDir);
    const std::vector<std::string> before = companytest::DatabaseShape(database);

    // The stamp is the last statement of the unit's script: on a busy
    // machine the tool can be past it and gone before a poll sees it in the
    // log. Another isql-fb holds the stamp's row from before the run, so the
    // tool waits at that very statement. The hold is a process of its own,
    // killed with the others: a process that shares the engine's lock table
    // with a killed one may find it held for good, and this one must not.
    // This process attaches again once all of them have ended.
    std::optional<RowHold> stampHold;
    if (c.holdTheStamp) {
        stampHold.emplace(database, SystemDef.TempDir, Environment());
        ASSERT_TRUE(WaitFor([&] { return RowIsHeld(database, SystemDef.TempDir, Environment()); }, 60s))
            << "the stamp's row was never held";
    }
    proc::ChildProcess updater(UpdaterArguments(c.to), Environment());
    updater.Start();
    pid_t tool = 0;
    const auto reached = [&](const char* statement) {
        return WaitFor(
            [&] {
                tool = FirstChild(updater.Pid());
                return tool != 0 && FileText(LogPath()).find(statement) != std::string::npos;
            },
            120s);
    };
    ASSERT_TRUE(reached(c.statement)) << c.statement << " never reached";
    // Held where the log shows it, then the kill.
    ::kill(tool, SIGSTOP);
    if (c.toolToo)
        ::kill(tool, SIGKILL);
    ::kill(updater.Pid(), SIGKILL);
    EXPECT_EQ(testsupport::WaitBounded(updater, "the updater killed at its statement", testsupport::EndLimit).signal,
              SIGKILL);
    // The tool dies with the updater, and runs nothing more.
    const bool toolEnded = WaitFor([&] { return !Alive(tool); }, 5s);
    EXPECT_TRUE(toolEnded);
    if (!toolEnded) {
        ::kill(tool, SIGKILL);
        EXPECT_TRUE(WaitFor([&] { return !Alive(tool); }, 5s)) << "the tool outlived its kill";
    }
    stampHold.reset();

    EXPECT_TRUE(RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase));
    EXPECT_EQ(companytest::DatabaseShape(database), before);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text,
              std::string("Ver ") + c.undone +
                  "のデータベース更新が中断されていたため、更新前のデータベースに戻しました。\r" + database);
    for (const auto& entry : fs::directory_iterator(SystemDef.TempDir))
        EXPECT_NE(entry.path().filename().string().rfind(UnitCopyPrefix, 0), 0u) << entry.path();
    // Nor the killed run's script, whose CONNECT line carries the login,
    // nor the tool's log of it.
    EXPECT_FALSE(fs::exists(UpdateScriptPath()));
    EXPECT_FALSE(fs::exists(UpdateLogPath()));

    EXPECT_EQ(testsupport::RunBounded(UpdaterArguments(c.to), Environment()).code, 0);
    schematest::Session session(database);
    EXPECT_EQ(session.Line("SELECT MAJOR || '.' || MINOR1 || '.' || MINOR2 FROM ACCVERSION WHERE REC=1"), c.to);
    // The data steps of 8.0.2 after its script ran too.
    EXPECT_EQ(session.Line("SELECT COUNT(*) FROM KAMOKU_KOSEI_GROUP"), "12");
    EXPECT_EQ(session.Line("SELECT COUNT(*) FROM NAVIGORE_YOJITU_HYOKARULE"), "12");
}

// The first statement of the unit, one amid its tables, and its version
// stamp, after which only the unit's data steps would be left; and a run of
// three units killed in its third, the two before it complete and stamped,
// which goes back to the database before the run, not to a state between
// its units.
INSTANTIATE_TEST_SUITE_P(
    AtStatementsOfAUnit, UpdateKillTest,
    ::testing::Values(
        KillCase{"FirstStatementUpdaterAlone", "CREATE TABLE JOBCONTROL2", false, "8.0.2", "8.0.2", false},
        KillCase{"AmidItsTablesWithTheTool", "CREATE TABLE KAMOKU_KOSEI_GROUP", true, "8.0.2", "8.0.2", false},
        KillCase{"AtTheStampUpdaterAlone", "UPDATE ACCVERSION SET MAJOR=8", false, "8.0.2", "8.0.2", true},
        KillCase{"InTheThirdUnitOfARunUpdaterAlone", "KURIKOSI1 = TAXDEFUH", false, "9.0.0", "8.0.2～9.0.0", false}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// An update killed while it copies the database, before the journal marks
// the copy, leaves a copy nothing names; the next start removes it, and
// the rerun leaves no copy behind. The updater dies at its first write into
// the copy.
TEST_F(InterruptedUpdateTest, ACopyKilledBeforeItsJournalGoesAtTheNextStart)
{
    const std::string database = companytest::CopyCompanyMaster(companytest::CompanyMaster("8.0.0"), SystemDef.DataDir);
    const std::vector<std::string> before = companytest::DatabaseShape(database);
    std::vector<std::string> arguments = UpdaterArguments("8.0.2");
    arguments.push_back("--killed-at-copy");
    const proc::ExitStatus killed = testsupport::RunBounded(arguments, Environment(), testsupport::RunLimit,
                                                            "the updater run with --killed-at-copy");
    ASSERT_TRUE(killed.KilledBySignal()) << "the update ended before its copy: " << killed.Describe();
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(SystemDef.TempDir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(UnitCopyPrefix))
            copies.push_back(entry.path());
    }
    // Begun and named by nothing.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].extension(), UnitFileCopySuffix);
    EXPECT_GT(fs::file_size(copies[0]), 0u);

    EXPECT_TRUE(RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase));
    EXPECT_FALSE(fs::exists(copies[0]));
    EXPECT_EQ(companytest::DatabaseShape(database), before);
    EXPECT_EQ(testsupport::RunBounded(UpdaterArguments("8.0.2"), Environment()).code, 0);
    for (const auto& entry : fs::directory_iterator(SystemDef.TempDir))
        EXPECT_NE(entry.path().filename().string().rfind(UnitCopyPrefix, 0), 0u) << entry.path();
}

// A copy whose journal is damaged (cut before its end) is never put back
// over the database, nor removed as one that nothing names: the journal is
// renamed aside and named, and the copy stays for the user.
TEST_F(InterruptedUpdateTest, ACopyWithADamagedJournalIsNamedAndKept)
{
    const std::string database = companytest::CopyCompanyMaster(companytest::CompanyMaster("8.0.0"), SystemDef.DataDir);
    const std::vector<std::string> before = companytest::DatabaseShape(database);
    const fs::path copy = fs::path(SystemDef.TempDir) / (std::string(UnitCopyPrefix) + "Dmg001" + UnitFileCopySuffix);
    fs::copy_file(database, copy);
    std::ofstream(copy.string() + ".journal") << "-\n" << database << "\n8.0.2\n";
    messages_.shown.clear();

    RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(copy.string() + ".journal")) << "renamed aside";
    ASSERT_EQ(1u, messages_.shown.size());
    EXPECT_NE(std::string::npos, messages_.shown[0].Text.find("記録が途中で切れています"));
    EXPECT_EQ(companytest::DatabaseShape(database), before);
    // Nor at the next start, whose journal is the one renamed aside.
    RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase);
    EXPECT_TRUE(fs::exists(copy));
}

// A copy an interrupted update left goes back over the database only while
// this program holds the data file: with another program holding it, the
// start says so and changes nothing, the copy stays, and it goes back at a
// start that finds the data free.
TEST_F(InterruptedUpdateTest, ALeftCopyWaitsWhileAnotherProgramHoldsTheData)
{
    const std::string database = companytest::CopyCompanyMaster(companytest::CompanyMaster("8.0.0"), SystemDef.DataDir);
    const std::vector<std::string> before = companytest::DatabaseShape(database);
    const fs::path copy = fs::path(SystemDef.TempDir) / (std::string(UnitCopyPrefix) + "Held01" + UnitFileCopySuffix);
    fs::copy_file(database, copy);
    std::ofstream(copy.string() + ".journal") << "-\n" << database << "\n8.0.2\nend\n";
    // What the interrupted unit did to the database.
    schematest::Session(database).Exec("CREATE TABLE HALF_DONE (REC INTEGER)");
    const std::vector<std::string> halfDone = companytest::DatabaseShape(database);
    ASSERT_NE(halfDone, before);
    messages_.shown.clear();
    {
        testing_support::PeerProcess holder(DATA_FILE_LOCK_HOLD_PATH, {database});
        ASSERT_EQ("held", holder.ReadLine());
        EXPECT_FALSE(RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase));
        ASSERT_EQ(1u, messages_.shown.size());
        EXPECT_EQ("Ver 8.0.2のデータベース更新を行えません。\rこのデータは他のオペレータが使用中です。",
                  messages_.shown[0].Text);
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_TRUE(fs::exists(copy.string() + ".journal"));
    }
    EXPECT_EQ(companytest::DatabaseShape(database), halfDone);
    messages_.shown.clear();
    EXPECT_TRUE(RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase));
    EXPECT_EQ(companytest::DatabaseShape(database), before);
    EXPECT_FALSE(fs::exists(copy));
}

// The update dialog's run killed after its backup of the books: the start
// that puts the database back removes that backup when it is the run's
// leftover, and never when the run was about to restore it over the data
// (it may then be all that is left of the books), nor a file that has taken
// its name since (another run's backup, kept as the only good copy).
struct LeftBackupCase {
    const char* name;
    const char* dieAt;   // update-run-peer's named call
    bool replacedSince;  // another file stands at the backup's name
    bool backupStays;
};

void PrintTo(const LeftBackupCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeftBackupTest : public InterruptedUpdateTest, public ::testing::WithParamInterface<LeftBackupCase> {};

TEST_P(LeftBackupTest, TheStartThatPutsTheDataBackRemovesOnlyTheRunsOwnBackup)
{
    const LeftBackupCase& c = GetParam();
    const std::vector<std::string> versions = RegisteredAccountingUpdateVersions();
    const std::string database =
        companytest::CopyCompanyMaster(companytest::CompanyMaster(versions.at(versions.size() - 3)), SystemDef.DataDir);
    const std::vector<std::string> before = companytest::DatabaseShape(database);
    const proc::ExitStatus killed =
        testsupport::RunBounded({LEDRIX_UPDATE_RUN_PEER, folder_.string(), c.dieAt}, Environment(),
                                testsupport::RunLimit, std::string("the update run killed at ") + c.dieAt);
    ASSERT_TRUE(killed.KilledBySignal()) << "the run ended before its named call: " << killed.Describe();
    const fs::path backup = fs::path(SystemDef.TempDir) / UpdateBackupFileName;
    ASSERT_TRUE(fs::is_regular_file(backup));
    if (c.replacedSince) {
        const fs::path other = fs::path(SystemDef.TempDir) / "other.fbk";
        fs::copy_file(backup, other);
        fs::rename(other, backup);
    }

    messages_.shown.clear();
    EXPECT_TRUE(RecoverInterruptedUnits(TUpdateTarget::CompanyDatabase));
    EXPECT_EQ(companytest::DatabaseShape(database), before);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(fs::exists(backup), c.backupStays);
    for (const auto& entry : fs::directory_iterator(SystemDef.TempDir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.rfind(UnitCopyPrefix, 0), 0u) << name;
        EXPECT_FALSE(name.ends_with(".journal")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(AtNamedCallsOfARun, LeftBackupTest,
                         ::testing::Values(LeftBackupCase{"AfterItsFirstUpdate", "step", false, false},
                                           LeftBackupCase{"AfterItsFirstUpdateTheNameTakenSince", "step", true, true},
                                           LeftBackupCase{"AsTheRestoreAfterAFailureBegins", "restore", false, true}),
                         [](const ::testing::TestParamInfo<LeftBackupCase>& info) {
                             return std::string(info.param.name);
                         });

// A build of the database tool killed part-way leaves nothing at the
// database's place, and a rerun builds it.
TEST_F(InterruptedUpdateTest, AKilledToolBuildLeavesNothingARerunStumblesOver)
{
    const fs::path target = folder_ / "fileman";
    const fs::path database = target / "qhfileman.fdb";
    const std::vector<std::string> arguments{LEDRIX_DBTOOL, "fileman", target.string(), "--sql", LEDRIX_SQL_DIR};
    proc::ChildProcess build(arguments, Environment());
    build.Start();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(database.string() + ".building"); }, 60s));
    ::kill(build.Pid(), SIGKILL);
    testsupport::WaitBounded(build, "the killed build of the database tool", testsupport::EndLimit);
    EXPECT_FALSE(fs::exists(database));

    EXPECT_EQ(testsupport::RunBounded(arguments, Environment()).code, 0);
    EXPECT_TRUE(fs::exists(database));
    EXPECT_FALSE(fs::exists(database.string() + ".building"));
}

}  // namespace
