#pragma once
// What the cash-book exchange needs of the data communication screen besides
// the transfer road's part (TTransferScreen): the windows that compare the
// open data with a folder on the relay server, and the import window that
// takes received data into the open data.

#include <string>

#include "comm/cashbook/ImportModes.h"
#include "comm/cashbookexchange/RelayFolderComparison.h"

namespace comm {

struct TCashBookImportOutcome final {
    bool Succeeded = false;
    // The import ran and did not succeed: its window has said why.
    bool ImportFailed = false;
};

class TCashBookScreen {
public:
    virtual ~TCashBookScreen() = default;

    // Before a send over a folder that holds data: -1 not confirmed, 1
    // confirmed, 2 nothing differs.
    virtual int CompareRelayData(int folderIndex) = 0;
    // A receive refused for the differing items; switchData adds the line
    // asking to switch to other data.
    virtual void RefuseReceive(const TRelayFolderDifferences& differences, bool switchData) = 0;
    // A master receive under another company name: go on?
    virtual bool AskReceiveUnderOtherName(const TRelayFolderDifferences& differences) = 0;
    // The import window over the received database at source.
    virtual TCashBookImportOutcome ImportReceivedData(TImportKind importKind, TMergeMode mergeMode,
                                                      const std::string& source) = 0;
};

}  // namespace comm
