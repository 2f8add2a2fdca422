#pragma once
// The transfer road as the relay send and receive run it: the request for
// the company data's transfer file and the hooks that lead to the screen.

#include <string>

#include "comm/cloud/OpenDataFacts.h"
#include "comm/cloud/TransferScreen.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/relay/RelayCommands.h"
#include "comm/transfer/TransferRoad.h"

namespace comm {

// The road of the data's transfer file in folder or area `folder`: relay
// names with the backup file name, or the cloud-share names; the
// environment's work folder, the communication password and the FTP login
// of the last server information.
TRoadRequest TransferRoadRequest(const TRelayCommands& relay, const TTransferEnvironment& environment, bool cloudShare,
                                 const std::string& backupFileName, int folder, const std::string& password);
// The same for a road of the family with its own FTP user and password
// (the cash-book kinds: the cash-book ID and password).
TRoadRequest TransferRoadRequest(const TRelayCommands& relay, const TTransferEnvironment& environment,
                                 TRoadFamily family, const std::string& backupFileName, int folder,
                                 const std::string& ftpUser, const std::string& password);
// Progress, pauses and closing of the progress window through the screen.
TRoadHooks ScreenRoadHooks(TTransferScreen& screen);
// "YYYYMMDDhhmm" of a completion reply as "YYYY/MM/DD hh:mm" (a shorter
// value as it came).
std::string CompactTimeText(const std::string& raw);
// The completion values of a send of the open data into folder: the name
// and password given, the fiscal year and period of the data.
TSendCompletion OpenDataCompletion(int folder, const std::string& name, const std::string& password,
                                   const TOpenDataFacts& data);
// The version a send completion carries: "%2.2d%2.2d" of two numbers.
std::string CompletionVersion(int major, int minor1);
// "major.minor1.minor2".
std::string VersionText(int major, int minor1, int minor2);

}  // namespace comm
