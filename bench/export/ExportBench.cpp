// The export benchmark.
//
//   export_bench                          the large company of the build folder
//   export_bench DB FIRST-LAST TAX OUT    a company database of your own
//
// DB is a company database file; FIRST-LAST the periods of the range, 1 to
// 16 (16 is the annual settlement; the wizard always starts at the data's
// first period); TAX 0 tax-inclusive or 1 tax-exclusive; OUT the XML
// file to write. Without arguments the whole year is exported tax-inclusive
// from the generated company (made on first use, see GeneratedCompany.h)
// to export.xml beside it.
//
// It prints the time of the whole export (trial-balance procedure, range
// calculation, XML built and saved), the time of its balance load alone
// (the trial-balance procedure the data's chart calls, general or medical,
// and the range calculation), the time of one aggregate SELECT over
// the balance table KAMOKU_MS of the same database, their ratio, and the
// memory peak of the process during the export; each time by the wall clock
// and as the processor time of the process. Each is the best of three
// runs (one, when it takes more than ten seconds), after one warming run of
// the SELECT.

#include "BenchTiming.h"
#include "GeneratedCompany.h"

#include "app/export/DataExportError.h"
#include "app/export/RendoFile.h"
#include "app/export/UtiwakesyoDataExport.h"
#include "app/export/UtiwakesyoDataMake.h"
#include "foundation/companydata/OpenCompany.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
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

struct Options {
    fs::path database;
    int firstPeriod = 1;
    int lastPeriod = 16;
    int taxMode = 0;
    fs::path output;
};

// Messages of the calculations go to standard error: nobody is there to
// press a button.
class ConsoleMessages final : public IMessagePresenter {
public:
    TModalResult Present(const TUserMessage& message) override
    {
        std::fprintf(stderr, "message: %s\n", message.Text.c_str());
        return mrOk;
    }
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc == 1) {
        options.database = GeneratedCompany();
        options.output = options.database.parent_path() / "export.xml";
        return true;
    }
    if (argc != 5)
        return false;
    options.database = fs::absolute(argv[1]);
    if (std::sscanf(argv[2], "%d-%d", &options.firstPeriod, &options.lastPeriod) != 2 || options.firstPeriod < 1 ||
        options.lastPeriod > 16 || options.firstPeriod > options.lastPeriod)
        return false;
    const std::string tax = argv[3];
    if (tax != "0" && tax != "1")
        return false;
    options.taxMode = tax == "1" ? 1 : 0;
    options.output = fs::absolute(argv[4]);
    return true;
}

long PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The open data's accounting information as far as the calculations read it.
void ReadAccInfo()
{
    db::Query query(DM->IBDatabaseDAT, DM->IBTransactionDAT);
    query.SetAutoStart(true);
    query.SetSQL("SELECT DATATYPE, CODETYPE, KAISINO, SHOUGOU, KISHU, KIMATU FROM ACCDEF1 WHERE REC = 1");
    query.Open();
    AccInf.DATATYPE = query.FieldByName("DATATYPE").AsInteger();
    AccInf.KAISINO = query.FieldByName("KAISINO").AsInteger();
    AccInf.MedicalChart = AccInf.DATATYPE == 3 && query.FieldByName("CODETYPE").AsInteger() == 1 ? 1 : 0;
    AccInf.SHOUGOU = query.FieldByName("SHOUGOU").AsString();
    AccInf.KISHU = query.FieldByName("KISHU").AsDateTime();
    AccInf.KIMATU = query.FieldByName("KIMATU").AsDateTime();
    query.Close();
    DM->IBTransactionDAT.Commit();
}

TExportCompany ExportCompany()
{
    TExportCompany company;
    company.Name = AccInf.SHOUGOU;
    company.FiscalStart = AccInf.KISHU;
    company.FiscalEnd = AccInf.KIMATU;
    company.DataType = AccInf.DATATYPE;
    return company;
}

TExportConditions ExportConditions(const Options& options)
{
    TExportConditions conditions;
    conditions.StartCell = options.firstPeriod - 1;
    conditions.EndCell = options.lastPeriod - 1;
    conditions.LastCell = 15;
    conditions.TaxMode = options.taxMode;
    return conditions;
}

void Export(const Options& options, const TCompanyBooks& books)
{
    TUtiwakesyoDataExport e(1, options.output.string());
    e.Company = ExportCompany();
    e.Conditions = ExportConditions(options);
    WriteRendoFile(e, options.output.string(), books);
}

