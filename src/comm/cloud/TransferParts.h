#pragma once
// What a relay or cloud-share transfer works with besides the relay
// commands: the screen's window, the company data it connects, the data's
// backup and restore, and the program's setting around them.

#include "comm/cloud/CurrentData.h"
#include "comm/cloud/OpenDataFacts.h"
#include "comm/cloud/TransferScreen.h"
#include "comm/datafile/TransferBackup.h"

#include <string>

namespace comm {

struct TTransferParts final {
    TTransferScreen& Screen;
    TCurrentData& Data;
    TTransferBackup& Backup;
    TTransferEnvironment Environment;
};

// The transferred-data part set up for one backup or restore by a transfer
// of kind on the data of dataPath, from the list's row.
inline TTransferBackup& BackupFor(const TTransferParts& parts, int kind, const std::string& dataPath, int row)
{
    parts.Backup.SyoriType = kind;
    parts.Backup.DataPath = dataPath;
    parts.Backup.GridRow = row;
    parts.Backup.Mode = parts.Environment.Mode;
    return parts.Backup;
}

}  // namespace comm
