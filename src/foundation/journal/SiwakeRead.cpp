/*
 * Reads journal entries and a facility's account table from the database into TSiwakeWrite.
 * GetSiwake loads one entry by REC from the current year, a past year's view or SIWAKE_VIEW, and
 * FillFromRow copies its columns, both sides through ReadSide. KamokuSearch finds one balance key
 * and leaves it in Found; GetKamokuArray loads every key of a facility into KamokuArray and builds
 * KamokuIndex, which points each account code at its first row. Each database step runs inside Run
 * under a label naming the method, and SetSisetu records the facility before reloading its table.
 */
#include "foundation/journal/SiwakeWrite.h"

#include "foundation/data/AccInf.h"
#include "foundation/text/StringUtils.h"
#include "foundation/text/VersionUtils.h"

#include <algorithm>

namespace {

// Upper bound applied to each of the four searched codes.
constexpr std::size_t MaxCodeLength = 6;

// The columns of the account search; the sub-account's REC is the second
// REC of the row.
constexpr std::size_t SubAccountRecColumn = 25;

std::string KamokuColumns()
{
    // The rate-kind columns are appended last, so they never move column 25.
    std::string sql =
        "SELECT SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE,SI.SNAME,KM.KCODE,KM.USERCODE,KM.REC,KM.GROUPM1,KM.GROUPM2,"
        "KM.KNAME,KM.BLDAC,KM.DAC,KM.DELFLG,KM.TAX_LCODE,KM.TAX_RCODE,KM.FUN_LCODE,KM.FUN_RCODE,KM.HOJOSW,KM.BPFLG,"
        "KM.KEIHKUBU,KM.EXT1_A4,KM.EXT1_A3,KM.EXT1_KS,HM.HNAME,HM.REC,HM.TAX_LCODE AS H_TAX_LCODE,"
        "HM.TAX_RCODE AS H_TAX_RCODE,BU.BNAME";
    // The tax-rate kinds of accounts and sub-accounts came with 11.1.0.
    if (VersionAtLeast(VersionToText(AccInf.DataVersion), "11.1.0"))
        sql += ",KM.ZEIRITUKBN,HM.ZEIRITUKBN AS H_ZEIRITUKBN";
    // The inner joins drop any KAMOKU_SZ row whose facility, department, account or sub-account
    // has no master row; the text ends with a newline so callers can append their WHERE clause.
    return sql +
           "\nFROM KAMOKU_SZ SZ\n"
           "INNER JOIN SISETUMST SI ON (SZ.SCODE = SI.SCODE)\n"
           "INNER JOIN BUMONMST  BU ON (SZ.BCODE = BU.BCODE)\n"
           "INNER JOIN KAMOKUMST KM ON (SZ.KCODE = KM.KCODE)\n"
           "INNER JOIN HOJOMST   HM ON (SZ.KCODE = HM.KCODE AND SZ.HCODE=HM.HCODE)\n";
}

// " " (or nothing) stands for "no sub-account" and "no department".
bool IsNoCode(const std::string& code)
{
    return code.find_first_not_of(' ') == std::string::npos;
}

// Linear search over the open query's columns by name.
bool HasColumn(const db::Query& q, const std::string& name)
{
    for (std::size_t i = 0; i < q.FieldCount(); ++i)
        if (q.FieldByIndex(i).Name() == name)
            return true;
    return false;
}

// The current row of the account search.
TFoundKamoku ReadKamoku(const db::Query& q)
{
    // Testing the open result set rather than the data version keeps this reading in step with
    // whatever KamokuColumns selected.
    const bool rateKinds = HasColumn(q, "H_ZEIRITUKBN");
    auto text = [&](const char* name) { return q.FieldByName(name).AsString(); };
    auto number = [&](const char* name) { return q.FieldByName(name).AsInteger(); };
    TFoundKamoku found;
    found.SCODE = text("SCODE");
    found.SNAME = text("SNAME");
    TKMKREC& k = found.Kamoku;
    k.KCODE = text("KCODE");
    k.USERCODE = text("USERCODE");
    k.REC = number("REC");
    k.GROUPM1 = text("GROUPM1");
    k.GROUPM2 = text("GROUPM2");
    k.KNAME = text("KNAME");
    k.BLDAC = number("BLDAC");
    k.TAISHAKU = number("DAC");
    k.DELFLG = number("DELFLG");
    k.TAX_LCODE = number("TAX_LCODE");
    k.TAX_RCODE = number("TAX_RCODE");
    k.FUN_LCODE = number("FUN_LCODE");
    k.FUN_RCODE = number("FUN_RCODE");
    k.HOJOSW = TrimZen(text("HOJOSW"));
    k.BSPL = text("BPFLG");
    k.KEIHKUBU = TrimZen(text("KEIHKUBU"));
    k.EXT1_KS = number("EXT1_KS");
    k.EXT1_A4 = number("EXT1_A4");
    k.EXT1_A3 = number("EXT1_A3");
    THOJREC& h = found.Hojo;
    // The sub-account carries its account's KCODE, not the USERCODE.
    h.KCODE = k.KCODE;
    h.HCODE = text("HCODE");
    h.HNAME = text("HNAME");
    h.REC = q.FieldByIndex(SubAccountRecColumn).AsInteger();
    h.TAX_LCODE = number("H_TAX_LCODE");
    h.TAX_RCODE = number("H_TAX_RCODE");
    if (rateKinds) {
        k.ZEIRITUKBN = number("ZEIRITUKBN");
        h.ZEIRITUKBN = number("H_ZEIRITUKBN");
    }
    found.Bumon.BCODE = text("BCODE");
    found.Bumon.BNAME = text("BNAME");
    return found;
}

// Past years 1 and 2 read their views and ignore useView. The explicit join fills the approval
// columns with constants (NULL, 0, '') and names the credit side's account code R_USERCODE, so
// FillFromRow finds the same column names in every case.
std::string ReadStatement(std::int32_t kakoNendo, bool useView)
{
    if (kakoNendo == 1)
        return "SELECT * FROM KAKOSIWAKE1_VIEW WHERE REC=:REC";
    if (kakoNendo == 2)
        return "SELECT * FROM KAKOSIWAKE2_VIEW WHERE REC=:REC";
    if (useView)
        return "SELECT * FROM SIWAKE_VIEW WHERE REC=:REC";
    return "SELECT S.REC,S.SWKREC,S.SWKNO,S.DELFLG,S.TAISHAKU,S.HIZUKE,S.MNUM,S.KESSAN,S.DNUM,S.SNUM,S.SDAYNUM,"
           "S.MDAYNUM,S.SCODE,S.SITREC,"
           "S.KGROUP,K1.USERCODE,S.HCODE,S.BCODE,S.KNAME,S.HNAME,S.BNAME,S.TAXCODE,S.TAXUH,S.TAXDC,S.NUK,S.ZEI,"
           "S.RIT,S.SIKIN,"
           "S.R_KGROUP,K2.USERCODE AS R_USERCODE,S.R_HCODE,S.R_BCODE,S.R_KNAME,S.R_HNAME,S.R_BNAME,S.R_TAXCODE,"
           "S.R_TAXUH,S.R_TAXDC,S.R_NUK,S.R_ZEI,S.R_RIT,S.R_SIKIN,"
           "S.KINGAKU,S.ZEIGAKU,S.ZEIRITUNO,S.AUTCALCU,S.TAXCALCU,S.OLDRATE,S.TEKCODE,S.TEKTEXT,S.TORCODE,"
           "S.TORTEXT,S.FUSEN1,S.FUSEN2,S.FUSEN3,S.FUSEN4,S.FUSEN5,S.CTIME,S.COMMENT,S.AO_COMMENT,S.LINKKEY,"
           "S.LINKKUB,S.LINKREC,S.LOCALFLG,S.RESERVE1,S.RESERVE2,S.RTIME,S.OPCODE,"
           "NULL AS SHONIN_HIZUKE,0 AS SHONIN_OPCODE, '' AS SHONIN_NAME\n"
           "FROM SIWAKE S\n"
           "INNER JOIN KAMOKUMST K1 ON (S.KCODE = K1.KCODE)\n"
           "INNER JOIN KAMOKUMST K2 ON (S.R_KCODE = K2.KCODE)\n"
           "WHERE S.REC=:REC";
}

// p is the column prefix, "" for the debit side and "R_" for the credit side; side.KCODE is filled
// from the USERCODE column.
void ReadSide(const db::Query& q, const std::string& p, TSwkBalance& side, std::int32_t rateCode)
{
    auto field = [&](const char* name) { return q.FieldByName(p + name); };
    side.KGROUP = field("KGROUP").AsString();
    side.KCODE = field("USERCODE").AsString();
    side.HCODE = field("HCODE").AsString();
    side.BCODE = field("BCODE").AsString();
    side.KNAME = field("KNAME").AsString();
    side.HNAME = field("HNAME").AsString();
    side.BNAME = field("BNAME").AsString();
    side.TAXCODE = field("TAXCODE").AsInteger();
    side.TAXUH = field("TAXUH").AsInteger();
    side.TAXDC = field("TAXDC").AsInteger();
    side.NUK = field("NUK").AsCurrency();
    side.ZEI = field("ZEI").AsCurrency();
    side.RIT = field("RIT").AsCurrency();
    side.SIKIN = field("SIKIN").AsInteger();
    // Both sides take the entry's OLDRATE as their rate code.
    side.RateCode = rateCode;
}

}  // namespace

