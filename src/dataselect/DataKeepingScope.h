#pragma once
// Where this computer keeps company data, as the recoveries of interrupted
// steps must know it: the data root and every local folder the data list
// registers (a registered folder may lie anywhere), and the folders of the
// share drives this computer maps (their areas). Journals that name any
// other place are refused.

#include "foundation/files/WorkJournal.h"

#include <string>

namespace db {
class Database;
}

// The scope read from the data list of the system database; with the work
// folder's data file (a receive's work copy). A list that cannot be read
// gives the data root alone and a scope that is not whole, so that journals
// of registered folders wait for a later look rather than being refused.
TJournalScope DataKeepingScope(db::Database& system, const std::string& dataRoot, const std::string& workFolder,
                               const std::string& dataFileName);

// Puts back and sets back what interrupted steps left on data kept here
// (DataFileSetAside.h, DataStepJournal.h), before the data list shows it.
// Stand-alone: within DataKeepingScope. The server modes keep their marks on
// the server; journals of this computer's folders wait for a stand-alone run
// then.
void RecoverInterruptedStepsOfList(db::Database& system, bool standAlone, const std::string& dataRoot,
                                   const std::string& workFolder, const std::string& dataFileName);
