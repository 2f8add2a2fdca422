#pragma once
// TCashBookSender marks the cash journals of the open company data for the
// cash-book exchange: the link fields of SIWAKE that the receiving side's
// merge recognises lines by.
//
//   MarkMode 0, full marking (before a master send): every cash line, live
//   or deleted, keeps its own REC in RESERVE1; a live one is linked to
//   itself (LINKKEY its REC, LINKKUB 10); lines read only for a LINKREC
//   above 0 lose their link values.
//   MarkMode 1, link marking (after a cash-book send): live cash lines not
//   yet linked get LINKKEY their REC and LINKKUB 10.
//   AfterSend 1 forces MarkMode 1.
//
// Each write covers the whole entry (SWKREC). The marking is one unit of
// work of its own on the company database the caller hands in: committed
// whole, or rolled back whole on a failure, which shows one error message
// and leaves the result -100; the exception goes no further.

#include "comm/cashbook/ProcessLog.h"

#include <cstdint>
#include <string>
#include <utility>

namespace db {
class Database;
class Transaction;
}  // namespace db

class TCashBookSender final {
public:
    // cashAccount: the KCODE of the company's cash account.
    TCashBookSender(db::Database& company, std::string cashAccount)
        : company_(company), cashAccount_(std::move(cashAccount))
    {}

    std::uint8_t AfterSend = 0;
    std::uint8_t MarkMode = 1;

    void MarkJournals();
    // 1 after a marking that worked, -100 after a failure (the log's rule).
    std::int32_t GetResult() const { return log_.Result(); }
    const TZorvathSyoriLog& Log() const { return log_; }

private:
    void FullMarking(db::Transaction& transaction);
    void LinkMarking(db::Transaction& transaction);

    db::Database& company_;
    std::string cashAccount_;
    TZorvathSyoriLog log_;
};
