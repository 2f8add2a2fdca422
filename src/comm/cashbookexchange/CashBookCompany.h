#pragma once
// The open company data as the cash-book exchange needs it: the facts its
// comparisons, completion and import read. The screen that opened the data
// builds it once per run; nothing below reads the program's globals for
// them, so a run sees one company from its start to its end.

#include <string>

#include "platform/DateTime.h"

namespace comm {

struct TCashBookCompany final {
    std::string Name;                      // the company name (SHOUGOU), UTF-8
    TDateTime FiscalStart{}, FiscalEnd{};  // KISHU, KIMATU
    std::string CashBookPassword;          // the cash-book ID's password (TUSIN_ID)
    std::string DataFolder;                // the open data's folder
};

}  // namespace comm
