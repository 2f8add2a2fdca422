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
//   - stand-alone: where the folder is still the one the step marked (the
//     journal records its identity, and that of any folder the step made or
//     moved) and its information file still carries the step's state, the
//     state goes back to free; an information file is never made. A
//     restore into a blank place writes in a folder of its own first
//     (NewRestoringName), which goes when the restore never ended. A
//     paste's copy, made beside the folder under a name of its own, goes.
//     Its entries are recorded all at once before the first of them moves
//     (each with its identity, and whether the folder held something at
//     its place), then take their places in the folder one by one, and
//     what they replace steps aside into a folder of the step's own: until
//     the journal says the copy stands whole, an entry of the copy found in
//     the folder (by its recorded identity) goes where what it replaced
//     comes back from aside or where nothing stood; where what it replaced
//     is no longer aside to come back, the copy's entry stays, named, so
//     that the folder never loses both. After, what stepped aside stays,
//     named to the user. What only the folder held is never touched. (A
//     journal of the earlier forms is settled the same way: one whose
//     entries were recorded one by one, without saying whether something
//     stood at their places, removes a copy's entry only where what it
//     replaced comes back; one whose folder stepped aside whole has it come
//     back where the copy never took its place, and stay, named, where it
//     did.) A folder that a
//     new data's creation made goes again while it holds nothing but its
//     information file; a data file that the creating program wrote stays,
//     named as possibly incomplete;
//   - server modes: the row's lock goes where it is still the step's
//     operator's and that operator is not logged on at another workstation;
//     the copy "qhacc.rs_" that the step set aside on the server goes back
//     over the data file when the journal says it was whole, and is removed
//     when it may be cut short (the data file was not touched then).
// A server that cannot be reached leaves the journal for a later start.
// Before a start does anything it writes so into the journal: a start that
// is killed in the middle leaves the next one to tell it.
//
// A save or a copy source only read the data: only their state goes.
//
// Journals are read through ReadWorkJournals (WorkJournal.h), which checks
// the file, its form and that its folder lies where data is kept; a journal
// from another workstation, of an earlier form, or whose folder is no longer
// the one it recorded is never applied: it is renamed aside and named, with
// its folder and every folder of the step's own where the data's files lie
// (what a paste's copy replaced, the copy, what a restore wrote first).
//
// A folder is known by its identity (FileIdentity.h): on a disk that came
// back under another device number, by its inode and birth time, as a file
// is by its inode, size and time.

#include "foundation/files/RecoveryListing.h"
#include "foundation/files/WorkJournal.h"
#include "platform/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The names of this program's own that steps give what they make beside or
// in a data folder, followed by six random characters.
inline constexpr std::string_view StagedHead = ".qhzpaste-";       // a paste's copy beside the folder
inline constexpr std::string_view AsideHead = ".qhzold-";          // what a paste's copy replaced
inline constexpr std::string_view RestoringHead = ".qhzrestore-";  // in the folder: a restore into a blank place

// What the step does to the folder, which decides what its settling finds
// there and may take away.
enum class TDataStepKind : std::uint8_t {
    Restore,  // the engine writes the data file in place
    Save,     // reads the data only
    Copy,     // keeps the data as a copy source: reads it only
    Paste,    // stand-alone: a copy made beside the folder is moved in;
              // server modes: the engine writes the data file in place
    Create,   // another program makes the data in the folder
};

// The most a step's journal holds: a paste records every entry of its copy
// that it moves (a line of about a hundred bytes each, so a hundred
// thousand and more).
inline constexpr std::size_t DataStepJournalMaxBytes = 16 * 1024 * 1024;

// An entry of a paste's copy, a path relative to the copy's folder, and
// whether the target folder holds something at its place (which steps
// aside for it).
struct TPasteEntry {
    std::string Path;
    bool Replaces = false;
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
    // Writes the journal, with the folder's identity and this workstation;
    // throws (std::exception naming the file) when it cannot, before
    // anything is marked.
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

    // What the step makes or moves, recorded before anything depends on it;
    // each false when the journal could not say so: the step must stop then.
    // The step made its folder (just now).
    bool FolderMade() noexcept;
    // The step made folder beside its own (a paste's copy).
    bool Staged(const std::string& folder) noexcept;
    // Every entry of the copy in staged is about to take its place in the
    // folder, in this order, stepping aside what stands there into aside
    // (a folder the step made beside its own): recorded in one write, aside
    // and each entry with its identity. Empty when recorded; else why not,
    // as the user is told (the step must stop then).
    std::string EntriesPlanned(const std::string& staged, const std::string& aside,
                               const std::vector<TPasteEntry>& entries) noexcept;
    // Every entry of the copy stands in the folder: from here what stepped
    // aside never comes back.
    bool Swapped() noexcept;
    // A restore is about to write file (NewRestoringName) before it takes
    // the data file's name.
    bool Restoring(const std::string& file) noexcept;
    // PutRestoredInPlace (below), once the journal recorded the file whole:
    // a step that never ends after the rename leaves the data file as the
    // step's whole result, which the next start names. False when the file
    // did not take the name (its folder is gone either way), errno telling
    // why.
    bool PutRestoredInPlace(const std::string& restoring, const std::string& dataFile) noexcept;

private:
    struct TStepState;
    bool Append(const std::string& line) noexcept;
    // The lines in one write and one flush; empty when written, else why
    // not, as the user is told (nothing was written then).
    std::string AppendAll(const std::vector<std::string>& lines) noexcept;

    std::string path_;
    platform::UniqueFd lock_;
    std::unique_ptr<TStepState> state_;
};

// The journal of a step about to mark a folder, written in journalFolder
// (made when missing); nullptr after telling the user `failure` with the
// reason: the step must then mark nothing.
std::unique_ptr<TDataStepJournal> JournalDataStepOrTell(const std::string& journalFolder, TDataStepRecord record,
                                                        const std::string& failure);

// A new, empty folder beside folder named head + six random characters.
// Throws std::filesystem::filesystem_error when it cannot be made.
std::string NewOwnFolderBeside(const std::string& folder, std::string_view head);

// Where a restore into a blank place of folder writes first: the data
// file's name in a new folder inside it named RestoringHead + six random
// characters, so that what opens data by its folder opens it there too.
// Throws std::filesystem::filesystem_error when it cannot be made.
std::string NewRestoringName(const std::string& folder);

// Gives the file a restore wrote under NewRestoringName the data file's
// name, never over a data file; its folder goes either way. False when the
// file could not take the name, errno telling why.
bool PutRestoredInPlace(const std::string& restoring, const std::string& dataFile) noexcept;

// Removes what a restore wrote under NewRestoringName (a restore that failed).
void DropRestoring(const std::string& restoring) noexcept;

// Settles the steps that no live process runs (see above) whose folders lie
// within scope, each told to the user with its folder. With folder, only the
// steps of that folder. False when one could not be settled (its journal
// stays) or was refused (renamed aside, told).
bool RecoverInterruptedDataSteps(const std::string& journalFolder, const TJournalScope& scope,
                                 const std::string& folder = {});

// The same among the journals of a listing the recoveries share; its sweep
// is the caller's.
bool RecoverInterruptedDataSteps(const TRecoveryListing& listing, const TJournalScope& scope);
