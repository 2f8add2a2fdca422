// The shipped programs under a file-size limit (ulimit -f): a write past the
// limit fails as a write error that the program reports and ends on in its
// own way, instead of the process dying of the limit's signal. Each runs as
// a child started through prlimit, its output in a file under the limit.

#include "comm/CommTestFiles.h"
#include "platform/ChildProcess.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LimitCase {
    const char* What;
    std::vector<std::string> Arguments;  // after the program; "<folder>" is the test's folder
    long LimitBytes;
    int ExitCode;
    const char* Told;  // a part of what the program writes to its error output
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c)
{
    return out << c.What;
}

class FileSizeLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(FileSizeLimitTest, AWritePastTheLimitFailsAndTheProgramEndsInItsOwnWay)
{
    const LimitCase& c = GetParam();
    TempFolder folder;
    std::vector<std::string> command{"prlimit", "--fsize=" + std::to_string(c.LimitBytes)};
    for (const std::string& argument : c.Arguments)
        command.push_back(argument == "<folder>" ? folder.Path() + "/new-root" : argument);
    proc::ChildOptions options;
    options.SetEnv("QT_QPA_PLATFORM", "offscreen").UnsetEnv("FIREBIRD");
    const std::string output = folder / "output.txt";
    options.stdoutTarget = proc::OutputTarget::ToFile(output);
    options.stderrTarget = proc::OutputTarget::SameAsStdout();
    proc::ChildProcess program(command, options);
    program.Start();
    const proc::ExitStatus ended = testsupport::WaitBounded(program, testsupport::CommandLine(command));
    const std::string told = FileExists(output) ? ReadFileBytes(output) : std::string();
    EXPECT_NE(SIGXFSZ, ended.signal) << told;
    EXPECT_EQ((proc::ExitStatus{c.ExitCode, 0}), ended) << ended.Describe() << "\n" << told;
    EXPECT_NE(std::string::npos, told.find(c.Told)) << told;
}

INSTANTIATE_TEST_SUITE_P(ShippedPrograms, FileSizeLimitTest,
                         testing::Values(
                             // Laying out a Firebird root copies the engine (several MiB): the
                             // copy fails and the tool says why.
                             LimitCase{"the database tool",
                                       {LEDRIX_DBTOOL, "root", "<folder>", "--port", "3050"},
                                       2L << 20,
                                       1,
                                       "ledrix-dbtool: filesystem error: cannot copy"},
                             // The usage the program writes for a wrong command line is longer
                             // than the limit allows: the write stops at the limit, and the
                             // program ends with the menu call's failure all the same.
                             LimitCase{"the program", {LEDRIX_WIZARD_PROGRAM, "--process"}, 16, 255, ""}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             return info.index == 0 ? "DbTool" : "WizardProgram";
                         });

}  // namespace
