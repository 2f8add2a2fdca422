#pragma once
// TProgramSession: the steps every start of this program shares, whatever
// it goes on to run (the conversion wizard, or one process screen started
// as the accounting package's menu starts it): the host hooks, the
// application information, the environment with the data module, the
// operator's logon and logoff, and the hooks cleared at the end.
//
//     TProgramSession session;
//     session.InstallHooks();
//     if (session.LoadApplicationInformation(programPath)  // AppInfo.ini
//         && session.InitApplication()                     // environment, TDM
//         && session.LogOn(showLogonBox)) {                // logon box, SYSDEF
//         ...
//         session.LogOff();
//     }
//     session.End();
//
// Each failing step has shown its own message when it answers false. The
// program's parts come in through WizardProgram (WizardProgram.h); an empty
// seam is skipped.

#include <functional>
#include <string>

class TProgramSession final {
public:
    // The title the program's messages carry from the logon on.
    static constexpr const char* Title = "Varimon連動コンポーネント";

    TProgramSession() = default;
    TProgramSession(const TProgramSession&) = delete;
    TProgramSession& operator=(const TProgramSession&) = delete;

    // Puts the program's answers into the framework's hooks.
    void InstallHooks();
    // Loads AppInfo.ini beside the program file into AppInfo and hands it to
    // the program's settings; false after showing why it could not.
    bool LoadApplicationInformation(const std::string& programPath);
    // The environment set-up and the data module; false after showing the
    // initialisation message.
    bool InitApplication();
    // Runs the logon dialog (true when the operator logged on) and loads the
    // system settings; false when the run cannot go on, with the operator
    // logged off again.
    bool LogOn(const std::function<bool()>& showLogonBox);
    // Logs the operator off; a second call does nothing.
    void LogOff();
    // Clears the framework's hooks.
    void End();

    bool LoggedOn() const { return loggedOn_; }

private:
    bool loggedOn_ = false;
};
