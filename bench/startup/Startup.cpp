// startup [RUNS]
//
// How long the conversion wizard takes from the start of its process to its
// first page drawn on the screen, beside the same time for a bare Qt dialog,
// and their ratio (goal: at most 1.3), for two offices: the demonstration
// (an installation with no data yet) and a large one (1,000 companies'
// data folders under the data root, 10,000 files of other programs in the
// work folder). Each is started RUNS times (5 unless RUNS says otherwise) as
// a child process of this command, alternately, and the medians are
// compared; a child reports the time from the moment its parent started it
// (the monotonic clock is shared between processes).
//
// The wizard runs the program's own start (the single-instance check, the
// Firebird root, the form, its initialisation, the recovery of interrupted
// steps) against a small installation in a temporary folder: the
// application information, the installed product in the registry store, the
// program's home. The screen is the one of the environment (QT_QPA_PLATFORM,
// DISPLAY); run it under xvfb-run for a display of its own.
//
// Then the logon's database work up to the data selection's list (the
// process's first attachment and the read of 1,000 companies, LogonRead.h),
// each run in a new process, with the engine's ICU search cut short by the
// root's probe stops and without them (a root whose stops folder is empty),
// alternately; the medians and their ratio.

#include "LogonRead.h"

#include "app/main/FirstPaint.h"
#include "app/main/WizardMain.h"
#include "app/program/ProgramFirebird.h"
#include "platform/ChildProcess.h"
#include "support/UniqueFolder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Prints the milliseconds since the parent's start mark and ends the
// process at once: what follows the first page is not measured.
void Report(std::int64_t startedAt)
{
    std::printf("%.1f\n", static_cast<double>(Now() - startedAt) / 1000.0);
    std::fflush(stdout);
    std::_Exit(0);
}

int BareDialog(int argc, char** argv, std::int64_t startedAt)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("連動ﾃﾞｰﾀの作成")));
    dialog.resize(771, 543);
    CallAfterFirstPaint(dialog, [startedAt] { Report(startedAt); });
    dialog.show();
    return QApplication::exec();
}

void WriteCp932(const fs::path& file, const std::string& utf8)
{
    fs::create_directories(file.parent_path());
    const fs::path plain = file.string() + ".utf8";
    std::ofstream(plain, std::ios::binary) << utf8;
    const std::string command = "iconv -f UTF-8 -t CP932 '" + plain.string() + "' > '" + file.string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("iconv failed for " + file.string());
    fs::remove(plain);
}

// The installation the wizard starts on.
void LayOut(const fs::path& root)
{
    WriteCp932(root / "program" / "AppInfo.ini",
               "[Application]\r\nOEM=Ledrix\r\nRegKey=\\SOFTWARE\\NORVEL\r\n[Zaimu]\r\nAppName=qhzaimu\r\n"
               "AppTitle=Ledrix財務\r\nRegKey=LedrixZaimu\r\nHomeDir=norvel\\ledrixzaimu\r\n"
               "DataDefFile=qhaccdef.fdb\r\nDataFile=qhacc.fdb\r\nDataIniFile=qhacc.ini\r\nDataInitFile=acc%d.gbk\r\n");
    WriteCp932(root / "registry" / "HKEY_LOCAL_MACHINE.ini",
               "[SOFTWARE\\NORVEL\\LedrixZaimu15_0]\r\nProduct=sz:\"Ledrix財務\"\r\nVersion=sz:\"15.0.1\"\r\n");
}

// The program's home in an installation.
fs::path HomeOf(const fs::path& root)
{
    return root / "share" / "norvel" / "ledrixzaimu";
}

// A large office: its companies' data folders, each with its data and
// information file, and the files other programs leave in the work folder.
void FillLargeOffice(const fs::path& root)
{
    const fs::path home = HomeOf(root);
    for (int company = 1; company <= 1000; ++company) {
        char name[8];
        std::snprintf(name, sizeof name, "%04d", company);
        const fs::path folder = home / "data" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "qhacc.fdb", std::ios::binary) << "data";
        std::ofstream(folder / "qhacc.ini", std::ios::binary) << "[Data]\r\n";
    }
    fs::create_directories(home / "temp");
    for (int file = 1; file <= 10000; ++file)
        std::ofstream(home / "temp" / ("viewer-" + std::to_string(file) + ".tmp"), std::ios::binary) << "x";
}

