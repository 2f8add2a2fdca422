// ledrix-dbtool: builds a database of the installation the way the program
// gets one (the delivered base schema, then the update units through
// isql-fb), to a chosen version and data kind. The tests, the demonstration
// data and the benchmarks use it, and the build makes the initial company
// databases "acc%d.gbk" with it.
//
//   ledrix-dbtool system  <folder> [--to X.Y.Z] [options]
//   ledrix-dbtool fileman <folder> [options]
//   ledrix-dbtool company <folder> [--kind 11|21|22|23|31|name] [--to X.Y.Z]
//                         [--name <company name>] [--backup <file.gbk>] [options]
//
// and, on databases built so, what a working installation needs besides:
//
//   ledrix-dbtool operator <system folder> --code <n> --name <name>
//                          [--level <n>] (the operator's password from
//                          LEDRIX_OPERATOR_PASSWORD, empty when unset)
//   ledrix-dbtool journal  <company folder> [--entries <per month>]
//                          (a year of a small business's books; the
//                          entries are its sales on credit a month)
//   ledrix-dbtool areas    <system folder> [--count <n>]
//                          (the data list's blank fixed areas 1 to n, 120
//                          when not given, as an installation has them)
//   ledrix-dbtool register <system folder> --data <company folder> --rec <n>
//                          [--program <program folder>] [--replace]
//                          (a row that stands for other data, a company's
//                          or a share area's, is refused unless --replace
//                          says to write over it; the version and its text
//                          come from the data:
//                          the text is the name the installation's product
//                          editions give the data's major.minor1, read with
//                          the AppInfo.ini of the program folder as the
//                          program reads them, else "major.minor1"; a
//                          --version-text that names another text is
//                          refused, since the data list would then say a
//                          version the data does not have)
//
// and, for a server of its own (the server set-up's --root):
//
//   ledrix-dbtool root <folder> --port <n>
//                          (a Firebird root laid out as the program lays out
//                          its own, with a server on 127.0.0.1 at the port and
//                          <folder>/security3.fdb as its security database)
//
// Options: --sql <folder> (the installation's sql folder; default the one
// beside the program folder the tool stands in, else the one the build
// writes: SqlFolder.h), --firebird-root <folder> (the private Firebird root
// to lay out and use; default $FIREBIRD when it is set, else
// <folder>/.firebird), --edition <n> (EditionFlag of the units). --to names
// a version that an update of the database's list brings (fileman has
// none); any other is refused before anything is made.
//
// The login is the database user of the installation, from ISC_USER and
// ISC_PASSWORD when they are set (never from the command line, which every
// user of the machine can read). The database must not exist yet (a build
// that was killed left none); the folder is made (operator, journal and register change databases that
// exist). A build that fails takes away what it made (BuildScaffold.h).
// Company data that another program holds (platform/db/CompanyFileHold.h)
// is refused before anything is changed, with one line naming the file.
// Exit code 0 on success, 1 on a failed build (the message names the unit
// and its result) or refused data, 2 on a wrong command line.

#include "BuildScaffold.h"
#include "DemoData.h"
#include "SqlFolder.h"

#include "dbupdate/apply/DatabaseBuilder.h"
#include "dbupdate/apply/InitialData.h"
#include "dbupdate/apply/SchemaBuilder.h"
#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/system/SystemUpdates.h"
#include "foundation/companydata/DataInfoDatabase.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/GuardedPlaces.h"
#include "foundation/program/InstallationFolders.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SeihinVersionList.h"
#include "platform/TerminationSignals.h"
#include "platform/Cp932.h"
#include "platform/DataPlaceGuard.h"
#include "platform/SpecialFolders.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/EngineEnd.h"
#include "platform/db/FirebirdRoot.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Arguments {
    std::string what;
    fs::path folder;
    std::optional<dbupdate::UpdateVersion> to;
    std::string kind = "11";
    std::optional<fs::path> backup;
    std::optional<fs::path> sqlDir;
    std::optional<fs::path> firebirdRoot;
    int edition = 0;
    std::optional<std::string> name;
    std::optional<int> code;
    int level = 9;
    int entries = 20;
    std::optional<fs::path> data;
    std::optional<int> rec;
    std::optional<std::string> versionText;
    std::optional<fs::path> program;
    std::optional<int> port;
    int count = 120;
    bool replace = false;
};

