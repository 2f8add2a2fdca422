// Carrying a data set from the data server out to this computer's own data
// list and bringing it back (F3 in client/server mode): the server list on
// the test's private server with its file procedures, this computer's list
// on the embedded engine under the application-data folder, real company
// databases and real engine backups. Every way out leaves the server's
// connection state as it was.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "dataselect/flows/DataRebuild.h"
#include "dataselect/screens/DataRootSwitch.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"
#include "dataselect/screens/TWhichDataSetBox.h"
#include "foundation/FileProcModule.h"
#include "foundation/files/BackupTrailer.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "DataSetProbes.h"
#include "ShownScreen.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"
#include "support/SystemDbStatements.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Col = TDataSentakuBox::Column;

constexpr const char* Aoba = "株式会社青葉商事";
constexpr int ServerRec = 1;
constexpr int LocalBlank = 2;
constexpr int LocalData = 3;

class DataSentakuCarryTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // The application-data folder is taken only when it exists.
        fs::create_directories(folder_ / "appdata");
        appData_ = std::make_unique<ScopedEnv>("LEDRIX_COMMON_APPDATA", (folder_ / "appdata").string());
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
        // This computer's list: a blank area and a data set, in the system
        // database the stand-alone data root holds.
        world_->AddRow({LocalBlank, "", "", 0, 0, 0, 0, 1, false});
        world_->AddRow({LocalData, "C3", Aoba});
        dstest::DataSentakuWorld::PutCompanyData(world_->Folder(LocalData), {Aoba, "C3", 1, 3, 0});
        DM->IBDatabaseDEF.Detach();
        fs::create_directories(fs::path(StandAloneDataRoot()).parent_path());
        fs::rename(folder_ / "sys", StandAloneDataRoot());

        // The server's list.
        const fs::path root = folder_ / "srv" / "data";
        fs::create_directories(root);
        dbtest::CopyMasterFile(dbtest::SystemMasterFile(), root / "qhaccdef.fdb");
        dbtest::InstallFileProcModule(root / "qhaccdef.fdb");
        dbtest::Declare((root / "qhaccdef.fdb").string(), LEDRIX_FILEPROC_SQL);
        dbtest::TestFirebird& firebird = dbtest::TestFirebird::Get();
        firebird.StartServer();
        firebird.SetUpServerLogin();
        SystemDef.SYSDIR = root.string();
        SystemDef.HOSTNAME = "127.0.0.1";
        SystemDef.DataDir = "/somewhere/chosen/before";
        SystemDef.WinTempDir = (folder_ / "wintemp").string();
        SystemDef.TempDir = (folder_ / "home" / "temp").string();
        fs::create_directories(SystemDef.WinTempDir);
        fs::create_directories(SystemDef.TempDir);
        ConnectionMode = 1;
        AppInfo.Zaimu.DataListCnt = 3;
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        dbtest::ExecOnSystemDb("DELETE FROM DATAPLACEMAN");
        dbtest::ExecOnSystemDb("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME) VALUES(1,10000,'" + ServerFolder() +
                               "') MATCHING (REC)");
        dbtest::ExecOnSystemDb(std::string("UPDATE DATALIST SET ENTTEXT='") + Aoba + "',SHOUGOU='" + Aoba +
                               "',DATACODE='C1',DATATYPE=1,VER_MAJOR=15,VER_TEXT='15版',NENDO=3,"
                               "KISHU='2024/04/01',KIMATU='2025/03/31' WHERE REC=1");
        dstest::DataSentakuWorld::PutCompanyData(ServerFolder(), {Aoba, "C1", 1, 3, 0});
        server_ = Snapshot();

        previousLauncher_ = ProcessLauncherHook;
        ProcessLauncherHook = [](const std::string& name, std::int32_t mode, const std::string& lines) {
            return Launch(name, mode, lines);
        };
    }
    void TearDown() override
    {
        ProcessLauncherHook = previousLauncher_;
        form_.reset();
        world_.reset();
        appData_.reset();
    }

    // The launcher's part, as the program's: the registered form with the
    // caller's lines and the form style of the mode, run.
    static std::int32_t Launch(const std::string& name, std::int32_t mode, const std::string& lines)
    {
        std::unique_ptr<IProcessForm> form = GetProcessClass(name)();
        TProcessParams params;
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = std::min(lines.find('\r', start), lines.size());
            params.push_back(lines.substr(start, end - start));
            start = end + 1;
        }
        params.push_back(ProcessFormStyleLine(mode == 1));
        form->SetParams(params);
        // The form frees itself when it closes.
        return form.release()->Execute(mode == 1);
    }

    std::string ServerFolder() const { return (folder_ / "srv" / "data" / "0001").string(); }

    // The connection state the program works in.
    struct State {
        int Mode;
        std::string Host, Root, DataDir, ListedFolder;
        std::int32_t RightsOff;
        bool operator==(const State&) const = default;
    };
    static State Snapshot()
    {
        return {ConnectionMode,
                SystemDef.HOSTNAME,
                SystemDef.SYSDIR,
                SystemDef.DataDir,
                dbtest::SingleFromSystemDb("SELECT PASNAME FROM DATALIST WHERE REC=1", "<none>"),
                SystemDef.FacilityRightsOff};
    }
    static std::string Holder() { return dbtest::SingleFromSystemDb("SELECT DATALOCK FROM DATALIST WHERE REC=1"); }

    // A backup of other data ("合同会社ひかり") in the server row's own folder,
    // and the operator's work folder on the server.
    void BackupOfOtherDataInTheServerRow()
    {
        const std::string other = (folder_ / "other").string();
        dstest::DataSentakuWorld::PutCompanyData(other, {"合同会社ひかり", "C9", 1, 3, 0});
        const dbtest::ToolRun made =
            dbtest::TestFirebird::Get().Tool({"gbak", "-b", other + "/qhacc.fdb", ServerFolder() + "/qhacc.fbk"}, true);
        ASSERT_EQ(0, made.status.code) << made.output;
        SystemDef.ServerTempDir = (folder_ / "srv" / "data" / "temp").string();
    }
    // The restore's place, when F7 asks: the program's default place.
    static void RestoreFromTheProgramsOwnPlace()
    {
        WhenModalShows([](QWidget* window) {
            auto* box = qobject_cast<TFileOperationBoxEx1*>(window);
            ASSERT_NE(nullptr, box);
            box->SetChoice(2);
            box->btnOK->Click();
        });
    }
    TDataSentakuBox& OpenServerList()
    {
        SystemDef.IniDir = (folder_ / "ini").string();
        fs::create_directories(SystemDef.IniDir);
        form_ = dstest::ShownScreen({"SyoriType=0"});
        return *form_;
    }
    static int RowOf(const TDataSentakuBox& form, int rec) { return dstest::GridRowOf(form, rec); }
    // F3 on the server row, the way chosen in the question (-1 cancels it),
    // then what the operator does in this computer's list.
    void CarryKey(int way, std::function<void(TDataSentakuBox&)> inLocalList)
    {
        WhenModalShows([way, inLocalList](QWidget* window) {
            auto* which = qobject_cast<TWhichDataSetBox*>(window);
            ASSERT_NE(nullptr, which);
            if (way < 0) {
                which->btnCancel->Click();
                return;
            }
            if (inLocalList)
                WhenModalShows([inLocalList](QWidget* local) {
                    auto* form = qobject_cast<TDataSentakuBox*>(local);
                    ASSERT_NE(nullptr, form);
                    inLocalList(*form);
                });
            (way == 0 ? which->btnMochidashi : which->btnMochikaeri)->click();
            which->btnOK->Click();
        });
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        form_->PerfectGrid1->MoveCursor(RowOf(*form_, ServerRec), 0);
        form_->PerfectGrid1->setFocus();
        QTest::keyClick(form_->PerfectGrid1, Qt::Key_F3);
    }
    // F12 (or Esc) on a row of this computer's list.
    static void ChooseIn(TDataSentakuBox& local, int rec, Qt::Key key = Qt::Key_F12)
    {
        local.PerfectGrid1->MoveCursor(RowOf(local, rec), 0);
        local.PerfectGrid1->setFocus();
        QTest::keyClick(local.PerfectGrid1, key);
    }

    RecordingMessagePresenter presenter;
    std::unique_ptr<TDataSentakuBox> form_;
    State server_;