void TSiwakeWrite::GetSiwake(TSWKREC& rec, std::int32_t REC, bool useView)
{
    // Reset first, so a REC with no row leaves rec as InitSwkRec set it.
    InitSwkRec(rec, 0, Date());
    Run("TSiwakeWrite.GetSiwake", false, [&] {
        // KakoNendo chooses the year's source; useView only matters for the current year.
        db::Query& q = Statement(ReadStatement(KakoNendo, useView));
        q.ParamByName("REC").SetInteger(REC);
        q.Open();
        // A REC that is not found raises nothing here; rec keeps its reset values.
        if (!q.Eof())
            FillFromRow(rec, q);
    });
}

void TSiwakeWrite::FillFromRow(TSWKREC& rec, const db::Query& q)
{
    auto number = [&](const char* name) { return q.FieldByName(name).AsInteger(); };
    auto text = [&](const char* name) { return q.FieldByName(name).AsString(); };
    auto time = [&](const char* name) { return q.FieldByName(name).AsDateTime(); };
    rec.REC = number("REC");
    rec.SITREC = number("SITREC");
    rec.SWKREC = number("SWKREC");
    rec.SWKNO = number("SWKNO");
    rec.DELFLG = number("DELFLG");
    rec.TAISHAKU = number("TAISHAKU");
    rec.HIZUKE = time("HIZUKE");
    rec.MNUM = number("MNUM");
    rec.KESSAN = number("KESSAN");
    rec.SDAYNUM = number("SDAYNUM");
    rec.MDAYNUM = number("MDAYNUM");
    rec.DNUM = number("DNUM");
    rec.SNUM = number("SNUM");
    rec.SCODE = text("SCODE");
    rec.OLDRATE = number("OLDRATE");
    // The debit side reads unprefixed columns, the credit side the "R_" ones.
    ReadSide(q, "", rec.Debit, rec.OLDRATE);
    ReadSide(q, "R_", rec.Credit, rec.OLDRATE);
    rec.KINGAKU = q.FieldByName("KINGAKU").AsCurrency();
    rec.ZEIGAKU = q.FieldByName("ZEIGAKU").AsCurrency();
    rec.ZEIRITUNO = number("ZEIRITUNO");
    rec.AUTCALCU = number("AUTCALCU");
    rec.TAXCALCU = number("TAXCALCU");
    rec.TEKCODE = number("TEKCODE");
    rec.TEKTEXT = text("TEKTEXT");
    rec.TORCODE = number("TORCODE");
    rec.TORTEXT = text("TORTEXT");
    rec.FUSEN1 = number("FUSEN1");
    rec.FUSEN2 = number("FUSEN2");
    rec.FUSEN3 = number("FUSEN3");
    rec.FUSEN4 = number("FUSEN4");
    rec.FUSEN5 = number("FUSEN5");
    rec.CTIME = time("CTIME");
    rec.COMMENT = text("COMMENT");
    rec.AO_COMMENT = text("AO_COMMENT");
    rec.LINKKEY = text("LINKKEY");
    rec.LINKKUB = number("LINKKUB");
    rec.LINKREC = number("LINKREC");
    rec.LOCALFLG = number("LOCALFLG");
    rec.Reserve1 = number("RESERVE1");
    rec.Reserve2 = number("RESERVE2");
    rec.RTIME = time("RTIME");
    rec.OPCODE = number("OPCODE");
    rec.SHONIN_HIZUKE = time("SHONIN_HIZUKE");
    rec.SHONIN_OPCODE = number("SHONIN_OPCODE");
    rec.SHONIN_NAME = text("SHONIN_NAME");
}