bool IsBuild(const std::string& what)
{
    return what == "system" || what == "fileman" || what == "company";
}
bool IsDemoStep(const std::string& what)
{
    return what == "operator" || what == "journal" || what == "areas" || what == "register";
}

[[noreturn]] void Usage(const std::string& problem)
{
    std::cerr << "ledrix-dbtool: " << problem << "\n"
              << "usage: ledrix-dbtool system|fileman|company <folder> [--to X.Y.Z] [--kind 11|21|22|23|31]\n"
              << "       [--name <company name>] [--backup <file.gbk>] [--sql <folder>] [--firebird-root <folder>]\n"
              << "       [--edition <n>]\n"
              << "       ledrix-dbtool operator <system folder> --code <n> --name <name> [--level <n>]\n"
              << "       ledrix-dbtool journal <company folder> [--entries <per month>]\n"
              << "       ledrix-dbtool areas <system folder> [--count <n>]\n"
              << "       ledrix-dbtool register <system folder> --data <company folder> --rec <n>\n"
              << "       [--program <program folder>] [--replace]\n"
              << "       ledrix-dbtool root <folder> --port <n>\n";
    std::exit(2);
}

dbupdate::UpdateVersion ParseVersion(const std::string& text)
{
    dbupdate::UpdateVersion version;
    std::size_t used = 0;
    try {
        version.major = std::stoi(text, &used);
        std::string rest = text.substr(used);
        if (rest.size() < 2 || rest[0] != '.')
            throw std::invalid_argument(text);
        version.minor1 = std::stoi(rest.substr(1), &used);
        rest = rest.substr(1 + used);
        if (rest.size() < 2 || rest[0] != '.')
            throw std::invalid_argument(text);
        version.minor2 = std::stoi(rest.substr(1), &used);
        if (rest.size() != 1 + used)
            throw std::invalid_argument(text);
    } catch (const std::exception&) {
        Usage("not a version X.Y.Z: " + text);
    }
    return version;
}

int Number(const std::string& text)
{
    std::size_t used = 0;
    try {
        const int value = std::stoi(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    Usage("not a number: " + text);
}

// A build stops after the last update at or below --to; a version that no
// update brings would build another version than the one asked for and
// call it done.
void CheckStopVersion(const std::string& what, const dbupdate::UpdateVersion& to)
{
    if (what == "fileman")
        Usage("fileman has no versions: leave --to out");
    const TArrayDbUpdateListRec list = what == "system" ? GetSystemUpdateList() : GetAccountingUpdateList();
    for (const TDbUpdateListRec& rec : list) {
        if (!IsUpdateRegistered(rec))
            break;
        if (dbupdate::VersionOf(rec) == to)
            return;
    }
    const std::string database = what == "system" ? "system database" : "company data";
    Usage("--to " + to.Text() + ": no update of the " + database + " brings that version (they go from " +
          dbupdate::VersionOf(list.front()).Text() + " to " + dbupdate::VersionOf(list.back()).Text() + ")");
}

Arguments Parse(int argc, char** argv)
{
    if (argc < 3)
        Usage("a database kind and a folder are needed");
    Arguments arguments;
    arguments.what = argv[1];
    if (!IsBuild(arguments.what) && !IsDemoStep(arguments.what) && arguments.what != "root")
        Usage("unknown command: " + arguments.what);
    arguments.folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--replace") {
            arguments.replace = true;
            continue;
        }
        if (i + 1 >= argc)
            Usage("a value is missing after " + option);
        const std::string value = argv[++i];
        if (option == "--to")
            arguments.to = ParseVersion(value);
        else if (option == "--kind") {
            try {
                dbupdate::FindInitialDataKind(value);
            } catch (const std::invalid_argument& error) {
                Usage(error.what());
            }
            arguments.kind = value;
        } else if (option == "--backup")
            arguments.backup = value;
        else if (option == "--sql")
            arguments.sqlDir = value;
        else if (option == "--firebird-root")
            arguments.firebirdRoot = value;
        else if (option == "--edition")
            arguments.edition = Number(value);
        else if (option == "--name")
            arguments.name = value;
        else if (option == "--code")
            arguments.code = Number(value);
        else if (option == "--level")
            arguments.level = Number(value);
        else if (option == "--entries")
            arguments.entries = Number(value);
        else if (option == "--data")
            arguments.data = value;
        else if (option == "--rec")
            arguments.rec = Number(value);
        else if (option == "--version-text")
            arguments.versionText = value;
        else if (option == "--program")
            arguments.program = value;
        else if (option == "--count")
            arguments.count = Number(value);
        else if (option == "--port")
            arguments.port = Number(value);
        else
            Usage("unknown option: " + option);
    }
    if (arguments.what == "operator" && (!arguments.code || !arguments.name))
        Usage("operator needs --code and --name");
    if (arguments.what == "register" && (!arguments.data || !arguments.rec))
        Usage("register needs --data and --rec");
    if (arguments.what == "root" && (!arguments.port || *arguments.port < 1 || *arguments.port > 65535))
        Usage("root needs --port with a port number");
    if (arguments.count < 1)
        Usage("--count must be 1 or more");
    if (arguments.entries < 1)
        Usage("--entries must be 1 or more");
    if (arguments.to && (arguments.what == "system" || arguments.what == "company" || arguments.what == "fileman"))
        CheckStopVersion(arguments.what, *arguments.to);
    return arguments;
}

