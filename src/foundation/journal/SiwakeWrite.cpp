/*
 * Writes, deletes and restores journal entries through stored procedures and runs each operation
 * under the shared transaction rules. Every public operation passes a lambda to Run, which starts
 * and ends an own transaction when OwnTransaction was 1, closes the prepared statements and, on
 * failure, rolls back writes or commits reads through EndFailed. Statement keeps one prepared
 * query per SQL text, so BindEntry sets every parameter before each call. PutSiwake wraps
 * WriteOnce in a bounded retry that restarts an own transaction after each lock conflict.
 */
#include "foundation/journal/SiwakeWrite.h"

#include "calctables/TaxRates.h"
#include "foundation/data/AccInf.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Engine error codes that IsLockConflict accepts as lock and update conflicts.
constexpr std::int32_t LockConflict = 335544345;
constexpr std::int32_t UpdateConflict = 335544451;

// The inputs both journal procedures take after their own leading ones.
constexpr const char* EntryParams =
    ":HIZUKE,:MNUM,:KESSAN,:SDAYNUM,:MDAYNUM,:DNUM,:SNUM,:SCODE,:L_KGROUP,:L_KCODE,:L_HCODE,:L_BCODE,:L_KNAME,"
    ":L_HNAME,:L_BNAME,:L_TAXCODE,:L_TAXUH,:L_TAXDC,:L_NUK,:L_ZEI,:L_RIT,:L_SIKIN,:R_KGROUP,:R_KCODE,:R_HCODE,"
    ":R_BCODE,:R_KNAME,:R_HNAME,:R_BNAME,:R_TAXCODE,:R_TAXUH,:R_TAXDC,:R_NUK,:R_ZEI,:R_RIT,:R_SIKIN,:KINGAKU,"
    ":ZEIGAKU,:ZEIRITUNO,:AUTCALCU,:TAXCALCU,:OLDRATE,:TEKCODE,:TEKTEXT,:TORCODE,:TORTEXT, :FUSEN1,:FUSEN2,"
    ":FUSEN3,:FUSEN4,:FUSEN5,:CTIME,:COMMENT,:AO_COMMENT,:LINKKEY,:LINKKUB,:LINKREC,:LOCALFLG,:Reserve1,"
    ":Reserve2,:OPNCODE";

// EntryParams must follow the procedures' inputs in order; both statements append it after their
// own leading parameters.
std::string InsertStatement()
{
    // Data before 6.1 numbers no entries per facility.
    const TVersionNumbers& v = AccInf.DataVersion;
    // Example: data 5.x or 6.0 selects a constant 0 as NEWSITREC, 6.1 the procedure's column, so
    // WriteOnce can read NEWSITREC either way.
    const bool noFacilityNumber = v.MAJOR < 6 || (v.MAJOR == 6 && v.MINOR1 == 0);
    return std::string(noFacilityNumber ? "SELECT NEWREC,NEWSWKREC,NEWSDAYNUM,0 AS NEWSITREC FROM SP_SIWAKE_INS("
                                        : "SELECT NEWREC,NEWSWKREC,NEWSDAYNUM,NEWSITREC FROM SP_SIWAKE_INS(") +
           EntryParams + ")";
}

std::string UpdateStatement()
{
    // The four leading inputs name the line being changed and its delete flag; WriteOnce binds
    // them only for this text.
    return std::string("SELECT NEWREC,NEWSWKREC,NEWSWKNO,UPREC,NEWSDAYNUM FROM SP_SIWAKE_UPD(") +
           ":REC,:SWKREC,:SWKNO,:DELFLG," + EntryParams + ")";
}

void BindSide(db::Query& q, const char* prefix, const TSwkBalance& side)
{
    // "L_" for the debit side, "R_" for the credit side, as in EntryParams.
    const std::string p = prefix;
    q.ParamByName(p + "KGROUP").SetString(side.KGROUP);
    q.ParamByName(p + "KCODE").SetString(side.KCODE);
    q.ParamByName(p + "HCODE").SetString(side.HCODE);
    q.ParamByName(p + "BCODE").SetString(side.BCODE);
    q.ParamByName(p + "KNAME").SetString(side.KNAME);
    q.ParamByName(p + "HNAME").SetString(side.HNAME);
    q.ParamByName(p + "BNAME").SetString(side.BNAME);
    q.ParamByName(p + "TAXCODE").SetInteger(side.TAXCODE);
    q.ParamByName(p + "TAXUH").SetInteger(side.TAXUH);
    q.ParamByName(p + "TAXDC").SetInteger(side.TAXDC);
    q.ParamByName(p + "NUK").SetCurrency(side.NUK);
    q.ParamByName(p + "ZEI").SetCurrency(side.ZEI);
    q.ParamByName(p + "RIT").SetCurrency(side.RIT);
    q.ParamByName(p + "SIKIN").SetInteger(side.SIKIN);
}

