/*
 * Reads and writes SYSREG rows keyed by operator code and key, converting through SettingText.
 * ReadSysReg and WriteSysReg do the work in a joined IBTransactionDEF and let errors through.
 * funcGetSysReg and funcPutSysReg run them under Reported, which sends db::FbError to
 * HandleIBError and other std::exceptions to an error message box. The Op variants only supply
 * SystemDef.OPCODE, and SysRegInteger only the "整数" type.
 */
#include "foundation/stores/SysRegStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/program/SystemDef.h"

#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace {

constexpr const char* SelectSql = "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ";
constexpr const char* InsertSql = "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )";

// Throwing on a null query keeps every later step from dereferencing it.
std::unique_ptr<db::Query> SystemQuery()
{
    auto query = CreateAccQuery("ACCDEF", false);
    if (!query)
        throw std::runtime_error("no data module");
    return query;
}

void BindKey(db::Query& query, std::int32_t opcode, const std::string& key)
{
    query.ParamByName("OPCODE").SetInteger(opcode);
    query.ParamByName("SCODE").SetString(key);
}

// Runs work (which has its transaction) and reports its failure under the
// location and message.
template <typename Work>
void Reported(const char* location, const char* message, Work work)
{
    try {
        work();
    } catch (const db::FbError& error) {
        HandleIBError(error, location, message);
    } catch (const std::exception& error) {
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
    }
}

}  // namespace

void ReadSysReg(const std::string& key, const std::string& typeName, AccRegValue& value, std::int32_t opcode,
                const std::string& defaultText)
{
    if (!DM)
        throw std::runtime_error("no data module");
    db::JoinedTransaction transaction(DM->IBTransactionDEF);
    auto query = SystemQuery();
    query->SetSQL(SelectSql);
    BindKey(*query, opcode, key);
    query->Open();
    // Only the first matching row is read; further duplicates are ignored.
    const bool found = !query->Eof();
    // A missing row reads the default text, the same text inserted below, so the value returned
    // and the value stored agree.
    const std::string text = found ? query->FieldByName("STEXT").AsString() : defaultText;
    query->Close();
    if (!found) {
        query->SetSQL(InsertSql);
        BindKey(*query, opcode, key);
        query->ParamByName("STYPE").SetString(typeName);
        query->ParamByName("STEXT").SetString(defaultText);
        query->ExecSQL();
    }
    // Only the five basic types, with "論理" true for exactly "TRUE": a "実数" key falls through to
    // the text "Data Type Error".
    value = SettingFromText(text, typeName, TSettingTypes{false, true});
    // The default's insert and the read are committed together; value is already assigned if
    // Commit itself fails.
    transaction.Commit();
}

void WriteSysReg(const std::string& key, const std::string& typeName, std::int32_t opcode, const AccRegValue& value)
{
    if (!DM)
        throw std::runtime_error("no data module");
    db::JoinedTransaction transaction(DM->IBTransactionDEF);
    std::string text;
    // Converting before any query means a value that does not fit its type throws before the table
    // is touched.
    const bool hasText = SettingToText(value, typeName, false, text);
    auto query = SystemQuery();
    query->SetSQL("SELECT COUNT(OPCODE) AS RECCNT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE");
    BindKey(*query, opcode, key);
    query->Open();
    const bool exists = query->FieldByName("RECCNT").AsInteger() > 0;
    query->Close();
    if (exists) {
        // Only STEXT changes, so an existing row keeps its STYPE even when typeName differs.
        query->SetSQL("UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
    } else {
        query->SetSQL(InsertSql);
        query->ParamByName("STYPE").SetString(typeName);
    }
    BindKey(*query, opcode, key);
    // hasText is false for "実数", "日時" or an unknown name holding a non-text value, and STEXT is
    // then written as NULL.
    if (hasText)
        query->ParamByName("STEXT").SetString(text);
    else
        query->ParamByName("STEXT").SetNull();
    query->ExecSQL();
    transaction.Commit();
}

void funcGetSysReg(const std::string& key, const std::string& typeName, AccRegValue& value, std::int32_t opcode,
                   const std::string& defaultText)
{
    // value is captured by reference, so it changes only once the read and any insert succeeded; a
    // failure before that leaves the caller's value as it was.
    Reported("TDM.funcGetSysReg", "システム共通変数の取得に失敗しました。",
             [&] { ReadSysReg(key, typeName, value, opcode, defaultText); });
}

void funcPutSysReg(const std::string& key, const std::string& typeName, std::int32_t opcode, const AccRegValue& value)
{
    Reported("TDM.funcPutSysReg", "システム共通変数の保存に失敗しました。",
             [&] { WriteSysReg(key, typeName, opcode, value); });
}

void GetSysRegOp(const std::string& key, const std::string& typeName, AccRegValue& value,
                 const std::string& defaultText)
{
    funcGetSysReg(key, typeName, value, SystemDef.OPCODE, defaultText);
}

void PutSysRegOp(const std::string& key, const std::string& typeName, const AccRegValue& value)
{
    funcPutSysReg(key, typeName, SystemDef.OPCODE, value);
}

// current seeds the value, so a failed read returns it unchanged. A new row stores defaultValue's
// decimal text, for example 5 as "5", and a stored text that is not an integer reads as 0.
std::int32_t SysRegInteger(const std::string& key, std::int32_t opcode, std::int32_t defaultValue, std::int32_t current)
{
    AccRegValue value = current;
    funcGetSysReg(key, "整数", value, opcode, std::to_string(defaultValue));
    return std::get<std::int32_t>(value);
}
