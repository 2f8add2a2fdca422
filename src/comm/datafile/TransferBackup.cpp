#include "comm/datafile/TransferBackup.h"

#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/DataStepHold.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/JournalCounts.h"
#include "foundation/data/ServerFileOperations.h"
#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FolderOps.h"
#include "comm/datafile/TransferDataFile.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/EraText.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/text/StringUtils.h"
#include "platform/DataPlaceGuard.h"
#include "platform/DateTime.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;
using comm::ProcessKind;

namespace {

constexpr const char* Restoration = "復元";
constexpr const char* LocalHost = "127.0.0.1";
// The data file kept aside while a restore replaces it.
constexpr const char* KeptDataFile = "qhacc.fdb.keep";
constexpr const char* SetAsideFailed = "復元前のデータを退避出来なかったため、復元処理を中止しました。";
constexpr const char* NotADataFolder = "このフォルダはデータフォルダではないため受信は行えません。";
constexpr const char* InUseByOtherOperator = "このデータは他のオペレータが使用中です。 ";
constexpr const char* JournalFailed = "処理の記録を書き込めなかったため、処理を中止しました。";

std::string Joined(const std::string& folder, const std::string& name)
{
    return ExcludePathDelim(folder) + "/" + name;
}

void RemoveLocal(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

const char* MergedKindName(int kind)
{
    switch (kind) {
    case 0:
        return "通常データ";
    case 1:
        return "合算データ";
    case 2:
        return "合算本支店データ";
    case 10:
        return "分散データ";
    default:
        return "";
    }
}

std::string VersionText(const TVersionNumbers& v)
{
    return std::to_string(v.MAJOR) + "." + std::to_string(v.MINOR1) + "." + std::to_string(v.MINOR2);
}

void Warn(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
}

// Runs f when the scope ends, however it ends.
template <class F>
class AtScopeEnd final {
public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    ~AtScopeEnd() { f_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F f_;
};

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

}  // namespace

std::string MergedKindRefusal(int current, int received)
{
    if ((current != 1 && current != 2) || received == current)
        return {};
    const char* name = MergedKindName(received);
    if (*name == '\0')
        return {};
    return std::string("現在の処理データは、") + MergedKindName(current) + "ですが、受信したデータは、" + name +
           "なので、復元出来ません。";
}

TTransferBackup::TTransferBackup(TTransferScreenHooks hooks) : hooks_(std::move(hooks)) {}

TTransferBackup::~TTransferBackup() = default;

std::string TTransferBackup::RestoreWorkFolder(const std::string& tempDir)
{
    return ExcludePathDelim(tempDir);
}

std::string TTransferBackup::TemporaryReceiveFolder(const std::string& tempDir)
{
    return Joined(RestoreWorkFolder(tempDir), "receive");
}

TTransferSetting TTransferBackup::Setting() const
{
    if (!hooks_.Setting)
        throw std::logic_error("a transferred-data job started without its setting");
    return hooks_.Setting();
}

TDataListPlace TTransferBackup::ListPlace(const TTransferSetting& setting) const
{
    return TDataListPlace{setting.System, setting.GroupId, Mode};
}

void TTransferBackup::SetCurrentDataStatus(const std::string& folder, std::uint8_t status)
{
    Comparison.Information.SetDataStatus(folder, status);
}

bool TTransferBackup::BackupDataForSend(const std::string& backupPath, bool showFailure)
{
    const TTransferSetting setting = Setting();
    Comparison.Information.ConnectionMode = db::ModeNumber(Mode);
    const char* stepName = Kind() == ProcessKind::CloudShareSend ? "クラウドシェア送信" : "データ送信";
    // Only this computer's data carries the state in its folder.
    std::unique_ptr<TDataStepJournal> journal;
    if (Mode == db::ConnectionMode::StandAlone) {
        TDataStepRecord step;
        step.StepName = stepName;
        step.Kind = TDataStepKind::Save;
        step.Folder = DataPath;
        step.Status = DataStatusSaving;
        journal = JournalDataStepOrTell(setting.TempDir, std::move(step), JournalFailed);
        if (!journal)
            return false;
    }
    SetCurrentDataStatus(DataPath, DataStatusSaving);
    bool ok = false;
    {
        const AtScopeEnd freed([this] {
            if (Kind() == ProcessKind::RelaySend)
                Call(hooks_.NotTopMost);
            SetCurrentDataStatus(DataPath, DataStatusFree);
            if (Kind() == ProcessKind::RelaySend)
                Call(hooks_.ShowAgain);
        });
        TBackupRestoreThread job;
        job.Mode = 0;
        job.Method = Mode != db::ConnectionMode::StandAlone ? 1 : 0;
        job.ServerName = setting.Login.Host;
        job.DatabasePath = DataDbFileOfFolder(DataPath);
        job.BackupFilePath = backupPath;
        job.RestoreWithIndexes = 1;
        job.ClearBackupResult();
        job.SHOUGOU = setting.CompanyName;
        job.KISHU = FormatDateTime("yyyy/mm/dd", setting.Kishu);
        job.KIMATU = FormatDateTime("yyyy/mm/dd", setting.Kimatu);
        {
            // The counts of the trailer see one state of the journals; the
            // snapshot ends before the backup, so that the writes that follow
            // a send (the journal marking) are never held behind it.
            db::ReadSnapshot snapshot(setting.Company);
            db::Query query(setting.Company, snapshot.Tx());
            TJournalCounts counts(snapshot.Tx(), query);
            // The total counts the corrected and deleted entries too: the
            // receiving side compares it with its data's information, which
            // counts them, and a total without them would tell of journals
            // lost that are all there.
            std::int32_t valid = 0;
            std::int32_t changed = 0;
            counts.GetSiwakeCount("", valid, changed);
            job.SIWAKE = valid;
            job.TOTALSIWAKE = valid + changed;
        }
        job.DATAVARSION = Kind() == ProcessKind::CloudShareSend ? DataFileVersion : VersionText(setting.DataVersion);
        job.GASSAN = setting.MergedKind;
        job.USEMYNUMBER = setting.MyNumberUse;
        job.AppendTrailer = 1;
        job.AskMyNumber = 0;
        job.OfferMyNumberChoice = 0;
        job.LogMyNumber = 1;
        job.ProcessName = stepName;
        ok = RunBackupJob(job);
        if (!ok)
            Warn(FailureText(job));
    }
    if (!ok && showFailure)
        ShowUserMessage("データの保存に失敗しました。\r保存処理を中止しました。", TMsgDlgType::mtError,
                        {TMsgDlgBtn::mbYes});
    return ok;
}

bool TTransferBackup::Preconditions(const TTransferSetting& setting)
{
    if (IsCloudShareKind(Kind())) {
        if (DataList.GetDataListRecord(ListPlace(setting)) < 1)
            return false;
        if (setting.DataInUse(DataPath)) {
            ShowUserMessage(InUseByOtherOperator, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            return false;
        }
    }
    return Kind() != ProcessKind::RelayReceive || (GridRow != -1 && GridRow != 32700);
}

bool TTransferBackup::RestoreReceivedData(const std::string& receivedBackup)
{
    const TTransferSetting setting = Setting();
    // Every kind marks the data folder, and most restore over it: never a
    // folder that holds more than data.
    if (!MayHoldData(DataPath, setting.GuardedPlaces)) {
        ShowUserMessage(NotADataFolder, TMsgDlgType::mtWarning);
        return false;
    }
    TServerFileOperations& files = setting.Files;
    Comparison.Information.ConnectionMode = db::ModeNumber(Mode);
    Comparison.EraDates = setting.EraDates;
    // Data of this computer that an interrupted receive left set aside goes
    // back before anything reads the data file.
    if (Mode == db::ConnectionMode::StandAlone &&
        !RecoverSetAsideDataOf(RestoreWorkFolder(setting.TempDir), DataDbFileOfFolder(DataPath)))
        return false;
    // And the mark that an interrupted step left on it goes.
    if (Mode == db::ConnectionMode::StandAlone) {
        TJournalScope folder;
        std::string place = std::filesystem::path(DataPath).lexically_normal().string();
        while (place.size() > 1 && place.back() == '/')
            place.pop_back();
        folder.Places.push_back(place);
        RecoverInterruptedDataSteps(RestoreWorkFolder(setting.TempDir), folder, folder.Places.front());
    }
    if (!Preconditions(setting))
        return false;
    const std::string backupName = fs::path(receivedBackup).filename().string();
    if (!files.ServerFileExists(receivedBackup, 0)) {
        ShowUserMessage("この場所には、バックアップファイル(" + backupName + ")がありませんでした。\r",
                        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
        return false;
    }
    const std::string work = RestoreWorkFolder(setting.TempDir);
    const std::string backup = Joined(work, backupName);
    // The cash-book kinds restore into the work folder for their import,
    // which takes the data from there.
    bool importSourceRestored = false;
    // The data's lock, from the operator's last answer until the data
    // stands and its mark is written (it outlives the closing below).
    std::optional<TDataStepHold> hold;
    // Data another program holds keeps that program's mark.
    bool heldElsewhere = false;
    const AtScopeEnd closing([&] {
        // The plain backup and the comparison's work copy go with the
        // operation; kind 22 keeps its restored data in its own folder.
        for (const std::string& name : {backupName, DataDbFileName, DataIniFileName})
            if (name != DataDbFileName || !importSourceRestored)
                RemoveLocal(Joined(work, name));
        if (Kind() == ProcessKind::RelayReceive)
            Call(hooks_.NotTopMost);
        Call(hooks_.CloseProgress);
        if (!heldElsewhere)
            SetCurrentDataStatus(DataPath, DataStatusFree);
        if (Kind() == ProcessKind::RelayReceive)
            Call(hooks_.ShowAgain);
    });
    for (const std::string& name : {backupName, DataDbFileName, DataIniFileName})
        RemoveLocal(Joined(work, name));
    std::error_code ec;
    fs::create_directories(work, ec);
    if (!files.ServerFileCopy(receivedBackup, backup, 0)) {
        ShowUserMessage("ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。",
                        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
        return false;
    }
    TBackupTrailerValues trailer;
    const bool intoTemporary = Kind() == ProcessKind::CloudShareReceiveForServer;
    const bool hasTrailer = !intoTemporary && trailer.GetBackupFileInfo(backup, true);
    if (!intoTemporary && files.ServerFileExists(DataDbFileOfFolder(DataPath), db::ModeNumber(Mode)) &&
        !ChecksPass(setting, backup, trailer, hasTrailer))
        return false;
    // The checks may have asked the operator: another program on this
    // computer (another installation, whose engine knows nothing of this
    // one's) may have opened the data meanwhile. The data is held from
    // here on, and a receive that cannot hold it changes nothing.
    if (Mode == db::ConnectionMode::StandAlone && !intoTemporary) {
        hold = TDataStepHold::Take({DataPath});
        if (!hold) {
            heldElsewhere = true;
            ShowUserMessage(InUseByOtherOperator, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            return false;
        }
    }
    if (intoTemporary) {
        const std::string temporary = TemporaryReceiveFolder(setting.TempDir);
        if (files.ServerDirExists(temporary, db::ModeNumber(Mode)))
            files.ServerRmDir(temporary, db::ModeNumber(Mode), false);
        files.ServerMkDir(temporary, db::ModeNumber(Mode));
    }
    // A receive into the data's own folder on this computer marks it while
    // it restores and takes the data: journaled before the mark.
    std::unique_ptr<TDataStepJournal> journal;
    if (Mode == db::ConnectionMode::StandAlone && !IsCashBookReceiveKind(Kind()) && !intoTemporary) {
        TDataStepRecord step;
        step.StepName = IsCloudShareKind(Kind()) ? "クラウドシェア受信" : "データ受信";
        step.Kind = TDataStepKind::Restore;
        step.Folder = DataPath;
        step.Status = DataStatusRestoring;
        step.HadData = files.ServerFileExists(DataDbFileOfFolder(DataPath), 0);
        journal = JournalDataStepOrTell(setting.TempDir, std::move(step), JournalFailed);
        if (!journal)
            return false;
    }
    stepJournal_ = journal.get();
    const AtScopeEnd journalUsed([this] { stepJournal_ = nullptr; });
    const bool restored = Restore(setting, backup, trailer, hasTrailer);
    // Restored or put back, the data file may be another file now.
    if (hold)
        hold->Renew(DataPath);
    if (!restored)
        return false;
    importSourceRestored = IsCashBookReceiveKind(Kind());
    if (Kind() == ProcessKind::RelayReceive || Kind() == ProcessKind::CloudShareReceive)
        TakeRestoredData(setting);
    return true;
}

bool TTransferBackup::ChecksPass(const TTransferSetting& setting, const std::string& backup,
                                 const TBackupTrailerValues& trailer, bool hasTrailer)
{
    if (hooks_.SetProgressLabel)
        hooks_.SetProgressLabel("照合チェック中、しばらくお待ちください…");
    if (hasTrailer) {
        if (Kind() != ProcessKind::RelayReceive && Kind() != ProcessKind::CloudShareReceive)
            return true;
        const std::string refusal = MergedKindRefusal(setting.MergedKind, trailer.GASSAN);
        if (!refusal.empty()) {
            Warn(refusal);
            return false;
        }
        return Comparison.CompareWithTrailerInfo(setting.Files, setting.Company, Restoration, InfoOf(trailer),
                                                 DataPath);
    }
    // A backup without its trailer tells what it holds only once it is a
    // database again: a work copy in the temp folder answers for it.
    TBackupRestoreThread job;
    job.Mode = 1;
    job.Method = 0;
    job.ServerName = LocalHost;
    job.DatabasePath = Joined(RestoreWorkFolder(setting.TempDir), DataDbFileName);
    job.BackupFilePath = backup;
    job.RestoreWithIndexes = 0;
    job.AskMyNumber = 0;
    if (!RunBackupJob(job)) {
        Warn(FailureText(job));
        return false;
    }
    return Comparison.CompareWithRestoredCopy(setting.Files, setting.Company, Restoration, LocalHost, DataPath,
                                              RestoreWorkFolder(setting.TempDir));
}

bool TTransferBackup::Restore(const TTransferSetting& setting, const std::string& backup,
                              const TBackupTrailerValues& trailer, bool hasTrailer)
{
    TServerFileOperations& files = setting.Files;
    const std::string work = RestoreWorkFolder(setting.TempDir);
    if (hooks_.SetProgressLabel)
        hooks_.SetProgressLabel("復元中、しばらくお待ちください…");
    const bool intoTemporary = Kind() == ProcessKind::CloudShareReceiveForServer;
    const bool intoWork = IsCashBookReceiveKind(Kind()) || intoTemporary;
    const std::string target = intoTemporary ? TemporaryReceiveFolder(setting.TempDir) : intoWork ? work : DataPath;
    const db::ConnectionMode place = intoWork ? db::ConnectionMode::StandAlone : Mode;
    const std::uint8_t mode = db::ModeNumber(place);
    if (!files.ServerDirExists(target, mode))
        files.ServerMkDir(target, mode);
    SetCurrentDataStatus(target, DataStatusRestoring);

    TBackupRestoreThread job;
    job.Mode = 1;
    job.AskMyNumber = 0;
    job.OfferMyNumberChoice = 0;
    job.LogMyNumber = 1;
    job.ProcessName = IsCloudShareKind(Kind()) ? "クラウドシェア受信" : "データ受信";
    job.USEMYNUMBER = hasTrailer ? trailer.USEMYNUMBER : 0;
    job.Method = Mode != db::ConnectionMode::StandAlone ? 1 : 0;
    job.ServerName = setting.Login.Host;
    if (intoWork) {
        job.ServerName = LocalHost;
        job.Method = 0;
        if (Kind() == ProcessKind::CashBookReceive)
            setting.ReleaseFileManager();
    }
    const std::string dataFile = Joined(target, DataDbFileName);
    job.DatabasePath = dataFile;
    job.BackupFilePath = backup;
    job.RestoreWithIndexes = 1;

    // The data that is there comes back should the restore fail. On this
    // computer it is journaled, so that it comes back at the next start
    // should the program never see the restore end.
    const std::string kept = Joined(target, KeptDataFile);
    const bool hadData = files.ServerFileExists(dataFile, mode);
    if (place == db::ConnectionMode::StandAlone) {
        std::optional<TDataFileSetAside> aside;
        if (hadData) {
            try {
                aside.emplace(work, dataFile, kept, job.ProcessName, TDataFileSetAside::TBy::Copy);
            } catch (const std::exception&) {
                Warn(SetAsideFailed);
                return false;
            }
        }
        // Into a blank place the engine writes under the step's own name
        // first (NewRestoringName): a receive that never ends leaves
        // nothing at the data file's name.
        std::string restoring;
        if (!hadData && stepJournal_) {
            try {
                restoring = NewRestoringName(target);
            } catch (const std::exception&) {
            }
            if (restoring.empty() || !stepJournal_->Restoring(restoring)) {
                Warn(JournalFailed);
                return false;
            }
            job.DatabasePath = restoring;
        }
        const bool ok =
            RunBackupJob(job) && (restoring.empty() || stepJournal_->PutRestoredInPlace(restoring, dataFile));
        if (!restoring.empty())
            DropRestoring(restoring);
        if (ok) {
            // From here the received data stands, whatever ends the step.
            if (stepJournal_)
                stepJournal_->MarkDone();
            if (aside)
                aside->Done();
            return true;
        }
        // A place that held no data stays without any.
        if (aside)
            aside->PutBack();
        else
            RemoveLocal(dataFile);
        Warn(FailureText(job));
        return false;
    }
    if (hadData) {
        if (files.ServerFileExists(kept, mode))
            files.ServerFileDelete(kept, mode, false);
        if (!files.ServerFileCopy(dataFile, kept, mode)) {
            Warn(SetAsideFailed);
            return false;
        }
    }
    const bool ok = RunBackupJob(job);
    if (!ok && files.ServerFileExists(dataFile, mode))
        files.ServerFileDelete(dataFile, mode, false);
    if (hadData) {
        if (ok)
            files.ServerFileDelete(kept, mode, false);
        else
            files.ServerFileMove(kept, dataFile, mode);
    }
    if (!ok) {
        Warn(FailureText(job));
        return false;
    }
    return true;
}

void TTransferBackup::TakeRestoredData(const TTransferSetting& setting)
{
    TDataInfomation& info = Comparison.Information;
    TDataInfomationRec restored;
    info.GetDataInfoRecOfFolder(DataPath, restored);
    info.UpdateDataInfomation(setting.Login.Host, DataPath, restored);
    const TDataListPlace place = ListPlace(setting);
    if (DataList.Rows.empty() && DataList.GetDataListRecord(place) < 1)
        return;
    TDataListRec& row = DataList.Rows[0];
    row.ENTTEXT = restored.DATALISTNAME;
    row.PASNAME = DataPath;
    row.UPDATE_LOCK = restored.UPDATE_LOCK;
    row.NENDO = restored.NENDO;
    row.KISHU = TextToDateTime(restored.KISHU);
    row.KIMATU = TextToDateTime(restored.KIMATU);
    row.VER_MAJOR = restored.VERSION1[0];
    row.VER_MINOR1 = restored.VERSION1[1];
    row.VER_MINOR2 = restored.VERSION1[2];
    row.VER_TEXT = restored.VERSION2;
    row.READ_ONLY = restored.READ_ONLY;
    DataList.UpdateDataListRecord(place, 0, DataPath, MergedKindText);
    if (Kind() == ProcessKind::RelayReceive)
        TTransferDataFile(setting.Login, DataPath).ReadVersionOrClearCloudLine(0);
}
