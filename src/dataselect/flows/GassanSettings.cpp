#include "dataselect/flows/GassanSettings.h"

#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/AccRegStore.h"

bool WriteGassanSettingsOf(const std::string& folder, std::int32_t kind, std::int32_t count)
{
    if (!DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false))
        return false;
    struct Disconnect {
        const std::string& folder;
        ~Disconnect()
        {
            RunAtEdge([this] { DM->fnAccDatDisConnected(folder, true, true); });
        }
    } disconnect{folder};
    PutAccReg("基本設定", "合算データ区分", "整数", AccRegValue(kind));
    PutAccReg("基本設定", "合算データ数", "整数", AccRegValue(count));
    return true;
}
