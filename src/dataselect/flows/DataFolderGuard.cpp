#include "dataselect/flows/DataFolderGuard.h"

#include "platform/DataPlaceGuard.h"

bool IsDataFolderPlace(const std::string& folder, const TDataSentakuFacts& facts)
{
    std::vector<std::string> places = facts.GuardedPlaces;
    places.insert(places.end(), {facts.SysDir, facts.HomeDir, facts.IniDir, facts.TempDir, facts.WinTempDir});
    return MayHoldData(folder, places);
}
