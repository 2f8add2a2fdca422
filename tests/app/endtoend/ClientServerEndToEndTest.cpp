// Client/server mode as an office sets it up: the server set-up moves a
// stand-alone data folder onto a server root of its own, and the program on
// a second workstation logs on in client/server mode, chooses the company
// on the real data-selection screen and writes the export, which equals the
// stand-alone export of the same data.
//
// The set-up lays out a server root of its own, so this test starts that
// server rather than sharing the suite's: one set-up run and one server
// start (a few seconds together) on top of the wizard's own walk; the
// databases are copies of the masters as everywhere else.

#include "app/endtoend/EndToEndTestSupport.h"

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/program/AppInfo.h"
#include "platform/db/SetUpServerRoot.h"

namespace fs = std::filesystem;

namespace {

using namespace wizardtest;

constexpr const char* OfficePassword = "Kaisha-2025";

class ClientServerEndToEndTest : public endtoendtest::EndToEndTest {
protected:
    void TearDown() override
    {
        AppInfo = savedAppInfo_;
        EndToEndTest::TearDown();
    }

    // The office's stand-alone data: the system database with the
    // operator and the company registered below it.
    fs::path StandAloneFolder()
    {
        const fs::path office = folder_ / "office";
        fs::create_directories(office);
        fs::copy(dataDir_, office / "0001", fs::copy_options::recursive);
        fs::rename(sysDir_ / SysDbFileName, office / SysDbFileName);
        RegisterCompany((office / SysDbFileName).string(), 1, "連動元商事", (office / "0001").string());
        return office;
    }

    // The workstation's settings as the server set-up tells the operator
    // to make them: the installation's server data folder, the server
    // section of the program's settings, and client/server as the last
    // connection chosen.
    void WriteWorkstationSettings(const std::string& host, const fs::path& serverDir)
    {
        IniFile((folder_ / "prog" / "AppInfo.ini").string()).WriteString("Zaimu", "ServerDir", serverDir.string());
        IniFile ini(SystemDef.AppIniPath);
        ini.WriteString("SERVER", "HOSTNAME", host);
        ini.WriteString("SERVER", "SYSDIR", serverDir.string());
        ini.WriteString("SERVER", "USER", "LEDRIX");
        ini.WriteString("SERVER", "PASSWORD", OfficePassword);
        ini.WriteString("APPLICATION", "CONNECT", "1");
    }

    TAppInfoRec savedAppInfo_ = AppInfo;
};

TEST_F(ClientServerEndToEndTest, ASecondWorkstationExportsTheCompanyFromTheSetUpServer)
{
    const std::string standAlone = FileBytes(OracleFile(0, 1));
    DM.reset();
    const fs::path office = StandAloneFolder();
    const fs::path serverDir = folder_ / "srv" / "ledrixzaimu" / "data";
    dbtest::SetUpServerRoot server(folder_ / "server-root");
    const dbtest::ToolRun setUp = server.SetUp({"--from", office.string(), serverDir.string()}, OfficePassword);
    ASSERT_TRUE(setUp.status.Succeeded()) << setUp.output;
    server.Start();
    WriteWorkstationSettings(server.Host(), serverDir);
    // Another workstation than the one the fixture's logons come from.
    SystemDef.PCName = "KEIRI-PC2";

    TForm1& form = Start({});
    ASSERT_EQ(ConnectionMode, 1);
    ASSERT_EQ(SystemDef.HOSTNAME, server.Host());
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page2");
    WhenModalShows([](QWidget* window) {
        auto* screen = qobject_cast<TDataSentakuBox*>(window);
        ASSERT_NE(screen, nullptr) << "the launcher did not start the data-selection screen";
        TPerfectGrid* grid = screen->PerfectGrid1;
        ASSERT_EQ(grid->CellText(0, TDataSentakuBox::colCode), QStringLiteral("A1"));
        QTest::keyClick(grid, Qt::Key_F12);
    });
    QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(SystemDef.DataDir, (serverDir / "0001").string());
    ASSERT_TRUE(form.DataConnected());

    ASSERT_NO_FATAL_FAILURE(ExportFromTheDataPage(form));
    form_.reset();
    EXPECT_EQ(FileBytes(Written()), standAlone);
}

}  // namespace
