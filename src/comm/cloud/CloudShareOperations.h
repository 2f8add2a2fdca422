#pragma once
// The cloud-share operations other screens run on the data communication
// screen: the send after use (kind 20), the receive of the newer copy before
// use (kind 21), the receive into the temporary "receive" folder for the
// shared-data screen (kind 22) and the release of the data's area after a
// paste or backup (kind 23). Each answers 0 to go on and 1 to stop (5 see
// ReceiveCloudShareData) and has shown its own messages.
//
// A receive that failed in any way answers 1: the caller never takes data
// for fetched that may be missing or half restored.
//
// The facts of the data come with the operation (those its caller knows)
// and are read again whenever it connects the data. The cloud-share stamp
// it writes into the data is its result as well: CloudTime() holds the
// last one written, for the caller to keep as the open data's.

#include <cstdint>
#include <optional>
#include <string>

#include "comm/cloud/TransferParts.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayCommands.h"

namespace comm {

class TCloudShareOperations final {
public:
    TCloudShareOperations(TRelayCommands& relay, const TTransferParts& parts, TOpenDataFacts known)
        : relay_(relay), parts_(parts), data_(std::move(known))
    {}

    // 0 sent; 1 not sent (also for data without an area).
    std::int32_t SendCloudShareData(const std::string& path, const std::string& caption, std::int32_t automatic);
    // 0 go on with the local data (fetched, or already current and the area
    // stamped); 1 stop. checkInUse nonzero: 5 instead of 0 when the area was
    // in use.
    std::int32_t ReceiveCloudShareData(const std::string& path, std::int32_t automatic, std::int32_t checkInUse);
    // 0 fetched into the temporary receive folder; 1 not.
    std::int32_t ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic);
    // 0 the area's in-use mark was cleared; 1 not.
    std::int32_t ReleaseCloudShareArea(const std::string& path);

    const std::optional<TDateTime>& CloudTime() const { return cloudTime_; }

private:
    void Begin(ProcessKind kind);
    // Runs body between connecting the data of the path (its facts taken)
    // and disconnecting it again, however it ends.
    template <class Body>
    std::int32_t WithDataConnected(Body&& body);
    // The same with the check window open, closed however it ends.
    template <class Body>
    std::int32_t WithCheckWindowOpen(Body&& body);
    // The data's area record; nullptr for data without an area.
    const TRelayAreaRecord* DataArea() const;
    void Keep(const std::optional<TDateTime>& stamp);
    // Whether the local copy is the area's: same stamp and, unless
    // stand-alone, not recorded for another computer or operator.
    bool LocalCopyCurrent(const TRelayAreaRecord& area) const;
    // In use by another operator or computer.
    bool HeldElsewhere(const TRelayAreaRecord& area) const;
    // Before a send: refused when another holds the area; asked when the
    // area's copy is newer than the one the data came from.
    bool MaySendOver(const TRelayAreaRecord& area) const;
    std::int32_t ReceiveOrStamp(const std::string& path, const TRelayAreaRecord& area, std::int32_t checkInUse);
    int Fetch(const std::string& path);

    TRelayCommands& relay_;
    TTransferParts parts_;
    TTransferScreen& screen_ = parts_.Screen;
    TOpenDataFacts data_;
    std::optional<TDateTime> cloudTime_;
};

}  // namespace comm
