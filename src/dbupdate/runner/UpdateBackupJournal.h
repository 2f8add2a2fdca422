#pragma once
// The update's backup of its database ("dataup.fbk" in the work folder)
// goes at the end of its run, or stays named to the user when it could not
// be restored after a failed update: it is then the only good copy. A run
// ended from outside (a kill, a power cut) leaves it behind, and the next
// start that puts the database back has to tell that one from a kept one.
//
// So the run journals its backup once it is taken: a work journal
// ("dataup-XXXXXX.journal") that names the database and the backup file
// with its identity (inode, size, time), locked while the run
// lives. The journal goes as soon as the backup may be needed (before it is
// restored over the database after a failed update: a kill in the middle of
// that restore leaves the backup as the good copy) and at the run's end.
// A left journal whose file is still the one it names therefore marks a
// backup that is only a leftover: the start that has put the database back
// removes it. A file that is no longer the one journaled (another run's
// backup since) stays.

#include "platform/UniqueFd.h"

#include <string>

// The backup's name in the work folder.
inline constexpr const char* UpdateBackupFileName = "dataup.fbk";

class TUpdateBackupJournal final {
public:
    // Journals backupFile, the backup of database on host ("" for this
    // computer's engine) just taken. Throws TPrivateFileError when the
    // journal cannot be written, or when the file cannot be read.
    TUpdateBackupJournal(const std::string& host, const std::string& database, const std::string& backupFile);
    // Removes the journal: the backup is the run's own business again.
    ~TUpdateBackupJournal();
    TUpdateBackupJournal(const TUpdateBackupJournal&) = delete;
    TUpdateBackupJournal& operator=(const TUpdateBackupJournal&) = delete;

private:
    std::string path_;
    platform::UniqueFd lock_;
};

// Removes the backups that interrupted runs over database on host left and
// journaled (see above), with their journals; a live run's is left alone.
void RemoveBackupsOfInterruptedRuns(const std::string& host, const std::string& database);
