/*
 * Fills a TLoginUserListOnDef with the operators of one group logged on to the system database
 * reached through DM. Execute resets every field before it queries, so after a failure the object
 * holds only the rows read so far and Count matches them. Rows and Lines grow in step and back the
 * two index getters.
 */
#include "foundation/data/LoginUserListOnDef.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace {

constexpr const char* ReadFailed = "ログインユーザーリストの取得に失敗しました。";

std::string LogonSelect(bool includeSelf)
{
    std::string sql =
        "SELECT L.OPERATORCODE,L.PCNAME,O.OPNAME FROM LOGONUSERLIST L\n"
        "INNER JOIN OPERATOR O ON(L.GROUPID=O.GROUPID AND L.OPERATORCODE=O.OPCODE)\n"
        "WHERE L.GROUPID=:GROUPID\n";
    // Leaving self out filters on L.OPCODE, the logon code, while the join uses OPERATORCODE.
    // ownOperatorCode must therefore be given in the logon column's form.
    if (!includeSelf)
        sql += "AND L.OPCODE<>:OPCODE\n";
    // GROUP BY folds duplicate logon rows of the same operator on the same computer into one row.
    return sql +
           "GROUP BY L.OPERATORCODE,L.PCNAME,O.OPNAME\n"
           "ORDER BY L.OPERATORCODE";
}

}  // namespace

void TLoginUserListOnDef::Execute(std::int32_t groupId, std::int32_t ownOperatorCode, std::uint8_t includeSelf)
{
    Rows.clear();
    Lines.clear();
    Count = 0;
    GroupId = groupId;
    OwnOperatorCode = ownOperatorCode;
    IncludeSelf = includeSelf;
    // This check comes after the reset, so a missing data module still leaves an empty list
    // behind.
    if (!DM)
        throw std::logic_error("TLoginUserListOnDef: no data module");
    db::Transaction& transaction = DM->IBTransactionDEF;
    bool started = false;
    try {
        if (!transaction.InTransaction()) {
            transaction.Start();
            started = true;
        }
        db::Query query(DM->IBDatabaseDEF, transaction, LogonSelect(includeSelf != 0));
        query.ParamByName("GROUPID").SetInteger(groupId);
        if (includeSelf == 0)
            query.ParamByName("OPCODE").SetInteger(ownOperatorCode);
        for (query.Open(); !query.Eof(); query.Next()) {
            TLoginUserListRec rec;
            rec.OPERATORCODE = query.FieldByName("OPERATORCODE").AsInteger();
            rec.PCNAME = query.FieldByName("PCNAME").AsString();
            rec.OPNAME = query.FieldByName("OPNAME").AsString();
            Lines.push_back(std::to_string(rec.OPERATORCODE) + ":" + rec.OPNAME);
            Rows.push_back(std::move(rec));
        }
        query.Close();
        Count = static_cast<std::int32_t>(Lines.size());
        if (started)
            transaction.Commit();
    } catch (const db::FbError& error) {
        Count = static_cast<std::int32_t>(Lines.size());
        if (started) {
            HandleIBError(error, "TLoginUserListOnDef.Execute", ReadFailed);
            transaction.RollbackQuietly();
        }
        throw;
    } catch (const std::exception& error) {
        Count = static_cast<std::int32_t>(Lines.size());
        if (started) {
            ShowErrorMessage(ReadFailed, error.what(), TMsgDlgType::mtError);
            transaction.RollbackQuietly();
        }
        throw;
    }
}

std::int32_t TLoginUserListOnDef::GetLoginUserCode(int index) const
{
    return index >= 0 && index < static_cast<int>(Rows.size()) ? Rows[static_cast<std::size_t>(index)].OPERATORCODE : 0;
}

std::string TLoginUserListOnDef::GetLoginUserText(int index) const
{
    return index >= 0 && index < static_cast<int>(Lines.size()) ? Lines[static_cast<std::size_t>(index)]
                                                                : std::string();
}
