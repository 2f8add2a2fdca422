#pragma once
// The backup of the current company data before a send, and the restore of
// a received backup over the data folder (or, for kind 22, into a fresh
// temporary folder) after a receive, both through the backup job of the
// framework. The restore first compares the received data with the data it
// replaces: by the backup's trailer when it has one, otherwise by a work
// copy restored into the temp folder.
//
// The cash-book receives (kinds 4, 6 and 10) restore into the temp folder
// instead, as the source of their import, which removes it afterwards.
//
// A restore that fails over existing data puts that data back: the data file
// is copied aside before the restore and returns when the restore fails, so
// the data folder is as it was. The plain backup copied into the temp folder
// and the work copy made for the comparison never stay behind. The data
// folder is marked saving (4) or restoring (5) while the job runs and free
// (1) whenever it ends.

#include "comm/datafile/DataComparison.h"
#include "comm/datafile/TransferDataList.h"
#include "comm/relay/ProcessKind.h"
#include "foundation/backup/BackupRestoreThread.h"
#include "foundation/companydata/DataInfomation.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <functional>
#include <string>

// What the screen does around a backup or restore.
struct TTransferScreenHooks {
    std::function<void(const std::string& text)> SetProgressLabel;
    std::function<void()> CloseProgress;
    // Kinds 1 and 2 take the screen out of the top-most order while the job
    // runs and show it again afterwards.
    std::function<void()> NotTopMost;
    std::function<void()> ShowAgain;
};

class TTransferBackup final {
public:
    explicit TTransferBackup(TTransferScreenHooks hooks);
    ~TTransferBackup();
    TTransferBackup(const TTransferBackup&) = delete;
    TTransferBackup& operator=(const TTransferBackup&) = delete;

    int SyoriType = 0;  // the screen's kind as it was handed over
    comm::ProcessKind Kind() const { return comm::ToProcessKind(SyoriType); }
    // How the program reaches the data folder (the caller's mode of the moment).
    db::ConnectionMode Mode = db::ConnectionMode::StandAlone;
    // The current data path: the chosen data folder below kind 20, the
    // cloud-share data folder from kind 20.
    std::string DataPath;
    // The grid row of kind 2 (a receive needs one: not -1, not 32700).
    int GridRow = -1;
    // "10" when the current data is a distributed child (its list row is in
    // the child list).
    std::string MergedKindText;
    // The data file's version, sent in the trailer of a cloud-share send.
    std::string DataFileVersion = "0.0.0";

    TTransferDataList DataList;
    TDataComparison Comparison;

    // Backs the current data (open on the data module) up into backupPath,
    // with its trailer.
    bool BackupDataForSend(const std::string& backupPath, bool showFailure);
    // Restores receivedBackup (the received backup file). Every failure has
    // shown its message when it answers false.
    bool RestoreReceivedData(const std::string& receivedBackup);
    void SetCurrentDataStatus(const std::string& folder, std::uint8_t status);

    // The temp folder (without a trailing separator) and kind 22's
    // temporary receive folder in it.
    static std::string RestoreWorkFolder();
    static std::string TemporaryReceiveFolder();

private:
    bool Preconditions();
    bool ChecksPass(const std::string& backup, const TBackupTrailerValues& trailer, bool hasTrailer);
    bool Restore(const std::string& backup, const TBackupTrailerValues& trailer, bool hasTrailer);
    void TakeRestoredData();

    TTransferScreenHooks hooks_;
};
