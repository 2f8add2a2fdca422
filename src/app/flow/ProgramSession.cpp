/*
 * Runs the start-up steps through the WizardProgram seams and keeps whether the operator is logged
 * on, so that LogOff acts only once. InstallHooks and SetAppInfoValues are skipped when empty, and
 * an empty SetUpEnvironment counts as done. LogOn sets the message title before the logon box
 * opens and loads the system settings after it. A failure after the logon box undoes the logon
 * again.
 */
#include "app/flow/ProgramSession.h"

#include "app/flow/WizardProgram.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/SystemSettings.h"

#include <exception>

void TProgramSession::InstallHooks()
{
    if (WizardProgram.InstallHooks)
        WizardProgram.InstallHooks();
}

bool TProgramSession::LoadApplicationInformation(const std::string& programPath)
{
    const std::int32_t loaded = LoadAppInfo(programPath, AppInfo);
    if (loaded != AppInfoLoaded) {
        ShowUserMessage(AppInfoLoadErrorText(loaded), TMsgDlgType::mtError);
        return false;
    }
    // The "BrendalData" OEM sets EditionFlag to 1 before the settings copy runs; a non-zero flag
    // makes CloudShareStep skip the cloud share.
    if (AppInfo.Application.OEM == "BrendalData")
        EditionFlag = 1;
    if (WizardProgram.SetAppInfoValues)
        WizardProgram.SetAppInfoValues();
    return true;
}

bool TProgramSession::InitApplication()
{
    // The message is built before set-up so that SetUpEnvironment can replace it; the dialog shows
    // only a Yes button.
    std::string message = "アプリケーションの初期化に失敗しました。\r" + SystemDef.ProgramTitle + "を終了します。";
    bool completed = false;
    try {
        if (!WizardProgram.SetUpEnvironment || WizardProgram.SetUpEnvironment(message)) {
            // The data module is created once and kept if it already exists.
            if (!DM)
                DM = std::make_unique<TDM>();
            completed = true;
        }
    } catch (const std::exception&) {
        // A set-up that throws is treated like one that answered false.
        completed = false;
    }
    if (!completed)
        ShowUserMessage(message, TMsgDlgType::mtError, {TMsgDlgBtn::mbYes});
    return completed;
}

bool TProgramSession::LogOn(const std::function<bool()>& showLogonBox)
{
    SystemDef.ProgramTitle = TProgramSession::Title;
    loggedOn_ = showLogonBox();
    if (loggedOn_ && fnGetSysDef()) {
        LoadGengo();
        return true;
    }
    // If logged on but SYSDEF failed, the logon info is deleted; if not logged on, only the DEF
    // database is detached.
    if (loggedOn_) {
        DM->DeleteLogonInfo();
    } else if (DM) {
        try {
            DM->IBDatabaseDEF.Detach();
        } catch (const std::exception&) {
            // The program ends; a failing detach changes nothing.
        }
    }
    // Cleared either way, so LogOff after a failed LogOn does nothing.
    loggedOn_ = false;
    return false;
}

void TProgramSession::LogOff()
{
    if (!loggedOn_)
        return;
    loggedOn_ = false;
    if (DM->IBDatabaseDEF.Connected() || DM->fnAccDefConnected("", true)) {
        DM->DeleteLogonInfo();
        DM->IBDatabaseDEF.Detach();
    }
}

void TProgramSession::End()
{
    ClearHooks();
}
