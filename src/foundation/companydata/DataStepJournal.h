#pragma once
// A step that marks a data folder while it goes over its data (a restore
// sets the folder's state to "restoring" and, in the server modes, locks
// the folder's row of the data list for its operator), journaled so that a
// step that never ends does not hold the folder for ever.
//
// A process killed part-way, a power cut or a server stopped mid-step
// leaves the mark behind: the state or the row lock then refuses every
// later choice, restore or lock of the data, on every workstation, and
// nothing would ever set it back. So before the step marks anything, a
// journal in the work folder ("qhzstep-XXXXXX.journal") names the step,
// the connection mode, the folder, the state it marks, whether the place
// held data, and in the server modes the row and the operator number its
// lock carries. The journal stays locked while the step runs; once the
// data that the step set aside is whole, a last line says so.
//
// When the step ends its journal settles it: whatever of the mark is still
// there is set back, and the journal goes only when nothing is left. A
// journal that nobody holds (RecoverInterruptedDataSteps, at the start of
// the program and of the data selection) is a step that no live process
// runs any more, and it is settled the same way, the user told:
//   - stand-alone: where the folder still carries the step's state, a data
//     file that a restore into a blank place left half written is removed
//     (the place held nothing before; the data of a place that held some
//     is put back by the set-aside journal, DataFileSetAside.h, which runs
//     first), and the state goes back to free. A paste's copy beside the
//     folder (".<name>.pasting") goes; the folder it stepped aside
//     ("<name>.replaced") comes back where the swap did not reach its end,
//     and goes where the copy took its place (whose state came with the
//     copy: "copying" then counts as the paste's). A folder that a new
//     data's creation made goes again while it holds nothing but its
//     information file; a data file that the creating program wrote stays;
//   - server modes: the row's lock goes where it is still the step's
//     operator's; the copy "qhacc.rs_" that the step set aside on the
//     server goes back over the data file when the journal says it was
//     whole, and is removed when it may be cut short (the data file was not
//     touched then).
// A server that cannot be reached leaves the journal for a later start.
//
// A save or a copy source only read the data: only their state goes.
//
// Only a journal that is a regular file of this user, of a few lines,
// naming an absolute folder without "." or ".." parts that is no link, is
// acted on; the files it touches are the data folder's own fixed names.

#include "platform/UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string>

// What the step does to the folder, which decides what its settling finds
// there and may take away.
enum class TDataStepKind : std::uint8_t {
    Restore,  // the engine writes the data file in place
    Save,     // reads the data only
    Copy,     // keeps the data as a copy source: reads it only
    Paste,    // stand-alone: a copy made beside the folder is swapped in;
              // server modes: the engine writes the data file in place
    Create,   // another program makes the data in the folder
};

struct TDataStepRecord {
    std::string StepName;   // as the user is told ("データの復元")
    std::uint8_t Mode = 0;  // the connection mode the step runs in
    std::string Folder;
    std::uint8_t Status = 0;  // the folder's state while the step runs
    bool HadData = false;     // the folder held a data file before the step
    // The server modes' row lock: the row, its data place and group, and
    // the operator number the lock carries (0: no row is locked).
    std::int32_t Rec = 0;
    std::int32_t DataPlace = 0;
    std::int32_t GroupId = 0;
    std::int32_t LockHolder = 0;
    TDataStepKind Kind = TDataStepKind::Restore;
    bool MadeFolder = false;  // the step made the folder
};

class TDataStepJournal final {
public:
    // Writes the journal; throws (std::exception naming the file) when it
    // cannot, before anything is marked.
    TDataStepJournal(const std::string& journalFolder, TDataStepRecord record);
    // Settles the step (see above), silently.
    ~TDataStepJournal();
    TDataStepJournal(const TDataStepJournal&) = delete;
    TDataStepJournal& operator=(const TDataStepJournal&) = delete;

    // The data the step set aside is whole on the disk (or the server):
    // from here a step that never ends puts it back. False when the journal
    // could not say so: the step must not go over the data then.
    bool MarkKeptWhole() noexcept;
    // What becomes of the data is decided (the step went through, or what
    // it set aside went back): from here the data file is never put back
    // nor removed, only the mark is set back.
    void MarkDone() noexcept;

private:
    bool Append(const char* line) noexcept;

    std::string path_;
    platform::UniqueFd lock_;
    TDataStepRecord record_;
    bool kept_ = false;
    bool done_ = false;
};

// The journal of a step about to mark a folder, written in journalFolder
// (made when missing); nullptr after telling the user `failure` with the
// reason: the step must then mark nothing.
std::unique_ptr<TDataStepJournal> JournalDataStepOrTell(const std::string& journalFolder, TDataStepRecord record,
                                                        const std::string& failure);

// Settles the steps that no live process runs (see above), each told to the
// user with its folder. With folder, only the steps of that folder. False
// when one could not be settled; its journal stays.
bool RecoverInterruptedDataSteps(const std::string& journalFolder, const std::string& folder = {});
