// The program's start under a file-size limit (ulimit -f) too small for the
// database engine, whose lock table could not grow under it: the engine
// would die of SIGBUS at the logon. The start says so instead and ends as a
// failed start ends. The program runs as a child under prlimit, its boxes
// answered and written out (ProgramBoxesAnswered.cpp), in a Firebird root of
// its own.

#include "app/wizard/WizardTestSupport.h"

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdRoot.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace wizardtest;
using namespace std::chrono_literals;

class ProgramStartLimitTest : public WizardTest {};

TEST_F(ProgramStartLimitTest, ALimitTooSmallForTheEngineIsSaidAndTheStartFails)
{
    namespace fs = std::filesystem;
    const fs::path root = folder_ / "child-firebird";
    db::LayOutFirebirdRoot(root);
    struct StartCase {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
    };
    const std::vector<StartCase> cases{
        {"the wizard", {}, 2},
        {"the menu's call", {"--process", "WebMenuL"}, 255},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command{"prlimit", "--fsize=1000000", LEDRIX_PROGRAM_BOXES_ANSWERED};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", root.string())
            .SetEnv("QT_QPA_PLATFORM", "offscreen")
            .SetEnv("LEDRIX_PROGRAM_DIR", (folder_ / "prog").string());
        const std::string errors = (folder_ / "stderr.txt").string();
        options.stderrTarget = proc::OutputTarget::ToFile(errors);
        proc::ChildProcess program(command, options);
        program.Start();
        const std::optional<proc::ExitStatus> ended = program.WaitFor(60s);
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(*ended, (proc::ExitStatus{c.exitCode, 0})) << ended->Describe() << "\n" << FileBytes(errors);
        EXPECT_NE(FileBytes(errors).find("データベースエンジンを準備できませんでした。\n"
                                         "ファイルサイズの上限(ulimit -f)が1000000バイトで、"
                                         "データベースエンジンには小さすぎます。"),
                  std::string::npos)
            << FileBytes(errors);
    }
}

}  // namespace
