#pragma once
// The accounts of one facility (KAMOKU_VIEW: account, user code, sub-account,
// department), through which a dictionary file's account codes become this
// database's codes.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <string>
#include <vector>

struct TKamokuCodeRec {
    std::string KCODE;
    std::string USERCODE;
    std::string HCODE;
    std::string BCODE;
    int Spare1 = 0;
    int Spare2 = 0;
};

class TAccountCodeCache final {
public:
    // Rebuilds the cache when the facility differs from the cached one,
    // ordered by user code, or by internal code when byInternalCode.
    void Load(db::Database& database, db::Transaction& transaction, const std::string& facility, bool byInternalCode);
    // Forgets the cached facility.
    void Reset();
    // One side of an entry: the account (compared with the internal code for
    // the record codes "201" and "301", else with the user code, which then
    // becomes the internal code) and its sub-account and department. An
    // unknown account empties all three; a sub-account or department that
    // no entry of the account has is emptied. The walk ends at the first
    // entry that sorts after the account.
    void ConvertAccountCodes(const std::string& recordCode, std::string& account, std::string& subAccount,
                             std::string& department) const;

    const std::vector<TKamokuCodeRec>& Entries() const { return entries_; }

private:
    std::string facility_ = "**";
    std::vector<TKamokuCodeRec> entries_;
};
