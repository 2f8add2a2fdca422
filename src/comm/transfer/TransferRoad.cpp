/*
 * Runs the two transfer roads step by step, each inside its own RoadWorkFolder. The send road
 * backs up the data, packs it with Unlha, enciphers the archive and uploads it through
 * UploadWithRollback. The receive road downloads, deciphers and unpacks the file, then hands the
 * backup to the restore hook. Failures the road detects itself go through Fail, which closes the
 * progress dialog and shows one message, and the road then returns false. Step marks one progress
 * line done and the next running, and each stage catches its own exceptions so it can show its own
 * message.
 */
#include "comm/transfer/TransferRoad.h"

#include "comm/archive/FileCipher.h"
#include "comm/archive/LzhArchive.h"
#include "comm/relay/RelayRequest.h"
#include "comm/transfer/TransferMessages.h"
#include "comm/transfer/WorkFolder.h"
#include "foundation/hooks/UserMessage.h"

namespace comm {
namespace {

using namespace road;

// Shows a failure of the road (the progress dialog closed first); false.
bool Fail(const TRoadHooks& hooks, const char* text, TMsgDlgType type = TMsgDlgType::mtError,
          TMsgDlgBtn button = TMsgDlgBtn::mbYes)
{
    // Every hook is optional; a missing one is skipped here and in Step and Pause.
    if (hooks.CloseProgressDialog)
        hooks.CloseProgressDialog();
    ShowUserMessage(text, type, {button});
    return false;
}

// The variant whose dialog offers OK instead of Yes; the FTP failures use it.
bool FailOk(const TRoadHooks& hooks, const char* text)
{
    return Fail(hooks, text, TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
}

void Step(const TRoadHooks& hooks, int done, bool pause)
{
    if (hooks.Progress) {
        hooks.Progress(done, TProgressStep::Done);
        hooks.Progress(done + 1, TProgressStep::Running);
    }
    if (pause && hooks.Pause)
        hooks.Pause();
}

void Pause(const TRoadHooks& hooks)
{
    if (hooks.Pause)
        hooks.Pause();
}

// The road's sub-folder and its three work files.
struct TRoadFiles {
    std::string Folder, Backup, Archive, Cipher;
};

// All three work files sit directly in the run's own folder, so they vanish with it when the
// RoadWorkFolder goes out of scope.
TRoadFiles RoadFiles(const TRoadRequest& request, const RoadWorkFolder& work)
{
    const std::string& folder = work.Path();
    return {folder, folder + "/" + request.Names.Backup, folder + "/" + request.Names.Archive,
            folder + "/" + request.Names.Cipher};
}

// Wraps a path in double quotes so that a space inside it stays within one argument of the
// archiver's command line.
std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Puts the previous remote file back when the new one could not take its
// name after the previous one stepped aside.
void RestorePrevious(FtpClient& ftp, const std::string& folder, const std::string& name, const std::string& bak)
{
    try {
        // A file that now holds the name, even one of size 0, is deleted first, so the rename of
        // bak back onto the name finds the name free.
        if (ftp.Size(folder + "/" + name) >= 0)
            ftp.Delete(folder, name);
        ftp.Rename(folder, bak, name);
    } catch (const std::exception&) {
        // The server refuses even that: the previous file stays as "bak".
    }
}

}  // namespace

TTransferNames RelayTransferNames(const std::string& dataBackupFile)
{
    // An empty data backup file name falls back to the relay default. The cipher and remote names
    // are the same string, so the enciphered file goes up under its local name.
    return {dataBackupFile.empty() ? "qhacc.fbk" : dataBackupFile, "qhacc.lzh", "qhacc.wen", "qhacc.wen"};
}

TTransferNames CloudShareTransferNames()
{
    return {"cpacc.fbk", "cpacc.lzh", "cpacc.wen", "cpacc.wen"};
}

std::string TransferPassphrase(const std::string& password)
{
    // Joined at each call and passed straight to the cipher or decipher call without being stored.
    return "JM7385" + password;
}

bool UploadWithRollback(const TRoadRequest& request, const std::string& localPath, std::int64_t localSize,
                        const TRoadHooks& hooks)
{
    // A failed Connect or ChangeFolder maps to its own message; a later exception maps to
    // kFtpSend.
    FtpClient ftp(request.Ftp);
    try {
        ftp.Connect();
    } catch (const std::exception&) {
        return FailOk(hooks, kFtpConnect);
    }
    const std::string folder = "/" + FolderCode(request.FolderNumber);
    try {
        ftp.ChangeFolder(folder);
    } catch (const std::exception&) {
        return FailOk(hooks, kFtpFolder);
    }
    const std::string& name = request.Names.Remote;
    const std::string bak = name + "bak";
    const std::string part = name + "part";
    const std::string remote = folder + "/" + name;
    const std::string partial = folder + "/" + part;
    // True only between moving the previous remote file to bak and moving the part file onto its
    // name. This is the one window in which an exception must put the previous file back.
    bool renamed = false;
    try {
        ftp.Put(localPath, partial);
        Pause(hooks);
        // The part file must match the local size exactly. A short part is deleted, and the send
        // fails with kSendFailed rather than kFtpSend.
        if (ftp.Size(partial) != localSize) {
            if (ftp.Size(partial) > 0)
                ftp.Delete(folder, part);
            return Fail(hooks, kSendFailed);
        }
        // A missing or empty remote file is not kept aside. An existing bak from an earlier send
        // is deleted first so the rename onto bak has a free name.
        if (ftp.Size(remote) > 0) {
            if (ftp.Size(folder + "/" + bak) > 0)
                ftp.Delete(folder, bak);
            ftp.Rename(folder, name, bak);
            renamed = true;
        }
        ftp.Rename(folder, part, name);
        renamed = false;
        // An exception while deleting bak here is still reported as kFtpSend, but with renamed
        // already false, so the new file keeps its name and bak may remain.
        if (ftp.Size(folder + "/" + bak) > 0)
            ftp.Delete(folder, bak);
        return true;
    } catch (const std::exception&) {
        // The next receive must still find the previous file under its name.
        if (renamed)
            RestorePrevious(ftp, folder, name, bak);
        return FailOk(hooks, kFtpSend);
    }
}

bool RunSendRoad(const TRoadRequest& request, const TRoadHooks& hooks)
{
    const bool cashBook = request.Family == TRoadFamily::CashBook;
    // The folder and its files are removed when work goes out of scope, on every return below.
    const RoadWorkFolder work(request.WorkFolder, "ComS");
    if (!work.Made())
        return Fail(hooks, cashBook ? kSendFolderCashBook : kSendFolder);
    const TRoadFiles files = RoadFiles(request, work);
    if (!RemoveIfExists(files.Backup))
        return Fail(hooks, kOldBackup);
    // The backup hook shows its own message on failure, so its false is returned without Fail.
    if (!hooks.BackupDataForSend(files.Backup))
        return false;
    Step(hooks, 1, true);
    try {
        if (!RemoveIfExists(files.Archive))
            return Fail(hooks, kOldArchive);
        if (!FileExists(files.Backup))
            return Fail(hooks, kBackupMissing);
        // A nonzero archiver result and a thrown exception get different messages.
        if (Unlha("a " + Quoted(files.Archive) + " " + Quoted(files.Backup)) != 0)
            return Fail(hooks, cashBook ? kPackResultCashBook : kPackResult);
        Pause(hooks);
        // A missing archive passes this check; the next stage then reports kArchiveMissing.
        if (FileExists(files.Archive) && !UnlhaCheckArchive(files.Archive, 2))
            return Fail(hooks, kSendFailed);
    } catch (const std::exception&) {
        return Fail(hooks, cashBook ? kPackExceptionCashBook : kPackException);
    }
    // No pause between the pack line and the cipher line.
    Step(hooks, 2, false);
    try {
        if (!FileExists(files.Archive))
            return Fail(hooks, kArchiveMissing);
        if (!RemoveIfExists(files.Cipher))
            return Fail(hooks, kOldWorkFile);
        EncryptFile(files.Archive, files.Cipher, TransferPassphrase(request.Password));
    } catch (const std::exception&) {
        return Fail(hooks, kCipherException);
    }
    Step(hooks, 3, true);
    if (!FileExists(files.Cipher))
        return Fail(hooks, kCipherMissing);
    // A copy, so BeforeUpload can renew the login without touching the caller's request.
    TRoadRequest upload = request;
    if (hooks.BeforeUpload && !hooks.BeforeUpload(upload.Ftp))
        return false;
    // The size is read after enciphering; FileSize answers 0 for a file it cannot read.
    if (!UploadWithRollback(upload, files.Cipher, FileSize(files.Cipher), hooks))
        return false;
    // Without a Complete hook, the send succeeds as soon as the upload does.
    return !hooks.Complete || hooks.Complete();
}

bool RunReceiveRoad(const TRoadRequest& request, const TRoadHooks& hooks)
{
    const bool cashBook = request.Family == TRoadFamily::CashBook;
    const RoadWorkFolder work(request.WorkFolder, "ComR");
    if (!work.Made())
        return Fail(hooks, cashBook ? kReceiveFolderCashBook : kReceiveFolder);
    const TRoadFiles files = RoadFiles(request, work);
    if (!cashBook && !RemoveIfExists(files.Cipher))
        return Fail(hooks, kOldWorkFile);
    {
        // The client lives only in this block, so the FTP session ends before deciphering starts.
        FtpClient ftp(request.Ftp);
        try {
            ftp.Connect();
        } catch (const std::exception&) {
            return FailOk(hooks, kFtpConnect);
        }
        std::string remote = "/" + FolderCode(request.FolderNumber) + "/" + request.Names.Remote;
        // A send that ended between putting the previous file aside and
        // putting its own left the previous file under its backup name.
        if (ftp.Size(remote) <= 0 && ftp.Size(remote + "bak") > 0)
            remote += "bak";
        // The whole 64-bit size: a file of 2 GiB or more is there too.
        if (ftp.Size(remote) <= 0)
            return Fail(hooks, kDownloadMissing, TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
        // A download that breaks off, or brings fewer bytes than the server
        // announced, says so: silence here left the user with a receive that
        // failed for no reason shown.
        try {
            // Get creates the local file only once the whole file has arrived, so a throw leaves
            // no partial cipher file behind.
            ftp.Get(remote, files.Cipher);
        } catch (const std::exception&) {
            return FailOk(hooks, kDownloadFailed);
        }
    }
    Step(hooks, 1, true);
    try {
        if (!FileExists(files.Cipher))
            return Fail(hooks, kReceivedMissing);
        if (!RemoveIfExists(files.Archive))
            return Fail(hooks, kOldArchive);
        // Uses the same passphrase rule as the send road.
        DecryptFile(files.Cipher, files.Archive, TransferPassphrase(request.Password));
    } catch (const std::exception&) {
        return Fail(hooks, kDecipherException);
    }
    Step(hooks, 2, true);
    try {
        if (!FileExists(files.Archive))
            return Fail(hooks, kDecipheredMissing);
        if (!RemoveIfExists(files.Backup))
            return Fail(hooks, kOldRestoreFile);
        // The archiver answers a failed unpack (a full disk, a damaged
        // member) with its result, not an exception; it is the same failure.
        if (Unlha("e " + Quoted(files.Archive) + " " + Quoted(files.Folder + "/")) != 0)
            return Fail(hooks, kUnpackException);
    } catch (const std::exception&) {
        return Fail(hooks, kUnpackException);
    }
    Step(hooks, 3, true);
    // The unpack extracts into the run folder, so the backup must appear there under its
    // configured name.
    if (!FileExists(files.Backup))
        return Fail(hooks, !cashBook && request.ProgramKind == 3 ? kUnpackedMissingCashProgram : kUnpackedMissing);
    if (!hooks.RestoreReceivedData(files.Backup))
        return false;
    if (hooks.Progress)
        hooks.Progress(4, TProgressStep::Done);
    return true;
}

}  // namespace comm
