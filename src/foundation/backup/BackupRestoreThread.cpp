/*
 * Runs a backup or restore job on a worker thread that only sequences it. Execute picks the steps
 * by Mode, and RunStep hands each one to Synchronize, so step bodies run on the main thread while
 * the screen polls BackupThreadTerminated. Steps share the public result fields: the Success left
 * by one step decides whether the next one runs, and SetError fills the error fields the screen
 * reads once terminated_ is set. BackupByMethod and RestoreByMethod choose between the engine's
 * services, a transfer through the file-manager database and the command-line tool.
 */
#include "foundation/backup/BackupRestoreThread.h"

#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/WriteFailureCause.h"
#include "foundation/backup/DatabaseBackup.h"
#include "foundation/backup/FileManTransfer.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/Synchronize.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/FbError.h"

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* Backup = "BackupDatabase";
constexpr const char* Restore = "RestoreDatabase";
constexpr const char* BackupStopped = "データベースの保存処理を中止しました。";
constexpr const char* RestoreStopped = "データベースの復元処理を中止しました。";
constexpr const char* NotOurData = "指定されたファイルはLedrix財務用のデータではありません。";
constexpr const char* TransferFailed = "バックアップファイルの転送処理（qhfileman.fdb）に失敗しました。";
constexpr const char* LocalHost = "127.0.0.1";

std::string FolderOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

// The detail of a failed file-manager transfer of a backup.
std::string TransferDetail(const std::exception& error)
{
    // Lines are separated with \r. An engine error adds its IB error code before the message text.
    std::string detail = std::string(BackupStopped) + "\r[詳細]";
    if (const auto* fb = dynamic_cast<const db::FbError*>(&error))
        detail += "\rIBエラー: " + std::to_string(fb->IBErrorCode());
    return detail + "\r" + error.what();
}

class FileManConnection final {
public:
    // Connected reports what fnFileManConnected answered at construction. The destructor detaches
    // whenever IBFileMan is connected, whatever that answer was.
    FileManConnection() : connected_(DM->fnFileManConnected(SystemDef.HOSTNAME)) {}
    ~FileManConnection()
    {
        // Nothing may leave the destructor: it can run while a transfer's exception unwinds, and a
        // second throw then would end the program.
        try {
            if (DM->IBFileMan.Connected())
                DM->IBFileMan.Detach();
        } catch (const std::exception&) {
            // Nothing is left to save in it.
        }
    }
    FileManConnection(const FileManConnection&) = delete;
    FileManConnection& operator=(const FileManConnection&) = delete;
    bool Connected() const { return connected_; }

private:
    bool connected_;
};

}  // namespace

TBackupRestoreThread::TBackupRestoreThread(bool /*createSuspended*/) : ProcessName(AppInfo.Zaimu.AppTitle) {}

