#pragma once
// TExportCompany: what the intermediate file and the balance load need to
// know about the company, taken from the open data once when the data has
// been opened, and handed down from there as one value: the wizard's
// summary, the file's "BASIC" part and the load all read this value, never
// the open data's globals again.

#include "platform/DateTime.h"

#include <cstdint>
#include <string>

struct TExportCompany {
    std::string Name;  // the company's name (SHOUGOU)
    std::int32_t Nendo = 0;
    TDateTime FiscalStart = 0;
    TDateTime FiscalEnd = 0;
    std::int32_t ClosingDay = 99;  // 1-28, 99 month end
    std::int32_t DataType = 0;     // 1 corporation, 2 individual, 3 medical corporation
};
