/*
 * Tests TServerFileOperations. In mode 0 it works on local files, in modes 1 and 2 it goes through
 * file procedures declared in the system database, and in mode 3 it does nothing. The fixture
 * points SystemDef at the test's own folder. UseServer installs the procedure module, creates and
 * declares the system database in SYSDIR, starts a Firebird server and switches to mode 1 on the
 * loopback host. The server tests check several things. Every path leading out of the data folders
 * is refused and reported through the presenter, while files simply missing inside answer false
 * silently. A call opens the system database only while it runs. Symbolic links, a folder swapped
 * mid-copy and a database declared above the data root take nothing out. Messages are counted
 * through presenter.shown, so each test counts from an empty list or clears it.
 */
#include "foundation/data/DataModule.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/FileProcModule.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

// Parent folders are created first. The stream is a temporary, so the text is flushed and the file
// closed by the end of the statement. Binary mode writes the bytes unchanged.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A system database in SYSDIR with the file procedures declared, the module
// installed in the test root's UDR folder.
class ServerFilesTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        SystemDef.HOSTNAME.clear();
        // The log folder is created here, while the test that never calls UseServer creates SYSDIR
        // itself.
        SystemDef.LogDir = (folder_ / "log").string();
        fs::create_directories(SystemDef.LogDir);
        SystemDef.SYSDIR = (folder_ / "sys").string();
        ConnectionMode = 0;
        AppTerminating = false;
        DM = std::make_unique<TDM>();
    }
    void TearDown() override
    {
        DM.reset();
        SystemDef = saved_;
        ConnectionMode = savedMode_;
    }
    // Installs the module and declares the procedures; starts the server.
    void UseServer()
    {
        TestFirebird& firebird = TestFirebird::Get();
        // The block below closes this test's attachment to the new database before the procedures
        // are declared and the server starts.
        InstallFileProcModule(Sys() / "qhaccdef.fdb");
        fs::create_directories(Sys());
        {
            db::Database database;
            CreateTestDatabase(database, (Sys() / "qhaccdef.fdb").string());
        }
        Declare((Sys() / "qhaccdef.fdb").string(), LEDRIX_FILEPROC_SQL);
        firebird.StartServer();
        // From here on, calls made with mode 1 go to the server at 127.0.0.1.
        ConnectionMode = 1;
        SystemDef.HOSTNAME = "127.0.0.1";
    }
    fs::path Sys() const { return folder_ / "sys"; }

    RecordingMessagePresenter presenter;

