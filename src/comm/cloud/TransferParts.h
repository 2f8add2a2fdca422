#pragma once
// What a relay or cloud-share transfer works with besides the relay
// commands: the screen's window, the company data it connects, the data's
// backup and restore, and the program's setting around them.

#include "comm/cloud/CurrentData.h"
#include "comm/cloud/OpenDataFacts.h"
#include "comm/cloud/TransferScreen.h"
#include "comm/datafile/TransferBackup.h"

namespace comm {

struct TTransferParts final {
    TTransferScreen& Screen;
    TCurrentData& Data;
    TTransferBackup& Backup;
    TTransferEnvironment Environment;
};

}  // namespace comm
