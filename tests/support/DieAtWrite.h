#pragma once
// In a peer process that stands for a program killed part-way: the kill at
// a named write. The peer links DieAtWrite.cpp and exports its symbols
// (ENABLE_EXPORTS): its write(), pwrite64() and rename() then stand in for
// the C library's in every library the process loads, the engine's
// included, and the process dies right after the call that matches has
// done its work, at that call and never later. Each call sets the one kill point of the process,
// before the step that writes starts.

#include <functional>
#include <string>
#include <sys/types.h>

namespace steptest {

// Instead of the kill: the point set next runs act once, right after the
// call that matches has done its work, in the thread that made the call,
// and the step then goes on (a second installation trying the data at the
// step's named point). The point is spent with it.
void ActInsteadOfDying(std::function<void()> act);

// Dies right after a rename has put a file at file's name: a finished
// backup moved into its place, say, before the step went on.
void DieWhenRenamedTo(const std::string& file);

// Dies at the first write into a file named name in folder or in a folder
// inside it (one a step names at random), wherever the step writes it.
void DieWhenWrittenIn(const std::string& folder, const std::string& name);

// Dies at the write that takes a temporary of this program's own in folder
// past bytes (its name is random; a rewritten information file's temporary
// stays below it).
void DieWhenOwnTemporaryWritten(const std::string& folder, off_t bytes);

// Dies at the write that ends a journal of this program's own in folder,
// one whose name begins with head, with the line: the step's record that
// it is done, say, before it cleans up.
void DieWhenJournalSays(const std::string& folder, const std::string& head, const std::string& line);

// Dies at the first write into a new file at dataFile's name once the old
// one was set aside as keptFile: the engine writing the new data.
void DieWhenRewritten(const std::string& dataFile, const std::string& keptFile);

}  // namespace steptest
