#pragma once
// What saving a data set into a backup file and restoring one share: the
// backup file and the folder that may take or give it, the engine's job
// that writes or reads it, the summary the file carries behind its end,
// and the data check of the row's folder before either starts.

#include "dataselect/flows/DataSentakuContext.h"
#include "foundation/backup/BackupRestoreThread.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/DataInfomationRec.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/BackupTrailer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

class TDataInfomation;
class TDM;

inline constexpr const char* BackupFileName = "qhacc.fbk";
// The name the backup engine reports itself by.
inline constexpr const char* BackupCallerName = "データ選択";

// The caller's folder for a backup, or "" after telling the operator why it
// cannot serve. The work folder is emptied by every restore, so a backup
// there would go.
std::string AcceptedBackupFolder(const std::string& fixedFolder, const std::string& tempDir);

// Where the operator saves a backup or restores one from, asked in the
// location dialogs. nullopt: cancelled.
class IBackupLocations {
public:
    virtual ~IBackupLocations() = default;
    virtual std::optional<std::string> SaveFolder() = 0;
    // An empty folder: the program's default place (the data's own folder).
    virtual std::optional<std::string> RestoreFolder() = 0;
};

// Asks until the answer may take or give a backup (the work folder is
// refused and asked again); "" when the operator cancels. An empty answer
// passes as it is.
std::optional<std::string> AskedBackupFolder(const std::function<std::optional<std::string>()>& ask,
                                             const std::string& tempDir);

// Asks the question with OK and Cancel; true for OK.
bool Confirmed(const std::string& question);

// Deletes a file of a data folder in the connection mode (on the data
// server in the server modes), when it is there.
void RemoveDataServerFile(TDM& dm, std::uint8_t connectionMode, const std::string& path);
// The same over the data places' files of one connection mode.
void RemoveDataServerFile(IDataServerFiles& files, const std::string& path);

// Runs the job, letting the screens live meanwhile; true when it succeeded.
bool RunBackupJob(TBackupRestoreThread& job);
// The job's failure as the operator is told it.
std::string FailureText(const TBackupRestoreThread& job);

// The summary a backup carries of its data, and back.
TBackupTrailerValues TrailerOf(const TDataInfomationRec& info);
TDataInfomationRec InfoOf(const TBackupTrailerValues& trailer);

// The data check of the row's folder: false (the row marked damaged and
// read again) when the check finds the data damaged. Data in use by
// another operator is not checked: the check cannot run on it, and the
// step's own look at the folder's state tells the operator so, once.
bool RowFolderSound(TDataSentakuContext& context, int row, const std::string& folder);
// Whether the folder's state says another operator has its data open
// (asked quietly).
bool FolderDataInUse(TDataSentakuContext& context, const std::string& folder);

// The journal of a step over the row's folder, written before the step
// marks the folder or locks the row, so that a step that never ends does
// not hold them for ever (DataStepJournal.h). The record's connection mode
// and, in the server modes, its row lock are the context's; nullptr after
// telling the operator `failure` with the reason.
std::unique_ptr<TDataStepJournal> JournalDataStep(TDataSentakuContext& context, int row, TDataStepRecord record,
                                                  const std::string& failure);
// The same for a step that only sets the folder's state (a save, a copy
// source): only stand-alone data carries it in its folder, so the server
// modes mark nothing and keep no journal (an empty pointer). nullopt after
// telling the operator `failure`.
std::optional<std::unique_ptr<TDataStepJournal>> JournalStateStep(TDataSentakuContext& context, int row,
                                                                  TDataStepRecord record, const std::string& failure);

// Leaves a folder free again however the step that marked it ends.
class TFolderFreedAtEnd final {
public:
    TFolderFreedAtEnd(TDataInfomation& info, std::string folder) : info_(info), folder_(std::move(folder)) {}
    ~TFolderFreedAtEnd();
    TFolderFreedAtEnd(const TFolderFreedAtEnd&) = delete;
    TFolderFreedAtEnd& operator=(const TFolderFreedAtEnd&) = delete;

    // The step stopped before it marked anything and another program holds
    // the folder: its mark is that program's and stays.
    void Keep() noexcept { kept_ = true; }

private:
    TDataInfomation& info_;
    std::string folder_;
    bool kept_ = false;
};

// In the server modes the row is locked for this operator while a step
// goes over its data (a restore, a paste), and freed and read again when
// the step ends, however it ends.
class TRowLockedMeanwhile final {
public:
    TRowLockedMeanwhile(TDataSentakuContext& context, int row);
    ~TRowLockedMeanwhile();
    TRowLockedMeanwhile(const TRowLockedMeanwhile&) = delete;
    TRowLockedMeanwhile& operator=(const TRowLockedMeanwhile&) = delete;

private:
    TDataSentakuContext& ctx_;
    int row_;
    bool set_ = false;
};

// The database of a data folder kept aside (in the connection mode of its
// making) while a restore goes over it. Finish(true) drops the copy; Finish(false)
// (or an end without Finish) takes away what the failed restore left and
// puts the data that was there back, so a place that held no data stays
// without any. In stand-alone mode the copy is journaled in tempDir
// (DataFileSetAside.h), so that a restore that never ends is put back at
// the next start.
class TDataFileAside final {
public:
    TDataFileAside(const TDataSentakuContext& context, std::string folder, bool hadData);
    // The same for a caller without a selection screen: `files` reach the
    // folder in `mode`, `tempDir` holds the stand-alone journal.
    TDataFileAside(db::ConnectionMode mode, std::unique_ptr<IDataServerFiles> files, const std::string& tempDir,
                   std::string folder, bool hadData);
    ~TDataFileAside();
    TDataFileAside(const TDataFileAside&) = delete;
    TDataFileAside& operator=(const TDataFileAside&) = delete;

    // False when the data could not be copied aside: nothing may go over it.
    bool Kept() const { return kept_; }
    // Why not, where the system said (a full disk, say); empty otherwise.
    const std::error_code& NotKeptCause() const { return cause_; }
    void Finish(bool restored);

private:
    db::ConnectionMode mode_;
    std::unique_ptr<IDataServerFiles> files_;
    std::string folder_;
    bool hadData_;
    bool kept_ = true;
    std::error_code cause_;
    std::optional<TDataFileSetAside> local_;
    bool finished_ = false;
};
