#include "app/program/ProgramEnvironment.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/errors/IniReadFailureCause.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/program/ColourDefaults.h"
#include "foundation/program/InstallationFolders.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/SystemFolders.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::int32_t, 5> InitialDataNumbers{11, 21, 22, 23, 31};

constexpr const char* InitFailedText = "アプリケーションの初期化に失敗しました。\r%sを終了します。";

std::string WithTitle(const char* format)
{
    std::string text(format);
    const std::size_t at = text.find("%s");
    return text.replace(at, 2, SystemDef.ProgramTitle);
}

bool IsYes(const std::string& value)
{
    return ascii::Upper(ascii::TrimBlanks(value)) == "YES";
}

// The kernel's major release number stands for the Windows major version.
std::int32_t SystemMajorVersion()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return 0;
    return static_cast<std::int32_t>(std::atoi(name.release));
}

// A missing file is written afresh; one without "LOCAL" only gets what it
// lacks: a workstation's file begun by hand with its "SERVER" settings and
// CONNECT=1 must come through the first start as it was written.
void WriteDefaultAppIni(bool fileExists)
{
    try {
        if (fileExists)
            CompleteAppIni();
        else
            WriteAppIni(true);
    } catch (const std::exception&) {
        throw EnvironmentError(WithTitle("アプリケーションの初期設定がおこなわれていないため\r%sを終了します。"));
    }
}

bool SectionIsBlank(const IniFile& ini, const std::string& section)
{
    for (const std::string& line : ini.ReadSectionValues(section))
        if (!ascii::TrimBlanks(line).empty())
            return false;
    return true;
}

// A file that cannot be read is nobody's settings to complete: it stays as
// it is, and the start ends naming it and what stopped the read, in the
// message, in the error log and (by the caller) on standard error.
EnvironmentError UnreadableAppIni(const IniFileError& error)
{
    const std::string cause = IniReadFailureCause(error);
    LogSettingsReadFailure("InitEnvironment", SystemDef.AppIniPath, cause);
    return EnvironmentError(WithTitle(InitFailedText) + "\r設定ファイル「" + SystemDef.AppIniPath +
                            "」を読み込めませんでした。\r" + cause +
                            "\rファイルを直すか別の場所へ移してから、起動し直して下さい"
                            "(移したときは新しい設定ファイルが作られます)。");
}

void ReadLocalSection()
{
    try {
        if (SectionIsBlank(IniFile(SystemDef.AppIniPath), "LOCAL"))
            WriteDefaultAppIni(true);
        const IniFile ini(SystemDef.AppIniPath);
        SystemDef.HOSTNAME = ini.ReadString("LOCAL", "HOSTNAME", "");
        SystemDef.GOGLOBAL = IsYes(ini.ReadString("LOCAL", "GOGLOBAL", "")) ? 1 : 0;
        SystemDef.GROUP = IsYes(ini.ReadString("LOCAL", "GROUP", "")) ? 1 : 0;
        SystemDef.SYSDIR = ini.ReadString("LOCAL", "SYSDIR", "");
        SystemDef.USER = ascii::Upper(ini.ReadString("LOCAL", "USER", ""));
        // The password keeps its case, as the application ini stores it: a
        // server password with capital letters must stay usable.
        SystemDef.PASSWORD = ini.ReadString("LOCAL", "PASSWORD", "");
    } catch (const IniFileError& error) {
        throw UnreadableAppIni(error);
    }
}

}  // namespace

void SetAppInfoValues()
{
    const TAppInfoRec::TZaimu& zaimu = AppInfo.Zaimu;
    AppIniBaseName = zaimu.AppName;
    AppHomeDir = zaimu.HomeDir;
    ProductFolderName = zaimu.ShareDir;
    DataFolderSuffix = zaimu.ServerDir;
    TempFolderSuffix = zaimu.ServerTempDir;
    SysDbFileName = zaimu.DataDefFile;
    DataDbFileName = zaimu.DataFile;
    DataBackupFileName = zaimu.DataBackupFile;
    for (std::size_t i = 0; i < InitialDataNumbers.size(); ++i)
        InitialDataFileNames[i] = FormatAppInfoPattern(zaimu.DataInitFile, InitialDataNumbers[i]);
    DataIniFileName = zaimu.DataIniFile;
    ViewerFolderName = AppInfo.VOrera.DataDir;
    AnalysisHomeDir = AppInfo.Navigore.HomeDir;
    CashBookFolderName = AppInfo.Duzezuza.DataDir;
    CashBookBackupFileName = AppInfo.Duzezuza.DataBackupFile;
    DataListMax = zaimu.DataListCnt;
    if (EditionFlag == 1 || EditionFlag == 2)
        ApplyEditionColors();
}

void InitEnvironment(const TScreenMetrics& metrics, const TFontInfo& formFont)
{
    SystemDef.ProgramTitle = WizardAppTitle;
    SystemDef.WindowsVersion = SystemMajorVersion();
    SystemDef.MenuHeight = metrics.menuHeight;
    SystemDef.CaptionHeight = metrics.captionHeight;
    // The dialog base derives its frame adjustment from this height.
    SystemDef.FrameHeight = metrics.frameHeight;
    SystemDef.WinUserName = folders::UserName();
    SystemDef.PCName = folders::ComputerName();
    const std::string appData = folders::CommonAppData();
    const TInstallationFolders installed =
        InstallationFolders({folders::ProgramDir(), appData, folders::Documents(), AppHomeDir});
    SystemDef.ProgramDir = installed.ProgramDir;
    SystemDef.ProgramParentDir = installed.ProgramParentDir;
    SystemDef.PrintDir = installed.PrintDir;
    SystemDef.HelpDir = installed.HelpDir;
    SystemDef.SqlDir = installed.SqlDir;
    if (appData.empty())
        throw EnvironmentError(WithTitle(InitFailedText) + "\rデータフォルダの取得に失敗しました。");
    SystemDef.HomeDir = installed.HomeDir;
    SystemDef.IniDir = installed.IniDir;
    SystemDef.LogDir = installed.LogDir;
    SystemDef.TempDir = installed.TempDir;

    SystemDef.WinTempDir = GetTempDir(SystemDef.WinTempDir);
    SystemDef.WinSystemDir = GetSystemDir();
    SystemDef.DocumentsDir = installed.DocumentsDir;
    SystemDef.ViewerDir = SystemDef.WinTempDir + "/" + ViewerFolderName;
    SystemDef.SYSDIR = SystemDef.HomeDir + "/data";
    SystemDef.DataDir.clear();
    SystemDef.HOSTNAME = SystemDef.PCName;
    SystemDef.USER = DefaultDatabaseUser;
    SystemDef.PASSWORD = DefaultDatabasePassword;
    SystemDef.StandardFont = formFont;
    SystemDef.OperatorFont = formFont;
    SystemDef.AppIniPath = SystemDef.HomeDir + "/" + AppIniBaseName + ".ini";
    SystemDef.DataPlaceNo = 0;
    for (const std::string& folder : {SystemDef.IniDir, SystemDef.LogDir, SystemDef.TempDir, SystemDef.DocumentsDir})
        fs::create_directories(folder);

    if (!fs::exists(SystemDef.AppIniPath))
        WriteDefaultAppIni(false);
    ReadLocalSection();

    // Stand-alone until the logon chooses the connection mode.
    SystemDef.HOSTNAME.clear();
    SystemDef.GOGLOBAL = 0;
    SystemDef.GROUPID = 10000;
}
