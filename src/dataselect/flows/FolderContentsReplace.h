#pragma once
// Putting a copy of one data folder's contents into another: the copy is
// made whole beside the target first, so a copy that fails half-way leaves
// the target as it was; then its entries take their places in the target
// one by one. Only what the copy replaces steps aside: whatever else the
// target holds (the office's own files and folders) is never moved.

#include <filesystem>
#include <string>

class TDataStepJournal;

// Copies the contents of sourceFolder into target (a local path; made when
// missing): an entry of the copy replaces the target's entry of the same
// name, a folder both hold is merged, and what only the target holds stays
// as it is. The folders made beside the target bear names of this
// program's own, and they and every entry are recorded in journal (when
// given) before they are used, so that a paste that never ends is put right
// by the next start. False when the copy or the swap failed (the copy's
// failure has been shown); the target is then as it was.
bool ReplaceFolderContents(const std::string& sourceFolder, const std::filesystem::path& target,
                           TDataStepJournal* journal);
