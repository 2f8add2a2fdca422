#pragma once
// What the steps of one cash-book import share: the two databases with the
// two halves of the run's one distributed transaction, the run's settings,
// the received data version, the facility list and the journal writer, and
// the log the steps add their findings to.

#include "comm/cashbook/ImportFacts.h"
#include "comm/cashbook/ImportModes.h"
#include "comm/cashbook/ProcessLog.h"
#include "foundation/data/SitenList.h"
#include "foundation/journal/SiwakeWrite.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TCashBookImportSession {
    db::Database& Company;
    db::Transaction& CompanyTransaction;
    db::Database& Received;
    db::Transaction& ReceivedTransaction;
    TImportKind ImportKind = TImportKind::CashBookData;
    TMergeMode MergeMode = TMergeMode::Merge;
    std::int32_t Major = 0;  // the received data version
    std::int32_t Minor1 = 0;
    std::int32_t Minor2 = 0;
    TSitenList& Facilities;
    TSiwakeWrite& Writer;
    TZorvathSyoriLog& Log;
    const TCashBookImportFacts& Facts;
    // Shows the label of the step that starts.
    std::function<void(const std::string&)> ShowStep;

    db::Query OnCompany(std::string_view sql) { return db::Query(Company, CompanyTransaction, sql); }
    db::Query OnReceived(std::string_view sql) { return db::Query(Received, ReceivedTransaction, sql); }

    void Add(std::uint8_t kind, std::int32_t code, const std::string& message)
    {
        Log.Add({"CashBookLoader", kind, code, message});
    }
    std::int32_t Result() const { return Log.Result(); }
    std::string ReceivedVersionText() const;
    // Reads MAJOR, MINOR1 and MINOR2 of the received data's newest version
    // row (all 0 when it has none).
    void ReadReceivedVersion();
};

// Runs one step; an exception is logged as error -100 with the step's
// failure text, "原因: " and its message, and raised again.
void RunImportStep(TCashBookImportSession& session, const std::string& failureText, const std::function<void()>& step);
