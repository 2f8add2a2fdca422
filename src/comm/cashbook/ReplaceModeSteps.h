#pragma once
// The steps of a replacing import (office data taking the place of the
// open company data): what belongs to this installation is carried into
// the received database, inside the run's transaction, before the file
// replacement makes it the company data.

#include <functional>

struct TCashBookImportSession;

// Carries the description and business-partner dictionaries of the company
// database into the received one (both bound to the run's transaction).
using TDictionaryCarrier = std::function<void(TCashBookImportSession& session)>;

// The dictionaries: nothing to do when the company data has neither
// description nor business-partner entries; otherwise the carrier. Without
// a carrier the step fails (the run rolls back) rather than let the
// replacement drop this installation's dictionaries.
void CarryDictionaryStep(TCashBookImportSession& session, const TDictionaryCarrier& carrier);
// The data-list name and lock of the company data; the received data's
// communication password and ID emptied (and its read-only flag cleared
// from 12.0.0 on).
void CarryDataListName(TCashBookImportSession& session);
// Removes the received data's operators' state and its merged-data marks.
void FinishReplacement(TCashBookImportSession& session);
