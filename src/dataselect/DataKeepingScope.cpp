/*
 * Builds the journal scope from the data root, the work copy, the mapped share drives and the
 * registered local folders. The stand-alone recovery then runs its passes against that scope in a
 * fixed order. In the server modes the scope is the data root alone.
 */
#include "dataselect/DataKeepingScope.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/DataListSql.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/DataFileSetAside.h"
#include "platform/NetworkDrive.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <exception>
#include <filesystem>

using datalist::Lines;

TJournalScope DataKeepingScope(db::Database& system, const std::string& dataRoot, const std::string& workFolder,
                               const std::string& dataFileName)
{
    TJournalScope scope;
    scope.Roots.push_back(dataRoot);
    if (!workFolder.empty())
        scope.Files.push_back(std::filesystem::path(workFolder + "/" + dataFileName).lexically_normal().string());
    // The areas of the share drives this computer maps, where data is
    // copied and pasted too.
    try {
        // Each drive letter from A to Z is resolved. A result that equals the drive name, is empty
        // or is not an absolute path adds no area.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string drive = std::string(1, letter) + ":";
            const std::string folder = netdrive::ResolvePath(drive);
            if (folder != drive && !folder.empty() && folder.front() == '/')
                scope.Roots.push_back(std::filesystem::path(folder).lexically_normal().string());
        }
    } catch (const std::exception&) {
        // Without the drive map its areas' journals are refused below only
        // when the rest of the scope is whole; it is not then.
        return scope;
    }
    try {
        // Reads through a read snapshot of the system database. Any error while reading goes to
        // the catch, which keeps the Places collected so far and sets Whole to false.
        db::ReadSnapshot snapshot(system);
        db::Query q(snapshot.Db(), snapshot.Tx(),
                    Lines({"SELECT REC, PASNAME, NETDRIVE, GASSAN FROM DATALIST", "ORDER BY REC"}));
        for (q.Open(); !q.Eof(); q.Next()) {
            TDataListRec rec;
            rec.REC = q.FieldByName("REC").AsInteger();
            rec.PASNAME = StoredPathToFolder(q.FieldByName("PASNAME").AsString());
            rec.NETDRIVE = q.FieldByName("NETDRIVE").AsInteger();
            rec.GASSAN = static_cast<std::uint8_t>(q.FieldByName("GASSAN").AsInteger());
            // Only REC, PASNAME, NETDRIVE and GASSAN are filled for MakeLocalDataFolder. A row
            // whose folder is empty or not absolute adds no place.
            const std::string folder = MakeLocalDataFolder(rec);
            if (!folder.empty() && folder.front() == '/')
                scope.Places.push_back(std::filesystem::path(folder).lexically_normal().string());
        }
        q.Close();
        scope.Whole = true;
    } catch (const std::exception&) {
        scope.Whole = false;
    }
    return scope;
}

void RecoverInterruptedStepsOfList(db::Database& system, bool standAlone, const std::string& dataRoot,
                                   const std::string& workFolder, const std::string& dataFileName)
{
    // In the server modes only journals under the data root are recovered here, with no listing,
    // no set-aside pass and no sweep of temporaries.
    if (!standAlone) {
        TJournalScope scope;
        scope.Roots.push_back(dataRoot);
        RecoverInterruptedDataSteps(workFolder, scope);
        return;
    }
    const TJournalScope scope = DataKeepingScope(system, dataRoot, workFolder, dataFileName);
    // One listing of the work folder serves all three passes below, in this order.
    const TRecoveryListing listing(workFolder, scope);
    // The data first: a step's mark stays while what it set aside is not back.
    RecoverSetAsideData(listing, scope, dataFileName);
    RecoverInterruptedDataSteps(listing, scope);
    // Temporaries are swept last, after both recovery passes have run on the same listing.
    listing.SweepLeftTemporaries();
}