// A time of 0 is "none": stored as null, so that no reader takes it for a
// time in 1899.
void SetTime(db::Param param, TDateTime value)
{
    if (value == 0)
        param.SetNull();
    else
        param.SetDateTime(value);
}

void BindEntry(db::Query& q, const TSWKREC& r)
{
    // Every parameter is set on each call because the prepared statement is reused with the
    // previous entry's values still bound.
    q.ParamByName("HIZUKE").SetDateTime(r.HIZUKE);
    q.ParamByName("MNUM").SetInteger(r.MNUM);
    q.ParamByName("KESSAN").SetInteger(r.KESSAN);
    q.ParamByName("SDAYNUM").SetInteger(r.SDAYNUM);
    q.ParamByName("MDAYNUM").SetInteger(r.MDAYNUM);
    q.ParamByName("DNUM").SetInteger(r.DNUM);
    q.ParamByName("SNUM").SetInteger(r.SNUM);
    q.ParamByName("SCODE").SetString(r.SCODE);
    BindSide(q, "L_", r.Debit);
    BindSide(q, "R_", r.Credit);
    q.ParamByName("KINGAKU").SetCurrency(r.KINGAKU);
    q.ParamByName("ZEIGAKU").SetCurrency(r.ZEIGAKU);
    q.ParamByName("ZEIRITUNO").SetInteger(r.ZEIRITUNO);
    q.ParamByName("AUTCALCU").SetInteger(r.AUTCALCU);
    q.ParamByName("TAXCALCU").SetInteger(r.TAXCALCU);
    q.ParamByName("OLDRATE").SetInteger(r.OLDRATE);
    q.ParamByName("TEKCODE").SetInteger(r.TEKCODE);
    q.ParamByName("TEKTEXT").SetString(r.TEKTEXT);
    q.ParamByName("TORCODE").SetInteger(r.TORCODE);
    q.ParamByName("TORTEXT").SetString(r.TORTEXT);
    q.ParamByName("FUSEN1").SetInteger(r.FUSEN1);
    q.ParamByName("FUSEN2").SetInteger(r.FUSEN2);
    q.ParamByName("FUSEN3").SetInteger(r.FUSEN3);
    q.ParamByName("FUSEN4").SetInteger(r.FUSEN4);
    q.ParamByName("FUSEN5").SetInteger(r.FUSEN5);
    SetTime(q.ParamByName("CTIME"), r.CTIME);
    q.ParamByName("COMMENT").SetString(r.COMMENT);
    q.ParamByName("AO_COMMENT").SetString(r.AO_COMMENT);
    q.ParamByName("LINKKEY").SetString(r.LINKKEY);
    q.ParamByName("LINKKUB").SetInteger(r.LINKKUB);
    q.ParamByName("LINKREC").SetInteger(r.LINKREC);
    q.ParamByName("LOCALFLG").SetInteger(r.LOCALFLG);
    q.ParamByName("Reserve1").SetInteger(r.Reserve1);
    q.ParamByName("Reserve2").SetInteger(r.Reserve2);
    // The operator comes from the current system settings, not from the record's OPCODE.
    q.ParamByName("OPNCODE").SetInteger(SystemDef.OPCODE);
}

}  // namespace

bool IsLockConflict(const db::FbError& error)
{
    // Either code anywhere in the error counts; any other error is not retried.
    return error.HasCode(LockConflict) || error.HasCode(UpdateConflict);
}

TSiwakeWrite::TSiwakeWrite()
{
    // All seven switches, including the unused index 0, start on.
    CheckSwitch.fill(1);
    // The default wait is 200 ms whatever the try number; an empty function means no wait.
    LockRetryPause = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
}

void TSiwakeWrite::SetSiwakeTransaction(db::Database& database, db::Transaction& transaction)
{
    // Prepared statements belong to the previous attachment and transaction, so they are dropped
    // and prepared anew on first use.
    statements_.clear();
    database_ = &database;
    transaction_ = &transaction;
}

db::Query& TSiwakeWrite::Statement(const std::string& sql)
{
    // A handful of texts at most: a search in the order of use is enough.
    for (db::Query& q : statements_)
        if (q.SQL() == sql)
            return q;
    // A miss appends a new query; the deque keeps references returned earlier valid.
    return statements_.emplace_back(*database_, *transaction_, sql);
}

void TSiwakeWrite::CloseStatements() noexcept
{
    for (db::Query& q : statements_)
        q.Close();
}

