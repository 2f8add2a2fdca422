#include "platform/db/IcuProbeStops.h"

#include "platform/ChildProcess.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dbtest;

class IcuProbeStopsTest : public FirebirdTest {};

// A comparison only ICU can answer: case-insensitive Unicode collation.
constexpr const char* kIcuQuestion =
    "SELECT TRIM(CASE WHEN _UTF8 'Ledger' COLLATE UNICODE_CI = _UTF8 'LEDGER' THEN 'same' ELSE 'apart' END)"
    " FROM RDB$DATABASE";

TEST_F(IcuProbeStopsTest, StopsCoverTheNamesBeforeTheInstalledIcuAndNeverTheInstalledOne)
{
    const auto stops = db::IcuProbeStopNames();
    ASSERT_FALSE(stops.empty());
    bool installedSeen = false;
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind("libicuuc.so.", 0) != 0)
                continue;
            installedSeen = true;
            EXPECT_EQ(std::find(stops.begin(), stops.end(), name), stops.end()) << name;
        }
    }
    EXPECT_TRUE(installedSeen);
    EXPECT_NE(std::find(stops.begin(), stops.end(), "libicuuc.so.4_8"), stops.end());

    const fs::path folder = folder_ / "stops";
    db::WriteIcuProbeStops(folder);
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++written;
        EXPECT_EQ(fs::file_size(entry.path()), 0u) << entry.path();
    }
    EXPECT_EQ(written, stops.size());
}

TEST_F(IcuProbeStopsTest, TheEngineStillLoadsIcuHereAndInTheToolsItStarts)
{
    // ctest starts this process with the stops on its library path, and the
    // process's root puts its own at the head of the tools' path.
    const char* path = std::getenv("LD_LIBRARY_PATH");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path).find((TestFirebird::Get().Root() / "icu-probe-stops").string()), 0u);

    db::Database database;
    CreateTestDatabase(database, DbPath("icu.fdb"));
    {
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, kIcuQuestion);
        q.Open();
        EXPECT_EQ(q.FieldByIndex(0).AsString(), "same");
        q.Close();
        tr.Commit();
    }
    database.Detach();

    const ToolRun run = TestFirebird::Get().Isql(DbPath("icu.fdb"), std::string(kIcuQuestion) + ";\n");
    EXPECT_TRUE(run.status.Succeeded()) << run.output;
    EXPECT_NE(run.output.find("same"), std::string::npos) << run.output;
}

// What the loader searched for by name in one process, from its LD_DEBUG=libs
// report ("find library=<name> [0]; searching"): one entry a search.
std::multiset<std::string> SearchedLibraries(const fs::path& folder, const std::string& prefix)
{
    std::multiset<std::string> searched;
    const std::string marker = "find library=";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        std::ifstream report(entry.path());
        for (std::string line; std::getline(report, line);) {
            const std::size_t at = line.find(marker);
            if (at == std::string::npos)
                continue;
            const std::size_t from = at + marker.size();
            searched.insert(line.substr(from, line.find(' ', from) - from));
        }
    }
    return searched;
}

// A process that read no stops from its library path when it started (the
// program as a user starts it) still spares the engine its search: not one
// of the ICU names that no installed library has is searched for at a
// logon, while the installed ICU is.
TEST_F(IcuProbeStopsTest, ALogonSearchesTheLibraryFoldersForNoIcuNameThatIsNotInstalled)
{
    {
        db::Database database;
        CreateTestDatabase(database, DbPath("logon.fdb"));
    }
    const fs::path reports = folder_ / "loader";
    fs::create_directories(reports);
    proc::ChildOptions options;
    SetTestLogin(options);
    options.UnsetEnv("LD_LIBRARY_PATH");
    options.SetEnv("LD_DEBUG", "libs");
    options.SetEnv("LD_DEBUG_OUTPUT", (reports / "libs").string());
    // An attachment takes a second or two; the limit only ends a hang.
    const proc::ExitStatus ended =
        proc::RunAndWait({ONE_LOGON_PATH, DbPath("logon.fdb")}, options, std::chrono::minutes(2));
    ASSERT_TRUE(ended.Succeeded()) << ended.Describe();

    const std::multiset<std::string> searched = SearchedLibraries(reports, "libs");
    const auto stopNames = db::IcuProbeStopNames();
    ASSERT_FALSE(stopNames.empty());
    std::size_t failed = 0;
    for (const std::string& name : stopNames)
        failed += searched.count(name);
    EXPECT_EQ(failed, 0u) << "ICU names searched for in vain at one logon";
    EXPECT_TRUE(std::any_of(searched.begin(), searched.end(), [](const std::string& name) {
        return name.rfind("libicuuc.so.", 0) == 0;
    })) << "the logon never looked for ICU: the count above proves nothing";
}

}  // namespace
