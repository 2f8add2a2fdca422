#pragma once
// The benchmark's large company, made once per size and kept in the build
// folder.

#include <cstdint>
#include <filesystem>

struct GeneratedCompanySize {
    // Sub-accounts spread over the 347 generated accounts in use: 1 to
    // 100,000 (their codes are "H" and five digits).
    std::int64_t subAccounts = 10000;
    // Journal lines, two an entry: an even number up to 4,000,000.
    std::int64_t journalLines = 1000000;
};

// The size's fault in words, or empty when the generator can make it.
const char* GeneratedCompanySizeFault(const GeneratedCompanySize& size);

// The company database "qhacc.fdb" of the benchmark at the size: on first
// use a copy of the corporation master of the tests with
// generate-company.sql and blocks of generate-journal.sql run through
// isql-fb (minutes for a million lines), then moved into place whole;
// afterwards the kept file. The file's folder is named after the size and
// the test masters' key, so a company is made again when the schema it
// was copied from changes (its procedures are the master's). Throws
// std::runtime_error when a script fails or the size is one the generator
// cannot make.
std::filesystem::path GeneratedCompany(const GeneratedCompanySize& size = {});
