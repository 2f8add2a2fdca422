#pragma once
// The cash-book kinds' work once the server information of the cash-book
// folders has been read: the sends (3, 7 and 9, and the master send 5) with
// their refusals and comparisons, and the receives (4, 6 and 10) with the
// choice of the source folder, the refusals and the question, and the
// deletion of the received folder on the server.
//
// Run answers the screen's result: -1 stopped (also after a send or receive
// that failed), 0 nothing to receive, 1 done, 2 the master data of "/03"
// received. A completion message follows only a send that went through.

#include <string>

#include "comm/cashbookexchange/CashBookExchange.h"

namespace comm {

class TCashBookKindRun final {
public:
    TCashBookKindRun(TRelayCommands& relay, TTransferScreen& screen, TCashBookScreen& windows,
                     const std::string& backupFileName, const TCashBookCompany& company)
        : relay_(relay),
          screen_(screen),
          windows_(windows),
          company_(company),
          exchange_(relay, screen, windows, backupFileName, company)
    {}

    int Run();

    // Set by a receive: it takes "/03", and the folder index it takes.
    bool MasterReceive = false;
    int ReceiveSource = -1;

private:
    int SendKind();
    int MasterSend();
    int Receive();
    int RunSend(const char* doneText);

    TRelayCommands& relay_;
    TTransferScreen& screen_;
    TCashBookScreen& windows_;
    TCashBookCompany company_;
    TCashBookExchange exchange_;
};

}  // namespace comm
