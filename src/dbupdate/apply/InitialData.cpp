/*
 * Describes the fixed kinds of initial company database, each with a number, a name and the chart
 * scripts it runs after the base schema, and turns a kind into script paths and a backup file
 * name. FindInitialDataKind resolves a command-line word against the static table by name or by
 * number, and BackupDatabaseFile saves a finished database with the engine's own backup service.
 */
#include "dbupdate/apply/InitialData.h"

#include "platform/db/ServiceManager.h"

#include <stdexcept>

namespace dbupdate {

const std::vector<InitialDataKind>& InitialDataKinds()
{
    static const std::vector<InitialDataKind> kinds{
        {11, "corporation", {}},
        {21, "individual", {"qhacc-chart-individual.sql"}},
        {22, "realestate", {"qhacc-chart-individual.sql", "qhacc-codetype-realestate.sql"}},
        {23, "clinic", {"qhacc-chart-individual.sql", "qhacc-codetype-clinic.sql"}},
        {31, "medical", {"qhacc-chart-medical.sql"}},
    };
    return kinds;
}

const InitialDataKind& FindInitialDataKind(const std::string& numberOrName)
{
    // A name or the plain decimal number matches, so "22" and "realestate" give the same entry,
    // while "022" matches neither because to_string(22) is "22".
    for (const InitialDataKind& kind : InitialDataKinds())
        if (numberOrName == kind.name || numberOrName == std::to_string(kind.number))
            return kind;
    throw std::invalid_argument("unknown data kind: " + numberOrName);
}

std::vector<std::filesystem::path> ChartScripts(const std::filesystem::path& sqlDir, const InitialDataKind& kind)
{
    std::vector<std::filesystem::path> scripts;
    // Keeps the table's order; corporation (11) has no scripts, so it gets only the base schema.
    for (const char* name : kind.chartScripts)
        scripts.push_back(sqlDir / "base" / name);
    return scripts;
}

std::string InitialDataFileName(const InitialDataKind& kind)
{
    // Kind 23 gives "acc23.gbk".
    return "acc" + std::to_string(kind.number) + ".gbk";
}

void BackupDatabaseFile(const std::string& database, const std::filesystem::path& backupFile,
                        const SchemaBuildOptions& login)
{
    db::BackupOptions options;
    // A transportable backup is one any platform can restore, as the header promises.
    options.nonTransportable = false;
    options.verbose = false;
    db::ServiceManager("", login.user, login.password).Backup(database, backupFile.string(), options);
}

}  // namespace dbupdate
