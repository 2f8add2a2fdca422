#pragma once
// Journal counts of the open company data, for one facility or (empty code)
// all of them.
//
// Valid entries are the facilities' running counts (program kinds 0-2) or
// the cash book's own entries (kind 3), -1 for any other kind; deleted or
// changed entries count one line each. The counts run on the data module's
// company query in its ordinary transaction, started and committed here when
// none is active. Errors propagate; a database error is logged under the
// data module's name ("TDM.GetYukouSiwakeCount", ...) when the count started
// the transaction.

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <string>

class TJournalCounts final {
public:
    TJournalCounts(db::Transaction& company, db::Query& query) : company_(company), query_(query) {}
    TJournalCounts(const TJournalCounts&) = delete;
    TJournalCounts& operator=(const TJournalCounts&) = delete;

    std::int32_t GetYukouSiwakeCount(const std::string& facilityCode);
    std::int32_t GetUpDelSiwakeCount(const std::string& facilityCode);
    // Both counts in one transaction; returns the valid count.
    std::int32_t GetSiwakeCount(const std::string& facilityCode, std::int32_t& valid, std::int32_t& changed);
    std::int32_t GetSiwakeCounts(const std::string& facilityCode);

private:
    template <class Count>
    std::int32_t Counting(const char* location, Count count);

    db::Transaction& company_;
    db::Query& query_;
};
