#include "dbupdate/runner/UpdateBackupJournal.h"

#include "foundation/files/PrivateFile.h"
#include "foundation/files/WorkJournal.h"
#include "foundation/program/SystemDef.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* JournalPrefix = "dataup-";
constexpr const char* JournalSuffix = ".journal";

// A journal has no empty line: this computer's engine is "-".
std::string HostWord(const std::string& host)
{
    return host.empty() ? "-" : host;
}

// What tells the file journaled from any file written at its name since:
// inode, size and time of its last write (to the nanosecond). The device
// number is left out: it is read back after a power cut, and a reboot may
// number the same disk anew. Empty when it is not a regular file.
std::optional<std::string> Identity(const std::string& file)
{
    struct stat facts {};
    if (::lstat(file.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return std::to_string(facts.st_ino) + " " + std::to_string(facts.st_size) + " " +
           std::to_string(facts.st_mtim.tv_sec) + "." + std::to_string(facts.st_mtim.tv_nsec);
}

}  // namespace

TUpdateBackupJournal::TUpdateBackupJournal(const std::string& host, const std::string& database,
                                           const std::string& backupFile)
{
    const std::optional<std::string> identity = Identity(backupFile);
    if (!identity)
        throw TPrivateFileError("cannot read " + backupFile + ": " +
                                std::error_code(errno, std::generic_category()).message());
    lock_ = WriteNewWorkJournal(SystemDef.TempDir, JournalPrefix, JournalSuffix,
                                {HostWord(host), database, backupFile, *identity, WorkJournalEnd}, path_);
}

TUpdateBackupJournal::~TUpdateBackupJournal()
{
    std::error_code ec;
    fs::remove(path_, ec);
}

void RemoveBackupsOfInterruptedRuns(const std::string& host, const std::string& database)
{
    TJournalScope scope;
    if (host.empty())
        scope.Files.push_back(database);
    // Only the run's own backup file may be named: the journal never
    // removes anything else.
    scope.Files.push_back(SystemDef.TempDir + "/" + UpdateBackupFileName);
    TJournalForm form;
    form.Prefix = JournalPrefix;
    form.Suffix = JournalSuffix;
    form.Check = [&](const std::vector<std::string>& record, const std::vector<std::string>& events,
                     std::vector<std::string>&, std::vector<std::string>& files) -> std::string {
        if (record.size() != 4 || !events.empty())
            return "記録の形式が正しくありません";
        // A server's database is the server's to confine; this
        // computer's is checked against the one being updated.
        if (record[0] == HostWord({}))
            files.push_back(record[1]);
        else if (record[0] != host || record[1] != database)
            files.push_back("/");  // another server's: never this run's
        files.push_back(record[2]);
        return {};
    };
    form.Describe = [](const std::vector<std::string>& lines) -> std::string {
        return lines.size() > 2 ? "データ：" + lines[1] + "\rバックアップ：" + lines[2] : std::string();
    };
    for (TReadJournal& journal : ReadWorkJournals(SystemDef.TempDir, form, scope).Left) {
        if (journal.Record[0] != HostWord(host) || journal.Record[1] != database)
            continue;
        std::error_code ec;
        // The file first: a journal without its file only goes.
        if (Identity(journal.Record[2]) == journal.Record[3])
            fs::remove(journal.Record[2], ec);
        fs::remove(journal.Path, ec);
        FlushFolder(SystemDef.TempDir);
    }
}
