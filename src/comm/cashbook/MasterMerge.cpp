/*
 * Compares and merges master data between the open company database and a received cash-book
 * database. Each public step runs inside RunImportStep, so a database error is logged with that
 * step's text and raised again. CheckAccountStructure compares the branch and department switches,
 * then the chart of accounts by USERCODE using a key of group, use flag and sub-account switch. It
 * also reads the received version into the session, and MappedGroup, MergeCashOpening and
 * CashBalance branch on that Major; unread, Major keeps its initial value. MergeSubAccounts
 * inserts or updates sub-accounts, MergeCashOpening copies the cash account's opening balances for
 * office data, and CompareCashBalances warns about differing cash balances for cash-book data.
 */
#include "comm/cashbook/MasterMerge.h"

#include "comm/cashbook/ImportSession.h"
#include "foundation/program/ProgramGlobals.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Fills at most four %s in order, with unused arguments empty; any further %s, and a % not
// followed by s, is copied as it stands. Format("(%s ≠ %s)", "A", "B") gives "(A ≠ B)".
std::string Format(const char* pattern, const std::string& a, const std::string& b = {}, const std::string& c = {},
                   const std::string& d = {})
{
    // The patterns hold only %s placeholders; the arguments fill them in order.
    std::string out;
    const std::string* args[] = {&a, &b, &c, &d};
    int next = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && next < 4) {
            out += *args[next++];
            // Steps over the 's' so that the loop's own increment moves past the whole
            // placeholder.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Only ASCII spaces are trimmed, not tabs or full-width spaces; empty or all-space text gives "".
std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // The length spans from the first to the last non-blank character inclusive: "  ab " has first
    // 2 and last 3, so length 2 and "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Only the emptiness test uses the trimmed text; a non-blank name is returned with its surrounding
// spaces.
std::string AccountName(const std::string& name)
{
    return TrimBlanks(name).empty() ? "名称登録なし" : name;
}

// Any value other than 1, unknown ones included, reads as not managing branches.
std::string SitenText(std::int32_t value)
{
    return value == 1 ? "本・支店管理を行う" : "本・支店管理を行わない";
}

// Any value other than 1 or 2 reads as no department management.
std::string BumonText(std::int32_t value)
{
    if (value == 1)
        return "部門管理を行う[損益]";
    if (value == 2)
        return "部門管理を行う[全科目]";
    return "部門管理を行わない";
}

// The group code a received account is compared with: data of major
// version 5 and below filed some accounts under another group.
std::string MappedGroup(const TCashBookImportSession& session, const std::string& group, const std::string& kcode)
{
    // From major version 6 on, the group is compared as stored.
    if (session.Major >= 6)
        return group;
    // With edition flag 0, only account 5601 is remapped, and only for data type 1 or for data
    // type 2 with code type 1 or 3. For example, DataType 2, CodeType 3 and KCODE 5601 compare as
    // group 5685.
    if (EditionFlag == 0) {
        const TCashBookImportFacts& f = session.Facts;
        const bool chart = f.DataType == 1 || (f.DataType == 2 && (f.CodeType == 1 || f.CodeType == 3));
        if (chart && kcode == "5601")
            return "5685";
    } else if (EditionFlag == 1 || EditionFlag == 2) {
        const TCashBookImportFacts& f = session.Facts;
        const bool chart = f.DataType == 1 || (f.DataType == 2 && f.CodeType == 1);
        if (chart && (kcode == "52100" || kcode == "52200" || kcode == "52300"))
            return "5685";
    }
    return group;
}

// One received account row as the structure check needs it. The received side is held in a map
// keyed by usercode.
struct ReceivedAccount {
    std::string usercode;
    std::string name;
    std::int32_t use = 0;
    std::string key;  // group-USE-HOJOSW
};

// Both databases run the same query, so both sides read the same columns. The KCODE order decides
// which row of a repeated USERCODE is kept, because emplace keeps the first.
const char* AccountQuery = "SELECT KCODE,USERCODE,GROUPM0,USE,HOJOSW,KNAME FROM KAMOKUMST ORDER BY KCODE";

}  // namespace

