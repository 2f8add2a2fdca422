#pragma once
// A folder standing in for the desktop's programs on PATH, with an opener
// "xdg-open" that notes each file or address it is given and ends with the
// exit status given (non-zero: no browser, as xdg-open says "no method
// available"). The help opener runs it as it runs the real one.

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DesktopOpenerStandIn final {
public:
    explicit DesktopOpenerStandIn(int exitStatus = 0)
    {
        const std::string script =
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Log() + "'\n" +
            (exitStatus == 0 ? std::string() : "echo \"xdg-open: no method available for opening '$1'\" >&2\n") +
            "exit " + std::to_string(exitStatus) + "\n";
        const std::string file = (bin_.path() + QStringLiteral("/xdg-open")).toStdString();
        std::ofstream(file) << script;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // The folder to put on PATH.
    std::string Bin() const { return bin_.path().toStdString(); }
    // The pages opened so far, in order.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> pages;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);)
            pages.push_back(line);
        return pages;
    }

private:
    std::string Log() const { return (bin_.path() + QStringLiteral("/opened.txt")).toStdString(); }

    QTemporaryDir bin_;
};