std::string Environment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// A failed unit's logs (CP932 text) go with the work folder, so they are
// told here.
int Report(const dbupdate::DatabaseBuildReport& report, const std::string& database, const fs::path& logDir)
{
    if (!report.Succeeded()) {
        std::cerr << "ledrix-dbtool: " << database << ": update " << report.failedAt->Text() << " answered "
                  << report.failedResult << "\n";
        std::error_code ec;
        for (const fs::directory_entry& log : fs::directory_iterator(logDir, ec)) {
            std::ifstream in(log.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string shown = text;
            try {
                shown = cp932::ToUtf8(text);
            } catch (const cp932::TextEncodingError&) {
                // The bytes as they are: still better than no log.
            }
            std::cerr << "--- " << log.path().filename().string() << "\n" << shown << "\n";
        }
        return 1;
    }
    std::cout << database << ": " << report.start.Text() << " -> " << report.reached.Text() << " ("
              << report.applied.size() << " updates)\n";
    return 0;
}

// The name the installation's product editions give a data version, as the
// program's own refresh of a data-list row writes it: the editions come
// from the registry store under the keys of the program folder's
// AppInfo.ini (without a program folder only the fixed early ones).
std::string EditionLabel(const std::optional<fs::path>& programFolder, std::int32_t major, std::int32_t minor1)
{
    if (programFolder) {
        const std::int32_t loaded = LoadAppInfo((fs::absolute(*programFolder) / "varimon-rendo").string(), AppInfo);
        if (loaded != AppInfoLoaded)
            throw std::runtime_error(fs::absolute(*programFolder).string() + ": " + AppInfoLoadErrorText(loaded));
        if (AppInfo.Application.OEM == "BrendalData")
            EditionFlag = 1;
    }
    TSeihinVersionList editions;
    editions.BuildSeihinVersionList(0);
    return DataVersionLabel(editions, major, minor1);
}

constexpr const char* BuildingSuffix = ".building";

// One rename on one file system, never over a file that appeared at the
// place in the meantime.
void MoveIntoPlace(const fs::path& building, const fs::path& database)
{
    if (::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, database.c_str(), RENAME_NOREPLACE) != 0)
        throw std::system_error(errno, std::generic_category(), database.string());
}

// The Firebird root a command runs in.
fs::path FirebirdRootFor(const Arguments& arguments, const fs::path& folder)
{
    return arguments.firebirdRoot ? fs::absolute(*arguments.firebirdRoot)
                                  : fs::path(Environment("FIREBIRD", (folder / ".firebird").string()));
}

// The program's folder name below the application-data and documents
// folders, as the program reads it from its installation's AppInfo.ini
// (the built-in one without a program folder, or where the file does not
// load, as the program would not start then).
std::string ProgramHomeName(const std::optional<fs::path>& programFolder)
{
    TAppInfoRec info;
    SetAppInfoDefaults(info);
    if (programFolder && LoadAppInfo((fs::absolute(*programFolder) / "varimon-rendo").string(), info) == AppInfoLoaded)
        return info.Zaimu.HomeDir;
    return AppHomeDir;
}

