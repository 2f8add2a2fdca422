/*
 * Rebuilds one data set's database by running a backup-and-restore job over it, keeping a copy to
 * fall back on. Run works out the paths, takes the row's lock in the server modes, then either
 * sets the file aside through a journaled set-aside (this computer, no share copy) or copies it
 * through the mode's file operations. On return or exception it removes the work file and any copy
 * CopyFile made, and releases a lock it took.
 */
#include "dataselect/flows/DataRebuild.h"

#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/DataFileSetAside.h"
#include "platform/NetworkDrive.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The step's name handed to the journaled set-aside.
constexpr const char* RebuildStepName = "データの再構築";

}  // namespace

void TDataRebuild::LockRow(std::int32_t holder)
{
    // Each call commits its own transaction, and holder 0 releases the lock.
    if (!ServerModes())
        return;
    db::Transaction tr(dm_.IBDatabaseDEF);
    tr.Start();
    // A row of a numbered place is matched by its place too, since places number their rows alike.
    db::Query q(dm_.IBDatabaseDEF, tr,
                request_.PlaceNo > 0
                    ? "UPDATE DATALIST_EX SET DATALOCK=:DATALOCK\nWHERE REC=:REC AND DATAPLACEREC=:DATAPLACEREC"
                    : "UPDATE DATALIST SET DATALOCK=:DATALOCK\nWHERE REC=:REC");
    q.ParamByName("DATALOCK").SetInteger(holder);
    q.ParamByName("REC").SetInteger(request_.Row.REC);
    if (request_.PlaceNo > 0)
        q.ParamByName("DATAPLACEREC").SetInteger(request_.PlaceNo);
    q.ExecSQL();
    tr.Commit();
}

bool TDataRebuild::CopyFile(const std::string& from, const std::string& to)
{
    return dm_.ServerFileCopy(from, to, db::ModeNumber(request_.ConnectionMode));
}

void TDataRebuild::RemoveFile(const std::string& file)
{
    RemoveDataServerFile(dm_, db::ModeNumber(request_.ConnectionMode), file);
}

TRebuildResult TDataRebuild::Run()
{
    const std::string dataFile = DataDbFileOfFolder(request_.Folder);
    // An empty TempDir means the system's temp folder; failures to create it or to remove
    // leftovers are ignored through ec.
    const std::string temp = request_.TempDir.empty() ? fs::temp_directory_path().string() : request_.TempDir;
    std::error_code ec;
    fs::create_directories(temp, ec);
    // What an earlier rebuild may have left in this computer's temp folder.
    const std::string stem = fs::path(dataFile).stem().string();
    for (const char* leftover : {".fbk", ".fdb", ".ini"})
        fs::remove(temp + "/" + stem + leftover, ec);
    // For a data file X.fdb the copy is temp/X.fdb in share mode, else X.fd_ beside it; the work
    // file X.fb_ lies in the data folder in the server modes, where the server's job writes it,
    // else in temp.
    const std::string copy = request_.ShareCopy ? temp + "/" + fs::path(dataFile).filename().string()
                                                : fs::path(dataFile).replace_extension(".fd_").string();
    const std::string work = (ServerModes() ? request_.Folder : temp) + "/" + stem + ".fb_";

    // Only a row not already locked (DATALOCK below 1) is locked here, so the rebuild releases
    // only a lock it took itself.
    const bool lock = request_.Row.DATALOCK < 1;
    if (lock)
        LockRow(request_.Holder);
    // Stays CopyFailed when CopyFile fails, so the job never runs without a copy to fall back on.
    TRebuildResult result = TRebuildResult::CopyFailed;
    try {
        if (!ServerModes() && !request_.ShareCopy)
            result = RunSetAside(dataFile, copy, work, temp);
        else if (CopyFile(dataFile, copy))
            result = RunJob(dataFile, copy, work, true);
    } catch (...) {
        // The copy is removed only on the paths where CopyFile made it; the set-aside path's copy
        // is not removed here.
        if (ServerModes() || request_.ShareCopy)
            RemoveFile(copy);
        RemoveFile(work);
        if (lock)
            LockRow(0);
        throw;
    }
    if (ServerModes() || request_.ShareCopy)
        RemoveFile(copy);
    RemoveFile(work);
    if (lock)
        LockRow(0);
    return result;
}

TRebuildResult TDataRebuild::RunSetAside(const std::string& dataFile, const std::string& copy, const std::string& work,
                                         const std::string& journalFolder)
{
    // This computer's data is set aside journaled: a rebuild killed at any
    // point has the data put back at the next start or open, and a copy an
    // earlier rebuild left is kept under another name and named, never
    // written over.
    std::optional<TDataFileSetAside> aside;
    try {
        // A set-aside that cannot be made ends the rebuild as CopyFailed, with the error's text as
        // the failure.
        aside.emplace(journalFolder, dataFile, copy, RebuildStepName, TDataFileSetAside::TBy::Copy);
    } catch (const std::exception& error) {
        failure_ = error.what();
        return TRebuildResult::CopyFailed;
    }
    TRebuildResult result = TRebuildResult::Failed;
    try {
        // putCopyBack is false because the set-aside, not RunJob, puts the data back.
        result = RunJob(dataFile, copy, work, false);
    } catch (...) {
        aside->PutBack();
        throw;
    }
    // Done only after a rebuild that succeeded; a failed job or an exception puts the data back.
    if (result == TRebuildResult::Rebuilt)
        aside->Done();
    else
        aside->PutBack();
    return result;
}

TRebuildResult TDataRebuild::RunJob(const std::string& dataFile, const std::string& copy, const std::string& work,
                                    bool putCopyBack)
{
    // The engine's services of the server named: over TCP for a server
    // elsewhere, where the work file is one of the server's folders.
    TBackupRestoreThread job(true);
    job.Mode = 3;
    job.ServerName = request_.Host;
    // In share mode the job runs on the local copy; otherwise it rebuilds the data file itself,
    // the copy being the fallback.
    job.DatabasePath = netdrive::ResolvePath(request_.ShareCopy ? copy : dataFile);
    job.BackupFilePath = netdrive::ResolvePath(work);
    job.AskMyNumber = 1;
    bool done = RunBackupJob(job);
    if (!done)
        failure_ = FailureText(job);
    // The share copy replaces the data file only after the job succeeded; if that copy fails the
    // result is Failed with no failure text set.
    if (done && request_.ShareCopy)
        done = CopyFile(copy, dataFile);
    if (!done) {
        // Copying back is needed only when the job worked on the data file itself; a share-mode
        // failure left the data file untouched.
        if (!request_.ShareCopy && putCopyBack)
            CopyFile(copy, dataFile);
        return TRebuildResult::Failed;
    }
    TDataInfomation info;
    info.ConnectionMode = db::ModeNumber(request_.ConnectionMode);
    info.SetDataStatus(request_.Folder, 1);
    return TRebuildResult::Rebuilt;
}
