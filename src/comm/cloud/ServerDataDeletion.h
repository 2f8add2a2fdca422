#pragma once
// Deleting the data a relay folder or a cloud-share area holds on the relay
// server: the selected row of the folder or area list (F5), or one of the
// three cash-book folders by index. The list row is cleared when the server
// has deleted the data; the company data is never touched. Every outcome
// has shown its message (a cash-book kind's own deletion succeeds silently).

#include "comm/cloud/TransferScreen.h"
#include "comm/relay/RelayCommands.h"

namespace comm {

class TServerDataDeletion final {
public:
    TServerDataDeletion(TRelayCommands& relay, TTransferScreen& screen) : relay_(relay), screen_(screen) {}

    // The folder or area of the selected row: relay kinds ask first, the
    // cloud-share kinds refuse an area in use and ask for the area's
    // password. The deleted folder or area number, 0 when nothing was
    // deleted.
    int DeleteSelectedServerData();
    // Cash-book folder 0, 1 or 2 ("01" to "03"), with the cash-book ID.
    // True when deleted.
    bool DeleteRelayFolderData(int index);

private:
    // Sends the deletion under the progress dialog; true on "000".
    bool Delete(int code, const std::string& id, int folder);
    void ClearRow(int row);

    TRelayCommands& relay_;
    TTransferScreen& screen_;
};

}  // namespace comm
