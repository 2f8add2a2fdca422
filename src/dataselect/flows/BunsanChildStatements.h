#pragma once
// The statements that empty a copy of merged data into a new distributed
// child: its audit state, its balances, its journals with their counters,
// and (medical-corporation chart) the facilities that are not the child's.
// Each runs on its own, in the caller's transaction. The journals go
// before the balances: the journal's delete triggers post every removed
// entry against the period movements and the facilities' counts.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <string>
#include <vector>

// Audit dates and lock of the data's settings row; parameters
// KANSA_FIXDATE, KANSA_DATE, KANSA_LOCK.
extern const char* const BunsanAuditClear;
// Opening balances, earlier years, period movements, tax totals and the
// facilities' journal counts set to zero.
std::vector<std::string> BunsanBalanceClears();
// The journals of this and the two earlier years, the fixed-asset
// register, and every journal and register counter back to 0.
std::vector<std::string> BunsanJournalClears();
// Every facility but the blank one and the child's own (parameter SCODE).
extern const char* const BunsanOtherFacilitiesDelete;
// The balance rows of the blank facility whose account key no other
// facility has.
void DeleteSingleBlankFacilityBalances(db::Database& database, db::Transaction& transaction);
