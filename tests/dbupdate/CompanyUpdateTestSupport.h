#pragma once
// Company databases built through the real accounting updates, for the
// tests of those updates: one master per version and data kind, built
// once per test run, and copies of it that a test may change.

#include "SchemaTestSupport.h"
#include "UpdateTestSupport.h"

#include "dbupdate/apply/DatabaseBuilder.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/DatabaseMasters.h"
#include "platform/db/MasterCache.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace companytest {

namespace fs = std::filesystem;

// The builder's settings with its folders under work.
inline dbupdate::DatabaseBuildSettings BuildSettings(const fs::path& work)
{
    dbupdate::DatabaseBuildSettings settings;
    settings.sqlDir = LEDRIX_SQL_DIR;
    settings.tempDir = work / "temp";
    settings.logDir = work / "log";
    settings.sysDir = work / "sys";
    settings.schema = schematest::Options();
    fs::create_directories(settings.logDir);
    fs::create_directories(settings.sysDir);
    return settings;
}

// The data kinds of the base: the corporation as delivered, or one of the
// chart scripts of "<sql>/base" applied before the updates.
using DataKind = dbtest::DataKind;

// The master company database of the kind brought to version (the whole
// accounting list when version is empty), built once per test run. A build
// that does not reach the version throws.
inline std::string CompanyMaster(const std::string& version, DataKind kind = DataKind::Corporation)
{
    return dbtest::CompanyMasterFile(version, kind).string();
}

// A copy of a master as "<folder>/qhacc.fdb" (the folder is made); its path.
inline std::string CopyCompanyMaster(const std::string& master, const fs::path& folder)
{
    return dbtest::CopyMasterFile(master, folder / "qhacc.fdb").string();
}

// Everything a half-run unit could have changed: the user tables' columns,
// the procedures and triggers with their sources and states, the
// exceptions, and the version row.
inline std::vector<std::string> DatabaseShape(const std::string& path)
{
    schematest::Session session(path);
    return session.Lines(
        "SELECT 'C ' || TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'P ' || TRIM(RDB$PROCEDURE_NAME) || ' ' || HASH(RDB$PROCEDURE_SOURCE) FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'T ' || TRIM(RDB$TRIGGER_NAME) || ' ' || COALESCE(RDB$TRIGGER_INACTIVE, 0) || ' ' || "
        "HASH(RDB$TRIGGER_SOURCE) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'E ' || TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS "
        "UNION ALL SELECT 'V ' || MAJOR || '.' || MINOR1 || '.' || MINOR2 FROM ACCVERSION WHERE REC = 1 "
        "ORDER BY 1");
}

}  // namespace companytest