private:
    std::unique_ptr<dstest::DataSentakuWorld> world_;
    std::unique_ptr<ScopedEnv> appData_;
    TProcessLauncherHook previousLauncher_;

protected:
    std::string LocalFolder(int rec) const { return world_->Folder(rec); }
};

TEST_F(DataSentakuCarryTest, DataCarriedOutIsMarkedAndComesBackIntoTheServerRow)
{
    TDataSentakuBox& f = OpenServerList();
    EXPECT_EQ(QStringLiteral("F3:持ち出し"), f.F3->CaptionA().Caption);
    State seenLocally{};
    CarryKey(0, [&](TDataSentakuBox& local) {
        seenLocally = Snapshot();
        ChooseIn(local, LocalBlank);
    });
    EXPECT_EQ(0, seenLocally.Mode) << "the second screen works on this computer's list";
    EXPECT_EQ(StandAloneDataRoot(), seenLocally.Root);
    EXPECT_EQ("", seenLocally.Host);
    ASSERT_TRUE(presenter.Shows("続いて、このコンピュータのデータリストを表示します。\r持ち出し先を選んで下さい。"));
    EXPECT_EQ(Aoba, dstest::CompanyOf(LocalFolder(LocalBlank)));
    EXPECT_EQ(server_, Snapshot());
    EXPECT_EQ("1", Holder()) << "the server row is marked as carried out by this operator";
    EXPECT_EQ(QStringLiteral("1"), f.PerfectGrid1->CellText(RowOf(f, ServerRec), Col::colLock));

    // Worked on at this computer, the data comes back over the server's.
    dstest::RenameCompany(LocalFolder(LocalBlank), "株式会社青葉商事（持出）");
    dstest::SeenBox seen;
    CarryKey(1, [&](TDataSentakuBox& local) {
        dstest::AnswerBox(true, seen);
        ChooseIn(local, LocalBlank);
    });
    ASSERT_TRUE(presenter.Shows("このコンピュータのデータリストを表示します。\r持ち帰ったデータを選んで下さい。"));
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption);
    EXPECT_EQ("株式会社青葉商事（持出）", dstest::CompanyOf(ServerFolder()));
    EXPECT_EQ(server_, Snapshot());
    EXPECT_EQ("0", Holder());
    EXPECT_EQ(QStringLiteral("0"), f.PerfectGrid1->CellText(RowOf(f, ServerRec), Col::colLock));
}

