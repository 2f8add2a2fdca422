/*
 * Writes a data set's merged-data kind and child count through a connection opened just for the
 * write. Also decides what those settings become after one data set's kind has been copied over
 * another's.
 */
#include "dataselect/flows/GassanSettings.h"

#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSentakuContext.h"

#include "foundation/hooks/EdgeGuard.h"
#include "foundation/stores/AccRegStore.h"

bool WriteGassanSettingsOf(ICompanyDataLink& company, const std::string& host, const std::string& folder,
                           std::int32_t kind, std::int32_t count)
{
    if (!company.Connect(host, folder, false))
        return false;
    // Once the connect succeeded, the guard's destructor disconnects on every exit, including when
    // a PutAccReg call throws.
    struct Disconnect {
        ICompanyDataLink& company;
        const std::string& folder;
        ~Disconnect()
        {
            RunAtEdge([this] { company.Disconnect(folder, true, true); });
        }
    } disconnect{company, folder};
    PutAccReg("基本設定", "合算データ区分", "整数", AccRegValue(kind));
    PutAccReg("基本設定", "合算データ数", "整数", AccRegValue(count));
    return true;
}

std::optional<TGassanSettings> GassanSettingsAfterCopy(std::int32_t from, std::int32_t to, std::int32_t childCount,
                                                       bool serverMode)
{
    if (serverMode)
        return TGassanSettings{};
    // The checks run in this order. For example, from 1 to 2 gives {2, childCount}, and from 10 to
    // 1 gives {0, 0}.
    if (IsMergedData(from) && IsMergedData(to))
        return TGassanSettings{to, childCount};
    if ((IsMergedData(from) || from == 0) && to == 10)
        return TGassanSettings{10, 0};
    if (from == 10 && (to == 0 || IsMergedData(to)))
        return TGassanSettings{};
    return std::nullopt;
}
