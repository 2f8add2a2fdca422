#pragma once
// The open company data as the cash-book exchange needs it: its database
// (where the sent journals are marked) and the facts its comparisons,
// completion and import read. The screen that opened the data builds it once
// per run; nothing below reads the program's globals for them, so a run sees
// one company from its start to its end.

#include <string>

#include "comm/datafile/TransferDataFile.h"
#include "platform/DateTime.h"

namespace db {
class Database;
}

namespace comm {

struct TCashBookCompany final {
    db::Database* Database = nullptr;      // the open company database
    std::string Name;                      // the company name (SHOUGOU), UTF-8
    TDateTime FiscalStart{}, FiscalEnd{};  // KISHU, KIMATU
    std::string CashBookPassword;          // the cash-book ID's password (TUSIN_ID)
    std::string DataFolder;                // the open data's folder
    std::string CashAccount;               // the cash account's KCODE
    int Nendo = 0;                         // the fiscal year (NENDO)
    int ProgramKind = 0;                   // which program of the family runs
    std::string WorkFolder;                // where the roads make their folders
    std::string TempFolder;                // the program's temp folder, where a receive restores
    TDataFileLogin Login;                  // how the data file is opened
};

}  // namespace comm
