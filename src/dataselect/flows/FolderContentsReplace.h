#pragma once
// Putting a copy of one data folder's contents into another: the copy is
// made whole beside the target first, so a copy that fails half-way leaves
// the target as it was; then its entries take their places in the target
// one by one. Only what the copy replaces steps aside: whatever else the
// target holds (the office's own files and folders) is never moved.
//
// Everything that could stop the paste half-way is decided before the
// first entry moves: a target that is a mount point (the copy beside it
// could not be moved in), a file of one where the other holds a folder of
// the same name, a link in the copy, a name or a number of entries the
// journal cannot hold. The entries are journaled all at once, in one write,
// so that the paste costs little more than its copy whatever their number.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

class TDataStepJournal;

// How a paste of a folder's contents ended.
struct TContentsReplaced {
    TContentsReplaced() = default;
    TContentsReplaced(bool done, std::string reason, std::error_code cause = {})
        : Done(done), Reason(std::move(reason)), Cause(cause)
    {}

    bool Done = false;
    // Why it stopped, as the user is told; empty when it went through or
    // when the copy's own failure has been shown already.
    std::string Reason;
    // The system's cause of a failure to write the target's place (a full
    // disk, say), where it named one; it leads what the user is told.
    std::error_code Cause;
};

// Copies the contents of sourceFolder into target (a local path, as
// PasteFolderOf gives it; made when missing): an entry of the copy replaces
// the target's entry of the same name, a folder both hold is merged, and
// what only the target holds stays as it is. The folders made beside the
// target bear names of this program's own, and they and every entry are
// recorded in journal (when given) before they are used, so that a paste
// that never ends is put right by the next start. beforeSwap (when given)
// is called with the whole copy before its first entry moves (the caller
// holds what is to take the target's place); false stops the paste there.
// Not done when the copy or the swap failed, or beforeSwap stopped it; the
// target is then as it was.
TContentsReplaced ReplaceFolderContents(const std::string& sourceFolder, const std::filesystem::path& target,
                                        TDataStepJournal* journal,
                                        const std::function<bool(const std::filesystem::path&)>& beforeSwap = {});

// The folder a paste of a row's folder works in and journals: its real
// path, links resolved, so that what the paste makes beside it lies beside
// the folder it changes, and the journal names that folder.
std::string PasteFolderOf(const std::string& folder);

// What the user is told of a paste that did not go through, with why when
// that is known: led by the cause in the user's words, followed by the
// reason.
std::string PasteFailureText(const TContentsReplaced& failure);