TEST_F(DataSentakuCarryTest, EveryWayOutLeavesTheServerStateAndTheMarkAsTheyWere)
{
    struct Case {
        const char* name;
        int way;
        std::function<void(TDataSentakuBox&)> inLocalList;
        bool launcherThrows;
        const char* marked;  // the server row's holder before and after
    };
    const Case cases[] = {
        {"question cancelled", -1, nullptr, false, "0"},
        {"second screen cancelled", 0, [](TDataSentakuBox& l) { ChooseIn(l, LocalBlank, Qt::Key_Escape); }, false, "0"},
        {"nothing brought back", 1, [](TDataSentakuBox& l) { ChooseIn(l, LocalBlank, Qt::Key_Escape); }, false, "7"},
        {"the second screen fails", 0, nullptr, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbtest::ExecOnSystemDb(std::string("UPDATE DATALIST SET DATALOCK=") + c.marked + " WHERE REC=1");
        if (c.launcherThrows)
            ProcessLauncherHook = [](const std::string&, std::int32_t, const std::string&) -> std::int32_t {
                EXPECT_EQ(0, ConnectionMode);
                throw std::runtime_error("起動できませんでした。");
            };
        presenter.shown.clear();
        OpenServerList();
        CarryKey(c.way, c.inLocalList);
        EXPECT_EQ(server_, Snapshot());
        EXPECT_EQ(c.marked, Holder());
        EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder()));
        EXPECT_FALSE(fs::exists(LocalFolder(LocalBlank) + "/qhacc.fdb"));
        if (c.launcherThrows) {
            EXPECT_TRUE(presenter.Shows("起動できませんでした。"));
        }
    }
}

TEST_F(DataSentakuCarryTest, AFailedBringBackLeavesTheRowMarkedAndItsDataAsItWas)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET DATALOCK=1 WHERE REC=1");
    OpenServerList();
    // The backup the second screen leaves in the temp folder says it holds
    // the row's data but cannot be restored.
    CarryKey(1, [](TDataSentakuBox& local) {
        ChooseIn(local, LocalData);
        const std::string backup = SystemDef.WinTempDir + "/qhacc.fbk";
        std::ofstream(backup, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
        TBackupTrailerValues trailer;
        trailer.SHOUGOU = Aoba;
        trailer.KISHU = "2024/04/01";
        trailer.KIMATU = "2025/03/31";
        trailer.DATAVARSION = "15.0.0";
        trailer.AppendBackupTrailer(backup);
    });
    EXPECT_EQ(server_, Snapshot());
    EXPECT_EQ("1", Holder()) << "the data is still out";
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder()));
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(0u, presenter.shown.back().Text.rfind("データベースの復元に失敗しました。", 0))
        << presenter.shown.back().Text;
}

