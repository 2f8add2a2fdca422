#include "app/flow/ProcessCommandLine.h"

TProcessCommandLine ReadProcessCommandLine(const std::vector<std::string>& arguments)
{
    TProcessCommandLine line;
    if (arguments.empty() || arguments[0] != ProcessOption)
        return line;
    line.Kind = TProcessArguments::Bad;
    if (arguments.size() < 2 || arguments[1].empty())
        return line;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        // A line without a name would reach no screen's parameter; one with
        // a line break would reach the screen as two lines.
        const std::string& param = arguments[i];
        const std::size_t equals = param.find('=');
        if (equals == std::string::npos || equals == 0 || param.find_first_of("\r\n") != std::string::npos)
            return line;
    }
    line.Kind = TProcessArguments::Call;
    line.ProcessName = arguments[1];
    line.Params.assign(arguments.begin() + 2, arguments.end());
    return line;
}

std::string ProcessParamText(const std::vector<std::string>& params)
{
    std::string text;
    for (const std::string& param : params) {
        if (!text.empty())
            text += '\r';
        text += param;
    }
    return text;
}
