#pragma once
// The private world every row of the walk works in: the program's folders,
// registry store, documents and temp folder moved into a temporary folder,
// the program globals put back afterwards, and the toolkit speaking
// Japanese as it does in the program.

#include "foundation/program/AppInfo.h"
#include "foundation/program/SystemDef.h"
#include "support/SavedGlobals.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace screenwalk {

class ScreenWorld {
public:
    ScreenWorld()
    {
        for (const char* folder : {"appdata", "registry", "documents", "temp", "run", "desktop", "sys", "home"})
            std::filesystem::create_directories(Root() / folder);
        SystemDef.AppIniPath = (Root() / "qhzaimu.ini").string();
        SystemDef.HomeDir = (Root() / "home").string();
        SystemDef.LogDir = (Root() / "temp").string();
    }
    virtual ~ScreenWorld() { AppInfo = savedInfo_; }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    std::filesystem::path Root() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
    ScopedEnv appData_{"LEDRIX_COMMON_APPDATA", Root() / "appdata"};
    ScopedEnv registry_{"LEDRIX_REGISTRY_DIR", Root() / "registry"};
    ScopedEnv documents_{"LEDRIX_DOCUMENTS", Root() / "documents"};
    ScopedEnv temp_{"LEDRIX_TEMP", Root() / "temp"};
    ScopedEnv runtime_{"LEDRIX_RUNTIME_DIR", Root() / "run"};
    ScopedEnv desktop_{"LEDRIX_DESKTOP", Root() / "desktop"};
    dbtest::SavedGlobals globals_;
    const TAppInfoRec savedInfo_ = AppInfo;
};

}  // namespace screenwalk