TEST_F(DataSentakuCarryTest, CloudSharedDataIsNotCarriedOut)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET CLOUD=1 WHERE REC=1");
    OpenServerList();
    form_->PerfectGrid1->MoveCursor(RowOf(*form_, ServerRec), 0);
    form_->PerfectGrid1->setFocus();
    QTest::keyClick(form_->PerfectGrid1, Qt::Key_F3);
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("クラウドシェアデータのため持ち出し処理は行えません。", presenter.shown[0].Text);
    EXPECT_EQ(server_, Snapshot());
}

// F7 in the server modes with the program's default place: the backup in
// the data's own folder on the server is read there, never copied to this
// computer, and checked through a work copy in the operator's folder on the
// server, which goes afterwards.
TEST_F(DataSentakuCarryTest, F7ReadsABackupInTheDatasOwnFolderOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(BackupOfOtherDataInTheServerRow());
    const std::string work = SystemDef.ServerTempDir + "/" + std::to_string(SystemDef.OPCODE);
    TDataSentakuBox& f = OpenServerList();

    RestoreFromTheProgramsOwnPlace();
    // The comparison box comes once the work copy on the server was made,
    // which may take longer than a dialog is waited for: it is answered
    // whenever it shows, and it shows while the work copy is there.
    bool workSeen = false;
    QString compared;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* box = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !compared.isEmpty())
            return;
        workSeen = fs::exists(work + "/qhacc.fdb");
        compared = box->windowTitle() + "\n" + box->MessageArea->toPlainText();
        box->cboxAgree->setChecked(true);
        box->btnOK->Click();
    });
    probe.start(5);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PerfectGrid1->MoveCursor(RowOf(f, ServerRec), 0);
    f.PerfectGrid1->setFocus();
    QTest::keyClick(f.PerfectGrid1, Qt::Key_F7);
    probe.stop();

    EXPECT_TRUE(compared.startsWith(QStringLiteral("データ照合チェックの結果\n")));
    EXPECT_TRUE(compared.contains(QStringLiteral("　【復元元】：合同会社ひかり"))) << compared.toStdString();
    EXPECT_EQ("合同会社ひかり", dstest::CompanyOf(ServerFolder()));
    EXPECT_TRUE(workSeen);
    EXPECT_FALSE(fs::exists(work)) << "the work folder goes";
    EXPECT_FALSE(fs::exists(SystemDef.TempDir + "/qhacc.fbk")) << "nothing was copied to this computer";
    EXPECT_FALSE(fs::exists(ServerFolder() + "/qhacc.rs_"));
    EXPECT_EQ("0", Holder());
    EXPECT_EQ(server_, Snapshot());
}

