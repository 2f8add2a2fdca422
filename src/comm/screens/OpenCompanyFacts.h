#pragma once
// The open company data as the communication core takes it, read from the
// program's records of the open data and the logged-on operator. The
// screens build these when they start a piece of core work; the core never
// reads the records itself.

#include "comm/cashbook/ImportFacts.h"
#include "comm/cashbookexchange/CashBookCompany.h"
#include "comm/datafile/TransferBackup.h"
#include "comm/datafile/TransferDataList.h"
#include "comm/relay/RelayCommands.h"

namespace comm {

// For the cash-book import.
TCashBookImportFacts OpenCompanyImportFacts();
// For the cash-book kinds of the communication screen.
TCashBookCompany OpenCashBookCompany();
// For the backup before a send and the restore after a receive: the data
// module's connections and the records as they stand when the job starts.
TTransferSetting OpenTransferSetting();
// The operator's data list on the data module's system connection.
TDataListPlace OpenDataListPlace();
// How the program opens data files.
TDataFileLogin OpenDataFileLogin();
// The logged-on operator, for the relay commands.
TRelayOperator ProgramRelayOperator();
// The operator's era display switch.
bool ProgramEraDisplay();

}  // namespace comm
