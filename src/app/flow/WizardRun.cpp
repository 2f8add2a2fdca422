#include "app/flow/WizardRun.h"

#include "app/export/ProductLookup.h"
#include "app/flow/RendoFileNameCheck.h"
#include "app/flow/WizardCommandLine.h"
#include "foundation/files/RegistryRead.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/SystemFolders.h"
#include "platform/Registry.h"

namespace {

void ShowError(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtError);
}

}  // namespace

TStartOutcome TWizardRun::Start(const TWizardStart& start)
{
    session_.InstallHooks();
    systemDrive_ = GetSystemDriveRoot();
    resultCode_ = WizardFailed;
    SystemDef.ProgramTitle = TProgramSession::Title;

    if (!ReadCommandLine(start.Arguments))
        return TStartOutcome::Refused;

    if (!session_.LoadApplicationInformation(start.ProgramPath))
        return TStartOutcome::Refused;

    try {
        export_ = std::make_unique<TUtiwakesyoDataExport>(functionNo_, callerFileName_);
    } catch (const RegistryStoreError& error) {
        // Not the product's version: the store that names it is unreadable.
        ShowError(RegistryStoreUnreadableMessage + std::string(error.what()) +
                  "\r\rアプリケーションを強制終了します。");
        return TStartOutcome::Refused;
    }
    // A product that is not installed has no version and fails here too.
    if (!CompareVersion(export_->ProductVersion, export_->RequiredVersion)) {
        ShowError("このアプリケーションはインストールされている「" + AppInfo.Zaimu.AppTitle +
                  "」のバージョンに対応していません。\rバージョン:" + export_->RequiredVersion +
                  "以降をインストールしてください。\r\rアプリケーションを強制終了します。");
        return TStartOutcome::Refused;
    }
    documentsDir_ = GetMyDocumentsDir();
    return forCaller_ ? TStartOutcome::CallerRun : TStartOutcome::UserRun;
}

// Refuses a bad command line, a caller's file name that cannot be written
// included, before anything happens to a window. A caller whose handle and
// message were read still gets its result when the run ends.
bool TWizardRun::ReadCommandLine(const std::vector<std::string>& arguments)
{
    const TWizardCommandLine line = ReadWizardCommandLine(arguments);
    if (line.CallerKnown) {
        callerWindow_ = line.CallerWindow;
        callerMessage_ = line.CallerMessage;
    }
    switch (line.Kind) {
    case TWizardArguments::TooMany:
    case TWizardArguments::BadField:
        ShowError(BadArgumentsText);
        return false;
    case TWizardArguments::NoCaller:
        return true;
    case TWizardArguments::Caller:
        break;
    }
    if (!CallerFileNameUsable(line.FileName, systemDrive_)) {
        ShowError(BadArgumentsText);
        return false;
    }
    functionNo_ = line.FunctionNo;
    callerFileName_ = line.FileName;
    forCaller_ = true;
    if (callerWindow_ != 0)
        platform::EnableWindow(callerWindow_, false);
    return true;
}

bool TWizardRun::InitApplication()
{
    return session_.InitApplication();
}

bool TWizardRun::LogOn(const std::function<bool()>& showLogonBox)
{
    return session_.LogOn(showLogonBox);
}

void TWizardRun::LogOff()
{
    session_.LogOff();
}

void TWizardRun::End()
{
    if (ended_)
        return;
    ended_ = true;
    // Writes the tax-return application's settings file.
    export_.reset();
    session_.End();
    if (callerWindow_ != 0) {
        platform::SetForegroundWindow(callerWindow_);
        platform::EnableWindow(callerWindow_, true);
        platform::PostMessage(callerWindow_, callerMessage_, static_cast<std::uint64_t>(functionNo_), resultCode_);
    }
}
