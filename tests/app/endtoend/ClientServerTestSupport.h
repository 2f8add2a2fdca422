#pragma once
// Client/server mode as an office sets it up: the office's stand-alone data
// to hand to the server set-up, the settings the set-up tells the operator
// to make on a workstation, and the walk of another workstation that logs
// on in client/server mode, chooses the company on the real data-selection
// screen and writes the export.

#include "app/endtoend/EndToEndTestSupport.h"

#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/program/AppInfo.h"

#include <filesystem>
#include <string>

namespace endtoendtest {

class ClientServerTest : public EndToEndTest {
protected:
    void TearDown() override
    {
        AppInfo = savedAppInfo_;
        EndToEndTest::TearDown();
    }

    // The office's stand-alone data: the system database with the
    // operator and the company registered below it.
    std::filesystem::path StandAloneFolder()
    {
        const std::filesystem::path office = folder_ / "office";
        std::filesystem::create_directories(office);
        std::filesystem::copy(dataDir_, office / "0001", std::filesystem::copy_options::recursive);
        std::filesystem::rename(sysDir_ / SysDbFileName, office / SysDbFileName);
        RegisterCompany((office / SysDbFileName).string(), 1, "連動元商事", (office / "0001").string());
        return office;
    }

    // The workstation's settings as the server set-up tells the operator
    // to make them: the installation's server data folder, the server
    // section of the program's settings, and client/server as the last
    // connection chosen.
    void WriteWorkstationSettings(const std::string& host, const std::filesystem::path& serverDir,
                                  const std::string& password)
    {
        IniFile((folder_ / "prog" / "AppInfo.ini").string()).WriteString("Zaimu", "ServerDir", serverDir.string());
        IniFile ini(SystemDef.AppIniPath);
        ini.WriteString("SERVER", "HOSTNAME", host);
        ini.WriteString("SERVER", "SYSDIR", serverDir.string());
        ini.WriteString("SERVER", "USER", "LEDRIX");
        ini.WriteString("SERVER", "PASSWORD", password);
        ini.WriteString("APPLICATION", "CONNECT", "1");
    }

    // Another workstation than the one the fixture's logons come from,
    // set up for the server: logs on in client/server mode, chooses the
    // company on the data-selection screen and exports it; the file must
    // equal expected (the stand-alone export of the same data).
    void ExportAsAnotherWorkstation(const std::string& host, const std::filesystem::path& serverDir,
                                    const std::string& password, const std::string& expected)
    {
        WriteWorkstationSettings(host, serverDir, password);
        SystemDef.PCName = "KEIRI-PC2";

        TForm1& form = Start({});
        ASSERT_EQ(ConnectionMode, 1);
        ASSERT_EQ(SystemDef.HOSTNAME, host);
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
        EXPECT_EQ(wizardtest::FileBytes(Written()), expected);
    }

    TAppInfoRec savedAppInfo_ = AppInfo;
};

}  // namespace endtoendtest
