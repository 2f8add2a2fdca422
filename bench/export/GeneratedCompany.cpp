/*
 * Builds the benchmark's large company database once per size and reuses it afterwards.
 * GeneratedCompany checks the size, copies the tests' corporation master to a ".part" file, runs
 * generate-company.sql and then blocks of generate-journal.sql through isql-fb, and only then
 * renames the file into place. Script placeholders are filled in by plain text replacement, and a
 * failed isql-fb run becomes std::runtime_error.
 */
#include "GeneratedCompany.h"

#include "platform/db/FirebirdServerFixture.h"
#include "platform/Cp932.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Entries a run of generate-journal.sql posts: one isql-fb run a block
// keeps each transaction's undo log small.
constexpr std::int64_t BlockEntries = 25000;

std::string ReadScript(const char* name)
{
    const fs::path file = fs::path(LEDRIX_BENCH_SQL_DIR) / name;
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunScript(const fs::path& database, const std::string& script, const std::string& what)
{
    // isql-fb talks SJIS_0208 here, so the script goes as code page 932.
    const dbtest::ToolRun run = dbtest::TestFirebird::Get().Isql(database.string(), cp932::FromUtf8(script));
    if (!run.status.Succeeded())
        throw std::runtime_error(what + " failed:\n" + run.output);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains the
    // placeholder is not scanned again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

const char* GeneratedCompanySizeFault(const GeneratedCompanySize& size)
{
    if (size.subAccounts < 1 || size.subAccounts > 100000)
        return "the sub-accounts must be 1 to 100000";
    // Each entry posts two lines, so the count must be even; the generator runs journalLines / 2
    // entries.
    if (size.journalLines < 0 || size.journalLines > 4000000 || size.journalLines % 2 != 0)
        return "the journal lines must be an even number from 0 to 4000000";
    // An empty string means the size is accepted; GeneratedCompany tests it with empty().
    return "";
}

fs::path GeneratedCompany(const GeneratedCompanySize& size)
{
    const std::string fault = GeneratedCompanySizeFault(size);
    if (!fault.empty())
        throw std::runtime_error(fault);
    const std::string hojo = std::to_string(size.subAccounts);
    const fs::path dir = fs::path(LEDRIX_BENCH_DATA_DIR) /
                         (dbtest::SchemaMastersKey() + "-h" + hojo + "-l" + std::to_string(size.journalLines));
    const fs::path file = dir / "qhacc.fdb";
    // The final name only ever comes from the rename below, so a file found here is a finished
    // company.
    if (fs::exists(file))
        return file;

    fs::create_directories(dir);
    const fs::path work = dir / "qhacc.fdb.part";
    // Drops a part file left behind by an interrupted run.
    fs::remove(work);
    std::printf("Generating the large company in %s (once) ...\n", dir.c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile(""), work);
    RunScript(work, Replace(ReadScript("generate-company.sql"), "{HOJO}", hojo), "generate-company.sql");
    const std::string journal = Replace(ReadScript("generate-journal.sql"), "{HOJO}", hojo);
    const std::int64_t entries = size.journalLines / 2;
    // Blocks cover [first, end): 1,000,000 lines give 500,000 entries and 20 runs, the first with
    // FIRST=0 and END=25000.
    for (std::int64_t first = 0; first < entries; first += BlockEntries) {
        const std::int64_t end = std::min(entries, first + BlockEntries);
        RunScript(work, Replace(Replace(journal, "{FIRST}", std::to_string(first)), "{END}", std::to_string(end)),
                  "generate-journal.sql entries " + std::to_string(first) + " to " + std::to_string(end - 1));
        std::printf("  journal lines posted: %lld\n", static_cast<long long>(end * 2));
        std::fflush(stdout);
    }
    // Renaming last means an incomplete database never carries the final name.
    fs::rename(work, file);
    std::printf("Generated in %.0f s.\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return file;
}
