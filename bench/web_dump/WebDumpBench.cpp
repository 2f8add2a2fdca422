// The web-analysis dump benchmark.
//
//   web_dump_bench        the large company of the build folder (made on
//                         first use, see bench/export/GeneratedCompany.h)
//   web_dump_bench DB     a company database of your own
//
// It dumps the company as the upload does (MySQL script beside the
// database), counts the rows the script carries, and prints the time of
// the dump, its rows per second and its size, then the time of gbak -b of
// the same database and the ratio of the two (see BenchTiming.h; gbak's
// processor time is the tool's own).

#include "BenchTiming.h"
#include "GeneratedCompany.h"

#include "comm/webanalysis/DumpCatalogue.h"
#include "comm/webanalysis/TWebDbSqlDump.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class ConsoleMessages final : public IMessagePresenter {
public:
    TModalResult Present(const TUserMessage& message) override
    {
        std::fprintf(stderr, "message: %s\n", message.Text.c_str());
        return mrOk;
    }
};

// The rows of the company tables the script carries, counted in the data.
long long SourceRows()
{
    db::Query query(DM->IBDatabaseDAT, DM->IBTransactionDAT);
    query.SetAutoStart(true);
    long long rows = 0;
    for (const webanalysis::TDumpEntry& entry : webanalysis::DumpCatalogue()) {
        if (entry.Special != webanalysis::SpecialSection::None ||
            entry.Section.Gate == webanalysis::SectionGate::Medical)
            continue;
        query.SetSQL("SELECT COUNT(*) FROM " + std::string(entry.Section.Table));
        query.Open();
        rows += query.FieldByIndex(0).AsInt64();
        query.Close();
    }
    DM->IBTransactionDAT.Commit();
    return rows;
}

int Run(const fs::path& database)
{
    const fs::path home = database.parent_path() / "web-dump-home";
    ::setenv("LEDRIX_COMMON_APPDATA", home.c_str(), 1);
    ::setenv("LEDRIX_REGISTRY_DIR", (home / "registry").c_str(), 1);
    dbtest::TestFirebird::Get();
    SystemDef.USER = dbtest::User;
    SystemDef.PASSWORD = dbtest::Password;
    SystemDef.HOSTNAME.clear();
    SystemDef.LogDir = home.string();
    SystemDef.TempDir = (home / "temp").string();
    SystemDef.ProgramParentDir = WEBANALYSIS_INSTALL_DIR;
    fs::create_directories(SystemDef.TempDir);
    ConnectionMode = 0;
    DataDbFileName = database.filename().string();
    DM = std::make_unique<TDM>();
    if (!DM->fnAccDatConnected("", database.parent_path().string(), false) || !fnGetAccInfo()) {
        std::fprintf(stderr, "cannot open %s\n", database.c_str());
        return 1;
    }
    if (DM->IBTransactionDAT.InTransaction())
        DM->IBTransactionDAT.Commit();
    const long long rows = SourceRows();

    webanalysis::TWebDbSqlDump dump(webanalysis::DumpSourceOf(DM->IBDatabaseDAT, AccInf, SystemDef));
    dump.DatabaseName = "navigo_d_BENCH_1";
    bool done = true;
    const Timing dumpTime = BestSeconds([&] { done = dump.DumpAccData() && done; });
    if (!done)
        return 1;
    const auto bytes = fs::file_size(dump.DumpPath());

    const fs::path backup = home / "bench.fbk";
    bool backedUp = true;
    const Timing gbakTime = BestSeconds(
        [&] {
            fs::remove(backup);
            const dbtest::ToolRun run =
                dbtest::TestFirebird::Get().Tool({"gbak", "-b", database.string(), backup.string()}, true);
            backedUp = backedUp && run.status.Succeeded();
            if (!run.status.Succeeded())
                std::fprintf(stderr, "gbak: %s\n", run.output.c_str());
        },
        RUSAGE_CHILDREN);
    if (!backedUp)
        return 1;

    std::printf("database          %s\n", database.c_str());
    std::printf("rows dumped       %lld\n", rows);
    std::printf("dump              %.2f s wall, %.2f s processor, %.0f rows/s, %.1f MB\n", dumpTime.wall,
                dumpTime.processor, static_cast<double>(rows) / dumpTime.wall, static_cast<double>(bytes) / 1e6);
    std::printf("gbak -b           %.2f s wall, %.2f s processor (gbak), %.1f MB\n", gbakTime.wall, gbakTime.processor,
                static_cast<double>(fs::file_size(backup)) / 1e6);
    std::printf("dump / gbak       %.2f (goal: at most 2)\n", dumpTime.wall / gbakTime.wall);
    fs::remove(dump.DumpPath());
    fs::remove(backup);
    DM.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: web_dump_bench [DB]\n");
        return 2;
    }
    ConsoleMessages messages;
    SetMessagePresenter(&messages);
    try {
        return Run(argc == 2 ? fs::absolute(argv[1]) : GeneratedCompany());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
