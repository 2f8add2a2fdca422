// The conversion wizard's program.

#include "app/main/WizardMain.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowMessages.h"
#include "platform/db/EngineEnd.h"

#include <unistd.h>

#include <csignal>

int main(int argc, char** argv)
{
    // Before the database client's first use, which would take the signals
    // over (TerminationSignals.h). A signal closes the program as its caller
    // closes it, through its main window.
    platform::EndOnTerminationSignals(
        [] { return platform::PostMessage(platform::MainWindowHandleOf(::getpid()), platform::WM_CLOSE, 0, 0); });
    // A write past a file-size limit (ulimit -f) then fails as a write error
    // that the program reports; the signal would end the process unasked.
    std::signal(SIGXFSZ, SIG_IGN);
    // Every window and the data module are gone when this returns; the
    // engine's shutdown then gets a bounded wait (EngineEnd.h).
    db::EndProcess(RunWizardProgram(argc, argv));
}
