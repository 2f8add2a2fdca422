/*
 * Runs and describes the later accounting units that are declared as TLaterUnit data. RunLaterUnit
 * checks every listed body file and reads the company facts. It then builds the script through
 * LaterUnitScript (the chart's files, then the unit's own lines) and runs it. After an
 * UpdateResultOk run it hands any wanted data fixes to RunDataFixes, which connects the shared DM,
 * runs them in one joined transaction and closes the connection. DescribeLaterUnit fills the list
 * row and swaps in the edition texts when EditionFlag is 1 or 2.
 */
#include "dbupdate/accounting/AccountingLaterUnits.h"

#include "dbupdate/runner/CompanyConnectionHold.h"
#include "dbupdate/runner/SystemConnection.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/JoinedTransaction.h"

#include <algorithm>

namespace accupdate {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool EditionTexts()
{
    return EditionFlag == 1 || EditionFlag == 2;
}

}  // namespace

TUpdateUnitShape LaterUnitShape(const TLaterUnit& unit)
{
    return {TUpdateTarget::CompanyDatabase, unit.Major, unit.Minor1, unit.Minor2, true,
            TVersionStamp::AccountingData,  unit.Memo};
}

std::vector<std::string> FilesForChart(const TLaterUnit& unit, std::int32_t medicalChart)
{
    // MedicalChart 1 takes LeftOutMedical; 0 or any other value takes LeftOutGeneral. The kept
    // files stay in list order, and a left-out name that is not in Files changes nothing.
    const std::vector<std::string>& leftOut = medicalChart == 1 ? unit.LeftOutMedical : unit.LeftOutGeneral;
    std::vector<std::string> files;
    for (const std::string& name : unit.Files)
        if (!Contains(leftOut, name))
            files.push_back(name);
    return files;
}

TUpdateScript LaterUnitScript(const TLaterUnit& unit, const TCompanyFacts& kind, std::int32_t& ownResult)
{
    TUpdateScript script(LaterUnitShape(unit));
    for (const std::string& name : FilesForChart(unit, kind.MedicalChart()))
        script.AddBodyFile(name);
    // A unit without OwnLines counts as UpdateResultOk. The script is returned either way, and
    // RunLaterUnit decides whether to run it.
    ownResult = unit.OwnLines ? unit.OwnLines(script, kind) : UpdateResultOk;
    return script;
}

std::int32_t RunDataFixes(const std::vector<TDataFix>& fixes, const TCompanyFacts& kind, const std::string& location)
{
    TDataModuleLease dataModule;
    if (!OpenCompanyConnection(*DM, SystemDef.HOSTNAME, SystemDef.DataDir))
        return UpdateResultConversionError;
    std::int32_t result = UpdateResultOk;
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        try {
            for (const TDataFix& fix : fixes)
                fix(TDataFixContext{*DM, kind});
        } catch (const db::FbError& error) {
            HandleIBError(error, location, "");
            result = UpdateResultConversionError;
        } catch (const std::exception&) {
            result = UpdateResultConversionError;
        }
        // What the fixes wrote before a failure stays with this commit; the
        // run's copy of the database decides what survives a failed update.
        transaction.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, location, "");
        result = UpdateResultConversionError;
    }
    CloseCompanyConnection(*DM, SystemDef.DataDir);
    return result;
}

std::int32_t RunLaterUnit(const TLaterUnit& unit, const char* unitName)
{
    // This checks the whole Files list, not the chart's share, so a file the chart leaves out must
    // still exist. The company facts have not been read yet at this point.
    if (!TUpdateScript(LaterUnitShape(unit)).BodyFilesExist(unit.Files))
        return UpdateResultFileMissing;
    // As every unit that chooses by the data: facts that cannot be read
    // have been reported, and the unit fails without a script.
    const std::optional<TCompanyFacts> kind = AskCompanyFacts(unitName);
    if (!kind)
        return UpdateResultConversionError;
    std::int32_t ownResult = UpdateResultOk;
    const TUpdateScript script = LaterUnitScript(unit, *kind, ownResult);
    if (ownResult != UpdateResultOk)
        return ownResult;
    const std::int32_t result = script.Run();
    // Fixes run only when the script answered UpdateResultOk, the fix list is non-empty, and
    // FixesWanted is either unset or returns true. Otherwise the script's result stands.
    if (result != UpdateResultOk || unit.DataFixes.empty() || (unit.FixesWanted && !unit.FixesWanted()))
        return result;
    return RunDataFixes(unit.DataFixes, *kind, unitName);
}

void DescribeLaterUnit(const TLaterUnit& unit, TDbUpdateFunc updateFunc, TDbUpdateListRec& rec)
{
    std::string title = unit.Title;
    std::string description = unit.Description;
    if (unit.AppTitleLead) {
        title = AppInfo.Zaimu.AppTitle + title;
        description = "１）" + AppInfo.Zaimu.AppTitle + description;
    }
    if (EditionTexts()) {
        // 8.0.2 is recognised by its version numbers alone. This replacement also drops the
        // AppTitle lead, so under editions 1 and 2 the 9.0.0 row shows the generic pair.
        const bool first = unit.Major == 8 && unit.Minor1 == 0 && unit.Minor2 == 2;
        title = first ? "不具合修正" : "機能強化および不具合修正";
        description = first ? "１）不具合を修正（詳しくはＨＰで確認ください）"
                            : "１）機能強化および不具合の修正（詳しくはＨＰで確認ください）";
    }
    DescribeUnit(rec, LaterUnitShape(unit), std::move(updateFunc), 1, std::move(title), std::move(description));
}

}  // namespace accupdate
