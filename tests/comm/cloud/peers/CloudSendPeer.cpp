// A sending installation in a process of its own, for the tests that kill a
// cloud-share send part-way:
//
//   cloud-send-peer <sys folder> <data folder> <work folder> <temp folder>
//                   <relay port> <CA file> <operator code> <operator name>
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD, the computer name from LEDRIX_COMPUTERNAME. Every message is
// answered with its default button. The exit code is the send's answer; 2
// for a wrong command line, 3 when the system database cannot be opened.

#include "comm/screens/TfmDataTusin.h"
#include "controls/widgets/ScreenServicesInstall.h"
#include "dataselect/DataListAccess.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdRoot.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class DefaultAnswers final : public IMessagePresenter {
public:
    TModalResult Present(const TUserMessage& message) override
    {
        if (message.Buttons.empty())
            return mrOk;
        const auto index = static_cast<std::size_t>(message.DefaultButton);
        return ModalResultOf(message.Buttons[index < message.Buttons.size() ? index : 0]);
    }
};

const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 9)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenServices();
    db::UseFirebirdRoot(Env("FIREBIRD"));
    DefaultAnswers answers;
    SetMessagePresenter(&answers);

    SystemDef.USER = Env("ISC_USER");
    SystemDef.PASSWORD = Env("ISC_PASSWORD");
    SystemDef.HOSTNAME.clear();
    SystemDef.SYSDIR = argv[1];
    SystemDef.DataDir = argv[2];
    SystemDef.WinTempDir = argv[3];
    SystemDef.TempDir = argv[4];
    SystemDef.LogDir = std::string(argv[4]) + "/log";
    std::filesystem::create_directories(SystemDef.LogDir);
    SystemDef.GROUPID = 10000;
    SystemDef.OPCODE = std::atoi(argv[7]);
    SystemDef.OPNAME = argv[8];
    SystemDef.JOBLEVEL = 9;
    SystemDef.SysDbVersion = {12, 0, 0};
    AppInfo.Zaimu.DataListCnt = 120;
    ConnectionMode = 0;
    DM = std::make_unique<TDM>();
    if (!DM->fnAccDefConnected("", true))
        return 3;
    InstallDataModuleServices(*DM);

    comm::TRelaySettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = std::atoi(argv[5]);
    settings.Serial = "QZ-0001-TEST";
    settings.CaFile = argv[6];
    // The tests kill the send while it waits on a server that holds it: no
    // time-out may end that wait first, however loaded the machine.
    settings.TimeoutSeconds = 300;
    int result = 0;
    {
        TfmDataTusin screen(nullptr, settings);
        screen.SetStepPause(0);
        result = screen.SendCloudShareData(argv[2], "", 0);
    }
    DM.reset();
    return result;
}
