// The export benchmark.
//
//   export_bench [--sub-accounts N] [--journal-lines N] [--rounds N]
//   export_bench [--rounds N] DB FIRST-LAST TAX OUT
//
// The first form exports the whole year tax-inclusive from the generated
// company (made on first use, see GeneratedCompany.h) to export.xml beside
// it: 10,000 sub-accounts and 1,000,000 journal lines unless the flags say
// otherwise. The second exports a company database of your own: DB is the
// file; FIRST-LAST the periods of the range, 1 to 16 (16 is the annual
// settlement; the wizard always starts at the data's first period); TAX 0
// tax-inclusive or 1 tax-exclusive; OUT the XML file to write.
//
// It times the whole export (trial-balance procedure, range calculation,
// XML built and saved), its balance load alone (the trial-balance
// procedure the data's chart calls, general or medical, and the range
// calculation) and one aggregate SELECT over the balance table KAMOKU_MS of
// the same database, taken in turn (export, procedure, SELECT, export, ...)
// for --rounds rounds (5 unless told) after one warming run of each, and
// prints the median and the minimum of each, by the wall clock and as the
// processor time of the process, with the ratios of the medians and of the
// minima to the SELECT; and the memory peak of the process during the
// first export.
//
// Where the export's time goes, with the walk below (perf with call
// graphs, Release build, 10,000 sub-accounts, 1,000,000 journal lines, the
// samples under the export alone): 75-78 % is the cursor's fetch, and that
// is the engine running the trial-balance procedure (70 % in the engine
// itself, 3 % its page reads); the client library and the db layer's own
// fetch, which takes the engine's row buffer as it is and converts a field
// only when it is read (the period columns by an index found once), stay
// under 1 %. The program's own side is the rest: reading the rows into the
// balance table 6-8.5 % (most of it the sub-accounts' entries and their
// figure blocks, allocated and touched for the first time), the XML 11-12 %
// (building 9, writing 2-3.5), preparing the statement 1 %, the range
// calculation under 0.5 %. In one process on a copy of that company
// (processor time): fetching the procedure's rows and doing nothing with
// them took 0.195 s, the procedure read into the table with its range
// 0.222 s, the whole export 0.243 s; fetching only the KCODE column of the
// same rows 0.166 s. So the fetch of the wide rows is the procedure's own
// time, and about 0.05 s of the export is the program's. A document of our
// own in place of libxml2's tree was tried: the same bytes, no faster
// (1.02 and 0.98 times the processor time at 10,000 and 100,000), 82 MB
// smaller at 100,000; the library stays. What the memory peak at 100,000
// holds (heaptrack, 243 MB of heap at the peak): the sub-accounts' period
// blocks 86 MB, their entries 42 MB, the XML tree 106 MB; the engine's
// page cache and the rest of the process come on top. The file is written
// as the serializer makes it, never held whole a second time.
//
// The engine's page cache and sort memory against the engine's defaults,
// which the root's firebird.conf keeps (256 cached pages of 16 KB for each
// attachment under SuperClassic, the default sort memory): a whole run of
// this bench with each setting in turn, A B A B, load average 21-39 on
// 8 cores; medians over the pairs at 10,000 sub-accounts, both runs at
// 100,000. At the defaults the export took 2.2-2.5 times the SELECT at
// 10,000 (medians of the wall clock) and 3.7-4.3 times at 100,000:
//
//   10,000 sub-accounts (4 pairs)       export wall  SELECT cpu  largest RSS
//     defaults                             0.80 s       0.25 s      65 MB
//     TempCacheLimit = 256 MB              0.89 s       0.37 s      77 MB
//     defaults                             0.79 s       0.29 s      66 MB
//     DefaultDbCachePages = 4096           0.73 s       0.24 s      82 MB
//   100,000 sub-accounts, 200,000 lines  export cpu  SELECT cpu  largest RSS
//     defaults (2 runs)                   7.04-7.35 s  1.81 s      301 MB
//     TempCacheLimit = 256 MB (2 runs)    7.46-8.85 s  3.73-3.81 s 508 MB
//     defaults (2 runs)                   7.43-7.89 s  1.73-2.11 s 301 MB
//     DefaultDbCachePages = 2048 (2 runs) 6.82-9.07 s  1.80-2.44 s 331 MB
//
// The larger sort memory slows the grouped reads (the SELECT twice the
// processor time at 100,000) and costs 200 MB; the page cache gains less
// than the runs scatter, and every attachment of every process would pay
// for it. Both stayed at the defaults then; with the walk below the company
// attachment takes 1,024 pages.
//
// How it grows with the sub-accounts (Release build, 200,000 journal lines
// each, medians of 5 rounds, the machine loaded by other builds, load
// average 25-34 on 8 cores):
//
//   sub-accounts  KAMOKU_MS rows  export   procedure alone  SELECT   peak
//          1,000          17,488  0.20 s       0.12 s       0.038 s   39 MB
//         10,000         161,488  0.85 s       0.58 s       0.36 s    54 MB
//        100,000       1,601,488  7.9 s        8.2 s        1.9 s    282 MB
//
// The XML and the balance table grow linearly (a sub-account entry is 424
// bytes; the XML 0.25, 1.8 and 17.5 MB). From 10,000 to 100,000 the
// procedure grows by 14 where the SELECT grows by 5.5: a profile of the
// 100,000 run spends 55 % in the engine and a quarter in the kernel's file
// writes and reads, the trial-balance procedure's sort of every balance row
// (twice) outgrowing the engine's in-memory sort space and going to its
// temporary files. No step of the program's own code showed there.
//
// Why the general chart's trial balance keeps its single ordered pass
// (10,000 sub-accounts, 1,000,000 journal lines; isql-fb with SET STATS,
// each body and the aggregate SELECT in turn in one attachment, processor
// time, load average 22-30 on 8 cores; every other body below gave the
// same rows, call for call, in both tax modes):
//
//   the aggregate SELECT of KAMOKU_MS                          0.13-0.25 s
//   the pass in use (every non-zero balance row twice, one
//   sort, the loop adding periods)                             0.37-0.44 s
//   two grouped reads merged in the loop (the parts grouped by
//   account and part, the accounts grouped by account, the
//   periods as conditional sums, names and order by join)      0.43-0.62 s
//   one grouped read with window sums for the account rows
//   (the query alone, without the loop)                        0.57-0.72 s
//   narrow rows with window sums by account and period
//   (the query alone)                                          0.35-0.48 s
//
// Through this bench, taken in turn with the pass in use, the two grouped
// reads gave the export 2.92-2.95 times the SELECT (medians), the pass in
// use 2.45-2.52. The grouped read of the parts alone, names and order
// included, costs about what the SELECT does (0.23-0.25 s): the account
// row that has to come before its parts, with their totals and count, is
// what the other bodies pay for. Firebird 3 evaluates a WITH element at
// each reference and keeps no grouped result to read twice, so the totals
// cost a second scan and sort, or window functions, which sort the rows
// once more (wide rows twice). A grouped derived table on the inner side
// of a join (the accounts joined first, their parts outer-joined) is
// grouped again for every account: 30 s. Reading only the non-zero period
// rows is what the pass in use already does; the scan that finds them
// takes 0.07 s, so an index to find them would save little more. Of the
// pass in use, its ordered query takes 0.33-0.39 s, the loop the rest,
// the sub-accounts' names read one by one at most 0.03 s of it; ordering
// by the account's three codes joined in, in place of its number, costs
// 0.06-0.1 s more. At 100,000 sub-accounts (200,000 journal lines) the
// pass in use took 3.7 s, the two grouped reads 4.1-4.6 s, the SELECT
// 1.2 s.
//
// The trial balance now walks the accounts in output order (update 15.0.0):
// each account reads its balance keys through KAMOKU_SZ_KCODE_HCODE and
// only its period rows that hold an amount through KAMOKU_MS_NONZERO (an
// index on an expression that is NULL where all four amounts are 0),
// grouped by period for its row, then sorted by part for its sub-accounts.
// No sort of every balance row, no temporary file, no join of a grouped
// read to the account list. An account's rows lie across the whole table
// (sub-accounts are made over the years), so each account's two reads
// fetch them by record number from everywhere: with the engine's 256
// pages the second read went to the file again (11,450 page reads against
// about 1,000 at 10,000 sub-accounts), which the company attachment's
// 2,048 pages (DataModule) avoid. Debug build, this bench's second form on
// copies of the generated companies, each body in turn, A B C D twice at
// 10,000 (medians of 5 rounds each, export against the SELECT of the same
// run), once each at 100,000 with the bodies running side by side; load
// average 47-56 on 8 cores (other builds), so the wall clock waited on the
// processor for most of its time:
//
//   10,000 sub-accounts, 1,000,000 lines  export/SELECT       procedure/SELECT    peak
//                                          wall      cpu       wall      cpu
//     sorting pass, 256 pages             2.45-2.64 2.49-2.69 2.15-2.17 2.38-2.48  55 MB
//     sorting pass, 2,048 pages           2.23-2.84 2.17-2.37 1.91-2.14 1.96-2.04  70 MB
//     walk, 256 pages                     2.04-2.54 2.01-2.15 1.63-1.86 1.61-1.89  54 MB
//     walk, 2,048 pages                   1.65-1.90 1.52-1.81 1.44-1.56 1.27-1.47  69 MB
//   100,000 sub-accounts, 200,000 lines
//     sorting pass, 256 pages             5.84      4.86      4.49      4.37      283 MB
//     walk, 256 pages                     3.85      3.66      3.55      3.42      281 MB
//     walk, 2,048 pages                   3.42      2.78      3.39      2.73      310 MB
//     walk, 4,096 pages                   2.67      2.45      2.92      2.50      344 MB
//
// The XML was byte for byte the same from every body, and the rows of the
// trial-balance procedures (trial_balance_dump) the same row for row on the
// 10,000 company and both demonstration companies. 4,096 pages would gain
// more at 100,000 sub-accounts, at 34 MB more than the 2,048.
//
// The walk compared again, with the other trial balances that read the
// balance rows themselves (trial_balance_dump, every call form, both tax
// modes; the sorting pass reading the pair of the tax mode put on a copy as
// the old body): the same rows on companies of the three data kinds at
// 15.0.0 (the test masters, the individual one built by the database tool
// the same way and once more with the demonstration journal posted), both
// demonstration companies and the 10,000 company. None of the other
// bodies sorts every balance row: the department forms read one facility's
// department by its key, account by account and part by part, with
// allocation and the department's own tax; the layout and settlement forms
// sum layout lines, without sub-account rows. The layout forms of the
// general chart and the medical settlement form found an account's period
// rows by its code alone, a whole-table read per account: reading them
// through KAMOKU_MS_NONZERO instead (update 15.0.0), SP_SISANHYO_A4 over
// the whole 10,000 company took 0.07-0.10 s of processor time against
// 3.1-5.7 s (isql-fb SET STATS, old and new in turn three times, three
// calls each, both tax modes; 15.7 million page fetches against 0.37
// million; load average 6-8.5 on 8 cores), the same rows. The department
// form SP_SISANHYO_BUMON over the company's one facility and department
// took 2.7 s where the walk takes 0.21 s: each part reads all of its
// account's period rows in the facility, so an account's cost grows with
// the square of its sub-accounts.
//
// Where it stands (Release build, quiet machine: load average 0.4-1.05 on
// 8 cores): the program before the walk (sorting pass, the engine's 256
// pages, the opening read from KAISIZAN) against today's (the walk, the
// company attachment's 1,024 pages, the file written as it is made), each
// with its own generated company, whole runs of this bench in turn (A B A
// B), the ratios to the SELECT of the same run:
//
//   10,000 sub-accounts, 1,000,000 lines,   export/SELECT     export   peak
//   5 pairs of 5 rounds                      wall   cpu        wall
//     before the walk                        2.35-2.38 2.34-2.36  0.37-0.39 s  55 MB
//     today                                  1.34-1.38 1.31-1.35  0.21 s       66-72 MB
//   100,000 sub-accounts, 200,000 lines,
//   3 pairs of 1 round
//     before the walk                        3.44-4.00 3.42-3.99  5.3-5.5 s    283 MB
//     today                                  2.05-2.39 2.04-2.37  2.9-3.5 s    293 MB
//
// Medians: 2.37 against 1.35 times the SELECT at 10,000, 3.71 against 2.14
// at 100,000. The peak is 11 MB above the old one at 100,000: the larger
// page cache (16 MB at most).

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
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

