#pragma once
// The steps of a replacing import (office data taking the place of the
// open company data): what belongs to this installation is carried into
// the received database, inside the run's transaction, before the file
// replacement makes it the company data.

#include <string>

struct TCashBookImportSession;

// The dictionaries: nothing to do when the company data has neither
// description nor business-partner entries; otherwise both dictionaries of
// every facility are written to the dictionary transfer file "qhzjisyo.txt"
// in workFolder from the company database and read from it into the
// received one, both inside the run's transaction. The file is left in
// place.
void CarryDictionaryStep(TCashBookImportSession& session, const std::string& workFolder);
// The data-list name and lock of the company data; the received data's
// communication password and ID emptied (and its read-only flag cleared
// from 12.0.0 on).
void CarryDataListName(TCashBookImportSession& session);
// Removes the received data's operators' state and its merged-data marks.
void FinishReplacement(TCashBookImportSession& session);