// The server stopped in the middle of an F7 restore: the data's copy kept
// aside on the server and the row locked by the restoring operator stayed,
// and every workstation was refused the data for good. Once the server is
// back, the next data selection puts the data back as it was before the
// restore, frees the row and says so. The server is stopped as soon as the
// restore's journal says the copy is whole, before the engine restores.
TEST_F(DataSentakuCarryTest, ARestoreCutByTheServersStopIsSetBackOnceTheServerIsBack)
{
    ASSERT_NO_FATAL_FAILURE(BackupOfOtherDataInTheServerRow());
    TDataSentakuBox& f = OpenServerList();
    const auto journals = [] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(SystemDef.TempDir))
            if (entry.path().filename().string().starts_with("qhzstep-"))
                found.push_back(entry.path());
        return found;
    };

    RestoreFromTheProgramsOwnPlace();
    bool stopped = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<TMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible() && box->cboxAgree->isVisible()) {
            box->cboxAgree->setChecked(true);
            box->btnOK->Click();
            return;
        }
        if (stopped)
            return;
        for (const fs::path& journal : journals()) {
            std::ifstream in(journal);
            for (std::string line; std::getline(in, line);)
                if (line == "kept") {
                    dbtest::TestFirebird::Get().StopServer();
                    stopped = true;
                }
        }
    });
    probe.start(1);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PerfectGrid1->MoveCursor(RowOf(f, ServerRec), 0);
    f.PerfectGrid1->setFocus();
    QTest::keyClick(f.PerfectGrid1, Qt::Key_F7);
    probe.stop();
    ASSERT_TRUE(stopped) << "the restore never kept the data aside";

    // Left as the server's stop left them.
    dbtest::TestFirebird::Get().StartServer();
    try {
        DM->IBDatabaseDEF.Detach();
    } catch (const std::exception&) {
    }
    ASSERT_TRUE(DM->fnAccDefConnected("", true));
    form_.reset();
    const std::string holder = std::to_string(SystemDef.OPCODE % (SystemDef.GROUPID * 10000));
    ASSERT_EQ(holder, Holder());
    ASSERT_TRUE(fs::exists(ServerFolder() + "/qhacc.rs_"));
    ASSERT_EQ(journals().size(), 1u);

    // The same operator logged on at another workstation may have locked
    // the row for a step of his own there: the lock carries his number
    // alone, so it waits while his logon there is alive. That program's
    // attachment, and its row in the logon list as the logon writes it.
    const std::string operatorCode = holder;
    db::Database elsewhere;
    elsewhere.Attach(db::ConnectionString(SystemDef.HOSTNAME, SystemDef.SYSDIR + "/qhaccdef.fdb"), SystemDef.USER,
                     SystemDef.PASSWORD);
    {
        db::Transaction transaction(elsewhere);
        transaction.Start();
        db::Query q(elsewhere, transaction,
                    "INSERT INTO LOGONUSERLIST(OPCODE,OPERATORCODE,GROUPID,PCNAME,ATTACHMENT_ID) "
                    "VALUES(:OPCODE,:OPERATORCODE,:GROUPID,'ANOTHER-PC',CURRENT_CONNECTION)");
        q.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
        q.ParamByName("OPERATORCODE").SetInteger(std::stoi(operatorCode));
        q.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        q.ExecSQL();
        transaction.Commit();
    }
    presenter.shown.clear();
    OpenServerList();
    EXPECT_EQ(holder, Holder());
    EXPECT_EQ(journals().size(), 1u);
    EXPECT_TRUE(fs::exists(ServerFolder() + "/qhacc.rs_"));
    form_.reset();

    // That program ends without logging off (a power cut): its row stays
    // and names an attachment that is gone, and the lock is this step's to
    // free.
    elsewhere.Detach();
    ASSERT_EQ("1", dbtest::SingleFromSystemDb("SELECT COUNT(*) FROM LOGONUSERLIST WHERE PCNAME='ANOTHER-PC'"));

    presenter.shown.clear();
    OpenServerList();
    const std::string told =
        "「データの復元」が中断されていたため、処理前のデータに戻し、データロックを解除しました。\r" + ServerFolder();
    EXPECT_EQ(1, std::count_if(presenter.shown.begin(), presenter.shown.end(),
                               [&](const auto& shown) { return shown.Text == told; }));
    EXPECT_EQ("0", Holder());
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder()));
    EXPECT_FALSE(fs::exists(ServerFolder() + "/qhacc.rs_"));
    EXPECT_TRUE(journals().empty());
    EXPECT_EQ(QStringLiteral("0"), form_->PerfectGrid1->CellText(RowOf(*form_, ServerRec), Col::colLock));
}

// The rebuild of a data set of another data place locks and frees its own
// row: that place's list numbers its rows like the first place's, whose
// row of the same number (here locked by another operator) stays as it is.
TEST_F(DataSentakuCarryTest, ARebuildLocksTheRowOfItsOwnDataPlace)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET DATALOCK=7 WHERE REC=1");
    dbtest::ExecOnSystemDb("INSERT INTO DATAPLACEMAN(REC,NAME,PATH) VALUES(3,'第三','" + ServerFolder() + "')");
    dbtest::ExecOnSystemDb("INSERT INTO DATALIST_EX(DATAPLACEREC,REC,GROUPID,PASNAME,DATALOCK) VALUES(3,1,10000,'" +
                           ServerFolder() + "',0)");
    TDataRebuildRequest request;
    request.Folder = ServerFolder();
    request.Row.REC = 1;
    request.PlaceNo = 3;
    request.ConnectionMode = static_cast<db::ConnectionMode>(ConnectionMode);
    request.Host = SystemDef.HOSTNAME;
    request.TempDir = SystemDef.TempDir;
    request.Holder = 1;
    TDataRebuild rebuild(*DM, request);
    EXPECT_EQ(TRebuildResult::Rebuilt, rebuild.Run()) << rebuild.Failure();
    EXPECT_EQ("7", Holder());
    EXPECT_EQ("0", dbtest::SingleFromSystemDb("SELECT DATALOCK FROM DATALIST_EX WHERE DATAPLACEREC=3 AND REC=1"));
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder()));
}

}  // namespace