private:
    const TSystemDef saved_ = SystemDef;
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(ServerFilesTest, StandAloneWorksOnLocalFilesAndOtherModesDoNothing)
{
    const fs::path a = folder_ / "local" / "a.txt";
    const fs::path b = folder_ / "local" / "sub" / "b.txt";
    WriteFile(a, "a");
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileExists(a.string(), 0));
    EXPECT_FALSE(DM->ServerFileOperations.ServerDirExists(a.string(), 0));
    EXPECT_TRUE(DM->ServerFileOperations.ServerMkDir(b.parent_path().string(), 0));
    EXPECT_TRUE(DM->ServerFileOperations.ServerDirExists(b.parent_path().string(), 0));
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileCopy(a.string(), b.string(), 0));
    const fs::path moved = folder_ / "local" / "moved.txt";
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileMove(b.string(), moved.string(), 0));
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(moved));
    // In mode 0 the path comes back unchanged, whether or not the file exists.
    EXPECT_EQ(a.string(), DM->ServerFileOperations.LongToShortFileName(a.string(), 0));
    EXPECT_EQ("/no/such/file", DM->ServerFileOperations.LongToShortFileName("/no/such/file", 0));
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileDelete(moved.string(), 0, false));
    // The folder is removed once its file has been moved out, so it is empty at this point.
    EXPECT_TRUE(DM->ServerFileOperations.ServerRmDir(b.parent_path().string(), 0, false));
    EXPECT_FALSE(fs::exists(b.parent_path()));

    // Mode 3 touches nothing, not even the system database.
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileExists(a.string(), 3));
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileDelete(a.string(), 3, false));
    EXPECT_FALSE(DM->ServerFileOperations.ServerMkDir((folder_ / "never").string(), 3));
    EXPECT_EQ("", DM->ServerFileOperations.LongToShortFileName(a.string(), 3));
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(fs::exists(folder_ / "never"));
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ServerFilesTest, ServerProceduresWorkInsideTheDataFoldersAndConnectOnlyForTheCall)
{
    UseServer();
    const fs::path folder = Sys() / "0001";
    const fs::path file = folder / "qhacc.ini";
    // The system database starts closed, so the first call has to connect on its own.
    ASSERT_FALSE(DM->IBDatabaseDEF.Connected());
    // Neither 0001 nor sub exists yet, so the server creates both levels.
    EXPECT_TRUE(DM->ServerFileOperations.ServerMkDir((folder / "sub").string(), 1));
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected()) << "closed again after the call";
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    // Mode 2 goes through the same server procedures.
    EXPECT_TRUE(DM->ServerFileOperations.ServerDirExists(folder.string(), 2));
    // A non-ASCII content here and a non-ASCII copy name below are carried through the procedures
    // intact.
    WriteFile(file, "データ");
    // ServerFileOperation takes the operation name directly, and "fExist" in mixed case is
    // accepted.
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileOperation("fExist", file.string(), ""));  // any case
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileCopy(file.string(), (folder / "sub" / "コピー.ini").string(), 1));
    EXPECT_TRUE(fs::exists(folder / "sub" / "コピー.ini"));
    EXPECT_EQ(file.string(), DM->ServerFileOperations.LongToShortFileName(file.string(), 1));
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileMove(file.string(), (folder / "moved.ini").string(), 1));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileDelete((folder / "moved.ini").string(), 1, false));
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileExists((folder / "moved.ini").string(), 1));
    // A remove takes the data and leaves what is not the data's, the
    // folder with it; once only data is left, the folder goes.
    WriteFile(folder / "qhacc.fdb", "data");
    // The first remove deletes qhacc.fdb and keeps sub with its copied file, yet answers true. The
    // second remove, with only qhacc.fdb left, takes the folder.
    EXPECT_TRUE(DM->ServerFileOperations.ServerRmDir(folder.string(), 1, false));
    EXPECT_FALSE(fs::exists(folder / "qhacc.fdb"));
    EXPECT_TRUE(fs::exists(folder / "sub" / "コピー.ini"));
    fs::remove_all(folder / "sub");
    WriteFile(folder / "qhacc.fdb", "data");
    EXPECT_TRUE(DM->ServerFileOperations.ServerRmDir(folder.string(), 1, false));
    EXPECT_FALSE(fs::exists(folder));

    // An open system database stays open, after a refusal too.
    ASSERT_TRUE(DM->fnAccDefConnected("", true));
    // "COPY" is no accepted operation name, and FCOPY with a blank destination fails. Neither
    // shows a message, which the empty presenter confirms.
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileOperation("COPY", file.string(), ""));
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileOperation("FCOPY", file.string(), " "));
    EXPECT_TRUE(presenter.shown.empty());
    // A path climbing out through ".." is refused with exactly one message, and the connection
    // stays open.
    EXPECT_FALSE(DM->ServerFileOperations.ServerDirExists(Sys().string() + "/../sys", 1));
    EXPECT_TRUE(DM->IBDatabaseDEF.Connected());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("refused")) << presenter.shown[0].Text;
}

