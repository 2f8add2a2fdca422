#pragma once
// The program's start, from the single-instance check to the end of the
// message loop.

#include <functional>

// Refuses to run beside the accounting package, its tools or another copy
// (with the message of the name held); prepares the Firebird root, installs
// what the framework needs of the program (message box, accounting
// information reader, font test, hooks, data-selection screen), creates the
// wizard form with the command line, initialises it and runs the message
// loop until the form closes. The answer is the process's exit code: 0
// after the loop, 2 when the start stopped or the run ended in failure (the
// result 2 a caller is handed). firstPainted, when given, runs once
// the wizard's first page has been drawn (for measuring the start).
//
// With the first argument "--process" the program is the accounting
// package's menu call instead (ProcessCommandLine.h): after the same
// single-instance check, Firebird root and installs, it starts that one
// process screen (RunProcessCall) and answers the screen's result, or
// ProcessNotStarted (-1, 255 to the shell) when nothing was started or
// the command line was refused (its usage printed). With "--update" and a
// data folder it brings that company data up to the version the wizard
// converts through the update dialog (RunUpdateCall, UpdateCall.h) and
// answers 0 when the data is at that version afterwards, 1 when it is not,
// -1 when nothing was started.
int RunWizardProgram(int argc, char** argv, std::function<void()> firstPainted = {});
