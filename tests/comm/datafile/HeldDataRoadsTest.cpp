// Every road of this program into a company's data file, tried while a
// second installation on the same computer (its own home and Firebird root,
// whose engine knows nothing of this one's) has the data open: each is
// refused before this program's engine or one of its tools opens the file,
// the other program's file keeps its inode and its bytes, its in-use mark
// stays, and the other program goes on reading its data.

#include "dataselect/DataListStoreFixture.h"

#include "comm/datafile/DataComparison.h"
#include "comm/datafile/TransferDataFile.h"
#include "dataselect/DataListAccess.h"
#include "dbupdate/accounting/JournalPostingMend.h"
#include "dbupdate/apply/SchemaBuilder.h"
#include "dbupdate/runner/UnitRollback.h"
#include "foundation/backup/DatabaseBackup.h"
#include "platform/IniFile.h"
#include "platform/PeerProcess.h"
#include "support/FileAsHeld.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/Database.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::PeerProcess;

// The other installation's program starts an engine of its own, its
// Firebird root laid out first (a copy of the engine's modules, as every
// installation has), which a busy machine may take a while over; without
// that root both programs would share one engine's locks and the fault
// would not show.
constexpr std::chrono::seconds PeerAnswerWithin{60};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using testsupport::FileAsHeld;

class HeldDataRoadsTest : public datalisttest::DataListStoreTest {
protected:
    void SetUp() override
    {
        DataListStoreTest::SetUp();
        SystemDef.TempDir = (folder_ / "temp").string();
        fs::create_directories(SystemDef.TempDir);
        fs::create_directories(Held());
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), DataFile());
        // A backup of other books, to restore from.
        fs::create_directories(folder_ / "spare");
        dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), folder_ / "spare" / "qhacc.fdb");
        ASSERT_TRUE(BackupFDB(ServiceProtocolLocal, "", (folder_ / "spare" / "qhacc.fdb").string(), Backup(), true));
        InstallDataModuleServices(*DM);
    }
    void TearDown() override
    {
        other_.reset();
        DataListStoreTest::TearDown();
    }
    fs::path Held() const { return folder_ / "data" / "0001"; }
    fs::path DataFile() const { return Held() / "qhacc.fdb"; }
    std::string Backup() const { return (folder_ / "spare.fbk").string(); }
    std::string Mark(const char* key) const
    {
        return IniFile((Held() / "qhacc.ini").string()).ReadString("DATASTS", key, "");
    }

    // The other home's program opens the data, marked in use, and keeps it
    // open.
    void OpenedInTheOtherHome()
    {
        const ScopedEnv computer("LEDRIX_COMPUTERNAME", "vm");
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        other_ = std::make_unique<PeerProcess>(
            LEDRIX_DATA_OPEN_PEER, std::vector<std::string>{(folder_ / "other-home").string(), Held().string(), "7"});
        ASSERT_EQ("open", other_->ReadLine(PeerAnswerWithin));
        ASSERT_EQ("2", Mark("STATUS"));
        ASSERT_EQ("7", Mark("OPCODE"));
    }

    std::unique_ptr<PeerProcess> other_;
};

