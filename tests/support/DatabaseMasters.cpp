/*
 * Builds the databases the tests copy from: base schemas, company databases per data kind and
 * version, and system databases per edition and version. Each one is built through CachedMaster
 * under SchemaMastersKey(), and the function returns the path of the file inside the cached
 * folder. A company master starts from a copy of a lower "stone" master, which it gets by calling
 * itself, and then runs the remaining accounting updates. The lowest stone is built from the base
 * with the kind's chart scripts. Any failed build throws, naming the unit and the log folder.
 */
#include "support/DatabaseMasters.h"

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "dbupdate/system/SystemUpdates.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/SavedGlobals.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace dbtest {

namespace {

// Every builder below reads its scripts from this folder, fixed at build time by LEDRIX_SQL_DIR.
const fs::path SqlDir = LEDRIX_SQL_DIR;

// CompanyDatabase, and any value the switch does not list, falls through to "qhacc", the company
// data's file stem.
const char* BaseName(dbupdate::BaseSchema schema)
{
    switch (schema) {
    case dbupdate::BaseSchema::SystemDatabase:
        return "qhaccdef";
    case dbupdate::BaseSchema::FileManager:
        return "qhfileman";
    case dbupdate::BaseSchema::CompanyDatabase:
        break;
    }
    return "qhacc";
}

// Corporation gets no chart script, so its data is built as delivered.
std::vector<fs::path> DataKindScripts(DataKind kind)
{
    switch (kind) {
    case DataKind::Individual:
        return {SqlDir / "base" / "qhacc-chart-individual.sql"};
    case DataKind::Medical:
        return {SqlDir / "base" / "qhacc-chart-medical.sql"};
    case DataKind::Corporation:
        break;
    }
    return {};
}

dbupdate::UpdateVersion ParseVersion(const std::string& version)
{
    dbupdate::UpdateVersion parsed;
    char rest = 0;
    // The trailing %c catches extra text: "5.0.0" fills three fields and passes, "5.0.0b" fills
    // four and "5.0" fills two, and both of those throw.
    if (std::sscanf(version.c_str(), "%d.%d.%d%c", &parsed.major, &parsed.minor1, &parsed.minor2, &rest) != 3)
        throw std::invalid_argument("company master: bad version " + version);
    return parsed;
}

}  // namespace

const std::string& SchemaMastersKey()
{
    // Read only once per process: the first whitespace-delimited word of the key file, cut to 16
    // characters. If the initializer throws, the static stays unset, so the next call reads the
    // file again.
    static const std::string key = [] {
        std::ifstream in(LEDRIX_TEST_MASTERS_KEY_FILE);
        std::string text;
        in >> text;
        if (text.size() < 16)
            throw std::runtime_error(std::string("no key of the test masters in ") + LEDRIX_TEST_MASTERS_KEY_FILE);
        return text.substr(0, 16);
    }();
    return key;
}

dbupdate::SchemaBuildOptions TestSchemaOptions()
{
    dbupdate::SchemaBuildOptions options;
    // User and Password come from the Firebird server fixture, the same ones every test attaches
    // with.
    options.user = User;
    options.password = Password;
    options.forcedWrites = false;
    return options;
}

const char* DataKindName(DataKind kind)
{
    switch (kind) {
    case DataKind::Individual:
        return "individual";
    case DataKind::Medical:
        return "medical";
    case DataKind::Corporation:
        break;
    }
    return "corporation";
}

fs::path BaseMaster(dbupdate::BaseSchema schema)
{
    const std::string file = std::string(BaseName(schema)) + ".fdb";
    // For SystemDatabase the cache entry is "base-qhaccdef" and the file is "qhaccdef.fdb". The
    // callback builds that file into whatever folder CachedMaster hands it.
    const fs::path master =
        CachedMaster(std::string("base-") + BaseName(schema), SchemaMastersKey(), [&](const fs::path& folder) {
            dbupdate::BuildBaseDatabase((folder / file).string(), schema, SqlDir, TestSchemaOptions());
        });
    return master / file;
}

namespace {

// Every company master is built on a copy of a stepping stone below it (the
// registered entries at every StoneStride-th place of the accounting list),
// itself a master built the same way, so that a run builds the chain about
// once however many versions its tests ask for, and keeps only the stones
// and the versions asked for.
constexpr std::size_t StoneStride = 4;

std::vector<dbupdate::UpdateVersion> RegisteredAccountingVersions()
{
    std::vector<dbupdate::UpdateVersion> versions;
    // Only the leading run of registered units counts: the first unregistered entry ends the list,
    // even if registered entries follow it.
    for (const TDbUpdateListRec& rec : GetAccountingUpdateList()) {
        if (!IsUpdateRegistered(rec))
            break;
        versions.push_back(dbupdate::VersionOf(rec));
    }
    return versions;
}

// The stone to start from for a build up to target: nothing (the base) when
// target is at or below the first stone.
std::optional<dbupdate::UpdateVersion> StoneBelow(const std::optional<dbupdate::UpdateVersion>& target)
{
    const std::vector<dbupdate::UpdateVersion> versions = RegisteredAccountingVersions();
    // With no target, every registered unit lies below it, so the stone is the highest
    // multiple-of-StoneStride place.
    std::size_t place = versions.size();
    if (target) {
        // Example with ten versions v0..v9 and target v6: place becomes 6, and (6-1)/4*4 = 4 gives
        // stone v4. Target v0 gives place 0 and no stone.
        place = 0;
        while (place < versions.size() && versions[place] < *target)
            ++place;
    }
    // place: how many registered units lie below the target.
    if (place == 0)
        return std::nullopt;
    // At most place - 1, so always below the target.
    return versions[((place - 1) / StoneStride) * StoneStride];
}

}  // namespace

