#pragma once
// A cash sale (or purchase) of one day with 10 % tax included in the
// amount, on the sales (or purchase) account against cash 1101: the entry
// the journal tests write most.

#include "foundation/journal/SiwakeWrite.h"

#include <string>

namespace dbtest {

inline TSWKREC CashEntryWithTax(TSiwakeWrite& writer, TDateTime date, long long amount, bool purchase = false,
                                const std::string& facility = " ")
{
    const auto yen = [](long long value) -> Currency { return value * CurrencyScale; };
    TSWKREC r;
    writer.InitSwkRec(r, 0, date);
    r.SCODE = facility;
    const long long tax = amount / 11;
    TSwkBalance& taxed = purchase ? r.Debit : r.Credit;
    TSwkBalance& cash = purchase ? r.Credit : r.Debit;
    taxed.KCODE = purchase ? "5102" : "4101";
    taxed.TAXCODE = purchase ? 511 : 110;
    taxed.NUK = yen(amount - tax);
    taxed.ZEI = yen(tax);
    taxed.RIT = yen(10);
    cash.KCODE = "1101";
    cash.NUK = yen(amount);
    r.KINGAKU = yen(amount);
    r.ZEIGAKU = yen(tax);
    return r;
}

}  // namespace dbtest
