/*
 * Writes the link marks of the cash journals into SIWAKE of the company database. MarkJournals
 * clears the log, picks the mode, runs FullMarking or LinkMarking through one write unit and logs
 * the outcome. Each marking reads its candidate lines with one query and rewrites them with a
 * second query that is prepared once and rebound for every row.
 */
#include "comm/cashbook/CashBookSender.h"

#include "foundation/hooks/UserMessage.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <exception>
#include <string>

namespace {

// The process name that each log item of the marking carries.
constexpr const char* ProcessName = "CashBookSender";

}  // namespace

void TCashBookSender::MarkJournals()
{
    // Each call starts from an empty log, so GetResult reflects only this marking.
    log_.Clear();
    if (AfterSend == 1)
        MarkMode = 1;
    try {
        db::WriteUnit unit(company_);
        // A MarkMode other than 0 or 1 writes nothing, yet the unit still commits and success is
        // logged.
        if (MarkMode == 0)
            FullMarking(unit.Tx());
        else if (MarkMode == 1)
            LinkMarking(unit.Tx());
        // Success is logged only after the commit, so a throw from Commit also lands in the error
        // branch.
        unit.Commit();
        log_.Add({ProcessName, SyoriKindInformation, 1, "出納帳データの送信処理が成功しました。"});
    } catch (const std::exception& e) {
        log_.Add({ProcessName, SyoriKindError, -100,
                  std::string("出納帳データの送信処理に失敗しました。 ") + "原因: " + e.what()});
        ShowUserMessage(std::string("出納帳データの送信処理中にエラーが発生しました。\r\r") + "原因: " + e.what(),
                        TMsgDlgType::mtError);
    }
}

void TCashBookSender::FullMarking(db::Transaction& transaction)
{
    db::Query read(company_, transaction,
                   "SELECT REC,SWKREC,DELFLG,KCODE,R_KCODE FROM SIWAKE "
                   "WHERE (DELFLG IN (0,1)) AND (TAISHAKU=1) AND ((KCODE=:KCODE OR R_KCODE=:R_KCODE) OR (LINKREC>0))");
    read.ParamByName("KCODE").SetString(cashAccount_);
    read.ParamByName("R_KCODE").SetString(cashAccount_);
    db::Query write(company_, transaction,
                    "UPDATE SIWAKE SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,LINKKEY=:LINKKEY,LINKKUB=:LINKKUB,"
                    "LINKREC=:LINKREC,LOCALFLG=:LOCALFLG WHERE SWKREC=:SWKREC");
    // The WHERE also admits lines off the cash account that carry a LINKREC, so cashLine is tested
    // for each row. For example, a live cash line with REC 57 gets RESERVE1 57, LINKKEY "57" and
    // LINKKUB 10. A deleted one with REC 58 gets RESERVE1 58, an empty key and 0. A linked line
    // off the cash account gets zeros and an empty key.
    for (read.Open(); !read.Eof(); read.Next()) {
        const std::int32_t rec = read.FieldByName("REC").AsInteger();
        const bool cashLine = read.FieldByName("KCODE").AsString() == cashAccount_ ||
                              read.FieldByName("R_KCODE").AsString() == cashAccount_;
        const bool live = read.FieldByName("DELFLG").AsInteger() == 0;
        write.ParamByName("RESERVE1").SetInteger(cashLine ? rec : 0);
        write.ParamByName("RESERVE2").SetInteger(0);
        write.ParamByName("LINKKEY").SetString(cashLine && live ? std::to_string(rec) : "");
        write.ParamByName("LINKKUB").SetInteger(cashLine && live ? 10 : 0);
        write.ParamByName("LINKREC").SetInteger(0);
        write.ParamByName("LOCALFLG").SetInteger(0);
        write.ParamByName("SWKREC").SetInteger(read.FieldByName("SWKREC").AsInteger());
        write.ExecSQL();
    }
}

void TCashBookSender::LinkMarking(db::Transaction& transaction)
{
    db::Query read(company_, transaction,
                   "SELECT REC,SWKREC,LINKKUB,LINKKEY,RESERVE1 FROM SIWAKE "
                   "WHERE (DELFLG=0) AND (LINKKUB=0) AND (TAISHAKU=1) AND "
                   "((KCODE=:KCODE OR R_KCODE=:R_KCODE) OR (LINKREC>0))");
    read.ParamByName("KCODE").SetString(cashAccount_);
    read.ParamByName("R_KCODE").SetString(cashAccount_);
    db::Query write(company_, transaction, "UPDATE SIWAKE SET LINKKEY=:LINKKEY,LINKKUB=:LINKKUB WHERE SWKREC=:SWKREC");
    // Unlike FullMarking there is no cash test for each row: a line admitted only by its LINKREC
    // is linked like a cash line.
    for (read.Open(); !read.Eof(); read.Next()) {
        write.ParamByName("LINKKEY").SetString(std::to_string(read.FieldByName("REC").AsInteger()));
        write.ParamByName("LINKKUB").SetInteger(10);
        write.ParamByName("SWKREC").SetInteger(read.FieldByName("SWKREC").AsInteger());
        write.ExecSQL();
    }
}
