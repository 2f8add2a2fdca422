#pragma once
// Putting a copy of one data folder's contents in place of another's as a
// whole: the copy is made beside the target and takes the target's place
// only once all of it arrived, so a copy that fails half-way leaves the
// target as it was.

#include <filesystem>
#include <string>

class TDataStepJournal;

// Replaces the contents of target (a local path; made when missing) by a
// copy of the contents of sourceFolder. The folders made and moved beside
// the target bear names of this program's own and are recorded in journal
// (when given) before they are, so that a paste that never ends is put
// right by the next start. False when the copy or the swap failed (the
// copy's failure has been shown); the target is then as it was.
bool ReplaceFolderContents(const std::string& sourceFolder, const std::filesystem::path& target,
                           TDataStepJournal* journal);