void TSiwakeWrite::Run(const char* location, bool writing, const std::function<void()>& operation)
{
    if (transaction_ == nullptr)
        throw std::logic_error("TSiwakeWrite: no transaction was given");
    // The switch is consumed before the work starts, so it applies to exactly one operation even
    // when that one fails.
    const bool own = OwnTransaction == 1;
    OwnTransaction = 0;
    // Tells PutSiwake's retry whether it may roll back and restart the transaction.
    ownRunning_ = own;
    try {
        if (own && !transaction_->InTransaction())
            transaction_->Start();
        operation();
        // Closed before the commit, so no statement is left open when the transaction ends.
        CloseStatements();
        if (own && transaction_->InTransaction())
            transaction_->Commit();
    } catch (const db::FbError& error) {
        // Only database errors are logged; every exception passes on after the transaction is
        // ended.
        HandleIBError(error, location, "");
        EndFailed(own, writing);
        throw;
    } catch (...) {
        EndFailed(own, writing);
        throw;
    }
    ownRunning_ = false;
}

void TSiwakeWrite::EndFailed(bool own, bool writing) noexcept
{
    ownRunning_ = false;
    CloseStatements();
    // A transaction the caller owns, or one already ended, is left as it is.
    if (!own || !transaction_->InTransaction())
        return;
    if (writing) {
        transaction_->RollbackQuietly();
        return;
    }
    // What a reading operation did is kept; a commit that fails itself
    // must not hide the first error.
    try {
        transaction_->Commit();
    } catch (...) {
        transaction_->RollbackQuietly();
    }
}

void TSiwakeWrite::InitSwkRec(TSWKREC& rec, std::int32_t kessan, TDateTime hizuke) const
{
    // The whole record is reset to its defaults before the given fields are set.
    rec = TSWKREC{};
    rec.ComputerName = SystemDef.PCName;
    rec.HIZUKE = hizuke;
    rec.KESSAN = kessan;
    rec.RTIME = Now();
    rec.OPCODE = SystemDef.OPCODE;
    // Both sides start with the rate code the date resolves to.
    rec.OLDRATE = ResolveTaxRateCode(0, hizuke);
    rec.Debit.RateCode = rec.OLDRATE;
    rec.Credit.RateCode = rec.OLDRATE;
}

std::int32_t TSiwakeWrite::WriteOnce(TSWKREC& rec)
{
    const bool insert = rec.REC == 0;
    db::Query& q = Statement(insert ? InsertStatement() : UpdateStatement());
    if (!insert) {
        q.ParamByName("REC").SetInteger(rec.REC);
        q.ParamByName("SWKREC").SetInteger(rec.SWKREC);
        q.ParamByName("SWKNO").SetInteger(rec.SWKNO);
        q.ParamByName("DELFLG").SetInteger(rec.DELFLG);
    }
    BindEntry(q, rec);
    q.Open();
    if (insert) {
        rec.REC = q.FieldByName("NEWREC").AsInteger();
        rec.SWKREC = q.FieldByName("NEWSWKREC").AsInteger();
        // A new entry's SWKNO equals its SWKREC.
        rec.SWKNO = rec.SWKREC;
        rec.SDAYNUM = q.FieldByName("NEWSDAYNUM").AsInteger();
        rec.SITREC = q.FieldByName("NEWSITREC").AsInteger();
        rec.RTIME = Now();
        return rec.REC;
    }
    // UPREC -2: replaced meanwhile, so REC moves to the live version and nothing else is taken.
    // -1: deleted meanwhile, the record stays unchanged. Otherwise the update's new numbers are
    // copied back.
    switch (q.FieldByName("UPREC").AsInteger()) {
    case -2:
        rec.REC = q.FieldByName("NEWREC").AsInteger();
        return -2;
    case -1:
        return -1;
    default:
        rec.REC = q.FieldByName("NEWREC").AsInteger();
        rec.SWKREC = q.FieldByName("NEWSWKREC").AsInteger();
        rec.SWKNO = q.FieldByName("NEWSWKNO").AsInteger();
        rec.SDAYNUM = q.FieldByName("NEWSDAYNUM").AsInteger();
        rec.RTIME = Now();
        return 0;
    }
}

std::int32_t TSiwakeWrite::PutSiwake(TSWKREC& rec)
{
    std::int32_t result = 0;
    Run("TSiwakeWrite.PutSiwake", true, [&] {
        // A lock conflict lasts until the other writer ends its
        // transaction: the write is repeated from the start, a bounded
        // number of times, so that it cannot spin for ever.
        for (int attempt = 1;; ++attempt) {
            try {
                result = WriteOnce(rec);
                return;
            } catch (const db::FbError& error) {
                // Example: with LockRetryLimit 10 the tenth failing try passes its error on after
                // nine waits; a limit of 1 or less never repeats.
                if (!IsLockConflict(error) || attempt >= LockRetryLimit)
                    throw;
                // Each repeated conflict is logged here; the last one is logged again by Run.
                HandleIBError(error, "TSiwakeWrite.PutSiwake", "");
                CloseStatements();
                // Only an own transaction is rolled back and started anew, so the next try sees
                // the other writer's commit; in a caller's transaction the try repeats inside it.
                if (ownRunning_) {
                    transaction_->RollbackQuietly();
                    transaction_->Start();
                }
                if (LockRetryPause)
                    LockRetryPause(attempt);
            }
        }
    });
    return result;
}

