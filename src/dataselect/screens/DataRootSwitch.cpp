/*
 * Moves the program between the server and this computer's stand-alone data root by saving,
 * overwriting and restoring the connection globals, then reconnects the system database.
 * TLocalDataRoot pairs the calls. Its constructor backs up the state, switches to local and
 * reconnects. Back(), or else the destructor, restores the saved state.
 */
#include "dataselect/screens/DataRootSwitch.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/SystemFolders.h"
#include "foundation/stores/SystemSettings.h"
#include "foundation/hooks/EdgeGuard.h"

#include <stdexcept>

namespace {

constexpr const char* NoDataFolder =
    "アプリケーションの初期化に失敗しました。\r%sを終了します。\rデータフォルダの取得に失敗しました。";

std::string NoDataFolderText()
{
    std::string text(NoDataFolder);
    // The first "%s" in the message is replaced by the program title.
    return text.replace(text.find("%s"), 2, SystemDef.ProgramTitle);
}

}  // namespace

std::string StandAloneDataRoot()
{
    const std::string appData = GetAppDataDir(true);
    if (appData.empty())
        throw std::runtime_error(NoDataFolderText());
    return appData + "/" + AppHomeDir + "/data";
}

void SwitchDataRoot(const std::string& kind, TSavedConnection& saved)
{
    if (kind == "backup") {
        saved.Mode = ConnectionMode;
        saved.Host = SystemDef.HOSTNAME;
        saved.DataRoot = SystemDef.SYSDIR;
        saved.DataPath = SystemDef.DataDir;
        saved.DataPathRegistered = SystemDef.DataPathRegistered;
        saved.OpeUnrestricted = SystemDef.FacilityRightsOff;
        saved.SysDbVersion = SystemDef.SysDbVersion;
    } else if (kind == "local") {
        // The root is looked up before any global changes, so a throw here leaves the server state
        // untouched.
        const std::string root = StandAloneDataRoot();
        // DataDir, DataPathRegistered and SysDbVersion are left as they were; the reconnect with
        // local true reads the version again.
        ConnectionMode = 0;
        SystemDef.HOSTNAME.clear();
        SystemDef.SYSDIR = root;
        SystemDef.FacilityRightsOff = 1;
    } else if (kind == "server") {
        ConnectionMode = saved.Mode;
        SystemDef.HOSTNAME = saved.Host;
        SystemDef.SYSDIR = saved.DataRoot;
        SystemDef.DataDir = saved.DataPath;
        SystemDef.DataPathRegistered = saved.DataPathRegistered;
        SystemDef.FacilityRightsOff = saved.OpeUnrestricted;
        SystemDef.SysDbVersion = saved.SysDbVersion;
    } else {
        throw std::invalid_argument("SwitchDataRoot: " + kind);
    }
}

bool ReconnectSystemDb(bool local)
{
    if (!DM)
        return false;
    DM->IBDatabaseDEF.Detach();
    if (!DM->fnAccDefConnected(SystemDef.HOSTNAME, true))
        return false;
    if (local)
        GetSysDbVersion();
    return true;
}

TLocalDataRoot::TLocalDataRoot()
{
    SwitchDataRoot("backup", saved_);
    SwitchDataRoot("local", saved_);
    try {
        // A throw while reconnecting restores the server state before it is rethrown, since a
        // destructor does not run for an object whose constructor threw.
        connected_ = ReconnectSystemDb(true) && !SystemDef.SYSDIR.empty();
    } catch (...) {
        Back();
        throw;
    }
}

TLocalDataRoot::~TLocalDataRoot()
{
    if (!back_)
        RunAtEdge([this] { Back(); });
}

bool TLocalDataRoot::Back()
{
    // back_ is set first, so the destructor leaves the restore alone even if the reconnect below
    // fails.
    back_ = true;
    SwitchDataRoot("server", saved_);
    return ReconnectSystemDb(false);
}
