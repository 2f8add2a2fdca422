#pragma once
// TChosenData: the facts of the company data the data step opened, read
// from the open data once as the step ends. The form shows them, sets its
// calculation conditions up from them and hands their company part and the
// open company's facts to the export; nothing after the data step reads the
// open data's globals for them again.

#include "app/export/ExportCompany.h"
#include "foundation/companydata/OpenCompany.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TACCINF;

struct TChosenData {
    TExportCompany Company;
    // The kind of data, with its code type after "／" when it has one.
    std::string KindText;
    // The calculation conditions' defaults: the range from the first month
    // of the data to the annual settlement, in the data's tax mode.
    TDateTime PeriodStart = 0;  // the first month of the data (KAISI)
    std::int32_t OpeningPeriodIndex = 0;
    std::int32_t YearEndPeriod = 0;
    std::int32_t TaxMode = 0;  // 0 tax-inclusive, 1 tax-exclusive
    // What the balance load reads of the open company.
    TOpenCompany Books;
};

// The company of the open data as the export names it.
TExportCompany ExportCompanyOf(const TACCINF& info);

TChosenData ChosenDataOf(const TACCINF& info);

// The rows of the data information list, label and value: the kind, the
// company's (or for an individual the data's) name, the year and the
// period.
std::vector<std::pair<std::string, std::string>> DataInfoLines(const TChosenData& data);
