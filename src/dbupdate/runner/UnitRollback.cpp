#include "dbupdate/runner/UnitRollback.h"

#include "dbupdate/runner/CompanyConnectionHold.h"
#include "dbupdate/runner/IsqlRunner.h"
#include "dbupdate/runner/UpdateBackupJournal.h"
#include "foundation/files/PrivateFile.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/program/SystemDef.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/CompanyFileHold.h"
#include "platform/db/FbError.h"
#include "platform/db/ServiceManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* CopyFailedMessage = "Ver %sの更新前のデータベースを保存できませんでした。\r処理を中止します。";
constexpr const char* PutBackFailedMessage =
    "Ver %sの更新前のデータベースを元に戻せませんでした。\r更新前のデータベースは次のファイルに残してあります。\r";
constexpr const char* RecoveredMessage =
    "Ver %sのデータベース更新が中断されていたため、更新前のデータベースに戻しました。\r";
constexpr const char* InUseMessage = "Ver %sのデータベース更新を行えません。\rこのデータは他のオペレータが使用中です。";
constexpr const char* JournalSuffix = ".journal";
// The fourth line of a run's journal.
constexpr const char* RunMark = "run";

std::string HostWord(const std::string& host)
{
    return host.empty() ? "-" : host;
}

std::string WithVersion(std::string text, const std::string& version)
{
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, version);
    return text;
}

// The connection strings this thread guards now.
thread_local std::vector<std::string> guardedDatabases;

class TGuardMark final {
public:
    explicit TGuardMark(std::string database) : database_(std::move(database))
    {
        guardedDatabases.push_back(database_);
    }
    ~TGuardMark()
    {
        const auto found = std::find(guardedDatabases.rbegin(), guardedDatabases.rend(), database_);
        if (found != guardedDatabases.rend())
            guardedDatabases.erase(std::next(found).base());
    }
    TGuardMark(const TGuardMark&) = delete;
    TGuardMark& operator=(const TGuardMark&) = delete;

    static bool Guarded(const std::string& database)
    {
        return std::find(guardedDatabases.begin(), guardedDatabases.end(), database) != guardedDatabases.end();
    }

private:
    std::string database_;
};

// The connection strings whose run copy (TUpdateRunGuard) this thread keeps
// now, each on the disk with its journal.
thread_local std::vector<std::string> runCopies;

bool RunCopyKept(const std::string& database)
{
    return std::find(runCopies.begin(), runCopies.end(), database) != runCopies.end();
}

// The data module's connection to the target, closed for the guarded run
// and opened again at its end when it was open at its start.
class TOwnConnectionPause final {
public:
    explicit TOwnConnectionPause(TUpdateTarget target) : target_(target), path_(UpdateDatabasePath(target))
    {
        // Under a run's hold the next question opens it again when it needs
        // it; the hold puts back what was open before the run.
        reopen_ = Holds() && !(target == TUpdateTarget::CompanyDatabase && TCompanyConnectionHold::Active());
        Close();
    }
    ~TOwnConnectionPause()
    {
        if (!reopen_ || !DM)
            return;
        try {
            // The data module reports a failure to open itself.
            if (target_ == TUpdateTarget::SystemDatabase) {
                if (!DM->IBDatabaseDEF.Connected())
                    DM->fnAccDefConnected(SystemDef.HOSTNAME, true);
            } else if (!DM->IBDatabaseDAT.Connected()) {
                DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false);
            }
        } catch (const std::exception&) {
            // Its next use opens it again.
        }
    }
    TOwnConnectionPause(const TOwnConnectionPause&) = delete;
    TOwnConnectionPause& operator=(const TOwnConnectionPause&) = delete;

    // Closes the connection when it holds the target; again before a copy
    // goes back, as a unit's own question may have left it open.
    void Close() noexcept
    {
        if (target_ == TUpdateTarget::CompanyDatabase)
            ReleaseHeldCompanyConnection();
        if (!Holds())
            return;
        try {
            if (target_ == TUpdateTarget::CompanyDatabase)
                DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
        } catch (const std::exception&) {
        }
        try {
            Connection().Detach();
        } catch (const std::exception&) {
            // Detach closes the connection also when the server complains.
        }
    }