// Every way out of the data folders is refused, and said to be: the client
// must not take a refusal for a file that is not there. Files that are
// simply missing inside answer no without a word.
TEST_F(ServerFilesTest, ServerRefusesEveryPathOutsideTheDataFolders)
{
    UseServer();
    const fs::path outside = folder_ / "outside";
    WriteFile(outside / "secret.txt", "x");
    fs::create_directories(Sys() / "0001");
    // "link" points to a folder outside, and "dangling" points to a file outside that does not
    // exist.
    fs::create_symlink(outside, Sys() / "0001" / "link");
    fs::create_symlink(outside / "new.txt", Sys() / "0001" / "dangling");
    // A data file inside serves as the copy source, and its content is checked afterwards.
    WriteFile(Sys() / "0001" / "qhacc.fdb", "data");
    const std::string data = (Sys() / "0001" / "qhacc.fdb").string();
    const std::string system = (Sys() / "qhaccdef.fdb").string();
    TServerFileOperations& server = DM->ServerFileOperations;

    struct Case {
        const char* name;
        std::function<bool()> call;
        bool refused;  // else: a plain no
    };
    // Refused cases must show exactly one message containing "refused". The others must answer
    // false and show nothing. A relative path, SYSDIR itself and the system database as either a
    // delete target or a copy target all count as refusals.
    const std::vector<Case> cases{
        {"up and out",
         [&] { return server.ServerFileExists((Sys() / "0001" / ".." / ".." / "outside" / "secret.txt").string(), 1); },
         true},
        {"outside", [&] { return server.ServerFileExists((outside / "secret.txt").string(), 1); }, true},
        {"relative", [&] { return server.ServerFileExists("0001/qhacc.fdb", 1); }, true},
        {"through a link",
         [&] { return server.ServerFileExists((Sys() / "0001" / "link" / "secret.txt").string(), 1); }, true},
        {"delete through a link",
         [&] { return server.ServerFileDelete((Sys() / "0001" / "link" / "secret.txt").string(), 1, false); }, true},
        {"the root itself", [&] { return server.ServerRmDir(Sys().string(), 1, false); }, true},
        {"make outside", [&] { return server.ServerMkDir((outside / "made").string(), 1); }, true},
        {"copy out", [&] { return server.ServerFileCopy(data, (outside / "copy.fdb").string(), 1); }, true},
        {"copy in",
         [&] {
             return server.ServerFileCopy((outside / "secret.txt").string(), (Sys() / "0001" / "in.txt").string(), 1);
         },
         true},
        {"delete the system database", [&] { return server.ServerFileDelete(system, 1, false); }, true},
        {"copy onto the system database", [&] { return server.ServerFileCopy(data, system, 1); }, true},
        {"short name outside",
         [&] { return !server.LongToShortFileName((outside / "secret.txt").string(), 1).empty(); }, true},
        {"a link is no folder to remove",
         [&] { return server.ServerRmDir((Sys() / "0001" / "link").string(), 1, false); }, false},
        {"copy onto a dangling link",
         [&] { return server.ServerFileCopy(data, (Sys() / "0001" / "dangling").string(), 1); }, false},
        {"missing inside", [&] { return server.ServerFileExists((Sys() / "0002" / "qhacc.fdb").string(), 1); }, false},
    };
    // Clearing the presenter before each case makes its count belong to that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.shown.clear();
        EXPECT_FALSE(c.call());
        if (c.refused) {
            ASSERT_EQ(1u, presenter.shown.size());
            EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("refused")) << presenter.shown[0].Text;
        } else {
            EXPECT_TRUE(presenter.shown.empty());
        }
    }

    // After every case, nothing outside has been created or removed, no copy landed inside, SYSDIR
    // survives and the data file still reads "data".
    EXPECT_TRUE(fs::exists(outside / "secret.txt"));
    EXPECT_FALSE(fs::exists(outside / "made"));
    EXPECT_FALSE(fs::exists(outside / "copy.fdb"));
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(Sys() / "0001" / "in.txt"));
    EXPECT_TRUE(fs::exists(Sys()));
    EXPECT_EQ("data", ReadWholeFile(data));

    // The system database is never deleted: a move of it copies, is refused
    // the delete and answers false with both files there.
    EXPECT_FALSE(server.ServerFileMove(system, (Sys() / "0001" / "saved.fdb").string(), 1));
    EXPECT_TRUE(fs::exists(system));
    EXPECT_TRUE(fs::exists(Sys() / "0001" / "saved.fdb"));
}

