// schema_chain: what the update units cost beyond their statements.
//
// Builds a company database of a data kind from the base schema, then
// times the accounting updates from there to the last version two ways:
//   units    every unit through its own update function, as the program
//            runs them (one isql-fb per unit, the copy that guards each
//            unit, the data fixes);
//   session  the same statements in one isql-fb session: the scripts the
//            units handed to isql-fb, captured on the way, joined into one
//            script with one CONNECT and one EXIT.
// Each run takes its own copy of the same start database. The two sides
// alternate (units, session, units, session, ...; five pairs unless told) so
// that a change in the machine's load falls on both alike, and the medians
// are compared. Prints both medians and their ratio, the number of tool runs
// and where the units' time went, and the floor of the units' way: as many
// runs of the tool as the units made that only connect and exit (what
// starting the tool and the engine in it costs), plus the session's median.
// Other work on the machine shows in the spread, which is printed too: note
// the load with the figures.
//
// The session goes on past a failing statement: a few statements rely on
// what a unit does through its own connection before its script (3.0.7's
// empty trigger, the data conversions), which no script holds. The count of
// such statements is printed; they fail at once, so they take the session
// no time it would otherwise spend.
//
//   schema_chain [--kind 11|21|22|23|31] [--start <qhacc.fdb>] [--work <folder>] [--pairs <n>] [--units]
//
// --units adds a table of the units of the first run: each one's time, the
// tool's part of it and the rest (the copy that guards it, its own reads and
// writes).
// --start begins from a copy of the given company database instead of the
// base (to time a stretch of the list). The work folder (default a new one
// under the temporary folder) keeps the captured scripts and is removed at
// the end.

#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "dbupdate/apply/InitialData.h"
#include "dbupdate/apply/SchemaBuilder.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/UniqueFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The stand-in for isql-fb in the program folder (schema_chain_tool): keeps
// a copy of every script it is given, numbered in run order, and the times
// of the real tool's runs in <captureDir>.times.
void UseCapturingTool(const fs::path& programDir, const fs::path& captureDir, const std::string& realTool)
{
    fs::create_directories(programDir);
    fs::create_directories(captureDir);
    fs::create_symlink(SCHEMA_CHAIN_TOOL, programDir / "isql-fb");
    ::setenv("SCHEMA_CHAIN_REAL_TOOL", realTool.c_str(), 1);
    ::setenv("SCHEMA_CHAIN_CAPTURE", captureDir.c_str(), 1);
}

// Seconds on the steady clock, as the stand-in writes them.
double SteadyNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the tool with the arguments, without a shell between; its exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The captured scripts as one: the first CONNECT, every statement in run
// order, one EXIT at the end.
fs::path JoinScripts(const fs::path& captureDir, const fs::path& target)
{
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(captureDir))
        scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    std::ofstream out(target, std::ios::binary);
    bool connected = false;
    for (const fs::path& script : scripts)
        for (const std::string& line : Lines(ReadAll(script))) {
            if (line == "EXIT;")
                continue;
            if (line.rfind("CONNECT ", 0) == 0) {
                if (connected)
                    continue;
                connected = true;
            }
            out << line << "\r\n";
        }
    out << "EXIT;\r\n";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    return target;
}