private:
    db::Database& Connection() const
    {
        return target_ == TUpdateTarget::SystemDatabase ? DM->IBDatabaseDEF : DM->IBDatabaseDAT;
    }
    bool Holds() const
    {
        if (!DM || !Connection().Connected())
            return false;
        const std::string name = Connection().DatabaseName();
        return name.size() >= path_.size() && name.compare(name.size() - path_.size(), path_.size(), path_) == 0;
    }

    TUpdateTarget target_;
    std::string path_;
    bool reopen_ = false;
};

// The copy of the database taken before the unit; removed when it goes,
// unless it had to be kept.
class TUnitCopy final {
public:
    TUnitCopy(std::string host, std::string database) : host_(std::move(host)), database_(std::move(database)) {}
    // The copy an interrupted run left, named by its journal.
    TUnitCopy(std::string host, std::string database, std::string file, platform::UniqueFd journalLock)
        : host_(std::move(host)),
          database_(std::move(database)),
          file_(std::move(file)),
          journalLock_(std::move(journalLock))
    {}
    ~TUnitCopy()
    {
        if (file_.empty() || keep_)
            return;
        std::error_code ec;
        // The journal first: a copy without one is never put back.
        fs::remove(file_ + JournalSuffix, ec);
        fs::remove(file_, ec);
    }
    TUnitCopy(const TUnitCopy&) = delete;
    TUnitCopy& operator=(const TUnitCopy&) = delete;

    // Takes the copy; false when a local database does not exist. Throws
    // when the copy cannot be taken.
    bool Take()
    {
        if (host_.empty()) {
            std::error_code ec;
            if (!fs::exists(database_, ec))
                return false;
            TakeFileCopy();
        } else {
            TakeBackup();
        }
        WriteJournal();
        return true;
    }

    // Marks the copy as the one to put back should this process end before
    // the unit does (a kill, a power cut): a journal beside the copy names
    // the database and the update, and stays locked while the unit runs, so
    // that a run of another process never takes it for a left one. Written
    // only when the copy is whole on the disk.
    void WriteJournal()
    {
        // A journal has no empty line: this computer's engine is "-".
        std::vector<std::string> lines{HostWord(host_), database_, version_, WorkJournalEnd};
        if (run_)
            lines.emplace_back(RunMark);
        journalLock_ = WriteWorkJournal(file_ + JournalSuffix, lines);
    }

    void SetVersion(std::string version) { version_ = std::move(version); }
    // Whether the copy must reach the disk before the unit starts: not
    // while a run copy of the database is kept, as after a power cut or a
    // kill the next start puts that one back and throws the units' copies
    // away; a failed unit's copy is flushed before it goes back.
    void SetFlush(TCopyFlush flush) { flush_ = flush; }
    void SetRun() { run_ = true; }

    // Puts the copy back over the database. Throws, keeping the copy, when
    // it cannot.
    void PutBack()
    {
        keep_ = true;
        if (host_.empty())
            PutFileCopyBack();
        else
            RestoreBackup();
        keep_ = false;
    }