// A data folder is the program's to replace and remove whole: never a
// place the program itself guards (its folders, the data root, the home
// folder, the engine's root, the system's folders), as the installation
// makes them, nor a folder holding one; nor the tool's own folders.
void RefuseNonDataFolder(const Arguments& arguments, const fs::path& folder, const fs::path& data)
{
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string program = arguments.program ? fs::absolute(*arguments.program).string() : tool.string();
    TGuardedPlaceFacts facts;
    facts.Installation = InstallationFolders(
        {program, folders::CommonAppData(), folders::Documents(), ProgramHomeName(arguments.program)});
    facts.UserHome = folders::UserHome();
    facts.DataRoot = folder.string();
    facts.SystemDir = folders::SystemDir();
    facts.SystemTemp = folders::Temp();
    facts.EngineRoot = FirebirdRootFor(arguments, folder).string();
    std::vector<std::string> guarded = GuardedPlaces(facts);
    guarded.insert(guarded.end(), {tool.string(), tool.parent_path().string()});
    if (!MayHoldData(data.string(), guarded))
        throw std::runtime_error(data.string() +
                                 ": not a data folder (it is or holds the home folder, the data root, a folder of"
                                 " the program or of the system, or lies among the system's own files)");
}

int RunDemoStep(const Arguments& arguments, const fs::path& folder, const demodata::Login& login)
{
    if (arguments.what == "operator") {
        demodata::AddOperator(folder, login, *arguments.code, *arguments.name,
                              Environment("LEDRIX_OPERATOR_PASSWORD", ""), arguments.level);
        std::cout << folder.string() << ": operator " << *arguments.code << " written\n";
    } else if (arguments.what == "journal") {
        const std::int32_t rows = demodata::PostJournalYear(folder, login, arguments.entries);
        std::cout << folder.string() << ": " << rows << " journal rows posted\n";
    } else if (arguments.what == "areas") {
        const std::int32_t rows = demodata::LayOutDataAreas(folder, login, arguments.count);
        std::cout << folder.string() << ": " << rows << " data-list areas made\n";
    } else {
        const fs::path data = fs::absolute(*arguments.data);
        RefuseNonDataFolder(arguments, folder, data);
        const demodata::CompanyFacts company = demodata::ReadCompanyFacts(data, login);
        const std::string label = EditionLabel(arguments.program, company.major, company.minor1);
        const std::string version = dbupdate::UpdateVersion{company.major, company.minor1, company.minor2}.Text();
        if (arguments.versionText && *arguments.versionText != label) {
            std::cerr << "ledrix-dbtool: --version-text " << *arguments.versionText
                      << " does not name the data's version " << version << " (" << label
                      << "); the data list takes the version and its text from the data: leave the option out\n";
            return 2;
        }
        if (const std::optional<std::string> inUse = demodata::RowInUse(folder, login, *arguments.rec, data);
            inUse && !arguments.replace) {
            std::cerr << "ledrix-dbtool: data-list row " << *arguments.rec << " holds " << *inUse
                      << "; choose a free row, or give --replace to write over it\n";
            return 2;
        }
        demodata::RegisterData(folder, data, login, *arguments.rec, company, label);
        std::cout << folder.string() << ": data-list row " << *arguments.rec << " written (version " << version << ", "
                  << label << ")\n";
    }
    return 0;
}