fs::path CompanyMasterFile(const std::string& version, DataKind kind)
{
    // One cache entry per kind and version, e.g. "company-medical-latest" or
    // "company-corporation-5.0.0".
    const std::string name =
        std::string("company-") + DataKindName(kind) + "-" + (version.empty() ? std::string("latest") : version);
    const fs::path master = CachedMaster(name, SchemaMastersKey(), [&](const fs::path& folder) {
        std::optional<dbupdate::UpdateVersion> target;
        if (!version.empty())
            target = ParseVersion(version);
        // Chain example with ten versions and no target: the stone is v8. Building v8 takes stone
        // v4, building v4 takes v0, and v0 has no stone, so it starts from the base. Each link is
        // its own cached master, reused by later builds.
        const std::optional<dbupdate::UpdateVersion> stone = StoneBelow(target);
        // Taken before the globals are changed: the stone's build keeps its own.
        const std::optional<fs::path> start =
            stone ? std::optional<fs::path>(CompanyMasterFile(stone->Text(), kind)) : std::nullopt;

        SavedGlobals kept;
        // The update list and builder use these global file names.
        DataDbFileName = "qhacc.fdb";
        SysDbFileName = "qhaccdef.fdb";
        // The update scripts and logs go to a work folder of this process,
        // so the master holds nothing but the database.
        const fs::path work = TestFirebird::Get().NewWorkFolder("master-" + name);
        dbupdate::DatabaseBuildSettings settings;
        settings.sqlDir = SqlDir;
        settings.tempDir = work / "temp";
        settings.logDir = work / "log";
        settings.sysDir = work / "sys";
        settings.schema = TestSchemaOptions();
        fs::create_directories(settings.logDir);
        fs::create_directories(settings.sysDir);
        // An empty target leaves stopAt unset, and every unit of the list runs.
        settings.stopAt = target;
        const fs::path data = folder / "data";
        dbupdate::DatabaseBuildReport report;
        if (start) {
            // Because this is a copy, the stone master stays untouched. Only the units above the
            // stone run on it.
            CopyMasterFile(*start, data / "qhacc.fdb");
            report = dbupdate::RunPendingUpdates(dbupdate::UpdateListKind::CompanyData, data, GetAccountingUpdateList(),
                                                 settings);
        } else {
            // With no stone, a fresh company database is built from the base, with the kind's
            // chart scripts applied.
            report = dbupdate::BuildCompanyDatabase(data, settings, DataKindScripts(kind));
        }
        if (!report.Succeeded())
            throw std::runtime_error("company master " + name + ": update " + report.failedAt->Text() + " answered " +
                                     std::to_string(report.failedResult) + " (see " + settings.logDir.string() + ")");
        // Reaching a different version than the one asked for throws too. The comparison is on
        // version text.
        if (!version.empty() && report.reached.Text() != version)
            throw std::runtime_error("company master " + name + ": reached " + report.reached.Text() + ", not " +
                                     version);
    });
    return master / "data" / "qhacc.fdb";
}

fs::path SystemMasterFile(std::uint8_t edition, const std::string& version)
{
    const std::string name =
        "system-edition" + std::to_string(edition) + "-" + (version.empty() ? std::string("latest") : version);
    const fs::path master = CachedMaster(name, SchemaMastersKey(), [&](const fs::path& folder) {
        SavedGlobals kept;
        // Edition and connection mode are kept by hand and restored right after the build, before
        // the report is checked, so a failed report still leaves them as they were.
        const std::uint8_t keptEdition = EditionFlag;
        const std::uint8_t keptMode = ConnectionMode;
        EditionFlag = edition;
        ConnectionMode = 0;
        SysDbFileName = "qhaccdef.fdb";
        const fs::path work = TestFirebird::Get().NewWorkFolder("master-" + name);
        dbupdate::DatabaseBuildSettings settings;
        settings.sqlDir = SqlDir;
        settings.tempDir = work / "temp";
        settings.logDir = work / "log";
        settings.schema = TestSchemaOptions();
        fs::create_directories(settings.logDir);
        if (!version.empty())
            settings.stopAt = ParseVersion(version);
        // Unlike the company build, no sysDir is set; the system database itself goes to
        // folder/sys.
        const dbupdate::DatabaseBuildReport report = dbupdate::BuildSystemDatabase(folder / "sys", settings);
        EditionFlag = keptEdition;
        ConnectionMode = keptMode;
        if (!report.Succeeded())
            throw std::runtime_error("system master " + name + ": update " + report.failedAt->Text() + " answered " +
                                     std::to_string(report.failedResult) + " (see " + settings.logDir.string() + ")");
    });
    return master / "sys" / "qhaccdef.fdb";
}

}  // namespace dbtest
