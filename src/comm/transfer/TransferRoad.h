#pragma once
// The road of a transfer file: backup, LZH archive, cipher and FTP on the
// way out; FTP, cipher, archive and restore on the way in.
//
// Each run of a road works in a new folder of its own under the work folder
// ("ComS-XXXXXX" to send, "ComR-XXXXXX" to receive, RoadWorkFolder),
// private to the user (0700). Whatever happens - success, a failure with
// its message, an exception - the folder goes with the road's work files
// (backup, archive, enciphered file) when it ends, and what a killed run
// left goes at the next run: the company's plain backup never stays behind. The passphrase is joined
// for each call and never written anywhere.
//
// The road shows its failure messages itself (closing the progress dialog
// first) and answers true only when every step it ran succeeded. The
// backup, the restore, the progress lines, the pauses between steps and the
// completion command are the caller's, passed in as hooks.

#include <functional>
#include <string>

#include "comm/transfer/FtpClient.h"

namespace comm {

enum class TRoadFamily { Relay, CloudShare, CashBook };

struct TTransferNames final {
    std::string Backup;   // "qhacc.fbk" or the data backup file name, "cpacc.fbk"
    std::string Archive;  // "qhacc.lzh", "cpacc.lzh"
    std::string Cipher;   // "qhacc.wen", "cpacc.wen"
    std::string Remote;   // the remote file name, as the enciphered file
};

// The names of the relay and cash-book kinds (with the data backup file
// name) and of the cloud-share kinds.
TTransferNames RelayTransferNames(const std::string& dataBackupFile);
TTransferNames CloudShareTransferNames();

// The cipher's passphrase: the fixed prefix and the password.
std::string TransferPassphrase(const std::string& password);

struct TRoadRequest final {
    TRoadFamily Family = TRoadFamily::Relay;
    std::string WorkFolder;  // the TEMP folder
    TTransferNames Names;
    int FolderNumber = 1;  // the FTP folder /NN
    std::string Password;  // the communication or cash-book password
    TFtpLogin Ftp;         // host and password from the server information
    int ProgramKind = 0;
};

enum class TProgressStep { Running, Done };

struct TRoadHooks final {
    // Saves the company data into the backup file; false after its own message.
    std::function<bool(const std::string& backupPath)> BackupDataForSend;
    // Restores the received backup; false after its own message.
    std::function<bool(const std::string& backupPath)> RestoreReceivedData;
    // Right before the upload: may renew the FTP login; false stops the
    // send (after its message).
    std::function<bool(TFtpLogin& login)> BeforeUpload;
    // The send's completion command, after the upload; false after its message.
    std::function<bool()> Complete;
    std::function<void(int line, TProgressStep step)> Progress;
    std::function<void()> Pause;
    std::function<void()> CloseProgressDialog;
};

// Send road, completion command included. True when all of it succeeded.
bool RunSendRoad(const TRoadRequest& request, const TRoadHooks& hooks);
// Receive road up to the restore. True when the data was restored.
bool RunReceiveRoad(const TRoadRequest& request, const TRoadHooks& hooks);

// The upload on its own. The file goes up under the remote name followed by
// "part" and takes the remote name only when whole (the previous file
// stepping aside as "bak" for that moment): a send that stops anywhere,
// killed included, leaves the previous whole file for the next receive.
// True when the remote file now has the local size.
bool UploadWithRollback(const TRoadRequest& request, const std::string& localPath, std::int64_t localSize,
                        const TRoadHooks& hooks);

}  // namespace comm
