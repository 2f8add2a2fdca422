#include "app/main/ProcessCall.h"

#include "app/flow/CompanyDataClose.h"
#include "app/flow/ProcessCommandLine.h"
#include "app/flow/ProgramSession.h"
#include "app/program/ProgramHooks.h"
#include "dataselect/DataListAccess.h"
#include "foundation/data/DataModule.h"
#include "foundation/screens/TLogonBox.h"

#include <QApplication>

std::int32_t RunLoggedOn(const std::string& programPath, QWidget& host, const std::function<std::int32_t()>& work)
{
    TProgramSession session;
    session.InstallHooks();
    std::int32_t result = ProcessNotStarted;
    if (session.LoadApplicationInformation(programPath) && session.InitApplication()) {
        InstallDataModuleServices(*DM);
        // The launcher refuses to start while the hourglass of the set-up
        // is still up.
        QApplication::restoreOverrideCursor();
        if (session.LogOn([&host] { return RunLogonBox(&host); })) {
            result = work();
            // The package's menu has its data open around a call; here
            // nothing was open before, so whatever the work left open (the
            // empty-place kinds of the data selection open the data chosen
            // last again as they close) was opened by this call and goes
            // back free.
            CloseCompanyData(true);
            session.LogOff();
        }
    }
    session.End();
    return result;
}

std::int32_t RunProcessCall(const TProcessCall& call, QWidget& host)
{
    return RunLoggedOn(call.ProgramPath, host,
                       [&call] { return ExecuteProcess(call.ProcessName, 1, ProcessParamText(call.Params)); });
}
