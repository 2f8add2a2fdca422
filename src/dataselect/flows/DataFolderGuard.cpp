/*
 * Judges whether a folder may be filled or emptied by comparing its resolved path with guarded
 * places and with the data folders of the other rows of the list. IsDataFolderPlace adds the
 * facts' system, home, ini and temp folders to the guarded places. HoldsAnotherRowsData gathers
 * every other row's local folder. OwnMergedChildFolders keeps only those merged children that
 * HoldsAnotherRowsData clears.
 */
#include "dataselect/flows/DataFolderGuard.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/flows/DataOverwriteCheck.h"
#include "dataselect/flows/DataSentakuContext.h"
#include "platform/DataPlaceGuard.h"
#include "platform/NetworkDrive.h"

bool IsDataFolderPlace(const std::string& folder, const TDataSentakuFacts& facts)
{
    std::vector<std::string> places = facts.GuardedPlaces;
    places.insert(places.end(), {facts.SysDir, facts.HomeDir, facts.IniDir, facts.TempDir, facts.WinTempDir});
    return MayHoldData(netdrive::ResolvePath(folder), places);
}

bool HoldsAnotherRowsData(TDataSentakuContext& ctx, int row, const std::string& folder)
{
    const TDataListRec* own = ctx.Rows.RowRecord(row);
    // A parent row's children are its own; a child row has none.
    const TDataSentakuRec* ownEntry = ctx.Rows.IsChildRow(row) ? nullptr : ctx.Rows.LoadedEntry(row);
    std::vector<std::string> others;
    const auto add = [&](const TDataListRec& rec) {
        // The row's own record is skipped by address, so for a child row its parent's folder still
        // counts against it.
        if (&rec != own)
            others.push_back(netdrive::ResolvePath(MakeLocalDataFolder(rec)));
    };
    // Every row of the place, those the conditions hide as well.
    for (const TDataSentakuRec& entry : ctx.List.Entries()) {
        add(entry.Data);
        if (&entry != ownEntry)
            for (const TDataListRec& child : entry.Children)
                add(child);
    }
    return HoldsAnyOf(netdrive::ResolvePath(folder), others);
}

std::vector<std::string> OwnMergedChildFolders(TDataSentakuContext& ctx, int row)
{
    std::vector<std::string> folders;
    const TDataSentakuRec* entry = ctx.Rows.IsChildRow(row) ? nullptr : ctx.Rows.LoadedEntry(row);
    if (!entry || !IsMergedData(entry->Data.GASSAN))
        return folders;
    for (const TDataListRec& child : entry->Children) {
        const std::string folder = MakeLocalDataFolder(child);
        // Each child is checked against this same row, so its siblings under the row never count
        // against it.
        if (!HoldsAnotherRowsData(ctx, row, folder))
            folders.push_back(folder);
    }
    return folders;
}
