#include "app/main/WizardMain.h"

#include "app/flow/ProcessCommandLine.h"
#include "app/flow/WizardProgram.h"
#include "app/flow/WizardRun.h"
#include "app/main/CloudShareSettingInstall.h"
#include "app/main/FirstPaint.h"
#include "app/main/ProcessCall.h"
#include "app/main/UpdateCall.h"
#include "app/program/ProgramEnvironment.h"
#include "app/program/ProgramFirebird.h"
#include "app/program/ProgramHooks.h"
#include "app/program/ProgramMutex.h"
#include "app/wizard/TForm1.h"
#include "comm/relay/RelaySettings.h"
#include "controls/dialogs/ApplicationTitle.h"
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "app/main/CloudShareInstall.h"
#include "controls/widgets/ScreenServicesInstall.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/screens/DataSenkakuProcess.h"
#include "dataselect/screens/ShareStatusBox.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/SystemDef.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/DataPasswordInput.h"
#include "foundation/screens/ScreenFonts.h"
#include "foundation/screens/TfmWebMenuL.h"
#include "platform/SpecialFolders.h"
#include "print/screens/ScreenPrintHost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

TScreenMetrics MeasureScreen(const QWidget& form)
{
    const QStyle* style = form.style();
    TScreenMetrics metrics;
    metrics.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    metrics.frameHeight = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    metrics.menuHeight = QFontMetrics(form.font()).height() + 2 * style->pixelMetric(QStyle::PM_MenuBarVMargin) +
                         2 * style->pixelMetric(QStyle::PM_MenuBarPanelWidth);
    return metrics;
}

TFontInfo FontOf(const QWidget& form)
{
    const QFont font = form.font();
    TFontInfo info;
    info.Name = font.family().toStdString();
    info.Size = font.pointSize();
    info.Height = -QFontMetrics(font).height();
    info.CharSet = 128;  // the Japanese character set
    return info;
}

// A start that ends before any window also says why on standard error,
// for whoever started the program from a terminal or a script.
void TellStandardError(const std::string& programPath, std::string message)
{
    std::replace(message.begin(), message.end(), '\r', '\n');
    std::cerr << std::filesystem::path(programPath).filename().string() << ": " << message << "\n";
}

// The environment set-up the form runs from InitApplication; a failure with
// its own message replaces the form's initialisation message.
void InstallWizardProgram(const QWidget*& form, const std::string& programPath)
{
    WizardProgram.InstallHooks = InstallProgramHooks;
    // The relay server's place is read with the rest of the application
    // information.
    WizardProgram.SetAppInfoValues = [programPath] {
        SetAppInfoValues();
        comm::LoadProgramRelaySettings(programPath);
    };
    WizardProgram.SetUpEnvironment = [&form, programPath](std::string& message) {
        try {
            InitEnvironment(MeasureScreen(*form), FontOf(*form));
            // The work folder and the data folders are read once for every
            // recovery below.
            const TJournalScope dataScope = SetAsideScopeOfRoot(SystemDef.TempDir, SystemDef.SYSDIR, DataDbFileName);
            const TRecoveryListing listing(SystemDef.TempDir, dataScope);
            // Data that a step set aside and never got back (the program
            // was killed during a restore or a receive) goes back before
            // anything opens it.
            RecoverSetAsideData(listing, dataScope, DataDbFileName);
            // A restore that never ended leaves its folder marked; the
            // server modes' marks wait for the data selection, where the
            // system database is open.
            TJournalScope root;
            root.Roots.push_back(SystemDef.SYSDIR);
            RecoverInterruptedDataSteps(listing, root);
            // Then the hidden copies of killed steps go.
            listing.SweepLeftTemporaries();
            return true;
        } catch (const EnvironmentError& error) {
            message = error.what();
            TellStandardError(programPath, message);
            return false;
        }
    };
}

std::string ProgramPath(const char* argv0)
{
    return folders::ProgramDir() + "/" + std::filesystem::path(argv0).filename().string();
}

// What every start of the program does before it runs anything: the
// message box, the single-instance check, the Firebird root and the
// framework's parts with the process screens registered.
enum class TProgramPrepared { Ready, AlreadyRunning, NoEngine };

