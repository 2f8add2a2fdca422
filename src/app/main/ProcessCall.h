#pragma once
// One process screen started as the accounting package's menu starts it, in
// a program of its own: the program's start steps (application information,
// environment, data module, logon), the screen registered under the process
// name started modally through the process launcher with the parameter
// lines (the launcher adds "FormStyle=2"), then the logoff and the hooks
// cleared. Runs on the main thread with a GUI application, after the
// program has registered its screens and filled WizardProgram.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Nothing was started: the start failed, the logon was refused or
// cancelled, or the launcher found no screen (each showed its message).
inline constexpr std::int32_t ProcessNotStarted = -1;

struct TProcessCall {
    std::string ProcessName;          // as registered, letters without case
    std::vector<std::string> Params;  // "name=value" lines
    std::string ProgramPath;          // the program file; AppInfo.ini sits beside it
};

// The program's start steps (application information beside the program
// file, environment and data module, logon box over host), then work while
// the operator is logged on, then the logoff and the hooks cleared: work's
// answer, or ProcessNotStarted when a step before it failed (each showed
// its message).
std::int32_t RunLoggedOn(const std::string& programPath, QWidget& host, const std::function<std::int32_t()>& work);

// The screen's result, or ProcessNotStarted. host is the window the logon
// box stands over; it is never shown.
std::int32_t RunProcessCall(const TProcessCall& call, QWidget& host);
