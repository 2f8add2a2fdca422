#pragma once
// A data file set aside while a step replaces it (a restore over it, a
// received database put in its place), put back when the step fails, and
// found again when the step never ended.
//
//   before the step  a journal in the work folder ("qhzaside-XXXXXX.journal":
//                    the data file, the kept file, the step's name) goes
//                    on the disk, locked while the step runs; then the data
//                    file is set aside as the kept file, either as a copy
//                    (written beside the kept name and renamed onto it, so
//                    that the kept name only ever holds a whole copy, with
//                    the data file's mode) or moved there by a rename; the
//                    journal records the kept file's identity (FileIdentity.h)
//                    before the data depends on it;
//   on success       the journal says so ("done") first, then the kept
//                    file goes, then the journal;
//   on failure       the journal says that the data goes back ("putback"),
//                    then the kept file is renamed back over whatever the
//                    step left at the data file's name, then the journal
//                    goes;
//   never ended      (a kill, a power cut) the next start of the program, or
//                    the next open of that data, finds the journal that no
//                    live step holds (RecoverSetAsideData): its kept file
//                    goes back over the data file and the user is told;
//                    where there is no kept file the step had set nothing
//                    aside yet and the data file is as it was, or the data
//                    had gone back already ("putback"), which is told too.
//
// So the data file is always either as it was before the step or as the
// finished step left it. A kept file is removed or put back only by the
// journal that made it, only while it is still the file that journal
// recorded, and only when no other journal names it or its data file: two
// journals of one data file disagree on which copy is the good one, so
// neither is applied and both are named with the copies. A step that sets a data file aside
// first puts back what an earlier, interrupted step left of the same file:
// the kept file is the only good copy then, and must not be written over; a
// kept file that no journal names is renamed aside with the date and named
// to the user.
//
// A journal is not trusted: beside the checks every journal gets
// (WorkJournal.h: the file, its form, that its data file lies where data is
// kept), it must name a data file and a kept file in one folder, under the
// data file's name and one of the set-aside names, that are no links. Any
// other journal is never applied: the user is told what it would have
// protected (the data file and the copies set aside beside it) and it is
// renamed aside with the date, so that nothing is deleted and nothing blocks
// the next step.
//
// The same places lose the temporaries of this program's own name form that
// killed steps leave in a data folder once no live step holds them; nothing
// else there is touched.
//
// The files are this computer's (stand-alone mode): the server's data is
// set aside by the server's own file operations.

#include "foundation/files/RecoveryListing.h"
#include "foundation/files/WorkJournal.h"
#include "platform/UniqueFd.h"

#include <string>

// Whether keptName is a name a data file named dataName is set aside under
// in its folder: "<stem>.rs_" (a restore's safety copy), "<name>.keep" (a
// received database's), "<stem>.f00" (a cash-book replacement's) or
// "<stem>.fd_" (a rebuild's).
bool IsSetAsideName(const std::string& dataName, const std::string& keptName);

class TDataFileSetAside final {
public:
    enum class TBy { Copy, Move };

    // Sets dataFile aside as keptFile (see above); stepName names the step
    // to the user should it never end. Throws (std::exception, naming the
    // file and the reason) when the journal or the kept file cannot be
    // written, or an interrupted step's data cannot be put back first; the
    // data file is then untouched. keptFile must bear a set-aside name in
    // the data file's folder (std::invalid_argument).
    TDataFileSetAside(const std::string& journalFolder, const std::string& dataFile, const std::string& keptFile,
                      const std::string& stepName, TBy by);
    // A step that ended without Done or PutBack failed: its data goes back.
    ~TDataFileSetAside();
    TDataFileSetAside(const TDataFileSetAside&) = delete;
    TDataFileSetAside& operator=(const TDataFileSetAside&) = delete;

    // The step succeeded: the journal and the kept file go. When the
    // journal cannot say so, the kept file stays (the next step names it).
    void Done() noexcept;
    // The step failed: the kept file goes back over the data file. False
    // when it cannot: the user is told where the data is, and the kept file
    // and its journal stay for the next start to put back.
    bool PutBack() noexcept;

    const std::string& KeptFile() const { return keptFile_; }

private:
    void RecordKept(const std::string& file);
    void DropJournal() noexcept;

    std::string journal_;
    std::string dataFile_;
    std::string keptFile_;
    std::string step_;
    platform::UniqueFd lock_;
    bool finished_ = false;
};

// The scope of the program's start: the data folders below dataRoot, the
// data file in each named dataFileName, and the work folder's data file (a
// receive's work copy). Journals of data elsewhere are left for the data
// selection, which knows every registered folder, or the data's own open.
TJournalScope SetAsideScopeOfRoot(const std::string& journalFolder, const std::string& dataRoot,
                                  const std::string& dataFileName);

// Puts back what steps that never ended left set aside within scope (see
// above), and sweeps the temporaries there. Each put back is told to the user
// ("…中断されていたため、…元に戻しました。" with the data file). False when
// one could not be put back or a journal was refused; the user was told.
bool RecoverSetAsideData(const std::string& journalFolder, const TJournalScope& scope, const std::string& dataFileName);

// The same among the journals of a listing the recoveries share; its sweep
// is the caller's, once every recovery has read it.
bool RecoverSetAsideData(const TRecoveryListing& listing, const TJournalScope& scope, const std::string& dataFileName);

// The same within SetAsideScopeOfRoot.
bool RecoverSetAsideData(const std::string& journalFolder, const std::string& dataRoot,
                         const std::string& dataFileName);

// The same for one data file only, before it opens or a step works on it.
bool RecoverSetAsideDataOf(const std::string& journalFolder, const std::string& dataFile);