bool TSiwakeWrite::KamokuSearch(const std::string& scode, const std::string& bcode, const std::string& hcode,
                                const std::string& usercode)
{
    bool found = false;
    // found starts false and only the search inside Run can set it.
    Run("TSiwakeWrite.KamokuSearch", false, [&] { found = SearchInTransaction(scode, bcode, hcode, usercode); });
    return found;
}

bool TSiwakeWrite::SearchInTransaction(const std::string& scode, const std::string& bcode, const std::string& hcode,
                                       const std::string& usercode)
{
    // An empty sub-account code is searched as " ", which stands for no sub-account.
    const std::string h = hcode.empty() ? " " : hcode;
    const auto keepSearched = [&] {
        Found.SCODE = scode;
        Found.Bumon.BCODE = bcode;
        Found.Hojo.HCODE = h;
        Found.Kamoku.USERCODE = usercode;
    };
    // Found is cleared and the searched codes written before any early return; ReadKamoku below
    // overwrites them, so keepSearched runs again afterwards and Found ends with the codes as
    // searched, an empty hcode shown as " ".
    Found = TFoundKamoku{};
    keepSearched();
    // No code of the chart is longer: such a code cannot be found.
    if (scode.size() > MaxCodeLength || bcode.size() > MaxCodeLength || h.size() > MaxCodeLength ||
        usercode.size() > MaxCodeLength)
        return false;
    // An empty bcode drops the department condition, so any department's row can match; there is
    // no ORDER BY, so which one comes back is not fixed.
    db::Query& q = Statement(KamokuColumns() +
                             (bcode.empty() ? "WHERE SZ.SCODE=:SCODE AND KM.USERCODE=:USERCODE AND SZ.HCODE=:HCODE"
                                            : "WHERE SZ.SCODE=:SCODE AND KM.USERCODE=:USERCODE AND SZ.HCODE=:HCODE "
                                              "AND SZ.BCODE=:BCODE"));
    q.ParamByName("SCODE").SetString(scode);
    q.ParamByName("USERCODE").SetString(usercode);
    q.ParamByName("HCODE").SetString(h);
    if (!bcode.empty())
        q.ParamByName("BCODE").SetString(bcode);
    q.Open();
    const bool found = !q.Eof();
    if (found) {
        Found = ReadKamoku(q);
        keepSearched();
    }
    q.Close();
    return found;
}

