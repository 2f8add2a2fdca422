// The conversion wizard's program.

#include "app/main/WizardMain.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write past a file-size limit (ulimit -f) then fails as a write error
    // that the program reports; the signal would end the process unasked.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunWizardProgram(argc, argv);
}