struct Options {
    GeneratedCompanySize size;
    int rounds = 5;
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

// A count of a flag: digits only, at least 1.
bool ParseCount(const char* text, std::int64_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < 0)
        return false;
    value = parsed;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    int at = 1;
    bool sized = false;
    for (; at + 1 < argc && std::string(argv[at]).rfind("--", 0) == 0; at += 2) {
        const std::string flag = argv[at];
        std::int64_t value = 0;
        if (!ParseCount(argv[at + 1], value))
            return false;
        if (flag == "--sub-accounts") {
            options.size.subAccounts = value;
            sized = true;
        } else if (flag == "--journal-lines") {
            options.size.journalLines = value;
            sized = true;
        } else if (flag == "--rounds" && value >= 1 && value <= 100) {
            options.rounds = static_cast<int>(value);
        } else {
            return false;
        }
    }
    const int rest = argc - at;
    if (rest == 0) {
        const std::string fault = GeneratedCompanySizeFault(options.size);
        if (!fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            return false;
        }
        options.database = GeneratedCompany(options.size);
        options.output = options.database.parent_path() / "export.xml";
        return true;
    }
    if (rest != 4 || sized)
        return false;
    char** positional = argv + at;
    options.database = fs::absolute(positional[0]);
    if (std::sscanf(positional[1], "%d-%d", &options.firstPeriod, &options.lastPeriod) != 2 ||
        options.firstPeriod < 1 || options.lastPeriod > 16 || options.firstPeriod > options.lastPeriod)
        return false;
    const std::string tax = positional[2];
    if (tax != "0" && tax != "1")
        return false;
    options.taxMode = tax == "1" ? 1 : 0;
    options.output = fs::absolute(positional[3]);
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
    conditions.TaxMode = TTaxMode{options.taxMode};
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