// Returns true only when the step finishes without the -103 abort. On an exception, RunImportStep
// raises it again, so a false return means a logged structural mismatch.
bool CheckAccountStructure(TCashBookImportSession& session)
{
    bool passed = false;
    RunImportStep(session, "「科目体系の整合チェック」に失敗しました。 ", [&] {
        db::Query switches = session.OnReceived("SELECT SITEN,BUMON FROM ACCDEF1 WHERE REC=1");
        // Each REC=1 row is compared and logged on its own. With no such row, the switches are not
        // compared at all.
        for (switches.Open(); !switches.Eof(); switches.Next()) {
            const std::int32_t siten = switches.FieldByName("SITEN").AsInteger();
            const std::int32_t bumon = switches.FieldByName("BUMON").AsInteger();
            if (siten != session.Facts.Siten)
                session.Add(
                    SyoriKindError, -106,
                    Format("(使用データ:%s ≠ 受信データ:%s) 受信データの本・支店管理区分の設定内容に違いがありました。",
                           SitenText(session.Facts.Siten), SitenText(siten)));
            if (bumon != session.Facts.Bumon)
                session.Add(
                    SyoriKindError, -107,
                    Format("(使用データ:%s ≠ 受信データ:%s) 受信データの部門管理区分の設定内容に違いがありました。",
                           BumonText(session.Facts.Bumon), BumonText(bumon)));
        }
        // Read before the accounts so that MappedGroup sees the received major version.
        session.ReadReceivedVersion();

        std::map<std::string, ReceivedAccount> received;  // by USERCODE
        db::Query theirs = session.OnReceived(AccountQuery);
        for (theirs.Open(); !theirs.Eof(); theirs.Next()) {
            ReceivedAccount account;
            account.usercode = theirs.FieldByName("USERCODE").AsString();
            account.name = AccountName(theirs.FieldByName("KNAME").AsString());
            account.use = theirs.FieldByName("USE").AsInteger();
            // Only the received group goes through MappedGroup; the open data's key below uses its
            // group as stored. For example, "5685-1-0" is group 5685, USE 1 and HOJOSW 0.
            account.key =
                MappedGroup(session, theirs.FieldByName("GROUPM0").AsString(), theirs.FieldByName("KCODE").AsString()) +
                "-" + std::to_string(account.use) + "-" + theirs.FieldByName("HOJOSW").AsString();
            received.emplace(account.usercode, account);
        }

        db::Query ours = session.OnCompany(AccountQuery);
        // Only accounts of the open data are checked; received accounts missing here are not
        // reported.
        for (ours.Open(); !ours.Eof(); ours.Next()) {
            const std::string usercode = ours.FieldByName("USERCODE").AsString();
            const std::string name = AccountName(ours.FieldByName("KNAME").AsString());
            const std::int32_t use = ours.FieldByName("USE").AsInteger();
            const auto found = received.find(usercode);
            if (found == received.end()) {
                session.Add(SyoriKindError, -104,
                            Format("(使用データ:%s %s) 科目コードが見つかりません。", usercode, name));
                continue;
            }
            const std::string key = ours.FieldByName("GROUPM0").AsString() + "-" + std::to_string(use) + "-" +
                                    ours.FieldByName("HOJOSW").AsString();
            if (key == found->second.key)
                continue;
            // A cash-book merge tolerates an account used here (use > 0) and unused in the
            // received data, whatever else differs, with warning 101. Every other key difference
            // is error -105.
            if (session.ImportKind == TImportKind::CashBookData && session.MergeMode == TMergeMode::Merge && use > 0 &&
                found->second.use == 0)
                session.Add(
                    SyoriKindWarning, 101,
                    Format("(使用データ:%s %s) 受信データの当科目は[使用しない]に設定されています。", usercode, name));
            else
                session.Add(
                    SyoriKindError, -105,
                    Format("(使用データ:%s %s ≠ 受信データ:%s %s) 受信データの科目の設定内容に違いがありました。",
                           usercode, name, found->second.usercode, found->second.name));
        }

        // Result() gives the first error's code, and the errors in this file carry negative codes.
        // So any mismatch above, or an earlier negative error in the same log, ends the check with
        // -103.
        if (session.Result() < 0) {
            session.Add(
                SyoriKindError, -103,
                session.ImportKind == TImportKind::CashBookData
                    ? "データの設定変更により科目体系に差異が発生しています。マスター送信を行って下さい。"
                    : "データ送信元の設定変更により科目体系に差異が発生しています。データ送信元にご連絡して下さい。");
            // Leaves only the lambda, so passed stays false.
            return;
        }
        passed = true;
    });
    return passed;
}

