/*
 * Merges the received cash journals into the company data in one pass. Run first logs the
 * malformed lines and binds the journal writer to the session's company transaction. It then reads
 * each received cash line, classes it by its deletion flag and RESERVE1, and looks for its local
 * counterpart with FindCounterpart, which tries a primary and then a fallback condition through
 * Lookup. Live lines are written through Fill, Write and RecordLink, after Restore when the
 * counterpart was deleted; deleted lines delete a live counterpart. Queries go through the
 * session: OnReceived for the received data, OnCompany for the company data.
 */
#include "comm/cashbook/CashJournalMerge.h"

#include "calctables/TaxAmounts.h"
#include "comm/cashbook/ImportSession.h"
#include "foundation/text/StringUtils.h"
#include "platform/NumberText.h"

#include <functional>
#include <optional>
#include <string>

namespace {

// What the log says about one line.
struct TSiwakeInfo {
    // The SWKREC of the written or deleted line, shown as the line number in warnings.
    std::int32_t Number = 0;
    std::string Date;
    std::string Counter;
    std::string Description;
    std::string Amount;
};

// The local line found for a received line; all 0 when none.
struct MatchedLine {
    // Set from the matched group's count; every number stays 0 when nothing matched.
    bool found = false;
    std::int32_t REC = 0, SWKNO = 0, LINKREC = 0, DELFLG = 0, RESERVE1 = 0, RESERVE2 = 0;
};

// One received cash line, as the merge reads it.
struct ReceivedLine {
    // RESERVE1 and LINKREC read as 0 when they are null in the received row.
    std::int32_t REC = 0, SWKNO = 0, DELFLG = 0, RESERVE1 = 0, LINKREC = 0;
    std::string SCODE;
};

class CashJournalMerge {
public:
    explicit CashJournalMerge(TCashBookImportSession& session) : s_(session) {}
    void Run();

private:
    MatchedLine Lookup(const std::string& condition, const std::function<void(db::Query&)>& bind);
    MatchedLine FindCounterpart(const ReceivedLine& line, int lineClass);
    bool TakeOver(const MatchedLine& matched, const ReceivedLine& line) const;
    void Fill(TSWKREC& rec, TSiwakeInfo& info, db::Query& row);
    std::int32_t Write(TSWKREC& rec, TSiwakeInfo& info, const MatchedLine& matched, const ReceivedLine& line,
                       std::string& validation);
    void RecordLink(const TSWKREC& rec, const MatchedLine& matched, const ReceivedLine& line);
    void Restore(TSWKREC& rec, const MatchedLine& matched, const ReceivedLine& line);
    void Warn(std::int32_t code, const TSiwakeInfo& info, const std::string& text);
    void RefuseMalformedLines();
    db::Query OnCashLines(const std::string& sql);