TProgramPrepared PrepareProgram(std::optional<platform::NamedMutex>& running)
{
    InstallScreenServices();
    InstallScreenMessagePresenter();
    // The refusal of a second start already speaks with the program's title.
    SetApplicationTitle(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    running = AcquireProgramMutex();
    if (!running)
        return TProgramPrepared::AlreadyRunning;
    try {
        UseProgramFirebirdRoot();
    } catch (const std::exception& error) {
        ShowUserMessage(std::string("データベースエンジンを準備できませんでした。\r") + error.what(),
                        TMsgDlgType::mtError);
        return TProgramPrepared::NoEngine;
    }
    InstallAccInfoReader();
    InstallDataPasswordPrompt();
    InstallScreenFontTest();
    // The print engine starts with the program, before any form exists.
    StartScreenPrintEngine();
    RegisterDataSenkakuProcess();
    RegisterWebMenuLProcess();
    InstallShareStatusBox();
    InstallCloudShareTransfer();
    InstallCloudShareSetting();
    SystemDef.ProgramTitle = WizardAppTitle;
    return TProgramPrepared::Ready;
}

// A call of the program's own start steps without the wizard (the menu's
// call, the update command): run over a host window that is never shown,
// its answer the exit code.
int RunCallProgram(const char* argv0, const std::function<std::int32_t(const std::string&, QWidget&)>& call)
{
    std::optional<platform::NamedMutex> running;
    if (PrepareProgram(running) != TProgramPrepared::Ready)
        return ProcessNotStarted;
    // Measured for the environment and under the logon box; never shown.
    QWidget host;
    const QWidget* hostWidget = &host;
    InstallWizardProgram(hostWidget, ProgramPath(argv0));
    const std::int32_t result = call(ProgramPath(argv0), host);
    DM.reset();
    return result;
}

}  // namespace

int RunWizardProgram(int argc, char** argv, std::function<void()> firstPainted)
{
    QApplication app(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments[0] == UpdateOption) {
        if (arguments.size() != 2 || arguments[1].empty()) {
            std::cerr << UpdateUsageText;
            return ProcessNotStarted;
        }
        return RunCallProgram(argv[0], [&arguments](const std::string& programPath, QWidget& host) {
            return RunUpdateCall({arguments[1], programPath}, host);
        });
    }
    const TProcessCommandLine processLine = ReadProcessCommandLine(arguments);
    if (processLine.Kind == TProcessArguments::Bad) {
        std::cerr << ProcessUsageText;
        return ProcessNotStarted;
    }
    if (processLine.Kind == TProcessArguments::Call)
        return RunCallProgram(argv[0], [&processLine](const std::string& programPath, QWidget& host) {
            return RunProcessCall({processLine.ProcessName, processLine.Params, programPath}, host);
        });

    std::optional<platform::NamedMutex> running;
    switch (PrepareProgram(running)) {
    case TProgramPrepared::Ready:
        break;
    case TProgramPrepared::AlreadyRunning:
        return 0;
    case TProgramPrepared::NoEngine:
        return 2;
    }

    const QWidget* formWidget = nullptr;
    InstallWizardProgram(formWidget, ProgramPath(argv[0]));
    int exitCode = 0;
    {
        TForm1 form(TWizardStart{arguments, ProgramPath(argv[0])});
        formWidget = &form;
        if (!form.Created())
            return 2;
        if (form.InitApplication()) {
            InstallDataModuleServices(*DM);
            QApplication::processEvents();
            QApplication::restoreOverrideCursor();
            if (firstPainted)
                CallAfterFirstPaint(form, std::move(firstPainted));
            form.show();
            exitCode = QApplication::exec();
            // A run that handed its caller a failure fails as a process too,
            // as does one whose data did not go back to the share server.
            if (exitCode == 0 && (form.ResultCode() == WizardFailed || form.ShareStoreFailed()))
                exitCode = 2;
        } else {
            QApplication::processEvents();
            exitCode = 2;
        }
    }
    DM.reset();
    return exitCode;
}