// The export's balance load alone, without the XML: the trial-balance
// procedure that the data's chart calls (the general and the medical chart
// call different procedures with different arguments) read into a table of
// that chart, and the range computed on it. Answers the accounts read.
std::size_t BalanceLoad(const Options& options, const TCompanyBooks& books)
{
    TUtiwakesyoDataMake load(ExportCompany(), ExportConditions(options));
    load.LoadZandaka(books);
    std::size_t accounts = 0;
    for (const TQSORT& entry : load.Balances.Order())
        if (!load.Balances.Row(entry.Value).KMK.KCODE.empty())
            ++accounts;
    return accounts;
}

std::size_t AggregateSelect()
{
    db::Query query(DM->IBDatabaseDAT, DM->IBTransactionDAT);
    query.SetAutoStart(true);
    query.SetSQL(
        "SELECT KCODE, HCODE, SUM(KAR_NUK + KAR_TAX), SUM(KAS_NUK + KAS_TAX) FROM KAMOKU_MS"
        " GROUP BY KCODE, HCODE");
    query.Open();
    std::size_t rows = 0;
    for (; !query.Eof(); query.Next())
        ++rows;
    query.Close();
    DM->IBTransactionDAT.Commit();
    return rows;
}

int Run(const Options& options)
{
    // The export's settings file goes to a folder of the benchmark's own.
    const fs::path home = options.output.parent_path() / "bench-home";
    ::setenv("LEDRIX_COMMON_APPDATA", home.c_str(), 1);
    ::setenv("LEDRIX_REGISTRY_DIR", (home / "registry").c_str(), 1);
    AppInfo.Zaimu.HomeDir = "export-bench";

    dbtest::TestFirebird::Get();
    SystemDef.USER = dbtest::User;
    SystemDef.PASSWORD = dbtest::Password;
    SystemDef.HOSTNAME.clear();
    SystemDef.LogDir = home.string();
    fs::create_directories(home);
    ConnectionMode = 0;
    DataDbFileName = options.database.filename().string();
    DM = std::make_unique<TDM>();
    if (!DM->fnAccDatConnected("", options.database.parent_path().string(), false)) {
        std::fprintf(stderr, "cannot open %s\n", options.database.c_str());
        return 1;
    }
    ReadAccInfo();
    // The open company as the wizard hands it down once the data is open.
    const TOpenCompany company = OpenCompanyOfOpenData(AccInf, SystemDef);
    const TCompanyBooks books{DM->IBDatabaseDAT, company};

    const std::size_t groups = AggregateSelect();
    const long before = PeakKilobytes();
    const Timing exportTime = BestSeconds([&] { Export(options, books); });
    const long peak = PeakKilobytes();
    const Timing selectTime = BestSeconds([] { AggregateSelect(); });
    std::size_t procedureAccounts = 0;
    const Timing procedureTime = BestSeconds([&] { procedureAccounts = BalanceLoad(options, books); });

    std::printf("database          %s\n", options.database.c_str());
    std::printf("range             periods %d-%d, %s\n", options.firstPeriod, options.lastPeriod,
                options.taxMode == 0 ? "tax-inclusive" : "tax-exclusive");
    std::printf("written           %s (%ju bytes)\n", options.output.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(options.output)));
    std::printf("                  wall      processor\n");
    std::printf("export            %.3f s   %.3f s (trial-balance procedure, range calculation, XML)\n",
                exportTime.wall, exportTime.processor);
    std::printf("  procedure alone %.3f s   %.3f s (the %s chart's trial-balance procedure and range, %zu accounts)\n",
                procedureTime.wall, procedureTime.processor, AccInf.MedicalChart == 1 ? "medical" : "general",
                procedureAccounts);
    std::printf("aggregate SELECT  %.3f s   %.3f s (KAMOKU_MS grouped by account and sub-account: %zu groups)\n",
                selectTime.wall, selectTime.processor, groups);
    std::printf("ratio             %.2f      %.2f\n", exportTime.wall / selectTime.wall,
                exportTime.processor / selectTime.processor);
    std::printf("memory peak       %.1f MB during the export (%.1f MB before it)\n", peak / 1024.0, before / 1024.0);
    DM.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    int result = 2;
    try {
        ConsoleMessages messages;
        SetMessagePresenter(&messages);
        if (!ParseOptions(argc, argv, options)) {
            std::fprintf(stderr,
                         "usage: %s [DATABASE FIRST-LAST TAX OUTPUT]\n"
                         "  FIRST-LAST  periods of the range, 1-16\n"
                         "  TAX         0 tax-inclusive, 1 tax-exclusive\n",
                         argv[0]);
        } else {
            result = Run(options);
        }
        SetMessagePresenter(nullptr);
    } catch (const EDataExportError& e) {
        std::fprintf(stderr, "export failed: %s %s (code %d)\n", e.what(), e.Detail.c_str(), e.Code);
        result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        result = 1;
    }
    DM.reset();
    dbtest::TestFirebird::Get().TearDown();
    return result;
}