std::int32_t TSiwakeWrite::DeleteSiwake(std::int32_t swkrec)
{
    std::int32_t result = 0;
    Run("TSiwakeWrite.DeleteSiwake", true, [&] {
        // The query adds 1 to the procedure's RESULT; the value is returned as it comes.
        db::Query& q = Statement("SELECT RESULT+1 AS RES FROM SP_SIWAKE_DEL(:SWKREC,:OPCODE)");
        q.ParamByName("SWKREC").SetInteger(swkrec);
        q.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
        q.Open();
        result = q.FieldByName("RES").AsInteger();
    });
    return result;
}

std::int32_t TSiwakeWrite::RestoreSiwake(std::int32_t swkrec)
{
    std::int32_t result = 0;
    Run("TSiwakeWrite.RestoreSiwake", true, [&] {
        // Only a deleted entry comes back, and only while no version of it
        // is live: a version that was replaced before it was deleted would
        // otherwise stand beside its successor, and both would count.
        db::Query& check = Statement(
            "SELECT (SELECT COUNT(*) FROM SIWAKE WHERE SWKREC=:SWKREC) AS LINES,"
            "(SELECT COUNT(*) FROM SIWAKE WHERE (SWKREC=:SWKREC) AND (DELFLG<>1)) AS NOT_DELETED,"
            "(SELECT COUNT(*) FROM SIWAKE L WHERE (L.DELFLG=0) AND L.SWKNO IN"
            " (SELECT SWKNO FROM SIWAKE WHERE SWKREC=:SWKREC)) AS LIVE_VERSIONS FROM RDB$DATABASE");
        check.ParamByName("SWKREC").SetInteger(swkrec);
        check.Open();
        // LINES above 0: the entry exists; NOT_DELETED 0: all its lines carry DELFLG 1;
        // LIVE_VERSIONS 0: no line with DELFLG 0 shares one of its SWKNO values.
        const bool restorable = check.FieldByName("LINES").AsInteger() > 0 &&
                                check.FieldByName("NOT_DELETED").AsInteger() == 0 &&
                                check.FieldByName("LIVE_VERSIONS").AsInteger() == 0;
        check.Close();
        // Returns 0, and an own transaction is still committed as for a successful operation.
        if (!restorable)
            return;

        db::Query& date = Statement("SELECT HIZUKE,SDAYNUM FROM SIWAKE\nWHERE (SWKREC=:SWKREC) AND (TAISHAKU=1)");
        date.ParamByName("SWKREC").SetInteger(swkrec);
        TDateTime hizuke = 0;
        // The last line read sets the date; with no TAISHAKU 1 line it stays 0.
        for (date.Open(); !date.Eof(); date.Next())
            hizuke = date.FieldByName("HIZUKE").AsDateTime();
        date.Close();

        db::Query& last =
            Statement("SELECT MAX(SDAYNUM) AS MAX_SDAYNUM FROM SIWAKE\nWHERE (HIZUKE=:HIZUKE) AND (DELFLG=0)");
        last.ParamByName("HIZUKE").SetDateTime(hizuke);
        last.Open();
        const std::int32_t highest = last.FieldByName("MAX_SDAYNUM").AsInteger();
        last.Close();

        db::Query& restore = Statement(
            "UPDATE SIWAKE SET DELFLG=0,OPCODE=:OPCODE,RTIME=:RTIME,SDAYNUM=:SDAYNUM\n"
            "WHERE SWKREC=:SWKREC");
        restore.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
        restore.ParamByName("RTIME").SetDateTime(Now());
        // The restored entry goes after the last live entry of its date: a highest number of 7
        // gives 8; a highest of 0 keeps 0.
        restore.ParamByName("SDAYNUM").SetInteger(highest == 0 ? 0 : highest + 1);
        restore.ParamByName("SWKREC").SetInteger(swkrec);
        // Every line of the entry number is restored at once.
        restore.ExecSQL();
        result = 1;
    });
    return result;
}

std::string TSiwakeWrite::Text(TSiwakeMessageId id) const
{
    // MessageMode picks the manual-entry or import wording.
    return SiwakeMessage(id, MessageMode);
}
