/*
 * Loads and saves SYSTEMINI rows by their REC number through the data module's IBQSysDefGet and
 * IBSQLDEF queries. Both run their work through Guarded, which joins IBTransactionDEF, commits on
 * success and returns true. On failure it rethrows when the joined transaction was not started by
 * this call, and otherwise reports the error and returns false.
 */
#include "foundation/stores/SystemIniStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"

#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"

#include <stdexcept>

namespace {

// Runs work in the system transaction: a caller's failure is the caller's,
// a failure of the call's own run is reported.
template <typename Work>
bool Guarded(const char* location, const char* message, Work work)
{
    // Thrown before any transaction exists, so this failure always goes to the caller and is never
    // reported here.
    if (!DM)
        throw std::runtime_error("no data module");
    db::JoinedTransaction transaction(DM->IBTransactionDEF);
    try {
        work();
        transaction.Commit();
        return true;
    } catch (const db::FbError& error) {
        // The transaction belongs to a caller, so the exception is passed on unchanged and the
        // caller decides about rollback.
        if (!transaction.Started())
            throw;
        HandleIBError(error, location, message);
    } catch (const std::exception& error) {
        if (!transaction.Started())
            throw;
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
    }
    // Reached only after a reported failure; the JoinedTransaction then goes out of scope without
    // a commit.
    return false;
}

const char* const ReadFailed = "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
const char* const WriteFailed = "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。";

}  // namespace

bool GetSysIni(TSystemIniRec& rec)
{
    // Only REC survives the reset, so a failed or ambiguous read hands back zeroes and an empty
    // SSTR.
    const std::int32_t recNo = rec.REC;
    rec = TSystemIniRec{};
    rec.REC = recNo;
    return Guarded("TDM.GetSysIni", ReadFailed, [&] {
        db::Query& query = DM->IBQSysDefGet;
        // Closed first, in case the shared query is still open from an earlier use.
        query.Close();
        query.SetSQL("SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM SYSTEMINI\r\nWHERE REC=:REC");
        query.ParamByName("REC").SetInteger(rec.REC);
        query.Open();
        TSystemIniRec found;
        found.REC = rec.REC;
        int rows = 0;
        // rows counts the matching rows and found keeps the last one. It is copied only when
        // exactly one row matched, so zero rows, or two or more, give the cleared record together
        // with true.
        for (; !query.Eof(); query.Next(), ++rows) {
            found.RESERVE1 = query.FieldByName("RESERVE1").AsInteger();
            found.RESERVE2 = query.FieldByName("RESERVE2").AsInteger();
            found.RESERVE3 = query.FieldByName("RESERVE3").AsInteger();
            found.RESERVE4 = query.FieldByName("RESERVE4").AsInteger();
            found.RESERVE5 = query.FieldByName("RESERVE5").AsInteger();
            found.SSTR = query.FieldByName("SSTR").AsString();
        }
        query.Close();
        if (rows == 1)
            rec = found;
    });
}

bool SetSysIni(const TSystemIniRec& rec)
{
    return Guarded("TDM.SetSysIni", WriteFailed, [&] {
        db::Query& query = DM->IBSQLDEF;
        query.Close();
        query.SetSQL("SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI\r\nWHERE REC=:REC");
        query.ParamByName("REC").SetInteger(rec.REC);
        query.Open();
        // Any count above 0 counts as an existing row and picks the update.
        const bool exists = query.FieldByName("RECCNT").AsInteger() > 0;
        query.Close();
        if (exists)
            query.SetSQL(
                "UPDATE SYSTEMINI SET "
                "RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,RESERVE3=:RESERVE3,RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,"
                "SSTR=:SSTR\r\nWHERE REC=:REC");
        else
            query.SetSQL(
                "INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR)\r\n"
                "VALUES(:REC,:RESERVE1,:RESERVE2,:RESERVE3,:RESERVE4,:RESERVE5,:SSTR)");
        // Both statements use the same parameter names, so one set of bindings serves whichever
        // was chosen.
        query.ParamByName("REC").SetInteger(rec.REC);
        query.ParamByName("RESERVE1").SetInteger(rec.RESERVE1);
        query.ParamByName("RESERVE2").SetInteger(rec.RESERVE2);
        query.ParamByName("RESERVE3").SetInteger(rec.RESERVE3);
        query.ParamByName("RESERVE4").SetInteger(rec.RESERVE4);
        query.ParamByName("RESERVE5").SetInteger(rec.RESERVE5);
        query.ParamByName("SSTR").SetString(rec.SSTR);
        query.ExecSQL();
    });
}
