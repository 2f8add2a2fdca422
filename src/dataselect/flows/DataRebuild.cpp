#include "dataselect/flows/DataRebuild.h"

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/NetworkDrive.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool CopyOver(const std::string& from, const std::string& to)
{
    std::error_code ec;
    return fs::copy_file(netdrive::ResolvePath(from), netdrive::ResolvePath(to), fs::copy_options::overwrite_existing,
                         ec) &&
           !ec;
}

void RemoveFile(const std::string& file)
{
    std::error_code ec;
    fs::remove(netdrive::ResolvePath(file), ec);
}

}  // namespace

void TDataRebuild::LockRow(std::int32_t holder)
{
    if (!DM || !IsServerMode())
        return;
    db::Transaction tr(DM->IBDatabaseDEF);
    tr.Start();
    db::Query q(DM->IBDatabaseDEF, tr,
                placeNo_ > 0 ? "UPDATE DATALIST_EX SET DATALOCK=:DATALOCK\nWHERE REC=:REC AND DATAPLACEREC=:DATAPLACEREC"
                             : "UPDATE DATALIST SET DATALOCK=:DATALOCK\nWHERE REC=:REC");
    q.ParamByName("DATALOCK").SetInteger(holder);
    q.ParamByName("REC").SetInteger(row_.REC);
    if (placeNo_ > 0)
        q.ParamByName("DATAPLACEREC").SetInteger(placeNo_);
    q.ExecSQL();
    tr.Commit();
}

TRebuildResult TDataRebuild::Run()
{
    const std::string dataFile = DataDbFileOfFolder(folder_);
    const std::string temp = SystemDef.TempDir.empty() ? fs::temp_directory_path().string() : SystemDef.TempDir;
    std::error_code ec;
    fs::create_directories(temp, ec);
    const std::string stem = fs::path(dataFile).stem().string();
    for (const char* leftover : {".fbk", ".fdb", ".ini"})
        RemoveFile(temp + "/" + stem + leftover);
    const std::string copy = shareCopy_ ? temp + "/" + fs::path(dataFile).filename().string()
                                        : fs::path(dataFile).replace_extension(".fd_").string();
    const std::string work = (IsServerMode() ? folder_ : temp) + "/" + stem + ".fb_";

    const std::int32_t groupBase = SystemDef.GROUPID * 10000;
    const bool lock = row_.DATALOCK < 1;
    if (lock)
        LockRow(groupBase != 0 ? SystemDef.OPCODE % groupBase : SystemDef.OPCODE);
    TRebuildResult result = TRebuildResult::CopyFailed;
    try {
        if (CopyOver(dataFile, copy)) {
            TBackupRestoreThread job(true);
            job.Mode = 3;
            job.ServerName = SystemDef.HOSTNAME;
            job.DatabasePath = netdrive::ResolvePath(shareCopy_ ? copy : dataFile);
            job.BackupFilePath = netdrive::ResolvePath(work);
            job.Method = IsServerMode() ? 1 : 0;
            job.AskMyNumber = 1;
            bool done = RunBackupJob(job);
            if (!done)
                failure_ = FailureText(job);
            if (done && shareCopy_)
                done = CopyOver(copy, dataFile);
            if (done) {
                TDataInfomation info;
                info.ConnectionMode = ConnectionMode;
                info.SetDataStatus(folder_, 1);
                result = TRebuildResult::Rebuilt;
            } else {
                if (!shareCopy_)
                    CopyOver(copy, dataFile);
                result = TRebuildResult::Failed;
            }
        }
    } catch (...) {
        RemoveFile(copy);
        RemoveFile(work);
        if (lock)
            LockRow(0);
        throw;
    }
    RemoveFile(copy);
    RemoveFile(work);
    if (lock)
        LockRow(0);
    return result;
}
