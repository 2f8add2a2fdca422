#pragma once
// TSiwakeWrite reads and writes the journal entries of the open company
// data. An entry (TSWKREC) is checked against the data's fiscal period,
// audit lock, approval, facility, accounts, sub-accounts, departments, tax
// codes and amount (TestSiwake), then written through the journal
// procedures: SP_SIWAKE_INS for a new entry, SP_SIWAKE_UPD for a change
// (PutSiwake). Deleting goes through SP_SIWAKE_DEL; a deleted entry can be
// restored; an entry is read back into the record by its REC (GetSiwake).
// For callers that map their own data onto the chart it keeps a facility's
// account table (GetKamokuArray) and searches one account (KamokuSearch).
//
// Transactions. The caller gives the transaction (SetSiwakeTransaction).
// With OwnTransaction 0 the caller starts and ends it. With 1 the next
// operation starts it when it is not active and ends it, then resets the
// switch to 0: reading operations (TestSiwake, GetSiwake, GetKamokuArray,
// KamokuSearch) commit whether or not an error passes; writing ones commit
// on success and roll back on any error.
//
// Errors. Database errors are logged (HandleIBError with the operation's
// location, nothing shown) and passed on as db::FbError. A refused check is
// a result, not an error. A write that meets a lock conflict (another
// attachment holds a row the procedures change) is repeated from the start,
// at most LockRetryLimit times in all, with LockRetryPause between two
// tries; then the conflict passes on (IsLockConflict). Each procedure call is undone as a
// whole when it fails, so a refused write leaves nothing behind.
//
// Statements. Each SQL text the writer runs is prepared once on the
// attachment and kept for every later entry of the run (a change of
// database or transaction prepares them anew); only the rows they read are
// read again, so a master another user changes between two entries is seen
// by the next one.
//
// Main thread only; one operation at a time.

#include "calctables/SwkRecords.h"
#include "foundation/journal/KamokuRecords.h"
#include "foundation/journal/SiwakeMessages.h"
#include "platform/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace db {
class FbError;
}

// A write that met another transaction's hold on a row: the lock conflict of
// a no-wait transaction, or the update conflict the engine reports for a row
// another active transaction changed. Both end when the other transaction
// does.
bool IsLockConflict(const db::FbError& error);

class TSiwakeWrite final {
public:
    TSiwakeWrite();
    TSiwakeWrite(const TSiwakeWrite&) = delete;
    TSiwakeWrite& operator=(const TSiwakeWrite&) = delete;

    // 0 wording for entry by hand, 1 for imported data.
    std::uint8_t MessageMode = 0;
    // 1: the next operation manages the transaction itself (see above).
    std::uint8_t OwnTransaction = 0;
    // Check switches 1 accounts, 2 tax codes, 3 amount, 4 text cleaning,
    // 5 individual cost code, 6 approval; all on after creation (0 unused).
    std::array<std::uint8_t, 7> CheckSwitch{};
    // 0 the current year, 1 and 2 the two previous years (GetSiwake).
    std::int32_t KakoNendo = 0;
    // The valid individual cost codes, as the caller knows them.
    std::vector<std::string> KobetuGenkaList;
    std::int32_t KobetuGenkaIndex = -1;

    // How a lock conflict is waited out: tries in all, and the wait before
    // each repetition (given the number of the try that failed).
    int LockRetryLimit = 10;
    std::function<void(int failedTry)> LockRetryPause;

    // The company database and the transaction the statement runs in.
    void SetSiwakeTransaction(db::Database& database, db::Transaction& transaction);

    // Empties an entry: this computer, operator and tax rate, both tax codes
    // 910, TAISHAKU 1, the date and settlement flag given, RTIME now.
    void InitSwkRec(TSWKREC& rec, std::int32_t kessan, TDateTime hizuke) const;

    // True when the entry may be written; else the code and message of the
    // first check that refuses it. May complete the record (MNUM, group
    // codes, names, cash-flow items, tax kinds, OLDRATE, cleaned texts).
    bool TestSiwake(TSWKREC& rec, std::int32_t& errorCode, std::string& message);

    // Insert (REC 0): the new REC. Update: 0; -1 when the entry was deleted
    // meanwhile (nothing taken over); -2 when it was replaced meanwhile (REC
    // becomes the live version's).
    std::int32_t PutSiwake(TSWKREC& rec);
    // 1 when done (the procedure's result + 1).
    std::int32_t DeleteSiwake(std::int32_t swkrec);
    // 1 after the restore. An entry that is not deleted, or whose entry
    // number has a live version (it was replaced before it was deleted),
    // stays as it is: 0.
    std::int32_t RestoreSiwake(std::int32_t swkrec);
    // Fills the record from the journal line REC (InitSwkRec first): for
    // the previous years (KakoNendo 1, 2) from KAKOSIWAKE1_VIEW and
    // KAKOSIWAKE2_VIEW, for this year from SIWAKE_VIEW with useView, else
    // from the table, which leaves the approval empty. A REC the source
    // does not hold leaves the record as InitSwkRec made it.
    void GetSiwake(TSWKREC& rec, std::int32_t REC, bool useView);

    // The facility's account table and its index ("USERCODE=row" per
    // account). True when read, also with no rows.
    bool GetKamokuArray(const std::string& scode);
    void SetSisetu(const std::string& scode);
    // Finds the balance key of the facility; an empty department matches
    // any. Fills Found (the searched codes in any case).
    bool KamokuSearch(const std::string& scode, const std::string& bcode, const std::string& hcode,
                      const std::string& usercode);

    std::string SisetuCode;
    std::vector<TKamokuRec> KamokuArray;
    std::vector<std::string> KamokuIndex;
    std::int32_t KamokuCount = 0;
    TFoundKamoku Found;

private:
    struct SideCodes {
        std::string KCODE, HCODE, BCODE, KNAME, HNAME, BNAME;
    };
    struct Refusal {
        std::int32_t code;
        std::string message;
    };

    std::optional<Refusal> Validate(TSWKREC& rec);
    std::optional<Refusal> CheckSide(TSWKREC& rec, bool debit, const std::optional<SideCodes>& stored);
    std::optional<Refusal> CheckSideTax(TSWKREC& rec, bool debit);
    std::optional<SideCodes> StoredCodes(std::int32_t REC, bool debit);
    bool SearchInTransaction(const std::string& scode, const std::string& bcode, const std::string& hcode,
                             const std::string& usercode);
    std::int32_t CountRows(const std::string& sql, const std::string& scode, const std::string& usercode);
    std::int32_t WriteOnce(TSWKREC& rec);
    void FillFromRow(TSWKREC& rec, const db::Query& q);
    std::string Text(TSiwakeMessageId id) const;

    // Runs an operation in the transaction rules above.
    void Run(const char* location, bool writing, const std::function<void()>& operation);
    void EndFailed(bool own, bool writing) noexcept;
    // The prepared statement of sql, prepared on its first use.
    db::Query& Statement(const std::string& sql);
    void CloseStatements() noexcept;

    db::Database* database_ = nullptr;
    db::Transaction* transaction_ = nullptr;
    // A deque: a statement stays where it is while later ones are added.
    std::deque<db::Query> statements_;
    bool ownRunning_ = false;  // the running operation manages the transaction
};