    const std::string& File() const { return file_; }

private:
    void TakeFileCopy()
    {
        const platform::UniqueFd source(::open(database_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!source)
            throw TPrivateFileError("cannot open " + database_ + ": " +
                                    std::error_code(errno, std::generic_category()).message());
        // Held locked from its making to the end of the guard: a copy that
        // no run holds and no journal names is what a run killed while
        // copying left (RemoveCopiesWithoutJournal).
        copyLock_ = CreateUniquePrivateFile(SystemDef.TempDir, UnitCopyPrefix, UnitFileCopySuffix, file_);
        ::flock(copyLock_.Get(), LOCK_EX | LOCK_NB);
        // On the disk before the unit writes to the database: after a power
        // cut it is all that is left of the data before the unit.
        CopyFileBytes(source.Get(), copyLock_.Get(), database_, file_, flush_);
    }

    // In place: the database keeps its inode, owner and mode. The copy is
    // on the disk before the database is cut short, so that a crash in the
    // middle leaves the kept copy whole.
    void PutFileCopyBack()
    {
        const platform::UniqueFd source(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!source)
            throw TPrivateFileError("cannot open " + file_ + ": " +
                                    std::error_code(errno, std::generic_category()).message());
        FlushFileBytes(source.Get(), file_);
        const platform::UniqueFd target(::open(database_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (!target)
            throw TPrivateFileError("cannot write " + database_ + ": " +
                                    std::error_code(errno, std::generic_category()).message());
        CopyFileBytes(source.Get(), target.Get(), file_, database_);
    }

    void TakeBackup()
    {
        // The name is taken here so that no other run can have it; the
        // server writes the file itself.
        CreateUniquePrivateFile(SystemDef.TempDir, UnitCopyPrefix, UnitBackupSuffix, file_);
        Services().Backup(database_, file_);
        // Made by the server under its own mask: nobody else reads the books.
        ::chmod(file_.c_str(), 0600);
    }

    void RestoreBackup()
    {
        db::RestoreOptions options;
        options.pageSize = 0;  // the page size of the backup, which is the database's
        Services().Restore(file_, database_, options);
    }

    db::ServiceManager Services() const { return db::ServiceManager(host_, SystemDef.USER, SystemDef.PASSWORD); }

    std::string host_;
    std::string database_;
    std::string file_;
    std::string version_;
    platform::UniqueFd journalLock_;
    platform::UniqueFd copyLock_;
    bool run_ = false;
    bool keep_ = false;
    TCopyFlush flush_ = TCopyFlush::ToDisk;
};

void PutBackAfterFailure(TUnitCopy& copy, TOwnConnectionPause& pause, const std::string& version) noexcept
{
    try {
        pause.Close();
        copy.PutBack();
    } catch (const std::exception& e) {
        try {
            ShowUserMessage(WithVersion(PutBackFailedMessage, version) + copy.File() + "\r" + e.what(),
                            TMsgDlgType::mtError);
        } catch (...) {
        }
    }
}

// A journal that an interrupted run of this database left: its copy, and
// the update it guarded. Taking it locks it against every other run.
struct TLeftUnitJournal {
    std::string copy;
    std::string version;
    platform::UniqueFd lock;
    bool run = false;  // the copy of a whole run, not of one unit
    fs::file_time_type written;
};

// The journals of one database: its copy is put back over that database
// and no other, so only journals naming it are in scope; the others are left
// for their own database's run.
std::vector<TLeftUnitJournal> LeftJournals(const std::string& host, const std::string& database)
{
    TJournalScope scope;
    if (host.empty())
        scope.Files.push_back(database);
    std::vector<TLeftUnitJournal> left;
    for (const char* copySuffix : {UnitFileCopySuffix, UnitBackupSuffix}) {
        const std::string suffix = std::string(copySuffix) + JournalSuffix;
        TJournalForm form;
        form.Prefix = UnitCopyPrefix;
        form.Suffix = suffix;
        form.Check = [&](const std::vector<std::string>& record, const std::vector<std::string>& events,
                         std::vector<std::string>&, std::vector<std::string>& files) -> std::string {
            if (record.size() != 3 ||
                std::any_of(events.begin(), events.end(), [](const std::string& e) { return e != RunMark; }))
                return "記録の形式が正しくありません";
            // A server's database is the server's to confine; this
            // computer's is checked against the one being updated.
            if (record[0] == HostWord({}))
                files.push_back(record[1]);
            else if (record[0] != host || record[1] != database)
                files.push_back("/");  // another server's: never this run's
            return {};
        };
        form.Describe = [](const std::vector<std::string>& lines) -> std::string {
            return lines.size() > 1 ? "データ：" + lines[1] : std::string();
        };
        for (TReadJournal& journal : ReadWorkJournals(SystemDef.TempDir, form, scope).Left) {
            if (journal.Record[0] != HostWord(host) || journal.Record[1] != database)
                continue;
            std::string copy = journal.Path;
            copy.resize(copy.size() - std::string_view(JournalSuffix).size());
            left.push_back({std::move(copy), journal.Record[2], std::move(journal.Lock),
                            !journal.Events.empty() && journal.Events.front() == RunMark, journal.Written});
        }
    }
    return left;
}

// Puts one left copy back and tells the user; false, keeping the copy and
// naming it, when it cannot.
bool PutBackLeftCopy(TLeftUnitJournal& journal, const std::string& host, const std::string& database)
{
    TUnitCopy copy(host, database, journal.copy, std::move(journal.lock));
    try {
        copy.PutBack();
        ShowUserMessage(WithVersion(RecoveredMessage, journal.version) + database, TMsgDlgType::mtInformation);
        return true;
    } catch (const std::exception& e) {
        try {
            ShowUserMessage(WithVersion(PutBackFailedMessage, journal.version) + journal.copy + "\r" + e.what(),
                            TMsgDlgType::mtError);
        } catch (...) {
        }
        return false;
    }
}

}  // namespace

// Removes the file copies that a run killed while it took them left: no
// journal names them, so nothing would ever put them back or remove them,
// and the database was not touched yet (a unit starts after its journal).
// A copy that a run still takes is held locked and stays.
void RemoveCopiesWithoutJournal()
{
    std::error_code ec;
    std::vector<fs::path> copies;
    std::vector<std::string> journals;  // every journal's name, those renamed aside too
    for (const auto& entry : fs::directory_iterator(SystemDef.TempDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(UnitCopyPrefix, 0) == 0 && name.ends_with(UnitFileCopySuffix))
            copies.push_back(entry.path());
        if (name.rfind(UnitCopyPrefix, 0) == 0 && name.find(JournalSuffix) != std::string::npos)
            journals.push_back(name);
    }
    // A copy whose journal was refused and renamed aside is the data the
    // user was told of: it stays.
    const auto named = [&](const fs::path& copy) {
        const std::string head = copy.filename().string() + JournalSuffix;
        return std::any_of(journals.begin(), journals.end(),
                           [&](const std::string& journal) { return journal.rfind(head, 0) == 0; });
    };
    for (const fs::path& copy : copies) {
        std::error_code missing;
        if (named(copy) || fs::exists(copy.string() + JournalSuffix, missing))
            continue;
        const platform::UniqueFd lock(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!lock || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // A journal written after the look above names a copy of a run
        // that has just let go of it: it stays for the journal's recovery.
        if (!fs::exists(copy.string() + JournalSuffix, missing))
            fs::remove(copy, missing);
    }
}

// What an interrupted run left in the work folder once its copies are back:
// the script with the database login in its CONNECT line, the tool's log of
// it (which echoes that line), and the run's backup of the books where its
// journal still names it (never one a failed run kept as the only good copy).
void RemoveWhatInterruptedRunsLeft(const std::string& host, const std::string& database)
{
    std::error_code ec;
    fs::remove(UpdateScriptPath(), ec);
    fs::remove(UpdateLogPath(), ec);
    RemoveBackupsOfInterruptedRuns(host, database);
}

bool RecoverInterruptedUnits(TUpdateTarget target)
{
    RemoveCopiesWithoutJournal();
    const std::string host = SystemDef.HOSTNAME;
    const std::string database = UpdateDatabasePath(target);
    std::vector<TLeftUnitJournal> left = LeftJournals(host, database);
    if (left.empty()) {
        RemoveBackupsOfInterruptedRuns(host, database);
        return true;
    }
    // A copy goes back over the database file: only with the file held, and
    // never under another program that has the data open; the copies stay
    // for a start that finds the data free.
    platform::DataFileLock hold;
    try {
        hold = db::HoldForEmbeddedUse(UpdateDatabaseName(target));
    } catch (const db::DataInUseError&) {
        ShowUserMessage(WithVersion(InUseMessage, left.front().version), TMsgDlgType::mtError);
        return false;
    }
    TOwnConnectionPause pause(target);
    // Where a run's copy is left, it goes back alone: it holds the database
    // before the run, the units' copies hold states within it. Of two runs'
    // copies (a start that could not put one back), the older goes last.
    const auto runsEnd =
        std::stable_partition(left.begin(), left.end(), [](const TLeftUnitJournal& j) { return j.run; });
    const bool runLeft = runsEnd != left.begin();
    std::sort(left.begin(), runsEnd,
              [](const TLeftUnitJournal& a, const TLeftUnitJournal& b) { return a.written > b.written; });
    bool recovered = true;
    for (auto journal = left.begin(); journal != (runLeft ? runsEnd : left.end()); ++journal)
        recovered = PutBackLeftCopy(*journal, host, database) && recovered;
    if (runLeft && recovered)
        for (auto journal = runsEnd; journal != left.end(); ++journal)
            const TUnitCopy discarded(host, database, journal->copy, std::move(journal->lock));
    if (recovered)
        RemoveWhatInterruptedRunsLeft(host, database);
    return recovered;
}

std::int32_t RunGuardedUnit(TUpdateTarget target, const std::string& VersionText,
                            const std::function<std::int32_t()>& work)
{
    const std::string database = UpdateDatabaseName(target);
    if (TGuardMark::Guarded(database))
        return work();
    // The unit copies the data file, lets isql-fb change it and may write
    // the copy back, with the program's own connection closed: the file
    // stays this program's from before that connection closes to the
    // unit's end, and data another program holds is left alone.
    platform::DataFileLock hold;
    try {
        hold = db::HoldForEmbeddedUse(database);
    } catch (const db::DataInUseError&) {
        ShowUserMessage(WithVersion(InUseMessage, VersionText), TMsgDlgType::mtError);
        return UpdateResultScriptError;
    }
    // A unit never runs on what an interrupted one left half done.
    if (!RecoverInterruptedUnits(target))
        return UpdateResultScriptError;
    const TGuardMark mark(database);
    TOwnConnectionPause pause(target);

    TUnitCopy copy(SystemDef.HOSTNAME, UpdateDatabasePath(target));
    copy.SetVersion(VersionText);
    if (RunCopyKept(database))
        copy.SetFlush(TCopyFlush::None);
    bool taken = false;
    try {
        taken = copy.Take();
    } catch (const std::exception& e) {
        ShowUserMessage(WithVersion(CopyFailedMessage, VersionText) + "\r" + e.what(), TMsgDlgType::mtError);
        return UpdateResultScriptError;
    }

    std::int32_t result = 0;
    try {
        result = work();
    } catch (...) {
        if (taken)
            PutBackAfterFailure(copy, pause, VersionText);
        throw;
    }
    if (result != UpdateResultOk && taken)
        PutBackAfterFailure(copy, pause, VersionText);
    return result;
}

TDbUpdateFunc GuardedUpdateFunc(TUpdateTarget target, std::string VersionText, TDbUpdateFunc func)
{
    if (!func)
        return func;
    return [target, version = std::move(VersionText), func = std::move(func)] {
        return RunGuardedUnit(target, version, func);
    };
}

class TUpdateRunGuard::TCopy final {
public:
    TCopy(std::string host, std::string database, std::string name)
        : copy(std::move(host), std::move(database)), name_(std::move(name))
    {}
    ~TCopy()
    {
        if (!marked_)
            return;
        const auto found = std::find(runCopies.begin(), runCopies.end(), name_);
        if (found != runCopies.end())
            runCopies.erase(found);
    }
    TCopy(const TCopy&) = delete;
    TCopy& operator=(const TCopy&) = delete;

    // From here on the units' copies may stay off the disk (TUnitCopy).
    void Mark()
    {
        runCopies.push_back(name_);
        marked_ = true;
    }

    TUnitCopy copy;

private:
    std::string name_;
    bool marked_ = false;
};

TUpdateRunGuard::TUpdateRunGuard(TUpdateTarget target, std::string RunText)
    : hold_(db::HoldForEmbeddedUse(UpdateDatabaseName(target)))
{
    const TOwnConnectionPause pause(target);
    auto copy = std::make_unique<TCopy>(SystemDef.HOSTNAME, UpdateDatabasePath(target), UpdateDatabaseName(target));
    copy->copy.SetVersion(std::move(RunText));
    copy->copy.SetRun();
    if (copy->copy.Take()) {
        copy->Mark();
        copy_ = std::move(copy);
    }
}

TUpdateRunGuard::~TUpdateRunGuard() = default;

std::string UpdateRunText(const std::string& first, const std::string& last)
{
    return first == last ? first : first + "～" + last;
}