    const long before = PeakKilobytes();
    Export(options, books);
    const long peak = PeakKilobytes();
    const std::size_t groups = AggregateSelect();
    std::size_t procedureAccounts = BalanceLoad(options, books);
    const auto runs =
        AlternatedRuns({[&] { Export(options, books); }, [&] { procedureAccounts = BalanceLoad(options, books); },
                        [] { AggregateSelect(); }},
                       options.rounds);
    const TimingSummary exportTime = Summarise(runs[0]);
    const TimingSummary procedureTime = Summarise(runs[1]);
    const TimingSummary selectTime = Summarise(runs[2]);
    const std::size_t balanceRows = [] {
        db::Query query(DM->IBDatabaseDAT, DM->IBTransactionDAT);
        query.SetAutoStart(true);
        query.SetSQL("SELECT COUNT(*) FROM KAMOKU_MS");
        query.Open();
        const auto rows = static_cast<std::size_t>(query.FieldByIndex(0).AsInt64());
        query.Close();
        DM->IBTransactionDAT.Commit();
        return rows;
    }();

    std::printf("database          %s\n", options.database.c_str());
    std::printf("range             periods %d-%d, %s\n", options.firstPeriod, options.lastPeriod,
                options.taxMode == 0 ? "tax-inclusive" : "tax-exclusive");
    std::printf("written           %s (%ju bytes)\n", options.output.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(options.output)));
    std::printf("rounds            %d, taken in turn: export, procedure alone, SELECT\n", options.rounds);
    std::printf("                  median wall  processor   minimum wall  processor\n");
    auto line = [](const char* name, const TimingSummary& t, const char* what) {
        std::printf("%-17s %8.3f s  %8.3f s    %8.3f s  %8.3f s  %s\n", name, t.median.wall, t.median.processor,
                    t.minimum.wall, t.minimum.processor, what);
    };
    line("export", exportTime, "(trial-balance procedure, range calculation, XML)");
    line("  procedure alone", procedureTime,
         AccInf.MedicalChart == 1 ? "(the medical chart's trial-balance procedure and range)"
                                  : "(the general chart's trial-balance procedure and range)");
    line("aggregate SELECT", selectTime, "(KAMOKU_MS grouped by account and sub-account)");
    std::printf("                  %zu accounts loaded, %zu groups of %zu KAMOKU_MS rows\n", procedureAccounts, groups,
                balanceRows);
    std::printf(
        "ratio to SELECT   %8.2f    %8.2f      %8.2f    %8.2f    (export)\n",
        exportTime.median.wall / selectTime.median.wall, exportTime.median.processor / selectTime.median.processor,
        exportTime.minimum.wall / selectTime.minimum.wall, exportTime.minimum.processor / selectTime.minimum.processor);
    std::printf("                  %8.2f    %8.2f      %8.2f    %8.2f    (procedure alone)\n",
                procedureTime.median.wall / selectTime.median.wall,
                procedureTime.median.processor / selectTime.median.processor,
                procedureTime.minimum.wall / selectTime.minimum.wall,
                procedureTime.minimum.processor / selectTime.minimum.processor);
    std::printf("memory peak       %.1f MB during the first export (%.1f MB before it)\n", peak / 1024.0,
                before / 1024.0);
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
                         "usage: %s [--sub-accounts N] [--journal-lines N] [--rounds N]\n"
                         "       %s [--rounds N] DATABASE FIRST-LAST TAX OUTPUT\n"
                         "  --sub-accounts  of the generated company, 1-100000 (10000)\n"
                         "  --journal-lines of the generated company, even, 0-4000000 (1000000)\n"
                         "  --rounds        runs of each side, taken in turn (5)\n"
                         "  FIRST-LAST      periods of the range, 1-16\n"
                         "  TAX             0 tax-inclusive, 1 tax-exclusive\n",
                         argv[0], argv[0]);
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
