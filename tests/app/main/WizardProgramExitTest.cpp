// The program's executable as its caller starts it: what the caller gets
// posted and how the process ends. The caller stands by on its window
// handle; closing the wizard from outside goes through the main-window
// handle of the started process, as the caller does it.

#include "app/wizard/WizardTestSupport.h"

#include "platform/ChildProcess.h"
#include "platform/WindowMessages.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace wizardtest;
using namespace std::chrono_literals;
using platform::WindowEventKind;

class WizardProgramExitTest : public WizardTest {
protected:
    proc::ChildOptions Environment() const
    {
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string())
            .SetEnv("QT_QPA_PLATFORM", "offscreen")
            .SetEnv("LEDRIX_PROGRAM_DIR", (folder_ / "prog").string());
        return options;
    }

    // Starts the program and closes it from outside once its main window
    // takes messages (with the signal instead, when one is given); the box
    // it may show then goes with it. Its end.
    proc::ExitStatus RunAndCloseFromOutside(const std::string& argument, int signal = 0)
    {
        proc::ChildProcess program({LEDRIX_WIZARD_PROGRAM, argument}, Environment());
        program.Start();
        const platform::WindowHandle window = platform::MainWindowHandleOf(program.Pid());
        const auto close = [&] {
            if (signal == 0)
                return platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
            return platform::IsWindow(window) && ::kill(program.Pid(), signal) == 0;
        };
        // A program that starts on a loaded machine may take its time.
        const QDeadlineTimer deadline(60000);
        while (!close() && program.Running()) {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the program's window never took a message";
                break;
            }
            QTest::qWait(5);
        }
        const std::optional<proc::ExitStatus> ended = program.WaitFor(60s);
        if (!ended) {
            ADD_FAILURE() << "the program did not end";
            return program.Kill();
        }
        return *ended;
    }

    std::vector<platform::WindowEvent> Received()
    {
        std::vector<platform::WindowEvent> events;
        while (auto event = caller_.Receive(0ms))
            events.push_back(*event);
        return events;
    }
};

// A file name in a folder that does not exist is refused at the start: the
// caller gets its window back and result 2, and the process fails too.
TEST_F(WizardProgramExitTest, ARefusedStartPostsTwoAndFails)
{
    const proc::ExitStatus ended = RunAndCloseFromOutside(CallerArgument(3, (folder_ / "missing" / "ug.xml").string()));
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.code, 2);
    EXPECT_EQ(Received(), (std::vector<platform::WindowEvent>{{WindowEventKind::BroughtToFront, 0, 0, 0},
                                                              {WindowEventKind::Enabled, 0, 0, 0},
                                                              {WindowEventKind::Posted, 1025, 0, WizardFailed}}));
}

// The caller closing the wizard it started cancels it: result 1, and the
// process ends well.
TEST_F(WizardProgramExitTest, ACancelledRunPostsOneAndSucceeds)
{
    const proc::ExitStatus ended = RunAndCloseFromOutside(CallerArgument(7, "ug.xml"));
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.code, 0);
    EXPECT_EQ(Received(), Handed(7, WizardCancelled));
}

// SIGTERM (a session that ends, a service manager) and SIGINT close the
// program as its caller's close does, though the database client, once it
// connected, would take both signals over.
TEST_F(WizardProgramExitTest, ATerminationSignalClosesTheRunAsTheCallerDoes)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const proc::ExitStatus ended = RunAndCloseFromOutside(CallerArgument(7, "ug.xml"), signal);
        EXPECT_EQ(ended.signal, 0);
        EXPECT_EQ(ended.code, 0);
        EXPECT_EQ(Received(), Handed(7, WizardCancelled));
    }
}

// The menu's call with a parameter that is no "name=value" line starts
// nothing: its usage on standard error and a failure.
TEST_F(WizardProgramExitTest, ARefusedProcessCallPrintsItsUsageAndFails)
{
    proc::ChildOptions options = Environment();
    const std::string errors = (folder_ / "stderr.txt").string();
    options.stderrTarget = proc::OutputTarget::ToFile(errors);
    proc::ChildProcess program({LEDRIX_WIZARD_PROGRAM, "--process", "QvDataTusin", "SyoriType"}, options);
    program.Start();
    const std::optional<proc::ExitStatus> ended = program.WaitFor(60s);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(ended->signal, 0);
    EXPECT_EQ(ended->code, 255);
    EXPECT_NE(FileBytes(errors).find("usage: varimon-rendo --process <process name>"), std::string::npos);
    EXPECT_TRUE(Received().empty());
}

// The menu's call as the README writes it: the program started by its path
// in an installation's program folder (where scripts/run.sh installs it),
// with none of that script's environment, finds AppInfo.ini beside itself
// and the Firebird root the script and the database tool use, lays out the
// installation's folders that AppInfo.ini names and comes to its logon box,
// where it waits for the operator.
TEST_F(WizardProgramExitTest, TheMenuCallStartedByItsPathFindsItsInstallation)
{
    namespace fs = std::filesystem;
    const fs::path dataHome = folder_ / "xdg";
    const fs::path programDir = dataHome / "ledrix-demo" / "program";
    fs::create_directories(programDir);
    fs::copy_file(folder_ / "prog" / "AppInfo.ini", programDir / "AppInfo.ini");
    const fs::path program = programDir / "varimon-rendo";
    std::error_code linked;
    fs::create_hard_link(LEDRIX_WIZARD_PROGRAM, program, linked);
    if (linked)
        fs::copy_file(LEDRIX_WIZARD_PROGRAM, program);

    proc::ChildOptions options;
    options.UnsetEnv("LEDRIX_PROGRAM_DIR")
        .UnsetEnv("FIREBIRD")
        .UnsetEnv("LEDRIX_COMMON_APPDATA")
        .SetEnv("XDG_DATA_HOME", dataHome.string())
        .SetEnv("QT_QPA_PLATFORM", "offscreen");
    options.stderrTarget = proc::OutputTarget::ToFile((folder_ / "stderr.txt").string());
    proc::ChildProcess call({program.string(), "--process", "QvDataSenkaku", "SyoriType=0"}, options);
    call.Start();
    const fs::path root = dataHome / "ledrix" / "firebird" / "firebird.conf";
    const fs::path logFolder = dataHome / "norvel" / "ledrixzaimu" / "log";
    const QDeadlineTimer deadline(60000);
    while (!(fs::exists(root) && fs::exists(logFolder)) && call.Running() && !deadline.hasExpired())
        QTest::qWait(5);
    EXPECT_TRUE(fs::exists(root)) << "no Firebird root where the program and the tool share it";
    EXPECT_TRUE(fs::exists(logFolder)) << "the installation's AppInfo.ini was not found";
    EXPECT_TRUE(call.Running()) << "the call ended before its logon box: "
                                << FileBytes((folder_ / "stderr.txt").string());
    call.Kill();
}

}  // namespace
