#pragma once
// Fetching company data from the relay server in place of local data: the
// data of the relay folder chosen on the list over the data in use (kind 2,
// after the operator's consent), the newer copy of the data's cloud-share
// area over the data folder (kind 21) or into the temporary "receive"
// folder (kind 22). The answer is 0 when the data was received and
// restored, 1 when not; every failure has shown its message, except those
// the road or the restore leaves silent.
//
// The local data changes only through the restore and the settings written
// after it: a failure before the restore leaves it as it was, and data that
// carries the unsent mark of a send that did not complete is replaced only
// after the comparison has asked. A cloud-share receive takes the area with
// its start command; any failure after that releases the area again, also
// when the server has gone, unless the server kept it for another holder. The merged-data
// settings of the local data survive the replacement in stand-alone mode.
//
// The area's stamp a receive of kind 21 writes into the data is its result
// as well: CloudTime() holds it, for the caller to keep as the open data's.

#include <optional>
#include <string>

#include "comm/cloud/TransferParts.h"
#include "comm/relay/RelayCommands.h"
#include "platform/DateTime.h"

namespace comm {

struct TReceiveTarget final {
    std::string DataPath;        // the data folder replaced (kinds 2, 21) or whose area is read (22)
    std::string BackupFileName;  // the relay kinds' backup name
    // The data in use, as its accounting information describes it.
    TOpenDataFacts Data;
};

class TRelayDataReceive final {
public:
    TRelayDataReceive(TRelayCommands& relay, const TTransferParts& parts) : relay_(relay), parts_(parts) {}

    int ReceiveRelayData(const TReceiveTarget& target);
    const std::optional<TDateTime>& CloudTime() const { return cloudTime_; }

private:
    bool PreChecks(const TReceiveTarget& target, int folder);
    int Receive(const TReceiveTarget& target, int folder);
    bool StartCloudReceive(int folder, TDateTime& stamp);
    // Data whose cloud-share send did not complete holds work the area may
    // not have: the restore's comparison then asks before it replaces the
    // data, whether or not the data differ. False when the data cannot be
    // read.
    bool AskBeforeReplacingUnsent(const TReceiveTarget& target, int folder);
    // The restore replaces the data file: the open data is closed first.
    bool Restore(const TReceiveTarget& target, const std::string& receivedBackup);
    bool StandAloneKeepsMerged() const;
    void KeepMergedSettings(const std::string& receivedData);
    bool CompleteRelayReceive(int folder);

    TRelayCommands& relay_;
    TTransferParts parts_;
    TTransferScreen& screen_ = parts_.Screen;
    std::string mergedKind_, mergedCount_;
    std::optional<TDateTime> cloudTime_;
};

}  // namespace comm