// Without its setting the module has no data root, and with a setting that
// names another root every folder here lies outside it: both are errors
// the client reports, never "no such file".
TEST_F(ServerFilesTest, AModuleWithoutItsRootOrWithAnotherOneRefusesWithAnError)
{
    UseServer();
    const fs::path file = Sys() / "0001" / "qhacc.fdb";
    WriteFile(file, "data");
    // The module's settings file sits in the UDR plugin folder of the test Firebird root.
    const fs::path setting = TestFirebird::Get().Root() / "plugins" / "udr" / "ledrix_fileproc.conf";
    const fs::path other = folder_ / "other" / "data";
    fs::create_directories(other);
    struct Case {
        const char* name;
        std::function<void()> configure;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"no setting", [&] { fs::remove(setting); }, "not configured"},
        {"another root",
         [&] { db::SetFileProceduresSystemDatabase(TestFirebird::Get().Root(), other / "qhaccdef.fdb"); },
         "outside the data folders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.configure();
        presenter.shown.clear();
        // AskServer answers std::nullopt on failure and shows one message. The message begins with
        // the fixed failure prefix naming FEXIST and contains the case's reason.
        EXPECT_EQ(std::nullopt, DM->AskServer("FEXIST", file.string(), ""));
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ(0u, presenter.shown[0].Text.find("サーバーへのファイル操作(FEXIST)に失敗しました。"));
        EXPECT_NE(std::string::npos, presenter.shown[0].Text.find(c.reason)) << presenter.shown[0].Text;
        // The explanation names the refusal too, never a bare placeholder.
        EXPECT_EQ(std::string::npos, presenter.shown[0].Text.find("<string>")) << presenter.shown[0].Text;
    }
    // Neither configuration touched the data file.
    EXPECT_TRUE(fs::exists(file));
}

// A folder swapped for a link to the outside while copies run never leads a
// copy out: the copy uses the very folders that were checked.
TEST_F(ServerFilesTest, AFolderSwappedForALinkWhileCopiesRunLeadsNoCopyOut)
{
    UseServer();
    // The system database is opened once beforehand, and an open one stays open across calls, so
    // the 2000 copies share one connection.
    ASSERT_TRUE(DM->fnAccDefConnected("", true));
    const fs::path outside = folder_ / "outside";
    const fs::path swapped = Sys() / "0001" / "swapped";
    const fs::path held = Sys() / "0001" / "held";
    const fs::path source = Sys() / "0001" / "a.txt";
    fs::create_directories(outside);
    fs::create_directories(swapped);
    WriteFile(source, "a");
    std::atomic<bool> stop{false};
    // Each round moves the real folder aside, puts a directory link to outside in its place, then
    // removes the link and restores the folder. Error codes are ignored because any step can fail,
    // depending on where the other thread is.
    std::thread swapper([&] {
        while (!stop) {
            std::error_code ec;
            fs::rename(swapped, held, ec);
            fs::create_directory_symlink(outside, swapped, ec);
            fs::remove(swapped, ec);
            fs::rename(held, swapped, ec);
        }
    });
    // Return values are ignored, since each copy's outcome depends on timing. Only the absence of
    // files outside is asserted.
    for (int i = 0; i < 2000; ++i)
        DM->ServerFileOperations.ServerFileCopy(source.string(), (swapped / ("copy" + std::to_string(i))).string(), 1);
    stop = true;
    // After join the folder stays real, which the copy below relies on.
    swapper.join();
    EXPECT_TRUE(fs::is_empty(outside)) << std::distance(fs::directory_iterator(outside), fs::directory_iterator())
                                       << " copies outside";
    // How many copies met the folder in place during the race depends on
    // the scheduler (on two cores it can be none); once it stays in place, a
    // copy goes through, so the refusals above were the race's, not the
    // copy's.
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileCopy(source.string(), (swapped / "after").string(), 1));
    EXPECT_TRUE(fs::exists(swapped / "after"));
    // A copy that met the link was refused, and said so.
    for (const TUserMessage& shown : presenter.shown)
        EXPECT_NE(std::string::npos, shown.Text.find("refused: a symbolic link is on the way")) << shown.Text;
}

