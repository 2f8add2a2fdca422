#pragma once
// TWizardRun: one run of the conversion wizard from its start to its end,
// without the form's widgets: the command line and the calling
// application's window, the application information and the product check,
// the environment, the logon's outcome, the logoff and the result handed
// back to the caller.
//
//     TWizardRun run;
//     if (run.Start(start) != TStartOutcome::Refused   // (FormCreate)
//         && run.InitApplication()) {                  // environment, data module
//         run.LogOn(showLogonBox);                     // at the first show
//         ...                                          // the pages
//         run.LogOff();                                // the close
//     }
//     run.End();                                       // (FormDestroy)
//
// Start reads the command line, disables the calling application's window,
// loads AppInfo.ini, makes the export object and checks the installed
// product's version; where that fails it shows why and answers Refused. End
// writes the tax-return application's settings through the export object,
// clears the framework hooks and, when a caller window was given, brings it
// to the front, enables it and posts its message with wParam the function
// number and lParam the result code: 0 created, 1 cancelled (Cancel or the
// close box), 2 failed (the preset).
//
// The program reaches the run through WizardProgram (WizardProgram.h): its
// hooks, the application information's settings and the environment
// set-up.

#include "app/export/UtiwakesyoDataExport.h"
#include "app/flow/ProgramSession.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TWizardStart {
    std::vector<std::string> Arguments;  // the command line without the program
    std::string ProgramPath;             // the program file; AppInfo.ini sits beside it
};

// Result codes posted to the caller.
inline constexpr std::int32_t WizardCreated = 0;
inline constexpr std::int32_t WizardCancelled = 1;
inline constexpr std::int32_t WizardFailed = 2;

// How a start went: refused (its message was shown), a run for the user
// (who names the file) or a run for a calling application (which named
// it).
enum class TStartOutcome { Refused, UserRun, CallerRun };

class TWizardRun final {
public:
    TWizardRun() = default;
    TWizardRun(const TWizardRun&) = delete;
    TWizardRun& operator=(const TWizardRun&) = delete;

    TStartOutcome Start(const TWizardStart& start);
    // The environment set-up and the data module; false after showing the
    // initialisation message.
    bool InitApplication();
    // Runs the logon dialog (true when the operator logged on) and loads the
    // system settings; false when the run cannot go on, with the operator
    // logged off again.
    bool LogOn(const std::function<bool()>& showLogonBox);
    // Logs the operator off; a second call does nothing.
    void LogOff();
    // Hands the caller its window and the result; a second call does
    // nothing.
    void End();

    std::int32_t ResultCode() const { return resultCode_; }
    void SetResultCode(std::int32_t code) { resultCode_ = code; }
    bool LoggedOn() const { return session_.LoggedOn(); }
    // The export object; nullptr before a start made it and after End.
    TUtiwakesyoDataExport* Export() const { return export_.get(); }
    // The root of the system drive, where no file may be written.
    const std::string& SystemDrive() const { return systemDrive_; }
    const std::string& DocumentsDir() const { return documentsDir_; }

private:
    bool ReadCommandLine(const std::vector<std::string>& arguments);

    platform::WindowHandle callerWindow_ = 0;
    std::uint32_t callerMessage_ = 0;
    std::int32_t functionNo_ = 0;
    std::string callerFileName_;
    bool forCaller_ = false;
    std::int32_t resultCode_ = WizardFailed;
    std::string systemDrive_;
    std::string documentsDir_;
    TProgramSession session_;
    bool ended_ = false;
    std::unique_ptr<TUtiwakesyoDataExport> export_;
};