// A child run in the installation at root with the Firebird root firebird.
double Run(const std::vector<std::string>& args, const fs::path& root, const fs::path& firebird, const fs::path& output)
{
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::ToFile(output.string());
    for (const auto& [name, folder] :
         std::vector<std::pair<std::string, std::string>>{{"LEDRIX_PROGRAM_DIR", "program"},
                                                          {"LEDRIX_REGISTRY_DIR", "registry"},
                                                          {"LEDRIX_COMMON_APPDATA", "share"},
                                                          {"LEDRIX_DOCUMENTS", "docs"},
                                                          {"LEDRIX_RUNTIME_DIR", "run"}})
        options.SetEnv(name, (root / folder).string());
    options.SetEnv("FIREBIRD", firebird.string());
    std::vector<std::string> command = args;
    command.push_back(std::to_string(Now()));
    proc::ChildProcess child(command, options);
    child.Start();
    const proc::ExitStatus status = child.Wait();
    std::ifstream in(output);
    double ms = -1;
    if (!status.Succeeded() || !(in >> ms))
        throw std::runtime_error(args[1] + " did not report its time (" + status.Describe() + ")");
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TPair {
    double A = 0;
    double B = 0;
};

// Medians of runs of a and b started in turn, b first.
TPair Alternate(int runs, const std::function<double()>& a, const std::function<double()>& b)
{
    std::vector<double> as, bs;
    for (int i = 0; i < runs; ++i) {
        bs.push_back(b());
        as.push_back(a());
    }
    return {Median(as), Median(bs)};
}

// The wizard's first page beside the bare dialog, in the installation at root.
void CompareStart(const char* office, int runs, const std::string& self, const fs::path& root, const fs::path& firebird)
{
    const fs::path output = root / "out.txt";
    const TPair start = Alternate(
        runs,
        [&] {
            return Run({self, "--wizard"}, root, firebird, output);
        },
        [&] {
            return Run({self, "--bare"}, root, firebird, output);
        });
    std::printf(
        "%s: wizard, process start to first page: %.1f ms; bare Qt dialog: %.1f ms; "
        "ratio: %.2f (goal: at most 1.30)\n",
        office, start.A, start.B, start.A / start.B);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--bare")
        return BareDialog(argc - 2, argv, std::stoll(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--wizard") {
        const std::int64_t startedAt = std::stoll(argv[2]);
        int childArgc = 1;
        return RunWizardProgram(childArgc, argv, [startedAt] { Report(startedAt); });
    }
    if (argc == 4 && (std::string(argv[1]) == "--make-logon" || std::string(argv[1]) == "--logon")) {
        try {
            UseProgramFirebirdRoot();
            if (std::string(argv[1]) == "--make-logon") {
                MakeLogonDatabase(argv[2]);
                std::printf("0\n");
            } else {
                std::printf("%.1f\n", TimeLogonRead(argv[2]));
            }
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "startup: " << error.what() << "\n";
            return 1;
        }
    }
    const int runs = argc >= 2 ? std::atoi(argv[1]) : 5;
    if (argc > 2 || runs < 1) {
        std::cerr << "usage: startup [RUNS]\n";
        return 2;
    }
    fs::path base;
    try {
        base = testsupport::MakeUniqueFolder("ledrix-startup");
        const fs::path demonstration = base / "demonstration";
        const fs::path large = base / "large";
        const fs::path firebird = base / "firebird";
        const fs::path bareFirebird = base / "firebird-without-stops";
        LayOut(demonstration);
        LayOut(large);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        // The first start lays the Firebird root and the program's home out;
        // that is an installation step, not a start, so it runs before the
        // timing.
        Run({self, "--wizard"}, demonstration, firebird, base / "out.txt");
        Run({self, "--wizard"}, large, firebird, base / "out.txt");
        if (!fs::is_directory(HomeOf(large) / "temp"))
            throw std::runtime_error("the program's home is not where it was looked for: " + HomeOf(large).string());
        FillLargeOffice(large);
        std::printf("runs: %d\n", runs);
        CompareStart("demonstration office", runs, self, demonstration, firebird);
        CompareStart("large office (1,000 data folders, 10,000 files of other programs in the work folder)", runs, self,
                     large, firebird);

        const fs::path logon = base / "logon.fdb";
        Run({self, "--make-logon", logon.string()}, demonstration, firebird, base / "out.txt");
        Run({self, "--logon", logon.string()}, demonstration, bareFirebird, base / "out.txt");
        for (const auto& stop : fs::directory_iterator(bareFirebird / "icu-probe-stops"))
            fs::remove(stop.path());
        const TPair read = Alternate(
            runs,
            [&] {
                return Run({self, "--logon", logon.string()}, demonstration, firebird, base / "out.txt");
            },
            [&] {
                return Run({self, "--logon", logon.string()}, demonstration, bareFirebird, base / "out.txt");
            });
        std::printf(
            "logon's first attachment and list of 1,000 companies: with the ICU probe stops %.1f ms; "
            "without %.1f ms; ratio: %.2f\n",
            read.A, read.B, read.A / read.B);
        fs::remove_all(base);
        return 0;
    } catch (const std::exception& error) {
        std::error_code ignored;
        fs::remove_all(base, ignored);
        std::cerr << "startup: " << error.what() << "\n";
        return 1;
    }
}
