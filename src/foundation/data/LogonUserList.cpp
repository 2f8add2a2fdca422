/*
 * Deletes this computer's logon row for the current program's operator code in the system
 * database. Any failure is reported, and the method answers false instead of throwing.
 */
#include "foundation/data/LogonUserList.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/OperatorLogon.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

namespace {

const char* const kDeleteLogonFailed = "ログイン情報の削除に失敗しました。";

}  // namespace

bool TLogonUserList::DeleteLogonInfo()
{
    // Example: for group 3, kinds 1 and 2 give 3 * 10000 + 1 = 30001, and kind 3 gives 30002.
    // Other kinds keep SystemDef.OPCODE.
    std::int32_t opCode = SystemDef.OPCODE;
    if (ProgramKind == 1 || ProgramKind == 2)
        opCode = SystemDef.GROUPID * 10000 + 1;
    else if (ProgramKind == 3)
        opCode = SystemDef.GROUPID * 10000 + 2;
    const bool started = !system_.InTransaction();
    // Rolls back only a transaction that this call started and that is still open. A rollback
    // error is swallowed so that the first failure is the one reported.
    const auto rollBack = [&] {
        if (started && system_.InTransaction()) {
            try {
                system_.Rollback();
            } catch (const db::FbError&) {
            }
        }
    };
    try {
        if (started)
            system_.Start();
        // By computer too: the same operator may be logged on from another
        // computer (the fixed system users are), and that logon stays.
        query_.Close();
        query_.SetSQL("DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE AND PCNAME=:PCNAME");
        query_.ParamByName("OPCODE").SetInteger(opCode);
        query_.ParamByName("PCNAME").SetString(LogonPCName());
        query_.ExecSQL();
        if (started)
            system_.Commit();
        return true;
    } catch (const db::FbError& error) {
        rollBack();
        HandleIBError(error, "TDM.DeleteLogonInfo", kDeleteLogonFailed);
    } catch (const std::exception& error) {
        rollBack();
        ShowErrorMessage(kDeleteLogonFailed, error.what(), TMsgDlgType::mtError);
    }
    return false;
}
