#pragma once
// The removal of a data set from its folder, for every delete of data.
//
// A data folder is the office's place too: it may hold its papers, other
// companies' data folders, a file written a moment ago, a file system
// mounted below it. A delete takes away only what belongs to the data:
//   - the data's own files: its database, its information file, the copies
//     the program's steps set the database aside under, and the program's
//     own temporaries there (a restore's folder, a step's temporary that no
//     live step holds);
//   - the folders of the data merged under it that the caller names (the
//     merged data's children as the data list records them, never a folder
//     another row names): their own files the same way, then each folder
//     when that emptied it;
//   - the folder itself, last, only when nothing else is left in it (never
//     a whole tree).
// What to take is decided from the folder as it is at the removal, by the
// names above, never from a listing made earlier (the operator's consent
// may have stood open for minutes). Nothing on another file system is
// touched, no link inside is followed. A backup beside the data (qhacc.fbk,
// the office's gbak backup or a save placed there) is the office's one way
// back after a wrong delete: it stays, as every name the program does not
// make itself does.
//
// A folder that is itself a symbolic link is worked on where the link
// leads; the link goes with the folder it leads to, once that emptied.
//
// The database goes first: where it cannot go, nothing else is removed in
// that folder (a child's failure stops its parent too), so the data stays
// whole and registered. Once it went the data is deleted, and what else of
// the data's own cannot go is still tried one by one and named in Failed.

#include <string>
#include <string_view>
#include <vector>

// Where the data's own files go: removed, or into the desktop's trash.
enum class TRemovalBy { Unlink, Trash };

struct TDataFolderRemoval {
    std::string Folder;                // the folder worked in (where a link leads)
    bool Linked = false;               // the folder named is a symbolic link
    std::vector<std::string> Removed;  // what went, as paths
    std::vector<std::string> Kept;     // what stayed, not the data's, as paths
    std::vector<std::string> Failed;   // the data's own that could not go: "path: reason"
    bool FolderRemoved = false;        // the folder (and its link) went, or was not there
    bool DataRemoved = false;          // every database of the data went (or was not there)
    // Every file of the data went.
    bool Done() const { return Failed.empty(); }
};

// Removes the data set in folder and the data merged under it in
// mergedChildren (folders directly below folder; any other is left alone).
// Never throws: what could not be done is in Failed.
TDataFolderRemoval RemoveDataFolder(const std::string& folder, const std::vector<std::string>& mergedChildren,
                                    TRemovalBy by = TRemovalBy::Unlink) noexcept;

// Whether an entry of a data folder with this name is the data's own (see
// above), whatever it is on the disk.
bool IsDataOwnName(std::string_view name);

// The names in folder of those of the children that lie directly in it
// (as registered, through a link where the folder is one).
std::vector<std::string> MergedChildNames(const std::string& folder, const std::vector<std::string>& children);

// Where the folder leads when it is a symbolic link; empty when it is
// none (or leads nowhere).
std::string LinkedFolderTarget(const std::string& folder);