TBackupRestoreThread::~TBackupRestoreThread()
{
    // An object that was never started has no worker to wait for or join.
    if (!started_)
        return;
    // The worker may wait for a step that only this thread can run.
    while (!terminated_.load()) {
        CheckSynchronize();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker_.join();
}

void TBackupRestoreThread::Resume()
{
    if (started_)
        return;
    started_ = true;
    // The lambda captures this, so the object must outlive the worker; the destructor ensures that
    // by joining.
    worker_ = std::thread([this] { Execute(); });
}

bool TBackupRestoreThread::BackupThreadTerminated()
{
    // Steps the worker queued run only here and in the destructor, so the job advances only while
    // the screen keeps polling.
    CheckSynchronize();
    return terminated_.load();
}

bool TBackupRestoreThread::Remote() const
{
    return !ServerName.empty() && ServerName != LocalHost;
}

void TBackupRestoreThread::SetError(const char* operation, const char* code, const std::string& message,
                                    const std::string& detail)
{
    // Execute recomputes Failed from Success at the end, which overrides this value.
    Failed = 1;
    ErrorOperation = operation;
    ErrorCode = code;
    ErrorMessage = message;
    ErrorDetail = detail;
}

void TBackupRestoreThread::RunStep(void (TBackupRestoreThread::*step)())
{
    Synchronize([this, step] { (this->*step)(); });
}

void TBackupRestoreThread::Execute()
{
    // The error fields start empty because steps test ErrorCode.empty() to see whether a more
    // specific error was already recorded.
    Success = 0;
    Failed = 0;
    ErrorOperation.clear();
    ErrorCode.clear();
    ErrorMessage.clear();
    ErrorDetail.clear();
    // Any path that contains the system database's file name counts as the system database, which
    // skips the My Number steps.
    const bool system = DatabasePath.find(SysDbFileName) != std::string::npos;
    try {
        switch (Mode) {
        case 0:
            // When My Number is not in use, logging is switched off and no question is asked.
            // Otherwise the question step must leave Success at 1, or the job ends before any
            // backup.
            if (AskMyNumber == 1 && !system) {
                if (USEMYNUMBER == 0) {
                    LogMyNumber = 0;
                } else {
                    RunStep(&TBackupRestoreThread::MyNumberBackupStep);
                    if (Success == 0)
                        break;
                    // Reset so that the backup step's own result, not the question's, decides the
                    // job.
                    Success = 0;
                }
            }
            RunStep(&TBackupRestoreThread::BackupStep);
            break;
        case 1:
            if (AskMyNumber == 1 && !system) {
                RunStep(&TBackupRestoreThread::MyNumberRestoreStep);
                if (Success == 0)
                    break;
                Success = 0;
            }
            RunStep(&TBackupRestoreThread::RestoreStep);
            break;
        case 2:
            RunStep(&TBackupRestoreThread::BackupAndRestoreStep);
            break;
        case 3:
            SecondDatabasePath = DatabasePath;
            RunStep(&TBackupRestoreThread::BackupAndRestoreStep);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        // An error out of a step is a failed job with its reason, never an
        // ending that looks like neither success nor failure.
        Success = 0;
        // Every mode but 1 is reported as a backup, so an error in the restore half of mode 2 or 3
        // also gets code 100.
        const bool backup = Mode != 1;
        SetError(backup ? Backup : Restore, backup ? "100" : "200",
                 LedByKnownCause(SystemCauseOf(error),
                                 backup ? "データベースの保存に失敗しました。" : "データベースの復元に失敗しました。"),
                 std::string(backup ? BackupStopped : RestoreStopped) + "\r" + error.what());
    }
    // Failed becomes the complement of Success on every ending, overriding what SetError stored.
    Failed = Success == 1 ? 0 : 1;
    // Stored last, after every result field has been written, so the screen finds them complete
    // once this reads true.
    terminated_.store(true);
}

bool TBackupRestoreThread::CheckPath(bool backup, bool& isCompany)
{
    isCompany = false;
    // The system name is tested first, so a path that contains both names counts as the system
    // database.
    if (DatabasePath.find(SysDbFileName) != std::string::npos)
        return true;
    if (DatabasePath.find(DataDbFileName) != std::string::npos) {
        isCompany = true;
        return true;
    }
    Success = 0;
    SetError(backup ? Backup : Restore, backup ? "101" : "201", NotOurData, backup ? BackupStopped : RestoreStopped);
    return false;
}

void TBackupRestoreThread::MyNumberBackupStep()
{
    MyNumberAnswer = 0;
    Success = 1;
    // Without the choice, the answer is 6, the value BackupStep checks before it logs the backup.
    if (OfferMyNumberChoice != 1) {
        MyNumberAnswer = 6;
        return;
    }
    if (SystemDef.MYNUMBER_ADM == 0) {
        ShowUserMessage("保存データにマイナンバー情報は含まれません。", TMsgDlgType::mtInformation);
        ExcludeMyNumber = 1;
        return;
    }
    TUserMessage question;
    question.Text = "保存データにマイナンバー情報を含めますか？";
    question.Caption = "確認";
    question.Type = TMsgDlgType::mtConfirmation;
    question.Buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    if (ShowUserMessage(question) != mrYes) {
        ExcludeMyNumber = 1;
        return;
    }
    MyNumberAnswer = 6;
    // Reading the settings fills myNumber_.Password, which the user must then confirm; a failed
    // confirmation ends the job with code 100.
    myNumber_.ReadMyNumberSettings(ServerName, DatabasePath, "", "");
    Success = TMyNumberIO::ConfirmMyNumberPassword(myNumber_.Password) ? 1 : 0;
    if (Success == 0)
        SetError(Backup, "100", BackupStopped, "");
}

void TBackupRestoreThread::MyNumberRestoreStep()
{
    MyNumberAnswer = 0;
    Success = 1;
    myNumber_.ReadMyNumberSettings(ServerName, DatabasePath, "", "");
    // A target that uses My Number may not be restored while this installation does not use it.
    // The answer 7 marks a restore whose log RestoreStep loads and merges.
    if (myNumber_.Use == 1 && USEMYNUMBER == 0) {
        Success = 0;
        SetError(Restore, "200", "マイナンバー情報を管理しているデータへの復元はおこなえません。", RestoreStopped);
    } else if (USEMYNUMBER == 1) {
        MyNumberAnswer = 7;
    }
}

void TBackupRestoreThread::BackupStep()
{
    bool company = false;
    if (!CheckPath(true, company))
        return;
    bool cleared = false;
    if (company) {
        // The backup is logged into the data itself before any settings are cleared.
        if (LogMyNumber == 1 && MyNumberAnswer == 6) {
            TMyNumberLogRec rec;
            myNumber_.MakeMyNumberLogRec(rec, 6, ProcessName);
            myNumber_.AddLogToData(rec, ServerName, DatabasePath);
        }
        if (ExcludeMyNumber == 1) {
            USEMYNUMBER = 0;
            // cleared records whether there is anything for putBack to return.
            cleared = myNumber_.ReadMyNumberSettings(ServerName, DatabasePath, MyNumberClearWord,
                                                     ProcessName + "＞データ保存");
        }
    }
    // The settings taken out of the live data go back in every case.
    const auto putBack = [&] {
        if (cleared) {
            myNumber_.RestoreMyNumberSettings(ServerName, DatabasePath);
            USEMYNUMBER = myNumber_.Use;
        }
    };
    // On an exception the settings are put back before the rethrow; otherwise they are put back
    // after the error is recorded. Either way putBack runs once.
    try {
        Success = BackupByMethod() ? 1 : 0;
        if (Success == 1 && AppendTrailer == 1)
            AppendBackupTrailer(BackupFilePath);
    } catch (...) {
        Success = 0;
        putBack();
        throw;
    }
    if (Success == 0 && ErrorCode.empty())
        SetError(Backup, "100", "データベースの保存に失敗しました。", BackupStopped);
    putBack();
}

bool TBackupRestoreThread::BackupByMethod()
{
    if (Method == 0) {
        if (Remote())
            return BackupFDB(ServiceProtocolTcp, ServerName, DatabasePath, BackupFilePath, true);
        return BackupFDB(ServiceProtocolLocal, ServerName, DatabasePath, BackupFilePath, false);
    }
    if (Method != 1)
        return false;
    // Locals are destroyed in reverse order, so removal of the server file runs before this object
    // detaches.
    FileManConnection fileMan;
    if (!fileMan.Connected())
        return BackupFDBTool(ServerName, DatabasePath, BackupFilePath, true);
    EnsureServerTempFolder();
    const std::string serverFile = FileManServerFile();
    const TServerFileRemoval removal(serverFile);
    // The engine writes the backup to a server file first; only after that is it fetched into
    // BackupFilePath.
    if (!BackupFDB(ServiceProtocolTcp, ServerName, DatabasePath, serverFile, true))
        return false;
    return TransferBackupFromServer(serverFile, FileManContentId());
}

bool TBackupRestoreThread::TransferBackupFromServer(const std::string& serverFile, const std::string& contentId)
{
    try {
        return FetchFileFromServer(serverFile, contentId, BackupFilePath);
    } catch (const std::exception& error) {
        // A transfer error gets code 102 and keeps the engine's error code in the detail, instead
        // of reaching Execute's general code 100.
        SetError(Backup, "102", TransferFailed, TransferDetail(error));
        return false;
    }
}

bool TBackupRestoreThread::TransferBackupToServer(const std::string& serverFile, const std::string& contentId)
{
    try {
        SendFileToServer(BackupFilePath, serverFile, contentId);
        return true;
    } catch (const std::exception&) {
        SetError(Restore, "203", TransferFailed, RestoreStopped);
        return false;
    }
}

void TBackupRestoreThread::RestoreStep()
{
    bool company = false;
    if (!CheckPath(false, company))
        return;
    // An open connection to the data refuses the restore with code 202, before anything is
    // changed.
    if (DM->AccDatInConnection(company ? 1 : 0, ServerName, FolderOf(DatabasePath), false)) {
        Success = 0;
        SetError(Restore, "202", "このデータは、他のオペレータが使用中のため復元処理を行うことが出来ません。",
                 RestoreStopped);
        return;
    }
    // The target's My Number log is loaded before the restore and merged back after a successful
    // one.
    if (company && MyNumberAnswer == 7)
        myNumber_.LoadMyNumberLogOfData(ServerName, DatabasePath);
    Success = RestoreByMethod() ? 1 : 0;
    if (Success == 0 && ErrorCode.empty())
        SetError(Restore, "200", "データベースの復元に失敗しました。", RestoreStopped);
    if (company && Success == 1 && MyNumberAnswer == 7) {
        // The log record is made with ProcessName, which falls back to the application title when
        // empty, as in the constructor.
        if (ProcessName.empty())
            ProcessName = AppInfo.Zaimu.AppTitle;
        if (LogMyNumber == 1) {
            TMyNumberLogRec rec;
            myNumber_.MakeMyNumberLogRec(rec, 7, ProcessName);
            myNumber_.AddLogToData(rec, ServerName, DatabasePath);
        }
        myNumber_.MergeMyNumberLog(ServerName, DatabasePath);
    }
}

bool TBackupRestoreThread::RestoreByMethod()
{
    const bool withIndexes = RestoreWithIndexes == 1;
    if (Method == 0) {
        return RestoreFDB(Remote() ? ServiceProtocolTcp : ServiceProtocolLocal, ServerName, DatabasePath,
                          BackupFilePath, withIndexes);
    }
    if (Method != 1)
        return false;
    FileManConnection fileMan;
    if (!fileMan.Connected())
        return RestoreFDBTool(ServerName, DatabasePath, BackupFilePath, withIndexes);
    EnsureServerTempFolder();
    const std::string serverFile = FileManServerFile();
    const TServerFileRemoval removal(serverFile);
    // For a restore the backup goes to the server file first, and the engine then restores from it
    // there.
    if (!TransferBackupToServer(serverFile, FileManContentId()))
        return false;
    return RestoreFDB(ServiceProtocolTcp, ServerName, DatabasePath, serverFile, withIndexes);
}

void TBackupRestoreThread::BackupAndRestoreStep()
{
    bool ok = false;
    // Jobs 2 and 3 use no file-manager transfer: Method 1 uses the tool for both halves, and any
    // other Method leaves ok false.
    if (Method == 0 && Remote()) {
        ok = BackupFDB(ServiceProtocolTcp, ServerName, DatabasePath, BackupFilePath, true);
        if (ok)
            ok = RestoreFDB(ServiceProtocolTcp, ServerName, SecondDatabasePath, BackupFilePath, true);
    } else if (Method == 0) {
        // Only a backup just made may go over the second database: an
        // older or partial file there must never replace live data.
        ok = BackupFDB(ServiceProtocolLocal, ServerName, DatabasePath, BackupFilePath, false);
        if (ok)
            ok = RestoreFDB(ServiceProtocolLocal, ServerName, SecondDatabasePath, BackupFilePath, true);
    } else if (Method == 1) {
        ok = BackupFDBTool(ServerName, DatabasePath, BackupFilePath, true);
        if (ok)
            ok = RestoreFDBTool(ServerName, SecondDatabasePath, BackupFilePath, true);
    }
    Success = ok ? 1 : 0;
}
