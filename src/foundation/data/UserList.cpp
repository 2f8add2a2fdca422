/*
 * Fills the operator list with an optional leading entry, then the group's OPERATOR rows (codes
 * from 10) read on the system database, in the caller's transaction or in one made for the call.
 * Rows and Lines grow together, one line per row. Count is set to their size at the end, even
 * after an error. The lookups then read Rows and Lines as Execute left them.
 */
#include "foundation/data/UserList.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <optional>
#include <stdexcept>

namespace {

constexpr const char* ReadFailed = "ユーザーリストの取得に失敗しました。";
constexpr int Attempts = 4;

// With newColumns false, the My Number and approver columns are selected as constant 0 and the
// approvers-only condition is dropped, so an older database lists every operator of the group.
// KANSA is selected but never read back.
std::string OperatorSelect(bool newColumns, bool approversOnly)
{
    std::string sql =
        "SELECT O.GROUPID,O.OPCODE,O.OPNAME,O.JOBLEVEL,L.NAME,O.PASWORD,O.DATAPAS,O.JIMUSHO,O.OKINIIRI,"
        "O.KANSA,";
    sql += newColumns ? "O.MYNUMBER_ADM,O.SHONIN" : "0 AS MYNUMBER_ADM,0 AS SHONIN";
    sql +=
        "\nFROM OPERATOR O\nINNER JOIN LEVELNAME L ON (O.JOBLEVEL=L.LEVELNO)\n"
        "WHERE (O.GROUPID=:GROUPID) AND (O.OPCODE>=10)\n";
    if (newColumns && approversOnly)
        sql += "AND (SHONIN>0)\n";
    return sql + "ORDER BY O.OPCODE";
}

// Example: code "12" and name "abc" give "\"12\"\t\"abc\"" with tabs and "12:abc" without.
std::string LineOf(bool tabs, const std::string& code, const std::string& name)
{
    return tabs ? "\"" + code + "\"\t\"" + name + "\"" : code + ":" + name;
}

}  // namespace

void TUserList::Execute()
{
    Rows.clear();
    Lines.clear();
    Count = 0;
    // The leading entry keeps OPCODE 0. In tab form its second column is empty quotes.
    if (!LeadingLabel.empty()) {
        TUserListRec lead;
        lead.GROUPID = GroupId;
        lead.OPNAME = LeadingLabel;
        lead.JOBLEVEL = 9;
        Rows.push_back(lead);
        Lines.push_back(TabLines == 1 ? LineOf(true, LeadingLabel, "") : LeadingLabel);
    }
    // Without a connected system database only the leading entry, if any, is listed, and nothing
    // is reported.
    if (!DM || !DM->IBDatabaseDEF.Connected()) {
        Count = static_cast<std::int32_t>(Lines.size());
        return;
    }
    // The own transaction lives only for this call and is used only when no system transaction is
    // bound.
    std::optional<db::Transaction> own;
    if (!systemTransaction_)
        own.emplace(DM->IBDatabaseDEF, db::TransactionOptions::ReadCommitted());
    db::Transaction& transaction = systemTransaction_ ? *systemTransaction_ : *own;
    // started marks a transaction this call began. Only then is it committed, and only then are
    // errors reported and rolled back.
    bool started = false;
    try {
        if (!transaction.InTransaction()) {
            transaction.Start();
            started = true;
        }
        // Older system databases lack the My Number and approver columns:
        // the statement is tried again without them. A statement that fails
        // whatever it asks for is no older database: after the last try
        // the list gives up with an error of its own.
        std::optional<db::Query> query;
        // Attempt 1 asks for the new columns and attempts 2 to 4 do without them; the first
        // statement that opens ends the loop. Only FbError leads to another try; any other
        // exception goes straight to the handlers below.
        for (int attempt = 1; !query; ++attempt) {
            try {
                query.emplace(DM->IBDatabaseDEF, transaction, OperatorSelect(attempt == 1, ApproversOnly == 1));
                query->ParamByName("GROUPID").SetInteger(GroupId);
                query->Open();
            } catch (const db::FbError&) {
                query.reset();
                // This runtime_error is caught by the std::exception handler below, so it is shown
                // only in a transaction this call started.
                if (attempt == Attempts)
                    throw std::runtime_error("OPERATORテーブル参照クエリーの作成エラー");
            }
        }
        for (; !query->Eof(); query->Next()) {
            TUserListRec rec;
            rec.GROUPID = query->FieldByName("GROUPID").AsInteger();
            rec.OPCODE = query->FieldByName("OPCODE").AsInteger();
            rec.OPNAME = query->FieldByName("OPNAME").AsString();
            rec.PASWORD = query->FieldByName("PASWORD").AsString();
            rec.JOBLEVEL = query->FieldByName("JOBLEVEL").AsInteger();
            rec.LEVELNAME = query->FieldByName("NAME").AsString();
            rec.JIMUSHO = static_cast<std::uint8_t>(query->FieldByName("JIMUSHO").AsInteger());
            rec.OKINIIRI = static_cast<std::uint8_t>(query->FieldByName("OKINIIRI").AsInteger());
            rec.MYNUMBER_ADM = static_cast<std::uint8_t>(query->FieldByName("MYNUMBER_ADM").AsInteger());
            rec.SHONIN = static_cast<std::uint8_t>(query->FieldByName("SHONIN").AsInteger());
            Rows.push_back(rec);
            Lines.push_back(LineOf(TabLines == 1, std::to_string(rec.OPCODE), rec.OPNAME));
        }
        query->Close();
        if (started)
            transaction.Commit();
    } catch (const db::FbError& error) {
        // In a caller's running transaction the error is swallowed here, with no message and no
        // rollback.
        if (started) {
            HandleIBError(error, "TUserList.Execute", ReadFailed);
            transaction.RollbackQuietly();
        }
    } catch (const std::exception& error) {
        if (started) {
            ShowErrorMessage(ReadFailed, error.what(), TMsgDlgType::mtError);
            transaction.RollbackQuietly();
        }
    }
    Count = static_cast<std::int32_t>(Lines.size());
}

std::string TUserList::GetUserListText() const
{
    // Example: lines "12:a" and "13:b" give "12:a\n13:b\n". No lines give an empty text.
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\n";
    return text;
}

std::int32_t TUserList::GetUserOpCode(int index) const
{
    // The leading entry also yields 0, so 0 cannot tell it apart from an index out of range.
    return index >= 0 && index < static_cast<int>(Rows.size()) ? Rows[static_cast<std::size_t>(index)].OPCODE : 0;
}

int TUserList::IndexOfOpCode(std::int32_t code) const
{
    // The leading entry has OPCODE 0, so code 0 finds it at index 0 when it is present.
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].OPCODE == code)
            return static_cast<int>(i);
    return -1;
}

void TUserList::SetUserListTransaction(db::Transaction* transaction, int which)
{
    if (which == -1) {
        systemTransaction_ = nullptr;
        companyTransaction_ = nullptr;
    } else if (which == 0) {
        systemTransaction_ = transaction;
    } else {
        companyTransaction_ = transaction;
    }
}
