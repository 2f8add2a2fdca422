// The conversion wizard's program.

#include "app/main/WizardMain.h"
#include "platform/db/EngineEnd.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write past a file-size limit (ulimit -f) then fails as a write error
    // that the program reports; the signal would end the process unasked.
    std::signal(SIGXFSZ, SIG_IGN);
    // Every window and the data module are gone when this returns; the
    // engine's shutdown then gets a bounded wait (EngineEnd.h).
    db::EndProcess(RunWizardProgram(argc, argv));
}