// The number the engine gives the next attachment of the database: the
// attachments made to it so far (it counts on from its creation).
long long NextAttachmentNumber(const fs::path& database, const dbupdate::SchemaBuildOptions& login)
{
    db::Database connection;
    connection.Attach(database.string(), login.user, login.password);
    db::Transaction transaction(connection);
    transaction.Start();
    db::Query query(connection, transaction, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    query.Open();
    const long long number = std::stoll(query.FieldByIndex(0).AsString());
    query.Close();
    transaction.Commit();
    connection.Detach();
    return number;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a, b, a, b, ... pairs times; the medians of a's and of b's times.
template <typename A, typename B>
std::pair<double, double> Alternately(int pairs, A&& a, B&& b, std::vector<double>& aTimes, std::vector<double>& bTimes)
{
    for (int i = 0; i < pairs; ++i) {
        aTimes.push_back(a(i));
        bTimes.push_back(b(i));
    }
    return {Median(aTimes), Median(bTimes)};
}

std::string Spread(const std::vector<double>& times)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << *std::min_element(times.begin(), times.end()) << "-"
         << *std::max_element(times.begin(), times.end());
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string kindName = "11";
    std::optional<fs::path> start;
    bool perUnit = false;
    int pairs = 5;
    fs::path work;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--units") {
            perUnit = true;
            continue;
        }
        if (i + 1 == argc)
            break;
        ++i;
        if (option == "--kind")
            kindName = argv[i];
        else if (option == "--start")
            start = fs::absolute(argv[i]);
        else if (option == "--work")
            work = fs::absolute(argv[i]);
        else if (option == "--pairs")
            pairs = std::max(1, std::atoi(argv[i]));
    }
    try {
        const dbupdate::InitialDataKind& kind = dbupdate::FindInitialDataKind(kindName);
        if (work.empty())
            work = testsupport::MakeUniqueFolder("schema_chain");
        fs::create_directories(work);
        db::LayOutFirebirdRoot(work / "firebird");
        db::UseFirebirdRoot(work / "firebird");
        SysDbFileName = "qhaccdef.fdb";
        DataDbFileName = "qhacc.fdb";

        dbupdate::DatabaseBuildSettings settings;
        settings.sqlDir = LEDRIX_SQL_DIR;
        settings.tempDir = work / "temp";
        settings.logDir = work / "log";
        settings.sysDir = work / "sys";
        settings.schema.forcedWrites = false;
        for (const fs::path& folder : {settings.tempDir, settings.logDir, settings.sysDir})
            fs::create_directories(folder);

        // The start database.
        const fs::path base = work / "base";
        fs::create_directories(base);
        if (start) {
            fs::copy_file(*start, base / "qhacc.fdb");
        } else {
            dbupdate::BuildBaseDatabase((base / "qhacc.fdb").string(), dbupdate::BaseSchema::CompanyDatabase,
                                        settings.sqlDir, settings.schema);
            for (const fs::path& script : dbupdate::ChartScripts(settings.sqlDir, kind))
                dbupdate::RunSchemaScript((base / "qhacc.fdb").string(), script, settings.schema);
        }
        // A fresh copy of the start database for one run of a side.
        const auto freshCopy = [&](const std::string& side, int run) {
            const fs::path folder = work / (side + "-" + std::to_string(run));
            fs::create_directories(folder);
            fs::copy_file(base / "qhacc.fdb", folder / "qhacc.fdb");
            return folder;
        };

        const long long baseAttachments = NextAttachmentNumber(base / "qhacc.fdb", settings.schema) + 1;

        // The units, their scripts captured on the way to the tool.
        const char* path = std::getenv("PATH");
        std::string realTool = "/usr/bin/isql-fb";
        for (std::istringstream dirs(path ? path : ""); std::getline(dirs, realTool, ':');)
            if (fs::exists(fs::path(realTool) / "isql-fb")) {
                realTool = (fs::path(realTool) / "isql-fb").string();
                break;
            }
        UseCapturingTool(work / "program", work / "captured-0", realTool);
        SystemDef.ProgramDir = (work / "program").string();
        // When each unit of the first run ended, for the table of units.
        std::vector<std::pair<std::string, double>> unitEnds;
        double unitsBegin = 0;
        dbupdate::DatabaseBuildReport report;
        const auto runUnits = [&](int run) {
            const fs::path capture = work / ("captured-" + std::to_string(run));
            fs::create_directories(capture);
            ::setenv("SCHEMA_CHAIN_CAPTURE", capture.c_str(), 1);
            settings.afterUnit = [&unitEnds, run](const TDbUpdateListRec& rec) {
                if (run == 0)
                    unitEnds.emplace_back(dbupdate::VersionOf(rec).Text(), SteadyNow());
            };
            const fs::path folder = freshCopy("units", run);
            const double begin = SteadyNow();
            if (run == 0)
                unitsBegin = begin;
            report = dbupdate::RunPendingUpdates(dbupdate::UpdateListKind::CompanyData, folder,
                                                 GetAccountingUpdateList(), settings);
            const double seconds = SteadyNow() - begin;
            if (!report.Succeeded())
                throw std::runtime_error("update " + report.failedAt->Text() + " answered " +
                                         std::to_string(report.failedResult) + " (logs in " + settings.logDir.string() +
                                         ")");
            return seconds;
        };

        // The same statements in one session: the first run's scripts
        // joined, pointed at a copy of its own each time.
        fs::path joined;
        std::string joinedText;
        std::size_t failedStatements = 0;
        const std::string unitsFile = (work / "units-0" / "qhacc.fdb").string();
        const auto runSession = [&](int run) {
            if (joined.empty()) {
                joined = JoinScripts(work / "captured-0", work / "session-template.sql");
                joinedText = ReadAll(joined);
            }
            const fs::path folder = freshCopy("session", run);
            const std::string target = (folder / "qhacc.fdb").string();
            std::string text = joinedText;
            text.replace(text.find(unitsFile), unitsFile.size(), target);
            const fs::path script = work / ("session-" + std::to_string(run) + ".sql");
            const fs::path log = work / ("session-" + std::to_string(run) + ".log");
            std::ofstream(script, std::ios::binary | std::ios::trunc) << text;
            fs::permissions(script, fs::perms::owner_read | fs::perms::owner_write);
            const double begin = SteadyNow();
            // Without bailing out the tool ends with an error code when any
            // statement failed; the version the session reached tells
            // whether it ran through.
            RunProgram(realTool, {"-i", script.string(), "-m", "-o", log.string()});
            const double seconds = SteadyNow() - begin;
            failedStatements = 0;
            for (const std::string& line : Lines(ReadAll(log)))
                if (line.rfind("Statement failed", 0) == 0)
                    ++failedStatements;
            if (dbupdate::ReadDatabaseVersion(dbupdate::UpdateListKind::CompanyData, target, settings.schema) !=
                report.reached)
                throw std::runtime_error("the joined script did not reach " + report.reached.Text() + " (see " +
                                         log.string() + ")");
            return seconds;
        };
        std::vector<double> unitsTimes, sessionTimes;
        const auto [units, session] = Alternately(pairs, runUnits, runSession, unitsTimes, sessionTimes);
        // Attachments of the units' first run (the tool's, the questions',
        // the version checks'), counted by the engine.
        const long long unitsAttachments =
            NextAttachmentNumber(work / "units-0" / "qhacc.fdb", settings.schema) - baseAttachments;

        // How much of the units' time the tool itself took (first run).
        std::vector<std::pair<double, double>> runs;
        for (const std::string& line : Lines(ReadAll(work / "captured-0.times"))) {
            std::istringstream pair(line);
            double begin = 0, end = 0;
            if (pair >> begin >> end)
                runs.emplace_back(begin, end);
        }
        double inTool = 0;
        for (const auto& [begin, end] : runs)
            inTool += end - begin;
        const std::size_t toolRuns = runs.size();

        // The floor: as many runs of the tool as the units made, each doing
        // nothing but what every unit's script does first and last (connect,
        // and exit), on a session copy with the runner's options.
        const fs::path startsScript = work / "starts.sql";
        {
            std::ofstream out(startsScript, std::ios::binary);
            for (const std::string& line : Lines(ReadAll(work / ("session-" + std::to_string(pairs - 1) + ".sql"))))
                if (line.rfind("CONNECT ", 0) == 0 || line.rfind("SET NAMES", 0) == 0)
                    out << line << "\r\n";
            out << "EXIT;\r\n";
        }
        const std::string startsLog = (work / "starts.log").string();
        const double startsBegin = SteadyNow();
        for (std::size_t i = 0; i < toolRuns; ++i) {
            fs::remove(startsLog);
            if (RunProgram(realTool, {"-b", "-i", startsScript.string(), "-e", "-m", "-o", startsLog}) != 0) {
                std::cerr << "schema_chain: the tool could not connect (see " << startsLog << ")\n";
                return 1;
            }
        }
        const double starts = SteadyNow() - startsBegin;

        std::cout << std::fixed << std::setprecision(2);
        if (perUnit) {
            // Per unit: its whole time, the tool's part, the rest (the copy
            // that guards it, its own reads and writes, the version checks).
            std::cout << "unit        total   tool  other  runs\n";
            double from = unitsBegin;
            for (const auto& [version, end] : unitEnds) {
                double tool = 0;
                int count = 0;
                for (const auto& [runBegin, runEnd] : runs)
                    if (runBegin >= from && runEnd <= end) {
                        tool += runEnd - runBegin;
                        ++count;
                    }
                std::cout << std::left << std::setw(10) << version << std::right << std::setw(7) << end - from
                          << std::setw(7) << tool << std::setw(7) << end - from - tool << std::setw(6) << count << "\n";
                from = end;
            }
        }
        std::cout << "kind " << kind.number << ": " << report.start.Text() << " -> " << report.reached.Text() << ", "
                  << report.applied.size() << " updates; " << pairs << " pairs, alternated, medians\n"
                  << "units   " << units << " s (" << Spread(unitsTimes) << "); first run: " << inTool << " s in "
                  << toolRuns << " isql-fb runs (" << inTool / static_cast<double>(std::max<std::size_t>(toolRuns, 1))
                  << " s each), " << unitsTimes.front() - inTool << " s in the program (copies, data fixes, checks), "
                  << unitsAttachments << " attachments\n"
                  << "session " << session << " s (" << Spread(sessionTimes) << "; " << failedStatements
                  << " statements failed for want of the units' own data fixes)\n"
                  << "starts  " << starts << " s for " << toolRuns << " runs that only connect ("
                  << starts / static_cast<double>(std::max<std::size_t>(toolRuns, 1)) << " s each)\n"
                  << "ratio   " << units / session
                  << " (goal: at most 2.30; floor with one run a unit: " << (starts + session) / session << ")\n";
        fs::remove_all(work);
        return 0;
    } catch (const dbupdate::SchemaBuildError& error) {
        std::cerr << "schema_chain: " << error.what() << "\n" << error.ToolOutput() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "schema_chain: " << error.what() << "\n";
    }
    return 1;
}
