#pragma once
// The cash-book exchange's two transfers over the folders of the cash-book
// ID, run for the processing kind the relay commands hold:
//
//   SendCashBookData: the open data into "/01" (kinds 7 and 9), "/02"
//   (kind 3) or "/03" (kind 5, the master send, whose cash journals' link
//   marks are reset first), completed by the command 1810; the sent cash
//   journals of kinds 3, 7 and 9 are marked only after the server has
//   accepted the completion, so a send that fails leaves the marks as they
//   were.
//
//   ReceiveCashBookData: the data of "/01", "/02" or "/03" (source 0, 1, 2)
//   restored into the temp folder and taken into the open data by the
//   import window: cash-book data merged (source 0, with the window),
//   office data merged (1) or replacing the open data (2). The received
//   database never stays in the temp folder, whatever the outcome; kinds 6
//   and 10 leave the open data out of cloud share afterwards.
//
// Every failure has shown its message once. The server's copy of a
// received folder is the caller's to delete.

#include <string>

#include "comm/cashbookexchange/CashBookCompany.h"
#include "comm/cashbookexchange/CashBookScreen.h"
#include "comm/cloud/TransferScreen.h"
#include "comm/relay/RelayCommands.h"

namespace comm {

enum class TCashBookSendResult {
    Sent,           // on the server, completed and marked
    Failed,         // the road or the completion failed
    MarkingFailed,  // the journal marking before or after the send failed
};

class TCashBookExchange final {
public:
    TCashBookExchange(TRelayCommands& relay, TTransferScreen& screen, TCashBookScreen& windows,
                      std::string backupFileName, TCashBookCompany company)
        : relay_(relay),
          screen_(screen),
          windows_(windows),
          backupFileName_(std::move(backupFileName)),
          company_(std::move(company))
    {}

    TCashBookSendResult SendCashBookData();
    // True when the data was received, restored and imported.
    bool ReceiveCashBookData(int source);
    // The last receive reached the import, which failed and said why.
    bool ImportFailed = false;

    // The relay folder (1 to 3) a send kind writes into.
    static int SendFolder(ProcessKind kind);

private:
    TCashBookSendResult Send(int folder);
    bool Complete(int folder);
    bool Receive(int source, const std::string& importSource);

    TRelayCommands& relay_;
    TTransferScreen& screen_;
    TCashBookScreen& windows_;
    std::string backupFileName_;
    TCashBookCompany company_;
};

}  // namespace comm
