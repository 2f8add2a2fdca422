#pragma once
// A work journal: a few lines in the work folder that name what a piece of
// work set aside or marked before it changed data, so that a run that ends
// before its work does (a kill, a closed terminal, a power cut) is found and
// put right at the next start.
//
// A journal appears whole: it is written under a temporary name of ours,
// flushed to the disk and locked (flock), and only then renamed to its
// journal name, so that no reader ever takes a journal being written for a
// cut one. It stays locked while the process that wrote it lives. A journal
// that nobody holds is therefore a left one; whoever takes it holds its lock
// until it has dealt with it, so that two starts never put the same data back
// twice, and a live run's journal is never taken.
//
// Every journal has one form: its record, a line "end", then the events its
// work reached, one line each. An event cut short by a kill (a last line
// without its end) was never reached and is dropped.
//
// What lies in the work folder under a journal's name is not trusted, and
// ReadWorkJournals is the one way in: whatever a journal kind is, the file
// (a regular file of this user, no link, of a journal's size at most, never
// waited on), its form (whole up to its "end", no empty line, no control
// character) and its scope (every place it names lies where this program
// keeps data) are checked here, before the kind sees it. A journal that
// fails is never applied and never deleted: it is renamed aside with the
// date and named to the user with what it would have protected.

#include "platform/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The most a journal holds, unless its kind says otherwise (TJournalForm);
// a larger file is refused without being read.
inline constexpr std::size_t WorkJournalMaxBytes = 16 * 1024;

// The line that ends a journal's record.
inline constexpr const char* WorkJournalEnd = "end";

// Makes the journal at path anew, as a private file, holding the lines (each
// ended by "\n"), locked by the descriptor it returns and flushed to the
// disk with its folder. Throws TPrivateFileError, leaving no journal, when
// it cannot.
platform::UniqueFd WriteWorkJournal(const std::string& path, const std::vector<std::string>& lines);

// The same under a new name in folder: prefix + six random characters +
// suffix, whose path goes to path.
platform::UniqueFd WriteNewWorkJournal(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                       const std::vector<std::string>& lines, std::string& path);

// Adds a line to the journal open as fd and flushes it to the disk: the
// state its work has reached. Throws TPrivateFileError when it cannot.
void AddWorkJournalLine(int fd, const std::string& path, const std::string& line);
// The same for many lines at once: one write, one flush.
void AddWorkJournalLines(int fd, const std::string& path, const std::vector<std::string>& lines);

// The places where this program keeps data, which a journal may name.
struct TJournalScope {
    // Folders whose sub-folders (never the folder itself) are data folders:
    // the data root.
    std::vector<std::string> Roots;
    // Folders that are data folders themselves, wherever they lie: those the
    // data list registers, the data places.
    std::vector<std::string> Places;
    // Single files a journal may name outside them (the work folder's copy).
    std::vector<std::string> Files;
    // Every place is known: a journal naming anything else is refused. When
    // not, it is left as it is for a recovery that knows more (the data
    // selection, which reads the data list, or the data's own open).
    bool Whole = false;

    // Whether folder is a data folder within the scope, by its path and by
    // its real path (a link never leads into or out of it). A place that is
    // reached through a link holds its real path too: a step may journal
    // the folder it really worked in.
    bool HoldsFolder(const std::string& folder) const;
    // Whether file is one of Files, or lies in a data folder HoldsFolder holds.
    bool HoldsFile(const std::string& file) const;
};

// What a kind of journal adds to the common checks.
struct TJournalForm {
    std::string_view Prefix;
    std::string_view Suffix;
    // The most a journal of the kind holds (a kind whose work lists what it
    // moves holds more); a larger file is refused without being read.
    std::size_t MaxBytes = WorkJournalMaxBytes;
    // Empty when the record and events are sound for the kind; else why not
    // (as the user is told). The data folders and files the journal names go
    // to folders and files, checked against the scope afterwards.
    std::function<std::string(const std::vector<std::string>& record, const std::vector<std::string>& events,
                              std::vector<std::string>& folders, std::vector<std::string>& files)>
        Check;
    // What the user is told beside a refused journal: the data it is about
    // and the copies that lie there (lines ended by "\r"), from whatever of
    // its lines can be read. May be empty.
    std::function<std::string(const std::vector<std::string>& lines)> Describe;
};

// The journals one recovery refused, told to the user in one message once
// it is done with them (at the latest when this goes): a work folder full of
// refused journals is one message, not one for each. The first few are named
// in full with what they would have protected, the rest counted.
class TJournalRefusals final {
public:
    TJournalRefusals() = default;
    ~TJournalRefusals() { Tell(); }
    TJournalRefusals(TJournalRefusals&& other) noexcept;
    TJournalRefusals& operator=(TJournalRefusals&&) = delete;
    TJournalRefusals(const TJournalRefusals&) = delete;
    TJournalRefusals& operator=(const TJournalRefusals&) = delete;

    // A journal renamed aside to path: why, and what it would have protected.
    void Add(std::string path, std::string reason, std::string description);
    // Shows the refusals not yet told, if any, in one message.
    void Tell() noexcept;

    // How many are named in full; the rest are counted.
    static constexpr std::size_t NamedInFull = 5;

private:
    struct TRefusal {
        std::string Path;
        std::string Reason;
        std::string Description;
    };
    std::vector<TRefusal> refusals_;
};

// A sound journal, taken.
struct TReadJournal {
    std::string Path;
    std::vector<std::string> Record;
    std::vector<std::string> Events;
    platform::UniqueFd Lock;  // held while the caller deals with it (not for a live one)
    std::filesystem::file_time_type Written;
};

struct TJournalsRead {
    std::vector<TReadJournal> Left;  // no live run holds them: the caller settles each
    std::vector<TReadJournal> Live;  // a live run holds them: read only
    bool AllSound = true;            // none was refused
    TJournalRefusals Refused;        // those refused, told together
};

// Every journal in folder named prefix + six characters + suffix, checked as
// the header says; refused ones are renamed aside and go to Refused (told
// with those the caller adds, when it is done or the result goes), left ones
// outside a scope that is not whole are left as they are. Removes the
// temporaries that journals being written under left (their writers were
// killed). A folder that cannot be read has none.
TJournalsRead ReadWorkJournals(const std::string& folder, const TJournalForm& form, const TJournalScope& scope);

// The same among names, the folder's listing that the recoveries of a start
// share (RecoveryListing.h); the temporaries are left to that listing's sweep.
TJournalsRead ReadWorkJournals(const std::string& folder, const std::vector<std::string>& names,
                               const TJournalForm& form, const TJournalScope& scope);

// Renames a journal that its kind cannot apply aside with the date and tells
// the user why, with the description; the journal's lock is let go.
void RefuseWorkJournal(TReadJournal& journal, const std::string& reason, const std::string& description) noexcept;
// The same, told with the others refused.
void RefuseWorkJournal(TJournalRefusals& refused, TReadJournal& journal, const std::string& reason,
                       const std::string& description) noexcept;

// Renames path aside, to its name with the date (and a number when that is
// taken), never over another file. The new path; throws
// std::filesystem::filesystem_error when it cannot.
std::string RenameAsideWithDate(const std::string& path);

// Flushes a folder's entries (a file made, renamed or removed in it) to the
// disk; a folder that cannot be opened is passed over.
void FlushFolder(const std::string& folder) noexcept;
