/*
 * Caches one facility's KAMOKU_VIEW rows, sorted by user code or internal code, and converts a
 * dictionary entry's account codes against them. Load rereads only when the facility changes, so a
 * second Load for the same facility keeps the earlier order whatever byInternalCode now says.
 * Reset makes the next Load read again. ConvertAccountCodes walks the sorted rows linearly, so its
 * record code must match the order Load used.
 */
#include "comm/settingfiles/AccountCodeCache.h"

#include "platform/db/Query.h"

void TAccountCodeCache::Reset()
{
    // The initial marker, so the next Load rereads any facility other than "**".
    facility_ = "**";
    entries_.clear();
}

void TAccountCodeCache::Load(db::Database& database, db::Transaction& transaction, const std::string& facility,
                             bool byInternalCode)
{
    if (facility == facility_)
        return;
    facility_ = facility;
    entries_.clear();
    db::Query count(database, transaction, "SELECT COUNT(KCODE) AS RECCNT FROM KAMOKU_VIEW\nWHERE SCODE=:SCODE");
    count.ParamByName("SCODE").SetString(facility);
    count.Open();
    // The row count sizes the vector before the rows are read.
    entries_.reserve(static_cast<std::size_t>(count.FieldByName("RECCNT").AsInteger()));
    count.Close();

    db::Query rows(database, transaction,
                   std::string("SELECT KCODE,USERCODE,HCODE,BCODE FROM KAMOKU_VIEW\nWHERE SCODE=:SCODE\n") +
                       (byInternalCode ? "ORDER BY KCODE,HCODE,BCODE" : "ORDER BY USERCODE,HCODE,BCODE"));
    rows.ParamByName("SCODE").SetString(facility);
    for (rows.Open(); !rows.Eof(); rows.Next())
        entries_.push_back({rows.FieldByName("KCODE").AsString(), rows.FieldByName("USERCODE").AsString(),
                            rows.FieldByName("HCODE").AsString(), rows.FieldByName("BCODE").AsString()});
}

void TAccountCodeCache::ConvertAccountCodes(const std::string& recordCode, std::string& account,
                                            std::string& subAccount, std::string& department) const
{
    if (account.empty()) {
        subAccount.clear();
        department.clear();
        return;
    }
    // Record codes "201" and "301" compare internal codes; every other code compares user codes.
    const bool byInternalCode = recordCode == "201" || recordCode == "301";
    const TKamokuCodeRec* first = nullptr;
    bool subAccountFound = false;
    bool departmentFound = false;
    for (const TKamokuCodeRec& entry : entries_) {
        const std::string& compared = byInternalCode ? entry.KCODE : entry.USERCODE;
        // Depends on the rows being sorted by the compared code. Example: for "120" with rows 110,
        // 120, 120, 130, the walk stops at 130.
        if (compared > account)
            break;
        if (compared != account)
            continue;
        if (!first)
            first = &entry;
        // A sub-account or department is kept if any row of the account has it, not only the first
        // row.
        subAccountFound = subAccountFound || entry.HCODE == subAccount;
        departmentFound = departmentFound || entry.BCODE == department;
    }
    if (!first) {
        account.clear();
        subAccount.clear();
        department.clear();
        return;
    }
    // The first matching row's internal code replaces the account, turning a user code into this
    // database's code.
    account = first->KCODE;
    if (!subAccountFound)
        subAccount.clear();
    if (!departmentFound)
        department.clear();
}
