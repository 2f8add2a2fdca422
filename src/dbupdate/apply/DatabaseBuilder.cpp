/*
 * Builds a system or company database from a base script and brings it up to date by running the
 * registered units of its update list in order. RunGlobals points SystemDef at the target folder,
 * the run's folders and the schema login for the length of a run, then puts the old values back.
 * RunPendingUpdates rolls back what an interrupted run left half done and reads the stored
 * version. When more than one unit is due it takes a run guard, then runs each later unit until
 * the stop version, an unregistered entry or a failure. For company data the journal posting mend
 * follows, and the report's final version and pending list come from the database itself.
 */
#include "dbupdate/apply/DatabaseBuilder.h"

#include "dbupdate/runner/CompanyConnectionHold.h"
#include "dbupdate/runner/UnitRollback.h"

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/accounting/JournalPostingMend.h"
#include "dbupdate/system/SystemUpdates.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/text/VersionUtils.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <exception>

namespace fs = std::filesystem;

namespace dbupdate {

namespace {

// The globals a run changes, restored when it ends.
class RunGlobals final {
public:
    // Saves every SystemDef field it changes. The destructor writes them all back, also when the
    // run ends by an exception, and copying is deleted so the values are put back only once.
    RunGlobals(UpdateListKind kind, const fs::path& folder, const DatabaseBuildSettings& settings)
        : tempDir_(SystemDef.TempDir),
          logDir_(SystemDef.LogDir),
          sqlDir_(SystemDef.SqlDir),
          sysDir_(SystemDef.SYSDIR),
          dataDir_(SystemDef.DataDir),
          host_(SystemDef.HOSTNAME),
          user_(SystemDef.USER),
          password_(SystemDef.PASSWORD),
          goGlobal_(SystemDef.GOGLOBAL)
    {
        SystemDef.TempDir = settings.tempDir.string();
        SystemDef.LogDir = settings.logDir.string();
        SystemDef.SqlDir = settings.sqlDir.string();
        // A system database lives in SYSDIR; company data sets DataDir and keeps the current
        // SYSDIR unless the settings name one.
        if (kind == UpdateListKind::SystemDatabase) {
            SystemDef.SYSDIR = folder.string();
        } else {
            SystemDef.DataDir = folder.string();
            if (!settings.sysDir.empty())
                SystemDef.SYSDIR = settings.sysDir.string();
        }
        // The file is built in place through the embedded engine.
        SystemDef.HOSTNAME.clear();
        SystemDef.GOGLOBAL = 0;
        SystemDef.USER = settings.schema.user;
        SystemDef.PASSWORD = settings.schema.password;
        // The work folder holds the scripts with the login and the units'
        // copies of the database: one made here is this user's alone.
        std::error_code ec;
        // create_directories reports true only when it made the folder, so an existing folder
        // keeps its permissions; errors are ignored here.
        if (fs::create_directories(settings.tempDir, ec))
            fs::permissions(settings.tempDir, fs::perms::owner_all, ec);
    }
    ~RunGlobals()
    {
        SystemDef.TempDir = tempDir_;
        SystemDef.LogDir = logDir_;
        SystemDef.SqlDir = sqlDir_;
        SystemDef.SYSDIR = sysDir_;
        SystemDef.DataDir = dataDir_;
        SystemDef.HOSTNAME = host_;
        SystemDef.USER = user_;
        SystemDef.PASSWORD = password_;
        SystemDef.GOGLOBAL = goGlobal_;
    }
    RunGlobals(const RunGlobals&) = delete;
    RunGlobals& operator=(const RunGlobals&) = delete;

private:
    std::string tempDir_, logDir_, sqlDir_, sysDir_, dataDir_, host_, user_, password_;
    decltype(SystemDef.GOGLOBAL) goGlobal_;
};

// The versions of the entries a run from start would try, in order: up to
// the stop version and the first entry without a unit.
std::vector<UpdateVersion> VersionsToRun(const TArrayDbUpdateListRec& list, const UpdateVersion& start,
                                         const std::optional<UpdateVersion>& stopAt)
{
    std::vector<UpdateVersion> versions;
    for (const TDbUpdateListRec& rec : list) {
        const UpdateVersion version = VersionOf(rec);
        // Like the run loop, it stops at the first entry past the stop version or without a unit.
        // For example, start 13.0.3 with entries 13.0.3, 14.0.0 and 15.0.0 and no stop gives
        // 14.0.0 and 15.0.0.
        if (version <= start)
            continue;
        if ((stopAt && version > *stopAt) || !IsUpdateRegistered(rec))
            break;
        versions.push_back(version);
    }
    return versions;
}

}  // namespace

std::string UpdateVersion::Text() const
{
    return VersionToText(major, minor1, minor2);
}

UpdateVersion VersionOf(const TDbUpdateListRec& rec)
{
    return {rec.Major, rec.Minor1, rec.Minor2};
}

std::string UpdateTargetPath(UpdateListKind kind, const fs::path& folder)
{
    return (folder / (kind == UpdateListKind::SystemDatabase ? SysDbFileName : DataDbFileName)).string();
}

UpdateVersion ReadDatabaseVersion(UpdateListKind kind, const std::string& database, const SchemaBuildOptions& login)
{
    db::Database connection;
    connection.Attach(database, login.user, login.password);
    db::Transaction transaction(connection);
    transaction.Start();
    db::Query query(
        connection, transaction,
        kind == UpdateListKind::SystemDatabase
            ? "SELECT FIRST 1 MAJOR, MINOR1, MINOR2 FROM VERSION ORDER BY MAJOR DESC, MINOR1 DESC, MINOR2 DESC"
            : "SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1");
    query.Open();
    UpdateVersion version;
    if (!query.Eof())
        version = {query.FieldByName("MAJOR").AsInteger(), query.FieldByName("MINOR1").AsInteger(),
                   query.FieldByName("MINOR2").AsInteger()};
    query.Close();
    transaction.Commit();
    connection.Detach();
    return version;
}

DatabaseBuildReport RunPendingUpdates(UpdateListKind kind, const fs::path& folder, const TArrayDbUpdateListRec& list,
                                      const DatabaseBuildSettings& settings)
{
    // Without these folders the scripts would land in the file-system root.
    if (settings.sqlDir.empty() || settings.tempDir.empty() || settings.logDir.empty())
        throw std::invalid_argument("database builder: the sql, work and log folders must be given");
    const std::string database = UpdateTargetPath(kind, folder);
    DatabaseBuildReport report;
    {
        RunGlobals globals(kind, folder, settings);
        // What an interrupted run left half done goes back before the
        // version is read.
        RecoverInterruptedUnits(kind == UpdateListKind::SystemDatabase ? TUpdateTarget::SystemDatabase
                                                                       : TUpdateTarget::CompanyDatabase);
        report.start = ReadDatabaseVersion(kind, database, settings.schema);
        report.reached = report.start;
        std::optional<TUpdateRunGuard> runGuard;
        const std::vector<UpdateVersion> toRun = VersionsToRun(list, report.start, settings.stopAt);
        // A single due unit runs without this guard. The guard text spans the first and last due
        // versions, for example 14.0.0 to 15.0.0.
        if (toRun.size() > 1) {
            try {
                runGuard.emplace(kind == UpdateListKind::SystemDatabase ? TUpdateTarget::SystemDatabase
                                                                        : TUpdateTarget::CompanyDatabase,
                                 UpdateRunText(toRun.front().Text(), toRun.back().Text()));
            } catch (const std::exception& e) {
                throw DatabaseUpdateError("the copy before the updates of " + database + ": " + e.what());
            }
        }
        // The units' questions share one company connection for the run.
        std::optional<TCompanyConnectionHold> questions;
        // Only company data holds a shared connection; system updates run without one.
        if (kind == UpdateListKind::CompanyData)
            questions.emplace(SystemDef.HOSTNAME, SystemDef.DataDir);
        for (const TDbUpdateListRec& rec : list) {
            const UpdateVersion version = VersionOf(rec);
            // Versions at or below the one reached are skipped, so duplicate or older entries
            // never run twice.
            if (version <= report.reached)
                continue;
            if (settings.stopAt && version > *settings.stopAt)
                break;
            // An entry without a unit ends the run and is recorded, which also keeps the mend from
            // running.
            if (!IsUpdateRegistered(rec)) {
                report.unregisteredAt = version;
                break;
            }
            std::int32_t result = 0;
            try {
                // An exception from a unit is rethrown as DatabaseUpdateError naming the version
                // and the database; the globals are restored on the way out.
                result = rec.UpdateFunc();
            } catch (const std::exception& e) {
                throw DatabaseUpdateError("update " + version.Text() + " of " + database + ": " + e.what());
            }
            // A result other than OK stops the run, with reached left at the last unit that
            // succeeded.
            if (result != UpdateResultOk) {
                report.failedResult = result;
                report.failedAt = version;
                break;
            }
            report.applied.push_back(version);
            report.reached = version;
            // Called after each unit that succeeded, with its list entry.
            if (settings.afterUnit)
                settings.afterUnit(rec);
        }
        // The shared connection is released before the mend, which attaches on its own.
        questions.reset();
        // Company data of the newest version without the newest posting
        // triggers, which no unit of the list would bring.
        if (kind == UpdateListKind::CompanyData && report.Succeeded() && !report.unregisteredAt) {
            std::int32_t result = 0;
            try {
                result = accupdate::MendJournalPosting();
            } catch (const std::exception& e) {
                throw DatabaseUpdateError("the journal posting mend of " + database + ": " + e.what());
            }
            if (result != UpdateResultOk) {
                report.failedResult = result;
                // The mend writes no version of its own, so its failure is reported at the version
                // already reached.
                report.failedAt = report.reached;
            }
        }
    }
    // What the database records, not what the run believes.
    report.reached = ReadDatabaseVersion(kind, database, settings.schema);
    // Every entry above the stored version is pending, including those past the stop version or
    // after an unregistered entry.
    for (const TDbUpdateListRec& rec : list)
        if (VersionOf(rec) > report.reached)
            report.pending.push_back(VersionOf(rec));
    return report;
}

DatabaseBuildReport BuildDatabase(UpdateListKind kind, const fs::path& folder, const fs::path& baseScript,
                                  const TArrayDbUpdateListRec& list, const DatabaseBuildSettings& settings)
{
    std::error_code ec;
    // Errors while creating the folder are ignored here.
    fs::create_directories(folder, ec);
    CreateDatabaseFromScript(UpdateTargetPath(kind, folder), baseScript, settings.schema);
    return RunPendingUpdates(kind, folder, list, settings);
}

DatabaseBuildReport BuildSystemDatabase(const fs::path& folder, const DatabaseBuildSettings& settings)
{
    return BuildDatabase(UpdateListKind::SystemDatabase, folder,
                         BaseSchemaScript(settings.sqlDir, BaseSchema::SystemDatabase), GetSystemUpdateList(),
                         settings);
}

DatabaseBuildReport BuildCompanyDatabase(const fs::path& folder, const DatabaseBuildSettings& settings,
                                         const std::vector<fs::path>& dataKindScripts)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string database = UpdateTargetPath(UpdateListKind::CompanyData, folder);
    CreateDatabaseFromScript(database, BaseSchemaScript(settings.sqlDir, BaseSchema::CompanyDatabase), settings.schema);
    try {
        // Data-kind scripts run in the given order on top of the new base schema.
        for (const fs::path& script : dataKindScripts)
            RunSchemaScript(database, script, settings.schema);
    } catch (...) {
        // Half a data kind is no database to build on.
        fs::remove(database, ec);
        // The file is removed before the exception goes on, so a failed data-kind script leaves no
        // database behind.
        throw;
    }
    // Company builds always use the accounting update list.
    return RunPendingUpdates(UpdateListKind::CompanyData, folder, GetAccountingUpdateList(), settings);
}

}  // namespace dbupdate