// Two engines in one file wait on each other for good: a road that goes
// in beside the other program may never come back. The watch ends the test
// process once a road is not back within its bound, saying which road it
// waited for; the other program, its input gone, closes and ends.
class RoadWatch final {
public:
    RoadWatch(const char* road, std::chrono::seconds bound)
        : thread_([this, road, bound] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, bound, [this] { return done_; })) {
                  std::fprintf(stderr, "the road \"%s\" was not refused within %lld s; the test ends here\n", road,
                               static_cast<long long>(bound.count()));
                  std::_Exit(1);
              }
          })
    {}
    ~RoadWatch()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    RoadWatch(const RoadWatch&) = delete;
    RoadWatch& operator=(const RoadWatch&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// Each road answers whether it refused, in its own terms.
struct Road {
    const char* name;
    std::function<bool()> refused;
};

TEST_F(HeldDataRoadsTest, EveryRoadIntoDataAnotherInstallationHasOpenIsRefusedAndTheFileStays)
{
    ASSERT_NO_FATAL_FAILURE(OpenedInTheOtherHome());
    const std::string file = DataFile().string();
    const TDataFileLogin login{"", dbtest::User, dbtest::Password};
    const std::string copyBackup = (folder_ / "copy.fbk").string();
    SystemDef.DataDir = Held().string();
    SystemDef.HOSTNAME.clear();
    const fs::path script = folder_ / "touch.sql";
    std::ofstream(script) << "UPDATE ACCDEF1 SET SHOUGOU = 'x' WHERE REC = 1;\nCOMMIT;\n";

    const std::vector<Road> roads{
        {"an attach of the db layer",
         [&] {
             try {
                 db::Database database;
                 database.Attach(file, dbtest::User, dbtest::Password);
             } catch (const db::DataInUseError& error) {
                 return error.File() == file;
             }
             return false;
         }},
        {"the transfer's read of the merged settings",
         [&] { return !TTransferDataFile(login, Held().string()).ReadMergedDataSettings(); }},
        {"the transfer's write of the cloud state",
         [&] { return !TTransferDataFile(login, Held().string()).WriteCloudState(StrToDateTime("2026/01/02"), true); }},
        {"the comparison before a receive replaces the data",
         [&] {
             TDataComparison comparison;
             comparison.Consent = [](const std::string&, const std::vector<std::string>&) { return true; };
             TDataInfomationRec source;
             source.SHOUGOU = "東京商事";
             source.KISHU = "2024/04/01";
             source.KIMATU = "2025/03/31";
             return !comparison.CompareWithTrailerInfo(DM->ServerFileOperations, DM->IBDatabaseDAT, "復元", source,
                                                       Held().string());
         }},
        {"the journal posting mend",
         [&] {
             try {
                 accupdate::MendJournalPosting();
             } catch (const db::DataInUseError&) {
                 return true;
             }
             return false;
         }},
        {"a guarded update unit",
         [&] {
             return RunGuardedUnit(TUpdateTarget::CompanyDatabase, "15.0.0", [] { return UpdateResultOk; }) ==
                    UpdateResultScriptError;
         }},
        {"an isql-fb script",
         [&] {
             try {
                 dbupdate::RunSchemaScript(file, script, {});
             } catch (const db::DataInUseError&) {
                 return true;
             }
             return false;
         }},
        {"the engine's backup service",
         [&] { return !BackupFDB(ServiceProtocolLocal, "", file, copyBackup, true) && !fs::exists(copyBackup); }},
        {"the engine's restore service over the data",
         [&] { return !RestoreFDB(ServiceProtocolLocal, "", file, Backup(), true); }},
        {"a gbak backup",
         [&] {
             try {
                 BackupFDBTool("", file, copyBackup, true);
             } catch (const TBackupToolError& error) {
                 return std::string(error.what()).find("使用中") != std::string::npos && !fs::exists(copyBackup);
             }
             return false;
         }},
        {"a gbak restore over the data", [&] { return !RestoreFDBTool("", file, Backup(), true); }},
        {"a validation", [&] { return ValidateDataBase(ServiceProtocolLocal, "", file).InUse; }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::string held = FileAsHeld(DataFile());
        const std::string mark = Bytes(Held() / "qhacc.ini");
        bool refused = false;
        {
            const RoadWatch watch(road.name, std::chrono::seconds(120));
            refused = road.refused();
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(held, FileAsHeld(DataFile()));
        EXPECT_EQ(mark, Bytes(Held() / "qhacc.ini"));
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    }
    // The roads that tell the user say why in the program's in-use words.
    EXPECT_TRUE(presenter.Shows("他のオペレータが使用中"));

    // The other program still has its books.
    ASSERT_TRUE(other_->WriteLine("read"));
    EXPECT_EQ("read " + Mark("SHOUGOU"), other_->ReadLine(PeerAnswerWithin));
}

// This program's own hold lets its own steps through: data it holds is
// attached, backed up and checked by its tools as before.
TEST_F(HeldDataRoadsTest, DataThisProgramHoldsStaysOpenToItsOwnRoads)
{
    const std::string file = DataFile().string();
    const std::optional<platform::DataFileLock> own = platform::DataFileLock::Take(file);
    ASSERT_TRUE(own && own->Held());
    const TDataFileLogin login{"", dbtest::User, dbtest::Password};
    EXPECT_TRUE(TTransferDataFile(login, Held().string()).ReadMergedDataSettings());
    const std::string copyBackup = (folder_ / "copy.fbk").string();
    EXPECT_TRUE(BackupFDBTool("", file, copyBackup, true));
    EXPECT_TRUE(fs::exists(copyBackup));
    EXPECT_EQ(TValidationVerdict::Sound, ValidateDataBase(ServiceProtocolLocal, "", file).Verdict);
    // Its hold goes on after its roads ended.
    EXPECT_EQ(platform::DataFileHolder::ThisProcess, platform::DataFileLock::Test(file));
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

}  // namespace
