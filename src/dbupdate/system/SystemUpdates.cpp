/*
 * Builds the update-unit shapes and units that the system-database units share, adds the data-list
 * folder step to a script, and assembles the catalogue of system updates. GetSystemUpdateList
 * calls each unit's GetUpdateInfo in the order of its table and swaps in a general title and
 * description for some editions. IsUpdateRegistered and RegisteredSystemUpdateVersions then read
 * that list to find the entries that carry an update function.
 */
#include "dbupdate/system/SystemUpdates.h"

#include "dbupdate/system/SystemUpdateUnits.h"
#include "dbupdate/runner/UnitRollback.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/AppInfo.h"
#include "foundation/text/VersionUtils.h"

#include <tuple>
#include <utility>

namespace sysupdate {

TUpdateUnitShape SystemShape(std::int32_t major, std::int32_t minor1, std::int32_t minor2, bool setNames)
{
    // Only setNames varies here: every shape made by this function gets the one-line stamp and the
    // short MEMO.
    return {TUpdateTarget::SystemDatabase, major,           minor1, minor2, setNames,
            TVersionStamp::SystemOneLine,  TMemoForm::Short};
}

TUpdateUnitShape BodyFileShape(std::int32_t major, std::int32_t minor1, std::int32_t minor2)
{
    // The tuples compare field by field from the left, so 10.0.4 and 11.0.0 fall below (11,0,1)
    // and get the one-line stamp with the short MEMO, while 11.0.1 and 12.0.0 get the two-line
    // stamp with the long MEMO.
    const bool longStamp = std::tuple(major, minor1, minor2) >= std::tuple(11, 0, 1);
    // The setNames field is always true for body-file shapes.
    return {TUpdateTarget::SystemDatabase,
            major,
            minor1,
            minor2,
            true,
            longStamp ? TVersionStamp::SystemTwoLines : TVersionStamp::SystemOneLine,
            longStamp ? TMemoForm::Long : TMemoForm::Short};
}

TStandardUnit BodyFileUnit(std::int32_t major, std::int32_t minor1, std::int32_t minor2, std::int32_t backupFlag,
                           std::string title, std::string description, std::vector<std::string> bodyFiles,
                           TMissingBodyFile missingFile)
{
    // The braces fill TStandardUnit's members in declaration order, and the two empty braces
    // value-initialise theirs; a unit such as 9.0.4 sets its AfterScript after this returns.
    return {BodyFileShape(major, minor1, minor2),
            backupFlag,
            std::move(title),
            std::move(description),
            {},
            std::move(bodyFiles),
            missingFile,
            {}};
}

void AddDataListFolderUpdate(TUpdateScript& script)
{
    // The stored folder names are brought into the spelling of the
    // system-data folder as it is, not into upper case: on this platform
    // the case of a path is part of its name.
    script.Add("SELECT * FROM SP_DATALIST_UPDATE('" + SqlQuoted(SystemDef.SYSDIR) + "');");
    // The COMMIT ends the procedure's changes before the script's next statement runs.
    script.Add("COMMIT;");
}

}  // namespace sysupdate

namespace {

constexpr const char* EditionTitle = "機能強化および不具合修正";
constexpr const char* EditionDescription = "１）機能強化および不具合の修正（詳しくはＨＰで確認ください）";

}  // namespace

TArrayDbUpdateListRec GetSystemUpdateList()
{
    using TDescribe = void (*)(TDbUpdateListRec&);
    // The table's order is the list's order and must stay ascending by version, since the last
    // entry is the version the program expects.
    static constexpr TDescribe built[] = {
        &z5SystemDbUpdate031::GetUpdateInfo,  &z5SystemDbUpdate032::GetUpdateInfo,
        &z5SystemDbUpdate033::GetUpdateInfo,  &z5SystemDbUpdate101::GetUpdateInfo,
        &z5SystemDbUpdate300::GetUpdateInfo,  &z5SystemDbUpdate305::GetUpdateInfo,
        &z5SystemDbUpdate307::GetUpdateInfo,  &z5SystemDbUpdate400::GetUpdateInfo,
        &z5SystemDbUpdate402::GetUpdateInfo,  &z5SystemDbUpdate500::GetUpdateInfo,
        &z5SystemDbUpdate700::GetUpdateInfo,  &z5SystemDbUpdate704::GetUpdateInfo,
        &z5SystemDbUpdate800::GetUpdateInfo,  &z5SystemDbUpdate802::GetUpdateInfo,
        &z5SystemDbUpdate904::GetUpdateInfo,  &z5SystemDbUpdate1004::GetUpdateInfo,
        &z5SystemDbUpdate1101::GetUpdateInfo, &z5SystemDbUpdate1200::GetUpdateInfo,
    };
    TArrayDbUpdateListRec list;
    for (const TDescribe describe : built) {
        TDbUpdateListRec rec;
        describe(rec);
        // The editions with individual costing describe the updates from
        // 10.0.4 on in one general text.
        if ((EditionFlag == 1 || EditionFlag == 2) && rec.Major >= 10) {
            rec.Title = EditionTitle;
            rec.Description = EditionDescription;
        }
        list.push_back(std::move(rec));
    }
    return list;
}

bool IsUpdateRegistered(const TDbUpdateListRec& rec)
{
    // An entry whose UpdateFunc is empty counts as not registered.
    return static_cast<bool>(rec.UpdateFunc);
}

std::vector<std::string> RegisteredSystemUpdateVersions()
{
    std::vector<std::string> versions;
    // The whole list is rebuilt on each call, and an unregistered entry is skipped rather than
    // ending the loop, so registered entries after it still appear.
    for (const TDbUpdateListRec& rec : GetSystemUpdateList())
        if (IsUpdateRegistered(rec))
            versions.push_back(VersionToText(rec.Major, rec.Minor1, rec.Minor2));
    return versions;
}