int RunBuild(const Arguments& arguments)
{
    // A build writes its database under a work name beside its place and
    // renames it only when it is whole: a killed build leaves no half
    // database that a rerun would refuse as existing, only files of its
    // own that the rerun clears. (The folder stays the database's own: a
    // system database records its folder.)
    const fs::path folder = fs::absolute(arguments.folder);
    const fs::path database = folder / (arguments.what == "fileman"  ? "qhfileman.fdb"
                                        : arguments.what == "system" ? "qhaccdef.fdb"
                                                                     : "qhacc.fdb");
    if (fs::exists(database))
        throw std::runtime_error(database.string() + ": File exists");
    dbupdate::DatabaseBuildSettings settings;
    settings.sqlDir = dbtool::FindSqlFolder(arguments.sqlDir, fs::read_symlink("/proc/self/exe").parent_path());

    dbtool::BuildScaffold scaffold;
    scaffold.MakeFolder(folder);
    const fs::path root = FirebirdRootFor(arguments, folder);
    if (!fs::exists(root) && root.parent_path() == folder)
        scaffold.Add(root);
    db::LayOutFirebirdRoot(root);
    db::UseFirebirdRoot(root);
    EditionFlag = static_cast<std::uint8_t>(arguments.edition);
    const fs::path building = database.string() + BuildingSuffix;
    SysDbFileName = "qhaccdef.fdb" + std::string(BuildingSuffix);
    DataDbFileName = "qhacc.fdb" + std::string(BuildingSuffix);

    const fs::path work = folder / ".dbtool-work";
    fs::remove_all(work);
    fs::remove(building);
    scaffold.Add(work);
    scaffold.Add(building);
    settings.tempDir = work / "temp";
    settings.logDir = work / "log";
    settings.sysDir = work / "sys";
    settings.stopAt = arguments.to;
    settings.schema.user = Environment("ISC_USER", settings.schema.user);
    settings.schema.password = Environment("ISC_PASSWORD", settings.schema.password);
    fs::create_directories(settings.tempDir);
    fs::create_directories(settings.logDir);
    fs::create_directories(settings.sysDir);

    int result = 0;
    if (arguments.what == "fileman") {
        dbupdate::BuildBaseDatabase(building.string(), dbupdate::BaseSchema::FileManager, settings.sqlDir,
                                    settings.schema);
    } else if (arguments.what == "system") {
        result = Report(dbupdate::BuildSystemDatabase(folder, settings), database.string(), settings.logDir);
    } else {
        const dbupdate::InitialDataKind& kind = dbupdate::FindInitialDataKind(arguments.kind);
        result = Report(dbupdate::BuildCompanyDatabase(folder, settings, dbupdate::ChartScripts(settings.sqlDir, kind)),
                        database.string(), settings.logDir);
    }
    if (result != 0)
        return result;
    MoveIntoPlace(building, database);
    // The database is whole, but the command is not done: a name or a
    // backup that fails leaves no database a rerun would refuse.
    scaffold.Add(database);
    SysDbFileName = "qhaccdef.fdb";
    DataDbFileName = "qhacc.fdb";
    if (arguments.what == "fileman")
        std::cout << database.string() << ": built\n";
    if (arguments.what == "company" && arguments.name)
        demodata::SetCompanyName(folder, {settings.schema.user, settings.schema.password}, *arguments.name);
    if (arguments.what == "company" && arguments.backup) {
        const fs::path backup = fs::absolute(*arguments.backup);
        fs::create_directories(backup.parent_path());
        fs::remove(backup);
        scaffold.Add(backup);
        dbupdate::BackupDatabaseFile(database.string(), backup, settings.schema);
        std::cout << backup.string() << ": backup written\n";
    }
    fs::remove_all(work);
    scaffold.Keep();
    return 0;
}

int Run(const Arguments& arguments)
{
    if (arguments.what == "root") {
        const fs::path root = fs::absolute(arguments.folder);
        db::FirebirdRootSettings settings;
        settings.remoteServicePort = *arguments.port;
        settings.remoteBindAddress = "127.0.0.1";
        settings.securityDatabase = root / "security3.fdb";
        db::LayOutFirebirdRoot(root, settings);
        std::cout << root.string() << ": laid out\n";
        return 0;
    }
    if (IsBuild(arguments.what))
        return RunBuild(arguments);
    const fs::path folder = fs::absolute(arguments.folder);
    const fs::path root = FirebirdRootFor(arguments, folder);
    db::LayOutFirebirdRoot(root);
    db::UseFirebirdRoot(root);
    dbupdate::SchemaBuildOptions defaults;
    return RunDemoStep(arguments, folder,
                       {Environment("ISC_USER", defaults.user), Environment("ISC_PASSWORD", defaults.password)});
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the database client's first use, which would take the signals
    // over and leave the tool running with its engine shut down: a signal
    // ends the tool as a kill would, which every step it takes survives.
    platform::EndOnTerminationSignals({});
    // A write past a file-size limit (ulimit -f) then fails as a write error
    // that the tool reports; the signal would end the process unasked.
    std::signal(SIGXFSZ, SIG_IGN);
    const Arguments arguments = Parse(argc, argv);
    int exitCode = 1;
    try {
        exitCode = Run(arguments);
    } catch (const db::DataInUseError& error) {
        // Refused before the engine opened the file: another program has
        // the books open, and its own engine would not know of this one.
        std::cerr << "ledrix-dbtool: " << error.what() << "; nothing was changed\n";
    } catch (const dbupdate::SchemaBuildError& error) {
        std::cerr << "ledrix-dbtool: " << error.what() << "\n" << error.ToolOutput() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "ledrix-dbtool: " << error.what() << "\n";
    }
    // Every database and service of the run is closed by now; the engine's
    // shutdown gets a bounded wait (EngineEnd.h).
    db::EndProcess(exitCode);
}
