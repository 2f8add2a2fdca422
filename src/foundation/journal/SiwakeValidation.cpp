/*
 * Decides whether a journal entry may be written and fills in the fields its checks derive.
 * TestSiwake runs Validate inside Run as a reading operation and turns the first Refusal into an
 * error code and message. Validate checks period, audit lock, approval, individual cost code and
 * facility, then each side's accounts (CheckSide) and tax codes (CheckSideTax), then rate, amount
 * and texts, and stops at the first refusal. For an existing entry (REC not 0) the stored side
 * codes and names are read first, so CheckSide can tell changed codes from unchanged ones. The
 * record is changed as each check passes, so a refused record may already hold MNUM, looked-up
 * codes or names.
 */
#include "foundation/journal/SiwakeWrite.h"

#include "calctables/FiscalDates.h"
#include "calctables/TaxCodes.h"
#include "calctables/TaxRates.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/LabelTables.h"
#include "foundation/text/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest amount an entry may carry: 9,999,999,999 yen.
constexpr Currency MaxAmount = 9'999'999'999LL * CurrencyScale;

// True when nothing remains after TrimZen, so a code made only of blanks counts as missing.
bool Blank(const std::string& text)
{
    return TrimZen(text).empty();
}

// Codes compare as the database compares them: trailing blanks do not count.
bool SameCode(const std::string& a, const std::string& b)
{
    // One past the last non-blank; an all-blank or empty string gives npos + 1, which wraps to 0,
    // so it compares as empty. Example: "A  " and "A" both end at 1 and are equal.
    const auto end = [](const std::string& s) { return s.find_last_not_of(' ') + 1; };
    return a.compare(0, end(a), b, 0, end(b)) == 0;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. Example: "abab" with "ab" to "x": the match at 0 gives "xab", the
    // search from 1 finds 1, giving "xx".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

bool TSiwakeWrite::TestSiwake(TSWKREC& rec, std::int32_t& errorCode, std::string& message)
{
    // Both outputs are reset first, so a pass leaves code 0 and an empty message; a database error
    // passes on as an exception with the code still 0.
    errorCode = 0;
    message.clear();
    Run("TSiwakeWrite.TestSiwake", false, [&] {
        if (const auto refusal = Validate(rec)) {
            errorCode = refusal->code;
            message = refusal->message;
        }
    });
    return errorCode == 0;
}

std::optional<TSiwakeWrite::Refusal> TSiwakeWrite::Validate(TSWKREC& rec)
{
    std::optional<SideCodes> storedDebit;
    std::optional<SideCodes> storedCredit;
    // A new entry (REC 0) has no stored codes, so CheckSide takes every name from the masters.
    if (rec.REC != 0) {
        storedDebit = StoredCodes(rec.REC, true);
        storedCredit = StoredCodes(rec.REC, false);
    }

    const TACCINF& info = AccInf;
    int period = DateToPeriodNo(info.SIME, rec.KESSAN, info.KISHU, info.KIMATU, rec.HIZUKE);
    // A settlement entry (KESSAN 1) dated on the last day of the year gets period 16 whatever
    // DateToPeriodNo gave; floor drops the time of day so only the day counts.
    if (rec.KESSAN == 1 && std::floor(rec.HIZUKE) == std::floor(info.KIMATU))
        period = 16;
    // Refusal 1 also covers any date outside KAISI to KIMATU, compared as whole days, even when a
    // period number was found.
    if (period == -1 || std::floor(rec.HIZUKE) < std::floor(info.KAISI) ||
        std::floor(rec.HIZUKE) > std::floor(info.KIMATU))
        return Refusal{1, Text(TSiwakeMessageId::Period)};
    rec.MNUM = period;

    if (info.KANSA_LOCK == 1) {
        // Exempt operators may change already written entries (CTIME above 0) under the audit
        // lock, but the dated lock below holds for everyone.
        const bool exempt = SystemDef.JIMUSHO != 0 || SystemDef.JOBLEVEL == 9;
        if (!exempt && rec.CTIME > 0)
            return Refusal{2, Text(TSiwakeMessageId::Audited)};
        if (IsKansaLocked(rec.HIZUKE, rec.KESSAN == 1))
            return Refusal{3, Text(TSiwakeMessageId::AuditedDate)};
    }

    if (CheckSwitch[6] != 0 && rec.SHONIN_HIZUKE > 0)
        return Refusal{40, Text(TSiwakeMessageId::Approved)};

    if (info.IndividualCostUse == 1 && CheckSwitch[5] != 0 && rec.SNUM != 0) {
        // The index is clamped to the table's last element. Example: a width of 4 turns SNUM 12
        // into "0012", which must match a list entry exactly.
        const int width = CodeWidths[std::min<std::size_t>(info.IndividualCostCodeDigits, CodeWidths.size() - 1)];
        const std::string code = ZeroPadLeft(std::to_string(rec.SNUM), width);
        const auto found = std::find(KobetuGenkaList.begin(), KobetuGenkaList.end(), code);
        // Left for the caller as the found position, or -1; it is only touched when this check
        // runs.
        KobetuGenkaIndex =
            found == KobetuGenkaList.end() ? -1 : static_cast<std::int32_t>(found - KobetuGenkaList.begin());
        if (KobetuGenkaIndex < 0) {
            std::string text = Text(TSiwakeMessageId::CostCode);
            if (!info.IndividualCostName.empty())
                ReplaceAll(text, "個別原価", info.IndividualCostName);
            return Refusal{4, text};
        }
    }

    // With SITEN 1 every entry needs a facility code; data of DATATYPE 3 gets a different term in
    // the message.
    if (info.SITEN == 1 && Blank(rec.SCODE)) {
        std::string text = Text(TSiwakeMessageId::Facility);
        if (info.DATATYPE == 3)
            ReplaceAll(text, "本・支店", "施設");
        return Refusal{5, text};
    }

    // The order fixes which refusal wins: debit accounts (11), debit tax (12 to 16), credit
    // accounts (21), credit tax (22 to 26). A side's tax checks use the codes its CheckSide just
    // completed.
    if (auto refusal = CheckSide(rec, true, storedDebit))
        return refusal;
    if (auto refusal = CheckSideTax(rec, true))
        return refusal;
    if (auto refusal = CheckSide(rec, false, storedCredit))
        return refusal;
    if (auto refusal = CheckSideTax(rec, false))
        return refusal;

    // Two sides that both carry a rate (RIT above 0) must use the same rate code.
    if (rec.Debit.RIT > 0 && rec.Credit.RIT > 0 && rec.Debit.RateCode != rec.Credit.RateCode)
        return Refusal{41, Text(TSiwakeMessageId::RateMismatch)};
    // With no rate on either side OLDRATE follows the date, as in InitSwkRec; the tax checks above
    // already ran with the earlier OLDRATE.
    if (rec.Debit.RIT == 0 && rec.Credit.RIT == 0)
        rec.OLDRATE = ResolveTaxRateCode(0, rec.HIZUKE);

    if (CheckSwitch[3] != 0) {
        // All three amount refusals share code 31. Example: KINGAKU 0 is not negative but is under
        // one yen (CurrencyScale), so AmountMissing.
        if (rec.KINGAKU < 0)
            return Refusal{31, Text(TSiwakeMessageId::AmountNegative)};
        if (rec.KINGAKU < CurrencyScale)
            return Refusal{31, Text(TSiwakeMessageId::AmountMissing)};
        if (rec.KINGAKU > MaxAmount)
            return Refusal{31, Text(TSiwakeMessageId::AmountTooLarge)};
    }

    if (CheckSwitch[4] != 0) {
        // Cleaning runs last, so a refused record keeps its texts as they were.
        rec.TEKTEXT = DelCtrlChars(rec.TEKTEXT);
        rec.TORTEXT = DelCtrlChars(rec.TORTEXT);
    }
    return std::nullopt;
}

std::optional<TSiwakeWrite::SideCodes> TSiwakeWrite::StoredCodes(std::int32_t REC, bool debit)
{
    // One text serves both sides; the prefix picks the debit (none) or credit (R_) columns.
    db::Query& q = Statement(
        "SELECT KCODE,USERCODE,HCODE,BCODE,KNAME,HNAME,BNAME,R_KCODE,R_USERCODE,R_HCODE,R_BCODE,R_KNAME,R_HNAME,"
        "R_BNAME FROM SIWAKE_VIEW\nWHERE REC=:REC");
    q.ParamByName("REC").SetInteger(REC);
    q.Open();
    std::optional<SideCodes> codes;
    if (!q.Eof()) {
        const std::string p = debit ? "" : "R_";
        // The stored KCODE comes from the USERCODE column, the code the record's KCODE holds
        // (CountRows binds it as USERCODE).
        codes = SideCodes{q.FieldByName(p + "USERCODE").AsString(), q.FieldByName(p + "HCODE").AsString(),
                          q.FieldByName(p + "BCODE").AsString(),    q.FieldByName(p + "KNAME").AsString(),
                          q.FieldByName(p + "HNAME").AsString(),    q.FieldByName(p + "BNAME").AsString()};
    }
    q.Close();
    return codes;
}

// The where text must use both :SCODE and :USERCODE; each distinct text is prepared once and
// reused.
std::int32_t TSiwakeWrite::CountRows(const std::string& where, const std::string& scode, const std::string& usercode)
{
    db::Query& q =
        Statement("SELECT COUNT(K.SCODE) FROM KAMOKU_SZ K\nINNER JOIN KAMOKUMST KM ON (K.KCODE=KM.KCODE)\n" + where);
    q.ParamByName("SCODE").SetString(scode);
    q.ParamByName("USERCODE").SetString(usercode);
    q.Open();
    const std::int32_t count = q.FieldByIndex(0).AsInteger();
    q.Close();
    return count;
}

std::optional<TSiwakeWrite::Refusal> TSiwakeWrite::CheckSide(TSWKREC& rec, bool debit,
                                                             const std::optional<SideCodes>& stored)
{
    if (CheckSwitch[1] == 0)
        return std::nullopt;
    TSwkBalance& side = debit ? rec.Debit : rec.Credit;
    const std::int32_t code = debit ? 11 : 21;
    // SearchInTransaction fills Found, from which the side's codes and names are then taken.
    if (!SearchInTransaction(rec.SCODE, side.BCODE, side.HCODE, side.KCODE))
        return Refusal{code, Text(debit ? TSiwakeMessageId::DebitAccount : TSiwakeMessageId::CreditAccount)};
    side.KGROUP = Found.Kamoku.GROUPM1;
    side.SIKIN = debit ? Found.Kamoku.FUN_LCODE : Found.Kamoku.FUN_RCODE;
    side.HCODE = Found.Hojo.HCODE;
    side.BCODE = Found.Bumon.BCODE;
    if (!stored) {
        side.KNAME = Found.Kamoku.KNAME;
        side.HNAME = Found.Hojo.HNAME;
        side.BNAME = Found.Bumon.BNAME;
    } else {
        // A name the user kept for an unchanged code stays; a changed code
        // takes the master's name.
        const bool accountChanged = !SameCode(side.KCODE, stored->KCODE);
        // Only a name equal to the stored one survives. Example: stored KNAME X, record KNAME Y,
        // same KCODE: Y differs, so the master's name is taken.
        if (side.KNAME != stored->KNAME || accountChanged)
            side.KNAME = Found.Kamoku.KNAME;
        if (side.HNAME != stored->HNAME || accountChanged || !SameCode(side.HCODE, stored->HCODE))
            side.HNAME = Found.Hojo.HNAME;
        if (side.BNAME != stored->BNAME || !SameCode(side.BCODE, stored->BCODE))
            side.BNAME = Found.Bumon.BNAME;
    }
    // A blank sub-account is refused when the facility has more than one balance row for the
    // account with a blank department.
    if (Blank(side.HCODE) &&
        CountRows("WHERE (K.SCODE=:SCODE) AND (KM.USERCODE=:USERCODE) AND (K.BCODE=' ')", rec.SCODE, side.KCODE) > 1)
        return Refusal{
            code, Text(debit ? TSiwakeMessageId::DebitSubAccountRequired : TSiwakeMessageId::CreditSubAccountRequired)};
    // A blank department is refused when any balance row of the account has a blank sub-account
    // but a department.
    if (Blank(side.BCODE) &&
        CountRows("WHERE (K.SCODE=:SCODE) AND (KM.USERCODE=:USERCODE) AND (K.HCODE=' ') AND (K.BCODE<>' ')", rec.SCODE,
                  side.KCODE) > 0)
        return Refusal{code, Text(debit ? TSiwakeMessageId::DebitDepartment : TSiwakeMessageId::CreditDepartment)};
    return std::nullopt;
}

std::optional<TSiwakeWrite::Refusal> TSiwakeWrite::CheckSideTax(TSWKREC& rec, bool debit)
{
    if (CheckSwitch[2] == 0)
        return std::nullopt;
    TSwkBalance& side = debit ? rec.Debit : rec.Credit;
    TSwkBalance& other = debit ? rec.Credit : rec.Debit;
    const std::int32_t base = debit ? 12 : 22;
    NormalizeSalesTaxCode(side.TAXCODE);
    TTaxCodeInfo info;
    const bool known = GetTaxCodeInfo(side.TAXCODE, info);
    // Copied even for an unknown code, from whatever GetTaxCodeInfo left in info.
    side.TAXUH = info.TAXUH;
    side.TAXDC = info.TAXDC;
    if (!known)
        return Refusal{base, Text(debit ? TSiwakeMessageId::DebitTaxCode : TSiwakeMessageId::CreditTaxCode)};
    std::string message;
    // Each check fills message itself; the code rises by one per check, so the debit counter check
    // gives 14.
    if (!CheckTaxCodeForAccount(message, side.KCODE, side.TAXCODE))
        return Refusal{base + 1, message};
    if (!CheckTaxCounterCode(message, side.KCODE, other.TAXCODE))
        return Refusal{base + 2, message};
    if (!CheckSundryTaxCode(message, side.KCODE, side.TAXCODE))
        return Refusal{base + 3, message};
    // Refuses on a result of 0, and sees OLDRATE before Validate may reset it.
    if (CheckSpecifiedPurchaseCode(message, side.TAXCODE, rec.OLDRATE, rec.HIZUKE) == 0)
        return Refusal{base + 4, message};
    return std::nullopt;
}
