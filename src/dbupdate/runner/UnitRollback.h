#pragma once
// A unit that fails leaves its database as it found it.
//
// isql-fb commits every DDL statement as it runs, and the units' scripts
// commit between their steps, so a script that stops part-way would leave
// the statements before the failure in place: the database keeps its old
// version but is changed, and every rerun stumbles over what the first run
// left (a column that now exists, a procedure that is already gone). One
// transaction for a whole unit does not serve: Firebird 3 does not let a
// statement see a table created earlier in the same transaction, and most
// units use what they create and commit between their steps. So every unit
// runs under the guard of a copy:
//
//   before the unit  a copy of its database goes into the update's work
//                    folder (<TempDir>), as a new file only this user reads:
//                      - a database the embedded engine opens (no host): a
//                        file copy "qhzdataup-XXXXXX.fdb", taken while no
//                        connection of this program holds the file;
//                      - a database on a server (a host is set): the
//                        engine's own backup "qhzdataup-XXXXXX.fbk" through
//                        the server's services, which the server writes to
//                        that path on its machine;
//   on success       the copy is removed;
//   on failure       (any result but 1, or an exception) the copy is put
//                    back, the file written over the database in place or
//                    the backup restored over it, and then removed. A copy
//                    that cannot be put back is kept, and the message names
//                    it, with its journal (below).
//
// A run can end before its guard does: a kill, a closed terminal, a power
// cut. So the copy is on the disk before the unit starts, and a journal
// beside it ("<copy>.journal": host, database, version), written after it
// and locked while the unit runs, marks it as the one to put back. The
// next start of an update of that database (the version check, the
// builder, any guarded unit) finds a journal that no live run holds, puts
// its copy back and tells the user; a unit never runs while such a copy
// cannot be put back. A file copy is held locked from its making; one that
// no journal names and no run holds (a kill while it was taken, the
// database not yet touched) is removed at that start too.
//
// A run of several units keeps one more copy, of the database before its
// first unit, the same way (its journal says it is a run's). Each unit's own
// copy still puts back a unit that fails, so a run that stops at a failed
// unit keeps the units before it; but a run that ends before its guard does
// (a kill between two units, or within one) leaves the run's copy, and the
// next start puts the database back as it was before the whole run, the
// copies of the run's units, which hold later states, then going too. So
// while a run's copy is kept, a unit's file copy is not flushed to the disk
// before the unit starts (the flush cost more than the copy): a power cut
// or a kill falls back on the run's copy, which is, and a copy that goes
// back after a failed unit is flushed first.
//
// A local database that does not exist has nothing to keep: the unit runs
// unguarded and fails on its own.
//
// The program's own connection to the database (the data module's system
// connection, or its company connection of the same data) is closed for the
// guarded run and opened again afterwards: a file must not be copied or
// written back under a live attachment. Attachments of other users are for
// the caller to refuse (the update dialog checks them before it starts).
//
// Guards nest: a unit's update function is guarded as a whole (so a step
// before or after its script is covered too), and its script's run guards
// again; an inner guard of a database that this thread already guards only
// runs its work.

#include "dbupdate/runner/UpdateUnit.h"
#include "platform/DataFileLock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Runs work under the guard of the target database (see above).
// VersionText ("%d.%d.%d") names the update in the messages. When the copy
// cannot be taken, work does not run: "Ver %sの更新前のデータベースを保存
// できませんでした。" with the reason, and 16.
std::int32_t RunGuardedUnit(TUpdateTarget target, const std::string& VersionText,
                            const std::function<std::int32_t()>& work);

// Puts back the copies of the target database that interrupted runs left
// (see above): "Ver %sのデータベース更新が中断されていたため、更新前のデータ
// ベースに戻しました。" and the database for each. False when one cannot be
// put back: it is kept, and named in the message. Once they are back, what
// those runs left in the work folder goes too: the script, its log, and the
// backup a journal marks as a run's leftover (UpdateBackupJournal.h).
bool RecoverInterruptedUnits(TUpdateTarget target);

// The copy of a run of several units (see above), kept while the object
// lives and removed with it. RunText ("8.0.2～15.0.0") names the run in the
// message of the start that puts it back. Throws when the copy cannot be
// taken (db::DataInUseError when another program holds the company data
// file, which the guard holds for its life: CompanyFileHold.h); a local
// database that does not exist has nothing to keep.
class TUpdateRunGuard final {
public:
    TUpdateRunGuard(TUpdateTarget target, std::string RunText);
    ~TUpdateRunGuard();
    TUpdateRunGuard(const TUpdateRunGuard&) = delete;
    TUpdateRunGuard& operator=(const TUpdateRunGuard&) = delete;

private:
    class TCopy;
    platform::DataFileLock hold_;
    std::unique_ptr<TCopy> copy_;
};

// The text of a run from its first to its last version: "8.0.2～15.0.0", or
// the one version of a run of one.
std::string UpdateRunText(const std::string& first, const std::string& last);

// A unit's update function that runs func under the guard.
TDbUpdateFunc GuardedUpdateFunc(TUpdateTarget target, std::string VersionText, TDbUpdateFunc func);

// The copies go into the work folder as "qhzdataup-XXXXXX" + one of these.
inline constexpr const char* UnitCopyPrefix = "qhzdataup-";
inline constexpr const char* UnitFileCopySuffix = ".fdb";
inline constexpr const char* UnitBackupSuffix = ".fbk";
