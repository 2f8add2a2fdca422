#include "app/main/ProcessCall.h"

#include "app/flow/ProcessCommandLine.h"
#include "app/flow/ProgramSession.h"
#include "app/program/ProgramHooks.h"
#include "dataselect/DataListAccess.h"
#include "foundation/data/DataModule.h"
#include "foundation/screens/TLogonBox.h"

#include <QApplication>

std::int32_t RunProcessCall(const TProcessCall& call, QWidget& host)
{
    TProgramSession session;
    session.InstallHooks();
    std::int32_t result = ProcessNotStarted;
    if (session.LoadApplicationInformation(call.ProgramPath) && session.InitApplication()) {
        InstallDataModuleServices(*DM);
        // The launcher refuses to start while the hourglass of the set-up
        // is still up.
        QApplication::restoreOverrideCursor();
        if (session.LogOn([&host] { return RunLogonBox(&host); })) {
            result = ExecuteProcess(call.ProcessName, 1, ProcessParamText(call.Params));
            session.LogOff();
        }
    }
    session.End();
    return result;
}