bool TSiwakeWrite::GetKamokuArray(const std::string& scode)
{
    Run("TSiwakeWrite.GetKamokuArray", false, [&] {
        // Counts first so the table can be reserved and capped at that count.
        db::Query& counted = Statement(
            "SELECT COUNT(SZ.SCODE) AS RECCNT FROM KAMOKU_SZ SZ\n"
            "INNER JOIN SISETUMST SI ON (SZ.SCODE = SI.SCODE)\n"
            "INNER JOIN BUMONMST  BU ON (SZ.BCODE = BU.BCODE)\n"
            "INNER JOIN KAMOKUMST KM ON (SZ.KCODE = KM.KCODE)\n"
            "INNER JOIN HOJOMST   HM ON (SZ.KCODE = HM.KCODE AND SZ.HCODE=HM.HCODE)\n"
            "WHERE SZ.SCODE=:SCODE");
        counted.ParamByName("SCODE").SetString(scode);
        counted.Open();
        // A negative count is taken as 0.
        const auto count = static_cast<std::size_t>(std::max(0, counted.FieldByName("RECCNT").AsInteger()));
        counted.Close();
        KamokuArray.clear();
        KamokuIndex.clear();
        KamokuArray.reserve(count);
        db::Query& q =
            Statement(KamokuColumns() + "WHERE SZ.SCODE=:SCODE\nORDER BY SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE");
        q.ParamByName("SCODE").SetString(scode);
        // Rows another writer adds after the count are left for the next
        // read: the table holds what was counted.
        for (q.Open(); !q.Eof() && KamokuArray.size() < count; q.Next()) {
            TFoundKamoku row = ReadKamoku(q);
            KamokuArray.push_back(TKamokuRec{row.Kamoku, row.Hojo, row.Bumon, 0, 0});
        }
        q.Close();
        // first is the index of the current account's first row; flags from every row of the
        // account are set on that row.
        std::size_t first = 0;
        for (std::size_t t = 0; t < KamokuArray.size(); ++t) {
            // An account starts wherever USERCODE differs from its run's first row, so grouping
            // relies on an account's rows being adjacent in the query's order. Example: three rows
            // of USERCODE 100 at 0 to 2 with HCODE " ", "01", " " add "100=0" to KamokuIndex and
            // set HasSubAccounts on row 0.
            if (t == 0 || KamokuArray[t].Kamoku.USERCODE != KamokuArray[first].Kamoku.USERCODE) {
                first = t;
                KamokuIndex.push_back(KamokuArray[t].Kamoku.USERCODE + "=" + std::to_string(t));
            }
            if (!IsNoCode(KamokuArray[t].Hojo.HCODE))
                KamokuArray[first].HasSubAccounts = 1;
            if (!IsNoCode(KamokuArray[t].Bumon.BCODE))
                KamokuArray[first].HasDepartments = 1;
        }
        // KamokuCount equals the rows read, at most the counted number.
        KamokuCount = static_cast<std::int32_t>(KamokuArray.size());
    });
    // Answers true whatever the read found.
    return true;
}

void TSiwakeWrite::SetSisetu(const std::string& scode)
{
    // SisetuCode is set before the reload and stays set even when the facility has no rows.
    SisetuCode = scode;
    GetKamokuArray(scode);
}
