#pragma once
// The process history of the open company data (OPINF): a process screen
// records itself there when it opens and ends its record when it closes.
//
// It runs on the data module's company connection in the transaction the
// screen keeps for it, started and committed here when not active (rolled
// back when the work fails). It throws db::FbError, and std::runtime_error
// when there is no data module; the screen decides what a failure means.

#include "platform/DateTime.h"

#include <cstdint>
#include <string>

namespace db {
class Transaction;
}

// State 0, the screen opens: the procedure OPINF_DELETE hears "エラー終了"
// (a record left over by a screen that never closed ends that way), then a
// new row records the job, the computer and openTime. State 1, it closes:
// OPINF_DELETE hears "正常終了". The job and computer names are cut to the
// widths of their columns (a name is cut, never refused).
void PutProcessHistory(db::Transaction& transaction, std::int32_t opcode, const std::string& jobName,
                       const std::string& pcName, int state, TDateTime openTime);
