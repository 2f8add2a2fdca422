#include "platform/db/IcuProbeStops.h"

#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
