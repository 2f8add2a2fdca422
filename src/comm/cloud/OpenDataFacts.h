#pragma once
// The values a transfer of company data works with, handed in by the screen
// that opened the data: what the open data's accounting information says
// about it, and where and how the program runs. The transfers read nothing
// of the program's records themselves; what they change of the data (its
// cloud-share stamp) they report for the caller to apply.

#include <string>

#include "comm/datafile/TransferDataFile.h"
#include "platform/DateTime.h"
#include "platform/db/ConnectionMode.h"

namespace comm {

struct TOpenDataFacts final {
    int CloudLine = 0;        // the data's cloud-share area, 1 to 10; 0 none
    TDateTime CloudTime = 0;  // the area stamp the data holds
    std::string CommId;       // the communication ID (ACCDEF1.WEB_HOLDER)
    std::string Password;     // the communication password (ACCDEF1.PASWORD)
    std::string Name;         // the company name (ENTTEXT)
    int Nendo = 0;            // fiscal year
    TDateTime Kishu = 0;      // first day of the fiscal year
    TDateTime Kimatu = 0;     // last day of the fiscal year
};

struct TTransferEnvironment final {
    int ProgramKind = 0;
    db::ConnectionMode Mode = db::ConnectionMode::StandAlone;
    // Dates of the list in the Japanese era (the operator's display setting).
    bool EraDates = false;
    // The work folder the roads make their own folders in.
    std::string WorkFolder;
    // How the data files of the transfers are opened, and the program's temp
    // folder a restore works in.
    TDataFileLogin Login;
    std::string TempDir;
};

}  // namespace comm
