#pragma once
// Restoring a backup file "qhacc.fbk" from a fixed folder into the current
// row's folder, with the checks that keep a backup off data it does not
// belong to. What the restore does beyond its bare steps, so that no data
// is lost:
//   - the target's database is copied aside before the restore goes over
//     it and put back when the restore fails; a target that was empty is
//     left without a data file, never with a half-restored one;
//   - the distributed data below a merged target goes only once the
//     restore has gone through;
//   - in the server modes the row is locked for this operator meanwhile;
//   - the folder's state goes back to free however the step ends, and a
//     step that never ends (a kill, a stopped server) is journaled, so
//     that its state and lock are set back at the next start
//     (DataStepJournal.h);
//   - the target is held (DataStepHold.h) from the operator's consent
//     until its data file stands and its marks are written: where another
//     program opened it meanwhile the restore is refused and nothing of the
//     target changes, its holder's mark included.
// What the checks learn of the backup is kept in the context
// (RestoreSource).

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/files/BackupTrailer.h"

#include <cstdint>
#include <functional>
#include <string>

class TDataStepHold;
class TDataStepJournal;

enum class TRestoreResult {
    Stopped = 0,  // stopped before (a refused check, no backup file)
    Restored = 1,
    Refused = -1  // the operator refused his consent, or the restore failed
};

class TDataSetRestore final {
public:
    explicit TDataSetRestore(TDataSentakuContext& context) : ctx_(context) {}

    // An empty folder (the location dialog's case) is refused. keepCloud:
    // cloud-shared data may be restored and keeps its cloud-share line
    // (otherwise it is refused).
    TRestoreResult Run(const std::string& folder, bool keepCloud);
    // From the folder the operator chooses, or from the data's own folder
    // when he chooses the program's default place; in the server modes
    // that folder is the server's, and the backup is read there.
    TRestoreResult Run(IBackupLocations& locations, bool keepCloud);

    // The merged-data settings of the row's data after a restore, from the
    // restored backup's kind.
    void WriteGassanSettings(int row);

private:
    // Where the backup is read: a folder of this computer, or of the
    // server (read there).
    struct TBackupSource {
        std::string Folder;
        bool OnServer = false;
    };
    // The backup file the restore reads, the folder its checks may make a
    // work copy in, and its summary when it carries one.
    struct TBackupAt {
        std::string File;
        std::string WorkFolder;
        bool OnServer = false;
        TBackupTrailerValues Trailer;
        bool HasTrailer = false;
    };

    // source gives the folder (given the target), or "" after the operator
    // was told why not.
    TRestoreResult RunFrom(const std::function<TBackupSource(const std::string&)>& source, bool keepCloud);
    TRestoreResult RunSteps(const std::function<TBackupSource(const std::string&)>& source, bool keepCloud);
    // The restore once the backup file is ready: the checks, then the
    // restore itself.
    TRestoreResult RestoreChecked(int row, const std::string& target, TBackupAt& backup, bool damaged, bool keepCloud,
                                  TFolderFreedAtEnd& freed);
    bool RestoreIntoTarget(int row, const std::string& target, const TBackupAt& backup, bool hadData);
    void TakeRestoredData(int row, const std::string& target, bool hadData, bool keepCloud);
    void KeepRestoreSource(const TDataInfomationRec& source);

    TDataSentakuContext& ctx_;
    // The cloud-share line of the data replaced, kept for keepCloud.
    std::int32_t cloudLine_ = 0;
    // The journal of the restore under way.
    TDataStepJournal* journal_ = nullptr;
    // The hold of the restore under way (DataStepHold.h).
    TDataStepHold* hold_ = nullptr;
};