void MergeSubAccounts(TCashBookImportSession& session)
{
    RunImportStep(session, "「補助科目の取り込み」に失敗しました。 ", [&] {
        // HOJO_INS_MODE is saved, set to 0 for the inserts and restored at the end. If a statement
        // throws, the restore is not reached; the change is part of the company transaction.
        std::int32_t savedMode = 0;
        db::Query mode = session.OnCompany("SELECT HOJO_INS_MODE FROM ACCDEF1 WHERE REC=1");
        // The last REC=1 row wins; with no row, 0 is restored.
        for (mode.Open(); !mode.Eof(); mode.Next())
            savedMode = mode.FieldByName("HOJO_INS_MODE").AsInteger();
        mode.Close();
        session.OnCompany("UPDATE ACCDEF1 SET HOJO_INS_MODE=0 WHERE REC=1").ExecSQL();

        // KCODE-HCODE keys of this data's sub-accounts decide, for each received row, whether it
        // is inserted or updated.
        std::set<std::string> existing;
        db::Query ours = session.OnCompany("SELECT KCODE,HCODE FROM HOJOMST ORDER BY KCODE,HCODE");
        for (ours.Open(); !ours.Eof(); ours.Next())
            existing.insert(ours.FieldByName("KCODE").AsString() + "-" + ours.FieldByName("HCODE").AsString());
        ours.Close();

        db::Query insert = session.OnCompany(
            "INSERT INTO HOJOMST(KCODE,HCODE,HKANA,HNAME,TAX_LCODE,TAX_RCODE,BPFLG,OPCODE) "
            "VALUES(:KCODE,:HCODE,:HKANA,:HNAME,:TAX_LCODE,:TAX_RCODE,:BPFLG,:OPCODE)");
        db::Query update = session.OnCompany(
            "UPDATE HOJOMST SET HKANA=:HKANA,HNAME=:HNAME,TAX_LCODE=:TAX_LCODE,TAX_RCODE=:TAX_RCODE,RTIME=:RTIME,"
            "OPCODE=:OPCODE WHERE (KCODE=:KCODE)AND(HCODE=:HCODE)");
        db::Query facilityRows = session.OnCompany("SELECT OUT_SCODE FROM SP_HOJO_KAMOKUSZ_INS(:SCODE,:KCODE,:HCODE)");
        // The facility procedure is called with the first facility's code, or a single space when
        // the facility list is empty.
        const std::string firstFacility = session.Facilities.Count > 0 ? session.Facilities.GetSitenCode(0) : " ";

        db::Query theirs = session.OnReceived(
            "SELECT KCODE,HCODE,HKANA,HNAME,TAX_LCODE,TAX_RCODE,BPFLG FROM HOJOMST ORDER BY KCODE,HCODE");
        for (theirs.Open(); !theirs.Eof(); theirs.Next()) {
            const std::string kcode = theirs.FieldByName("KCODE").AsString();
            const std::string hcode = theirs.FieldByName("HCODE").AsString();
            const bool isNew = existing.count(kcode + "-" + hcode) == 0;
            // Each of the two prepared statements is reused row by row with its parameters bound
            // again. BPFLG is bound only on insert and RTIME only on update, matching what each
            // statement declares, so an update leaves BPFLG unchanged.
            db::Query& statement = isNew ? insert : update;
            statement.ParamByName("KCODE").SetString(kcode);
            statement.ParamByName("HCODE").SetString(hcode);
            statement.ParamByName("HKANA").SetString(theirs.FieldByName("HKANA").AsString());
            statement.ParamByName("HNAME").SetString(theirs.FieldByName("HNAME").AsString());
            statement.ParamByName("TAX_LCODE").SetInteger(theirs.FieldByName("TAX_LCODE").AsInteger());
            statement.ParamByName("TAX_RCODE").SetInteger(theirs.FieldByName("TAX_RCODE").AsInteger());
            statement.ParamByName("OPCODE").SetInteger(session.Facts.OperatorCode);
            if (isNew)
                statement.ParamByName("BPFLG").SetInteger(theirs.FieldByName("BPFLG").AsInteger());
            else
                statement.ParamByName("RTIME").SetDateTime(Now());
            statement.ExecSQL();
            if (isNew) {
                facilityRows.ParamByName("SCODE").SetString(firstFacility);
                facilityRows.ParamByName("KCODE").SetString(kcode);
                facilityRows.ParamByName("HCODE").SetString(hcode);
                // Opened and closed only to run the procedure; its OUT_SCODE result is not read.
                facilityRows.Open();
                facilityRows.Close();
            }
        }
        // Puts back the mode read at the start, written into the statement as a number.
        session.OnCompany("UPDATE ACCDEF1 SET HOJO_INS_MODE=" + std::to_string(savedMode) + " WHERE REC=1").ExecSQL();
    });
}

