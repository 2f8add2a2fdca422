#pragma once
// The cash-journal step of a merging cash-book import: every cash line of
// the received data, in date order, finds its counterpart here through the
// link fields of SIWAKE and is inserted, taken over, restored or deleted
// through the journal writer, inside the run's transaction.
//
// A received line made on the other side is found by the REC it left in
// RESERVE1 here (or by a REC of another line of its entry); a line that
// came from here by the LINKKEY its REC was given when it was sent (or by
// its entry number). A counterpart is overwritten only when the received
// revision (LINKREC) is newer than the one taken over last (RESERVE2).
// Corrections and deletions that win over the data here are logged as
// warnings 11 and 12, lines the writer refuses as errors -111; any error
// item makes the run roll back as a whole.

struct TCashBookImportSession;

void MergeCashJournals(TCashBookImportSession& session);