// A user who may create databases creates one above the data root and
// declares the procedures there: its folder is no root, the configured one
// holds, and the system database stays where it is.
TEST_F(ServerFilesTest, ADatabaseAboveTheDataRootCannotTakeTheSystemDatabaseOut)
{
    UseServer();
    const fs::path own = folder_ / "own.fdb";
    {
        db::Database database;
        CreateTestDatabase(database, own.string());
    }
    // own.fdb sits directly in folder_, above the sys root, with its own declaration of the
    // procedures.
    Declare(own.string(), LEDRIX_FILEPROC_SQL);
    const fs::path system = Sys() / "qhaccdef.fdb";
    const fs::path stolen = folder_ / "stolen.fdb";
    WriteFile(folder_ / "beside.txt", "x");
    // The connection string is host/port:path, reaching own.fdb through the test server.
    const std::string remote = "127.0.0.1/" + std::to_string(TestFirebird::Get().Port()) + ":" + own.string();
    for (const std::string& call :
         {"'FCOPY', '" + system.string() + "', '" + stolen.string() + "'", "'FDEL', '" + system.string() + "', ''",
          "'FEXIST', '" + (folder_ / "beside.txt").string() + "', ''"}) {
        SCOPED_TRACE(call);
        // The select prefixes 'R' to WBOOL, so "R1" in the output would be a true answer. Each
        // call must instead fail with "refused".
        const ToolRun run = TestFirebird::Get().Isql(remote, "SELECT 'R' || WBOOL FROM FILEOPERATION(" + call + ");\n");
        EXPECT_FALSE(run.status.Succeeded());
        EXPECT_NE(std::string::npos, run.output.find("refused")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("R1")) << run.output;
    }
    // The system database is still there, and no copy of it was made.
    EXPECT_TRUE(fs::exists(system));
    EXPECT_FALSE(fs::exists(stolen));
}

TEST_F(ServerFilesTest, ServerReachesTheDataPlacesBesideTheRootAndNothingElseThere)
{
    UseServer();
    // sys03 beside SYSDIR counts as a data place. sys00, a single digit, three digits, a letter
    // and other prefixes do not, and none of those folders is created.
    const fs::path place = folder_ / "sys03";
    EXPECT_TRUE(DM->ServerFileOperations.ServerMkDir((place / "0001").string(), 1));
    WriteFile(place / "0001" / "qhacc.fdb", "data");
    EXPECT_TRUE(DM->ServerFileOperations.ServerFileExists((place / "0001" / "qhacc.fdb").string(), 1));
    EXPECT_TRUE(DM->ServerFileOperations.ServerDirExists(place.string(), 1));
    for (const char* name : {"sys00", "sys3", "sysx1", "sys031", "sy03", "other03"}) {
        EXPECT_FALSE(DM->ServerFileOperations.ServerMkDir((folder_ / name / "0001").string(), 1)) << name;
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    }
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileExists((place / ".." / "outside.txt").string(), 1));
    // Six refused MkDir calls plus the ".." lookup make 7 messages, each saying the path is
    // outside the data folders.
    ASSERT_EQ(7u, presenter.shown.size());
    for (const TUserMessage& shown : presenter.shown)
        EXPECT_NE(std::string::npos, shown.Text.find("outside the data folders")) << shown.Text;
}

TEST_F(ServerFilesTest, ServerFailuresAreReported)
{
    // No UseServer here: the server runs, but the system database created below has no procedures
    // declared.
    ConnectionMode = 1;
    SystemDef.HOSTNAME = "127.0.0.1";
    TestFirebird::Get().StartServer();
    fs::create_directories(Sys());
    {
        db::Database database;
        CreateTestDatabase(database, (Sys() / "qhaccdef.fdb").string());
    }
    // A system database without the procedures.
    EXPECT_FALSE(DM->ServerFileOperations.ServerFileExists((Sys() / "x").string(), 1));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("サーバーへのファイル操作(FEXIST)に失敗しました。"));
    // The failed name lookup returns an empty string and adds its own message, the second one.
    EXPECT_EQ("", DM->ServerFileOperations.ServerLongToShortFileName((Sys() / "x").string()));
    ASSERT_EQ(2u, presenter.shown.size());
    EXPECT_NE(std::string::npos,
              presenter.shown[1].Text.find("サーバーからのファイル名の変換(LongToShort)に失敗しました。"));
    // Both failures leave the system database closed.
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected());
}

}  // namespace