void MergeCashOpening(TCashBookImportSession& session)
{
    // Only office data takes these balances; cash-book data returns without logging anything.
    if (session.ImportKind == TImportKind::CashBookData)
        return;
    RunImportStep(session, "「現金科目の開始残高の取り込み」に失敗しました。 ", [&] {
        // Before major version 6, the query reads KAISIZAN as both KISHU_KOMI and KISHU_NUKI.
        const std::string select =
            session.Major < 6
                ? "SELECT SCODE,KCODE,HCODE,BCODE,KAISIZAN,KAISIZAN AS KISHU_KOMI,KAISIZAN AS KISHU_NUKI FROM KAMOKU_SZ "
                : "SELECT SCODE,KCODE,HCODE,BCODE,KAISIZAN,KISHU_KOMI,KISHU_NUKI FROM KAMOKU_SZ ";
        db::Query theirs = session.OnReceived(select + "WHERE KCODE=:KCODE ORDER BY SCODE,KCODE,HCODE,BCODE");
        theirs.ParamByName("KCODE").SetString(session.Facts.CashAccount);
        // Sets KAISIZAN to 0 and writes the two opening columns. A received row with no matching
        // row here updates nothing and is not inserted.
        db::Query update = session.OnCompany(
            "UPDATE KAMOKU_SZ SET KAISIZAN=0,KISHU_KOMI=:KISHU_KOMI,KISHU_NUKI=:KISHU_NUKI "
            "WHERE (SCODE=:SCODE)AND(KCODE=:KCODE)AND(HCODE=:HCODE)AND(BCODE=:BCODE)");
        for (theirs.Open(); !theirs.Eof(); theirs.Next()) {
            update.ParamByName("KISHU_KOMI").SetCurrency(theirs.FieldByName("KISHU_KOMI").AsCurrency());
            update.ParamByName("KISHU_NUKI").SetCurrency(theirs.FieldByName("KISHU_NUKI").AsCurrency());
            for (const char* key : {"SCODE", "KCODE", "HCODE", "BCODE"})
                update.ParamByName(key).SetString(theirs.FieldByName(key).AsString());
            update.ExecSQL();
        }
    });
}