    TCashBookImportSession& s_;
};

// Decimal text of an integer, used for LINKKEY values and for the REC lists built into SQL.
std::string AsText(std::int32_t value)
{
    return std::to_string(value);
}

// A query of the received data over the merge's scope (the lines on the
// cash account, and the linked ones), the account bound.
db::Query CashJournalMerge::OnCashLines(const std::string& sql)
{
    // The sql must name the :KCODE and :R_KCODE parameters. Both are bound to the one cash
    // account, so a line counts when either side is that account.
    db::Query query = s_.OnReceived(sql);
    query.ParamByName("KCODE").SetString(s_.Facts.CashAccount);
    query.ParamByName("R_KCODE").SetString(s_.Facts.CashAccount);
    return query;
}

// Lines of the merge's scope whose debit/credit code is not 1 or 2, or
// whose deletion flag is not 0 or 1, fit no class of the merge: passed over
// in silence, the import would end "successful" without them. Each is
// refused in the log, as a line the writer refuses is.
void CashJournalMerge::RefuseMalformedLines()
{
    db::Query lines = OnCashLines(
        "SELECT SWK.HIZUKE,SWK.KINGAKU,SWK.TEKTEXT,SWK.TAISHAKU,SWK.DELFLG FROM SIWAKE SWK "
        "WHERE (SWK.TAISHAKU IS NULL OR SWK.TAISHAKU NOT IN (1,2) OR SWK.DELFLG IS NULL OR SWK.DELFLG NOT IN (0,1)) "
        "AND ((SWK.KCODE=:KCODE OR SWK.R_KCODE=:R_KCODE) OR (SWK.LINKREC>0)) "
        "ORDER BY SWK.HIZUKE,SWK.SWKNO,SWK.REC");
    for (lines.Open(); !lines.Eof(); lines.Next()) {
        // A null code reads "null", so TAISHAKU 3 with a null DELFLG is logged as
        // 貸借区分(3)または削除区分(null).
        const auto code = [&](const char* name) {
            const std::optional<std::int32_t> value = lines.FieldByName(name).OptionalInteger();
            return value ? AsText(*value) : std::string("null");
        };
        std::string description = TrimZen(lines.FieldByName("TEKTEXT").AsString());
        // As in Fill, a description left empty by TrimZen is shown as "－".
        if (description.empty())
            description = "－";
        s_.Add(SyoriKindError, -111,
               "(仕訳番号:-  日付:" + FormatDateTime("yyyy/mm/dd", lines.FieldByName("HIZUKE").AsDateTime()) +
                   " 摘要:" + description + " 金額:" + FormatCurr("#,##0", lines.FieldByName("KINGAKU").AsCurrency()) +
                   ") 貸借区分(" + code("TAISHAKU") + ")または削除区分(" + code("DELFLG") + ")が正しくない仕訳です。");
    }
}

void CashJournalMerge::Run()
{
    RefuseMalformedLines();
    TSiwakeWrite& writer = s_.Writer;
    // The writer works inside the session's company transaction (OwnTransaction 0), so its writes
    // belong to the run's transaction.
    writer.MessageMode = 1;
    writer.OwnTransaction = 0;
    writer.SetSiwakeTransaction(s_.Company, s_.CompanyTransaction);
    // An empty facility code is handed to the writer as a single space.
    std::string facility = s_.Facts.FacilityCode.empty() ? " " : s_.Facts.FacilityCode;
    writer.SetSisetu(facility);

    // The second set of link values lives in SIWAKE2 of the cash-book
    // program's data. Company data made here has the table without rows (or,
    // when older, no table at all): its lines then keep their own link
    // values, so the lines are joined to it only where a row exists.
    db::Query hasSiwake2 = s_.OnReceived("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='SIWAKE2'");
    hasSiwake2.Open();
    const bool withSiwake2 = hasSiwake2.FieldByName("N").AsInteger() > 0;
    hasSiwake2.Close();

    // Without SIWAKE2, the three link columns are supplied as NULL and 0, so Fill keeps the line's
    // own link values. The inner joins to KAMOKUMST leave out any line whose account on either
    // side has no row there. Only TAISHAKU 1 lines are read, so TAISHAKU 2 lines are neither
    // merged nor refused.
    db::Query lines =
        OnCashLines(std::string("SELECT SWK.*,K1.USERCODE AS USERCODE,K2.USERCODE AS R_USERCODE,") +
                    (withSiwake2 ? "SWK2.LINKKEY AS LINKKEY2,SWK2.LINKKUB AS LINKKUB2,SWK2.LINKREC AS LINKREC2 "
                                 : "CAST(NULL AS VARCHAR(20)) AS LINKKEY2,0 AS LINKKUB2,0 AS LINKREC2 ") +
                    "FROM SIWAKE SWK "
                    "INNER JOIN KAMOKUMST K1 ON(SWK.KCODE=K1.KCODE) "
                    "INNER JOIN KAMOKUMST K2 ON(SWK.R_KCODE=K2.KCODE) " +
                    (withSiwake2 ? "LEFT JOIN SIWAKE2 SWK2 ON(SWK.REC=SWK2.REC) " : "") +
                    "WHERE (SWK.DELFLG IN (0,1)) AND (SWK.TAISHAKU=1) AND "
                    "((SWK.KCODE=:KCODE OR SWK.R_KCODE=:R_KCODE) OR (SWK.LINKREC>0)) "
                    "ORDER BY SWK.HIZUKE,SWK.KESSAN,SWK.SWKNO");
    for (lines.Open(); !lines.Eof(); lines.Next()) {
        ReceivedLine line;
        line.REC = lines.FieldByName("REC").AsInteger();
        line.SWKNO = lines.FieldByName("SWKNO").AsInteger();
        line.DELFLG = lines.FieldByName("DELFLG").AsInteger();
        line.RESERVE1 = lines.FieldByName("RESERVE1").OptionalInteger().value_or(0);
        line.LINKREC = lines.FieldByName("LINKREC").OptionalInteger().value_or(0);
        line.SCODE = lines.FieldByName("SCODE").AsString();
        // SetSisetu is called only when the facility changes between consecutive lines. A first
        // line with an empty SCODE differs from the " " set above and triggers a call.
        if (line.SCODE != facility) {
            facility = line.SCODE;
            writer.SetSisetu(facility);
        }

        // Lines with RESERVE1 0 are class 1 when live and class 2 when deleted. Lines with
        // RESERVE1 above 0, which then holds a REC of this data as FullMarking writes it, are
        // class 3 when live and class 4 when deleted. A negative RESERVE1 leaves class 0, and the
        // line is skipped.
        int lineClass = 0;
        if (line.DELFLG == 0 && line.RESERVE1 == 0)
            lineClass = 1;
        else if (line.DELFLG == 1 && line.RESERVE1 == 0)
            lineClass = 2;
        else if (line.DELFLG == 0 && line.RESERVE1 > 0)
            lineClass = 3;
        else if (line.DELFLG == 1 && line.RESERVE1 > 0)
            lineClass = 4;
        if (lineClass == 0)
            continue;

        const MatchedLine matched = FindCounterpart(line, lineClass);
        TSWKREC rec;
        TSiwakeInfo info;
        if (lineClass == 1 || lineClass == 3) {
            // Without a counterpart the record starts empty and PutSiwake inserts it. With one,
            // GetSiwake loads it, so the write overwrites that line.
            writer.InitSwkRec(rec, 0, 0);
            bool localDeleted = false;
            if (matched.found) {
                localDeleted = matched.DELFLG == 1;
                if (!TakeOver(matched, line)) {
                    // Seen before and nothing newer: only the link of an
                    // entry never linked is recorded.
                    if (matched.RESERVE1 == 0) {
                        writer.GetSiwake(rec, matched.REC, false);
                        RecordLink(rec, matched, line);
                    }
                    continue;
                }
                writer.GetSiwake(rec, matched.REC, false);
                // A deleted counterpart is restored and relinked first, so the write that follows
                // lands on a live line.
                if (localDeleted)
                    Restore(rec, matched, line);
            }
            Fill(rec, info, lines);
            std::string validation;
            const std::int32_t result = Write(rec, info, matched, line, validation);
            // After a PutSiwake failure, validation is empty, so the -111 message carries no
            // reason text.
            if (result == 0 && (localDeleted || rec.REC != matched.REC))
                Warn(11, info, "受信データの訂正仕訳が優先されました。");
            else if (result < 0)
                s_.Add(SyoriKindError, -111,
                       "(仕訳番号:-  日付:" + info.Date + " 相手科目:" + info.Counter + " 摘要:" + info.Description +
                           " 金額:" + info.Amount + ") " + validation);
        } else if (matched.found && matched.DELFLG != 1) {
            // Classes 2 and 4 only delete, and only a live counterpart. Fill runs just for the
            // warning's texts, and the link still records the received REC and revision. Without a
            // live counterpart the line is passed over.
            writer.GetSiwake(rec, matched.REC, false);
            Fill(rec, info, lines);
            writer.DeleteSiwake(rec.SWKREC);
            RecordLink(rec, matched, line);
            info.Number = rec.SWKREC;
            Warn(12, info, "受信データの削除仕訳が優先されました。");
        }
    }
}

MatchedLine CashJournalMerge::Lookup(const std::string& condition, const std::function<void(db::Query&)>& bind)
{
    // Several local lines can match (the fallbacks over an entry's lines):
    // the lowest REC is taken, so the choice never rests on the engine.
    db::Query query =
        s_.OnCompany("SELECT COUNT(REC) AS RECCNT,REC,SWKNO,LINKREC,RESERVE1,RESERVE2,DELFLG FROM SIWAKE " + condition +
                     " GROUP BY REC,SWKNO,LINKREC,RESERVE1,RESERVE2,DELFLG ORDER BY REC");
    bind(query);
    query.Open();
    MatchedLine matched;
    // GROUP BY over all selected columns makes each group one distinct row, so every group
    // returned has a RECCNT of at least 1 and Eof alone means no match. Null columns of the match
    // read as 0.
    if (query.Eof())
        return matched;
    matched.found = query.FieldByName("RECCNT").AsInteger() > 0;
    auto value = [&](const char* name) { return query.FieldByName(name).OptionalInteger().value_or(0); };
    matched.REC = value("REC");
    matched.SWKNO = value("SWKNO");
    matched.LINKREC = value("LINKREC");
    matched.DELFLG = value("DELFLG");
    matched.RESERVE1 = value("RESERVE1");
    matched.RESERVE2 = value("RESERVE2");
    return matched;
}

MatchedLine CashJournalMerge::FindCounterpart(const ReceivedLine& line, int lineClass)
{
    if (lineClass == 1 || lineClass == 2) {
        // Classes 1 and 2: a local line that took this received line over keeps its REC in
        // RESERVE1 (see RecordLink).
        MatchedLine matched = Lookup("WHERE (DELFLG IN (0,1)) AND (RESERVE1=:RESERVE1)",
                                     [&](db::Query& q) { q.ParamByName("RESERVE1").SetInteger(line.REC); });
        if (matched.found)
            return matched;
        // Fallback over the received entry. For example, SWKNO 40 with TAISHAKU 1 RECs 101 and 102
        // gives RESERVE1 IN (101,102); when no REC is found the list is -1.
        std::string recs;
        db::Query entry = s_.OnReceived("SELECT REC FROM SIWAKE WHERE (TAISHAKU=1) AND (SWKNO=:SWKNO)");
        entry.ParamByName("SWKNO").SetInteger(line.SWKNO);
        for (entry.Open(); !entry.Eof(); entry.Next())
            recs += (recs.empty() ? "" : ",") + AsText(entry.FieldByName("REC").AsInteger());
        return Lookup("WHERE (DELFLG IN (0,1)) AND (RESERVE1 IN (" + (recs.empty() ? std::string("-1") : recs) + "))",
                      [](db::Query&) {});
    }
    // Classes 3 and 4: the local line the received one came from carries its REC as text in
    // LINKKEY and LINKKUB 10, as the marking set them.
    MatchedLine matched =
        Lookup("WHERE (DELFLG IN (0,1)) AND (LINKKEY=:LINKKEY AND LINKKUB=:LINKKUB)", [&](db::Query& q) {
            q.ParamByName("LINKKEY").SetString(AsText(line.RESERVE1));
            q.ParamByName("LINKKUB").SetInteger(10);
        });
    if (matched.found)
        return matched;
    // Fallback: any TAISHAKU 1 line of the local entry whose SWKNO the local line with REC =
    // RESERVE1 has. The subquery runs on the company data, like the lookup.
    return Lookup("WHERE (DELFLG IN (0,1)) AND (TAISHAKU=1) AND (SWKNO=(SELECT SWKNO FROM SIWAKE WHERE REC=:REC))",
                  [&](db::Query& q) { q.ParamByName("REC").SetInteger(line.RESERVE1); });
}

bool CashJournalMerge::TakeOver(const MatchedLine& matched, const ReceivedLine& line) const
{
    // A received line without a revision never overwrites. For example, RESERVE2 3 here and
    // LINKREC 5 received takes over, while 5 and 5 does not. A zero RESERVE1 on either side takes
    // over whenever LINKREC is above 0.
    if (line.LINKREC <= 0)
        return false;
    if (matched.RESERVE1 == 0 || line.RESERVE1 == 0)
        return true;
    return matched.RESERVE2 < line.LINKREC;
}

void CashJournalMerge::Fill(TSWKREC& rec, TSiwakeInfo& info, db::Query& row)
{
    auto text = [&](const char* name) { return row.FieldByName(name).AsString(); };
    auto integer = [&](const char* name) { return row.FieldByName(name).OptionalInteger().value_or(0); };
    rec.HIZUKE = row.FieldByName("HIZUKE").AsDateTime();
    rec.MNUM = 0;
    rec.KESSAN = integer("KESSAN");
    rec.DNUM = integer("DNUM");
    rec.SNUM = integer("SNUM");
    rec.SCODE = text("SCODE");
    const std::int32_t oldRate = integer("OLDRATE");
    // Each side takes the account's USERCODE, joined from the received KAMOKUMST, as its KCODE. It
    // also clears the names and zeroes the computed amounts, and the rate code is the line's
    // OLDRATE.
    auto side = [&](TSwkBalance& b, const std::string& prefix, const char* usercode) {
        b.KGROUP = text((prefix + "KGROUP").c_str());
        b.KCODE = text(usercode);
        b.HCODE = text((prefix + "HCODE").c_str());
        b.BCODE = text((prefix + "BCODE").c_str());
        b.KNAME.clear();
        b.HNAME.clear();
        b.BNAME.clear();
        b.TAXCODE = integer((prefix + "TAXCODE").c_str());
        b.NUK = 0;
        b.ZEI = 0;
        b.RIT = 0;
        b.SIKIN = 0;
        b.RateCode = oldRate;
    };
    side(rec.Debit, "", "USERCODE");
    side(rec.Credit, "R_", "R_USERCODE");
    rec.KINGAKU = row.FieldByName("KINGAKU").AsCurrency();
    rec.ZEIGAKU = row.FieldByName("ZEIGAKU").AsCurrency();
    rec.ZEIRITUNO = integer("ZEIRITUNO");
    rec.AUTCALCU = integer("AUTCALCU");
    rec.TAXCALCU = integer("TAXCALCU");
    rec.OLDRATE = oldRate;
    rec.TEKCODE = 0;
    rec.TORCODE = 0;
    rec.TEKTEXT = text("TEKTEXT");
    rec.TORTEXT = text("TORTEXT");
    rec.FUSEN1 = integer("FUSEN1");
    rec.FUSEN2 = integer("FUSEN2");
    rec.COMMENT = text("COMMENT");
    rec.AO_COMMENT = text("AO_COMMENT");
    // Only link kinds 12, 13 and 14 of SIWAKE2 replace the link values. Otherwise the record keeps
    // those from InitSwkRec or from the loaded counterpart.
    const std::int32_t linkKind = integer("LINKKUB2");
    if (linkKind == 12 || linkKind == 13 || linkKind == 14) {
        rec.LINKKEY = text("LINKKEY2");
        rec.LINKKUB = linkKind;
        rec.LINKREC = integer("LINKREC2");
    }
    rec.RTIME = Now();
    rec.OPCODE = s_.Facts.OperatorCode;

    info.Date = FormatDateTime("yyyy/mm/dd", rec.HIZUKE);
    // The counter account is the side that is not the cash account; a line with neither side cash
    // shows KNAME.
    info.Counter = text("KCODE") != s_.Facts.CashAccount ? text("KNAME") : text("R_KNAME");
    info.Description = TrimZen(rec.TEKTEXT);
    if (info.Description.empty())
        info.Description = "－";
    info.Amount = FormatCurr("#,##0", rec.KINGAKU);
}

std::int32_t CashJournalMerge::Write(TSWKREC& rec, TSiwakeInfo& info, const MatchedLine& matched,
                                     const ReceivedLine& line, std::string& validation)
{
    std::int32_t code = 0;
    // A test failure returns -1 with the writer's reason in validation and writes nothing.
    if (!s_.Writer.TestSiwake(rec, code, validation))
        return -1;
    CalcEntryTax(rec);
    // When neither side has a rate after CalcEntryTax, TAXCALCU is set to 2.
    if (rec.Debit.RIT == 0 && rec.Credit.RIT == 0)
        rec.TAXCALCU = 2;
    rec.LOCALFLG = 10;
    const std::int32_t result = s_.Writer.PutSiwake(rec);
    if (result < 0) {
        validation.clear();
        return result;
    }
    // The link is recorded only after a successful PutSiwake, once rec carries its SWKREC.
    RecordLink(rec, matched, line);
    info.Number = rec.SWKREC;
    return result;
}

void CashJournalMerge::RecordLink(const TSWKREC& rec, const MatchedLine& matched, const ReceivedLine& line)
{
    db::Query link = s_.OnCompany("UPDATE SIWAKE SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2 WHERE (SWKREC=:SWKREC)");
    // RESERVE1 keeps the counterpart's value when it had one above 0; otherwise it takes the
    // received REC. RESERVE2 takes the received revision, which the next TakeOver compares
    // against. For example, a new line from received REC 880 with LINKREC 2 gets RESERVE1 880 and
    // RESERVE2 2.
    link.ParamByName("RESERVE1").SetInteger(matched.found && rec.Reserve1 > 0 ? rec.Reserve1 : line.REC);
    link.ParamByName("RESERVE2").SetInteger(line.LINKREC);
    link.ParamByName("SWKREC").SetInteger(rec.SWKREC);
    link.ExecSQL();
}

void CashJournalMerge::Restore(TSWKREC& rec, const MatchedLine& matched, const ReceivedLine& line)
{
    // The undeleted line is relinked to the received RESERVE1 with LINKKUB 10; for a class-1 line
    // RESERVE1 is 0, so the key is "0". Then rec is reloaded, so the write starts from the
    // restored line.
    s_.Writer.RestoreSiwake(rec.SWKREC);
    db::Query relink = s_.OnCompany("UPDATE SIWAKE SET LINKKEY=:LINKKEY,LINKKUB=:LINKKUB WHERE (SWKREC=:SWKREC)");
    relink.ParamByName("LINKKEY").SetString(AsText(line.RESERVE1));
    relink.ParamByName("LINKKUB").SetInteger(10);
    relink.ParamByName("SWKREC").SetInteger(rec.SWKREC);
    relink.ExecSQL();
    s_.Writer.GetSiwake(rec, matched.REC, false);
}

void CashJournalMerge::Warn(std::int32_t code, const TSiwakeInfo& info, const std::string& text)
{
    // Warnings carry the written SWKREC as 仕訳番号, whereas the -111 errors show "-".
    s_.Add(SyoriKindWarning, code,
           "(仕訳番号:" + AsText(info.Number) + " 日付:" + info.Date + " 相手科目:" + info.Counter +
               " 摘要:" + info.Description + " 金額:" + info.Amount + ") " + text);
}

}  // namespace

void MergeCashJournals(TCashBookImportSession& session)
{
    // Each call runs a fresh merge through RunImportStep, with the step's failure text.
    RunImportStep(session, "「現金仕訳の取り込み」に失敗しました。 ", [&] { CashJournalMerge(session).Run(); });
}
