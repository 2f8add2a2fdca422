#pragma once
// Company data stamped 15.0.0 before update 15.0.0 carried the journal's
// posting triggers in their last form holds the earlier ones: a line without
// a tax class posted to no tax row, a live line without its full key left out
// of every total, and a row deleted outright leaving the totals stale; and
// data of an earlier program holds posting triggers that read the department
// setting and probe the balance rows for every line, and numbers each new
// entry by a pass over the whole journal while its account searches read
// the facility's whole chart (no index on the numbers, index measures of
// the empty chart). No version tells such data from mended data, so the
// check looks at the database itself: the delete trigger SIWAKE_AFTER_DELETE2
// missing, a posting trigger that does not keep the department setting in
// its transaction, a repair procedure SP_SIWAKE_REPAIR that does not count a
// line without a tax class in class 0, or the journal's indexes
// SIWAKE_SCODE_SITREC and SIWAKE_HIZUKE_SDAYNUM missing. Alike for the
// opening balance: data whose trial balance SP_SISANHYO or carry-forward
// SP_SETHOJOKAISIZAN still knows only the entered opening KAISIZAN (not the
// pair KISHU_KOMI/KISHU_NUKI of the tax modes that the cash-book merge
// writes) gets the procedures that read and write the pair. And data whose
// trial balance still sorts every balance row, or lacks the indexes
// KAMOKU_SZ_KCODE_HCODE and KAMOKU_MS_NONZERO it walks the accounts by,
// gets the walk and the indexes; data whose layout or settlement trial
// balance finds an account's period rows by its code alone (no key of
// KAMOKU_MS begins with it, so each account reads the whole table) gets
// them read through KAMOKU_MS_NONZERO.
//
// The mend runs the posting and opening lines of update 15.0.0 again (they
// are written to run any number of times) through the same runner and under
// the same guard as the update itself; its stamp is the version the data
// already has.
// Data at any other version is left alone: below 15.0.0 the update brings
// the lines, above it the data is newer than this program.

#include "dbupdate/runner/UpdateUnit.h"

#include <cstdint>

namespace accupdate {

// Adds the lines that make every trial balance read, and every carry-forward
// write, the opening of the tax mode (KISHU_KOMI with tax, KISHU_NUKI
// without): the chart's own trial balance (medicalChart: the medical
// corporation's), the carry-forwards, and the trial balances that read the
// balance rows themselves.
void AddOpeningBalanceLines(TUpdateScript& script, bool medicalChart);

// True when the company database of the current data folder (SystemDef's
// host, data folder and login) is at 15.0.0 and lacks the mends. Throws the
// database error when the database cannot be read.
bool JournalPostingMendNeeded();

// Mends the company database when it needs it (above): 1 when it did not
// need it or the mend succeeded, else the runner's result code (the
// database then is as it was).
std::int32_t MendJournalPosting();

}  // namespace accupdate