namespace {

// The cash balance of one database: its opening balance by the open data's
// tax mode plus the movement of its period rows.
Currency CashBalance(TCashBookImportSession& session, bool received, std::int32_t dac)
{
    // The same SQL runs against either database; received selects the received side and its
    // transaction.
    auto query = [&](const std::string& sql) { return received ? session.OnReceived(sql) : session.OnCompany(sql); };
    // Received data older than major 6 sums KAISIZAN for both columns; the open data always uses
    // KISHU_KOMI and KISHU_NUKI.
    const std::string opening =
        received && session.Major < 6
            ? "SELECT SUM(KAISIZAN) AS KAISI_KOMIZAN,SUM(KAISIZAN) AS KAISI_NUKIZAN FROM KAMOKU_SZ "
            : "SELECT SUM(KISHU_KOMI) AS KAISI_KOMIZAN,SUM(KISHU_NUKI) AS KAISI_NUKIZAN FROM KAMOKU_SZ ";
    Currency balance = 0;
    db::Query start = query(opening + "WHERE KCODE=:KCODE");
    start.ParamByName("KCODE").SetString(session.Facts.CashAccount);
    start.Open();
    if (!start.Eof()) {
        // TaxDefuh 0 takes the tax-inclusive sum and 1 the tax-exclusive sum; other values keep 0.
        // A NULL sum, as when no row matches, counts as 0.
        if (session.Facts.TaxDefuh == 0)
            balance = start.FieldByName("KAISI_KOMIZAN").OptionalCurrency().value_or(0);
        else if (session.Facts.TaxDefuh == 1)
            balance = start.FieldByName("KAISI_NUKIZAN").OptionalCurrency().value_or(0);
    }
    start.Close();

    // DAC 1 or 4 subtracts the KAS sums from the KAR sums, and 2 or 3 does the reverse. For
    // example, KAR_NUK 1000, KAR_TAX 100, KAS_NUK 300 and KAS_TAX 30 with TaxDefuh 0 and DAC 1
    // give 1100 - 330 = 770.
    const bool debitSide = dac == 1 || dac == 4;
    const bool creditSide = dac == 2 || dac == 3;
    std::string movement;
    if (session.Facts.TaxDefuh == 0 && debitSide)
        movement = "SELECT SUM(KAR_NUK+KAR_TAX)-SUM(KAS_NUK+KAS_TAX) AS ZANDAKA FROM KAMOKU_MS ";
    else if (session.Facts.TaxDefuh == 0 && creditSide)
        movement = "SELECT SUM(KAS_NUK+KAS_TAX)-SUM(KAR_NUK+KAR_TAX) AS ZANDAKA FROM KAMOKU_MS ";
    else if (session.Facts.TaxDefuh == 1 && debitSide)
        movement = "SELECT SUM(KAR_NUK-KAR_IKKATSU)-SUM(KAS_NUK-KAS_IKKATSU) AS ZANDAKA FROM KAMOKU_MS ";
    else if (session.Facts.TaxDefuh == 1 && creditSide)
        movement = "SELECT SUM(KAS_NUK-KAS_IKKATSU)-SUM(KAR_NUK-KAR_IKKATSU) AS ZANDAKA FROM KAMOKU_MS ";
    // Any other combination leaves the bare condition, which the database
    // refuses: the step then fails with its own text.
    db::Query rows = query(movement + "WHERE KCODE=:KCODE");
    rows.ParamByName("KCODE").SetString(session.Facts.CashAccount);
    // The aggregate gives one row, added to the opening balance.
    for (rows.Open(); !rows.Eof(); rows.Next())
        balance += rows.FieldByName("ZANDAKA").OptionalCurrency().value_or(0);
    return balance;
}

}  // namespace

void CompareCashBalances(TCashBookImportSession& session)
{
    // Only cash-book data is compared; office data returns without logging.
    if (session.ImportKind != TImportKind::CashBookData)
        return;
    RunImportStep(session, "「科目残高の比較」に失敗しました。 ", [&] {
        // Takes the open data's DAC for the cash account, and the last row wins. The same DAC and
        // tax mode serve both databases.
        std::int32_t dac = 0;
        db::Query account = session.OnCompany("SELECT DAC FROM KAMOKUMST WHERE KCODE=:KCODE");
        account.ParamByName("KCODE").SetString(session.Facts.CashAccount);
        for (account.Open(); !account.Eof(); account.Next())
            dac = account.FieldByName("DAC").AsInteger();
        account.Close();
        // Both balances use the same rules, so only the stored amounts can differ. A difference is
        // just warning 201, and the step still succeeds.
        if (CashBalance(session, false, dac) != CashBalance(session, true, dac))
            session.Add(SyoriKindWarning, 201,
                        "本データと出納帳データの間で現金残高の違いが発生しました。"
                        "前回のデータ送信後に現金取引の追加・訂正を行っていると残高の違いは発生します。");
    });
}
