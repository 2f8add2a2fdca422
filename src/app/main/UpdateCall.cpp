#include "app/main/UpdateCall.h"

#include "app/main/ProcessCall.h"
#include "dbupdate/screens/TDbUpdateBox.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/VersionUtils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The folder as the data list stores it (absolute, without "." or ".."
// and without a closing "/"), so the dialog's refresh finds the row.
std::string ListedFolder(const std::string& folder)
{
    std::error_code ec;
    fs::path normal = fs::absolute(folder, ec).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal.string();
}

// Shows the update dialog over the open data when it needs an update, and
// says why not when it does not.
std::int32_t UpdateOpenData(QWidget& host)
{
    TDbUpdateBox box(&host);
    box.CheckUpdate(1, "");
    const std::string version = VersionToText(box.CurrentVersion);
    const std::string target = VersionToText(box.TargetVersion);
    if (!box.Pending) {
        if (box.VersionState == 1) {
            ShowUserMessage("このデータは更新の必要がありません。\rデータバージョン: " + version,
                            TMsgDlgType::mtInformation);
            return UpdateDataCurrent;
        }
        ShowUserMessage("このデータはこのプログラムより新しいバージョンのため更新できません。\rデータバージョン: " +
                            version + "\rプログラムのデータバージョン: " + target,
                        TMsgDlgType::mtWarning);
        return UpdateDataNotCurrent;
    }
    return box.exec() == 1 ? UpdateDataCurrent : UpdateDataNotCurrent;
}

}  // namespace

std::int32_t RunUpdateCall(const TUpdateCall& call, QWidget& host)
{
    return RunLoggedOn(call.ProgramPath, host, [&call, &host] {
        const std::string folder = ListedFolder(call.DataFolder);
        // In the server modes the folder is the server's.
        if (!DM->ServerFileExists(folder + "/" + DataDbFileName, ConnectionMode)) {
            ShowUserMessage("このフォルダには財務データがありません。\r" + folder, TMsgDlgType::mtWarning);
            return UpdateDataNotCurrent;
        }
        SystemDef.DataDir = folder;
        SystemDef.DataPathRegistered = folder;
        if (!DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false))
            return UpdateDataNotCurrent;
        const std::int32_t result = UpdateOpenData(host);
        if (DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(folder, false, false);
        return result;
    });
}
