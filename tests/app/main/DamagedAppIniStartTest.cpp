// The program's start over a workstation settings file (qhzaimu.ini) that
// cannot be read: the start ends, and its message, the error log and
// standard error name the file and what stopped the read; the file stays
// exactly as it was. The program runs as a child with its boxes answered
// and written out (ProgramBoxesAnswered.cpp).

#include "app/wizard/WizardTestSupport.h"

#include "platform/ChildProcess.h"
#include "platform/Cp932.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace wizardtest;
using namespace std::chrono_literals;
using namespace std::string_literals;
namespace fs = std::filesystem;

class DamagedAppIniStartTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The settings file's name, as the installation's information gives it.
        IniFile((folder_ / "prog" / "AppInfo.ini").string()).WriteString("Zaimu", "AppName", "qhzaimu");
    }

    fs::path Home() const { return world_.Root() / "appdata" / "norvel" / "ledrixzaimu"; }

    // Runs the wizard program to its end; what it wrote to standard error.
    std::string RunProgram()
    {
        proc::ChildOptions options;
        options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().Root().string())
            .SetEnv("QT_QPA_PLATFORM", "offscreen")
            .SetEnv("LEDRIX_PROGRAM_DIR", (folder_ / "prog").string());
        const std::string errors = (folder_ / "stderr.txt").string();
        options.stderrTarget = proc::OutputTarget::ToFile(errors);
        proc::ChildProcess program({LEDRIX_PROGRAM_BOXES_ANSWERED}, options);
        program.Start();
        const std::optional<proc::ExitStatus> ended = program.WaitFor(60s);
        if (!ended) {
            ADD_FAILURE() << "the program did not end";
            program.Kill();
            return {};
        }
        EXPECT_EQ(*ended, (proc::ExitStatus{2, 0})) << ended->Describe() << "\n" << FileBytes(errors);
        return FileBytes(errors);
    }
};

// What the file was before the start: its bytes, its mode and its time.
struct FileState {
    bool folder = false;
    std::string bytes;
    unsigned mode = 0;
    fs::file_time_type changed;

    static FileState Of(const fs::path& path)
    {
        FileState state;
        state.folder = fs::is_directory(path);
        if (!state.folder)
            state.bytes = FileBytes(path.string());
        state.mode = static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
        state.changed = fs::last_write_time(path);
        return state;
    }
    bool operator==(const FileState&) const = default;
};

TEST_F(DamagedAppIniStartTest, TheStartNamesTheFileAndTheCauseAndLeavesTheFile)
{
    // A settings file as a workstation's first start leaves it, cut after
    // the first byte of a double-byte character.
    const std::string settings = cp932::FromUtf8("[SERVER]\r\nHOSTNAME=srv\r\nSYSDIR=/台帳/data\r\n");
    const std::string cut = settings.substr(0, settings.find("\x91\xe4") + 1);
    struct DamagedCase {
        const char* what;
        std::string bytes;  // none: a folder in the file's place
        std::string cause;
    };
    const std::vector<DamagedCase> cases{
        {"random bytes", "\xb3\x91\x07\xfe\x82\xa0\x11\x9c\r\n\xff\xfd\x80\xe9\x41\x00\x13"s,
         "1行目がShift-JIS(CP932)の文字として読めません。設定ファイルではないか、壊れています。"},
        {"random bytes with a NUL", "\x41\x0f\x8e\x00\x7e\x90\x82\xa0\n\xfd\xb1\x00\x9a"s,
         "1行目にNUL文字(バイト0)があり、テキストファイルではありません。壊れています。"},
        // What a crash leaves when the blocks were given but never written.
        {"a file filled with zeros", std::string(4096, '\0'),
         "1行目にNUL文字(バイト0)があり、テキストファイルではありません。壊れています。"},
        {"a settings file cut inside a character", cut,
         "3行目がShift-JIS(CP932)の文字として読めません。設定ファイルではないか、壊れています。"},
        {"not UTF-8 after the UTF-8 mark", "\xEF\xBB\xBF[LOCAL]\nSYSDIR=/d\xe3\x81\n",
         "2行目がUTF-8の文字として読めません(ファイルの先頭はUTF-8の印です)。壊れています。"},
        {"a folder in the file's place", {}, "ファイルの名前でフォルダがあります。"},
    };
    const fs::path file = Home() / "qhzaimu.ini";
    const fs::path log = Home() / "log" / "ErrFbAccess.log";
    const std::string program = fs::path(LEDRIX_PROGRAM_BOXES_ANSWERED).filename().string();
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Home());
        fs::create_directories(Home());
        if (c.bytes.empty()) {
            fs::create_directory(file);
        } else {
            std::ofstream(file, std::ios::binary) << c.bytes;
            fs::permissions(file, fs::perms(0644));
        }
        // Back in time, so that a write within the same clock tick shows.
        fs::last_write_time(file, fs::last_write_time(file) - 1h);
        const FileState before = FileState::Of(file);

        const std::string errors = RunProgram();

        const std::string named =
            "アプリケーションの初期化に失敗しました。\nVarimon連動コンポーネントを終了します。\n"
            "設定ファイル「" +
            file.string() + "」を読み込めませんでした。\n" + c.cause + "\n";
        // The box's lines, then the program's own on standard error.
        EXPECT_NE(errors.find("\n" + named), std::string::npos) << errors;
        EXPECT_NE(errors.find(program + ": " + named), std::string::npos) << errors;
        const std::string logged = cp932::ToUtf8(FileBytes(log.string()));
        EXPECT_NE(logged.find(",Start=InitEnvironment,Settings=" + file.string() + ",Cause=" + c.cause + "\r\n"),
                  std::string::npos)
            << logged;
        EXPECT_TRUE(FileState::Of(file) == before) << FileBytes(file.string());
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_empty(file));
        }
    }
}

}  // namespace
