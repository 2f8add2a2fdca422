#pragma once
// The command line that starts one process screen as the accounting
// package's menu starts it:
//
//     --process <process name> [<name>=<value> ...]
//
// The process name is the name the screen is registered under
// ("QvDataTusin"); every further argument is one parameter line handed to
// the screen as it stands ("SyoriType=1"). A command line whose first
// argument is anything else is not this command (the wizard's own).
//
// Refused before anything is started: no process name, or a parameter
// without "=" or without a name before it.

#include <string>
#include <vector>

inline constexpr const char* ProcessOption = "--process";

enum class TProcessArguments {
    NotProcess,  // the first argument is not the option
    Call,        // the option, a process name and sound parameter lines
    Bad,         // the option with no name or a parameter that is no line
};

struct TProcessCommandLine {
    TProcessArguments Kind = TProcessArguments::NotProcess;
    std::string ProcessName;
    std::vector<std::string> Params;  // "name=value" each
};

// The arguments without the program itself.
TProcessCommandLine ReadProcessCommandLine(const std::vector<std::string>& arguments);

// The parameter lines as the process launcher takes them: joined at "\r".
std::string ProcessParamText(const std::vector<std::string>& params);

// What the command prints for a refused command line.
inline constexpr const char* ProcessUsageText = "usage: varimon-rendo --process <process name> [<name>=<value> ...]\n";
