#pragma once
// The open company data as the communication core takes it, read from the
// program's records of the open data and the logged-on operator. The
// screens build these when they start a piece of core work; the core never
// reads the records itself.

#include "comm/cashbook/ImportFacts.h"
#include "comm/cashbookexchange/CashBookCompany.h"
#include "comm/relay/RelayCommands.h"

namespace comm {

// For the cash-book import.
TCashBookImportFacts OpenCompanyImportFacts();
// For the cash-book kinds of the communication screen.
TCashBookCompany OpenCashBookCompany();
// The logged-on operator, for the relay commands.
TRelayOperator ProgramRelayOperator();
// The operator's era display switch.
bool ProgramEraDisplay();

}  // namespace comm
