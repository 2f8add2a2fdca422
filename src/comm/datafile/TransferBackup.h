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
// (1) whenever it ends; on this computer the mark is journaled before it is
// made, so that a program that never ends the step has it set back at the
// next start or receive (DataStepJournal.h).

#include "comm/datafile/DataComparison.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/datafile/TransferDataList.h"
#include "comm/relay/ProcessKind.h"
#include "foundation/backup/BackupRestoreThread.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/text/VersionRecords.h"
#include "platform/db/ConnectionMode.h"

class TDataStepJournal;

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TServerFileOperations;

namespace db {
class Database;
}

// The refusal a restore gives received data of another merged kind (the
// data's 合算データ区分), empty when the data may be taken: merged data (1)
// and merged head-office data (2) take only data of their own kind; other
// data takes any.
std::string MergedKindRefusal(int current, int received);

// What a backup or restore works with: the program's connections, borrowed
// for the job, and the facts of the program and of the data open when the
// job starts, as the caller's records give them.
struct TTransferSetting final {
    TTransferSetting(db::Database& system, db::Database& company, TServerFileOperations& files)
        : System(system), Company(company), Files(files)
    {}

    db::Database& System;          // the system database: the data list
    db::Database& Company;         // the open company data: the journal counts of a send
    TServerFileOperations& Files;  // files by connection mode
    // Whether other operators have the data of a folder open.
    std::function<bool(const std::string& folder)> DataInUse;
    // Closes the file-manager database, which a cash-book receive restores beside.
    std::function<void()> ReleaseFileManager;

    TDataFileLogin Login;  // the database server and the program's login
    std::string TempDir;   // the program's temp folder
    // The places the data folder may not be or hold (platform/DataPlaceGuard.h).
    std::vector<std::string> GuardedPlaces;
    std::int32_t GroupId = 0;  // the operator's group, whose data list a restore updates
    bool EraDates = false;     // dates shown in the Japanese era
    // The data version this program keeps, which the trailer of a relay
    // send carries.
    TVersionNumbers DataVersion;

    // The open data's accounting facts: the trailer of a send carries them,
    // a restore checks the received data's merged kind against its own.
    std::string CompanyName;  // SHOUGOU
    TDateTime Kishu = 0;
    TDateTime Kimatu = 0;
    int MergedKind = 0;  // 0 normal, 1 merged, 2 merged head office, 10 distributed
    int MyNumberUse = 0;
};

// What the screen does around a backup or restore, and what it tells of the
// program and the open data when one starts (a job without it throws
// std::logic_error).
struct TTransferScreenHooks {
    std::function<void(const std::string& text)> SetProgressLabel;
    std::function<void()> CloseProgress;
    // Kinds 1 and 2 take the screen out of the top-most order while the job
    // runs and show it again afterwards.
    std::function<void()> NotTopMost;
    std::function<void()> ShowAgain;
    std::function<TTransferSetting()> Setting;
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

    // Backs the current data (open on the setting's company connection) up
    // into backupPath, with its trailer. The journal counts of the trailer
    // are read in a snapshot of their own.
    bool BackupDataForSend(const std::string& backupPath, bool showFailure);
    // Restores receivedBackup (the received backup file). Every failure has
    // shown its message when it answers false.
    bool RestoreReceivedData(const std::string& receivedBackup);
    void SetCurrentDataStatus(const std::string& folder, std::uint8_t status);

    // The temp folder (without a trailing separator) and kind 22's
    // temporary receive folder in it.
    static std::string RestoreWorkFolder(const std::string& tempDir);
    static std::string TemporaryReceiveFolder(const std::string& tempDir);

private:
    TTransferSetting Setting() const;
    TDataListPlace ListPlace(const TTransferSetting& setting) const;
    bool Preconditions(const TTransferSetting& setting);
    bool ChecksPass(const TTransferSetting& setting, const std::string& backup, const TBackupTrailerValues& trailer,
                    bool hasTrailer);
    bool Restore(const TTransferSetting& setting, const std::string& backup, const TBackupTrailerValues& trailer,
                 bool hasTrailer);
    void TakeRestoredData(const TTransferSetting& setting);

    TTransferScreenHooks hooks_;
    // The journal of the receive under way into this computer's data.
    TDataStepJournal* stepJournal_ = nullptr;
};
