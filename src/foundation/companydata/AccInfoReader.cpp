/*
 * Fills the global AccInf from the open company database. fnGetAccInfo resets AccInf and installs
 * the tax context, then runs ReadAccInfo inside one joined IBTransactionDAT transaction.
 * ReadAccInfo reads the ACCDEF1 row, then derives the chart flag, calendar and system accounts,
 * then the typed settings from GetAccReg, the data version and the data password, each step
 * relying on fields stored by earlier ones. Any failure is reported and AccInf is reset to empty,
 * so no half-read state survives. The smaller lookups (SetSystemCode, GetKamokuUserCode,
 * GetTusinId, fnGetAccTotalName) join the same transaction and can also be called on their own.
 */
#include "foundation/companydata/AccInfoReader.h"

#include "calctables/AccountCodeTables.h"
#include "calctables/FiscalDates.h"
#include "calctables/TaxContext.h"
#include "calctables/TaxRates.h"
#include "foundation/data/AccInf.h"
#include "foundation/companydata/AccInfoLoader.h"
#include "foundation/stores/AccRegStore.h"
#include "foundation/companydata/CashFlowItems.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/EraText.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/text/PasswordScramble.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"

#include "platform/AsciiText.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Transaction.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <variant>

namespace {

const char* const BasicGroup = "基本設定";
const char* const LoadFailed = "基本情報の取得に失敗しました。\r";

// A null query from CreateAccQuery becomes an exception, so callers never dereference null.
std::unique_ptr<db::Query> CompanyQuery()
{
    auto query = CreateAccQuery("ACCDAT", false);
    if (!query)
        throw std::runtime_error("no data module");
    return query;
}

// ---------------------------------------------------------------------------
// The settings row

template <typename T>
struct Column {
    // Pairs a column name with a pointer to the TACCINF member it fills, so each table below is
    // read by a single loop through info.*field.
    const char* name;
    T TACCINF::*field;
};

// Read as strings and without checking first whether the row has the column, unlike
// OptionalIntColumns.
constexpr Column<std::string> TextColumns[] = {
    {"ENTTEXT", &TACCINF::ENTTEXT},
    {"SERIAL", &TACCINF::SERIAL},
    {"SCODE1", &TACCINF::SCODE1},
    {"SCODE2", &TACCINF::SCODE2},
    {"SKANA", &TACCINF::SKANA},
    {"SHOUGOU", &TACCINF::SHOUGOU},
    {"POST", &TACCINF::POST},
    {"ADD1", &TACCINF::ADD1},
    {"ADD2", &TACCINF::ADD2},
    {"TEL", &TACCINF::TEL},
    {"AO_ADD1", &TACCINF::AO_ADD1},
    {"AO_ADD2", &TACCINF::AO_ADD2},
    {"AO_KANA", &TACCINF::AO_KANA},
    {"AO_SIMEI", &TACCINF::AO_SIMEI},
    {"AO_GYOUSHU", &TACCINF::AO_GYOUSHU},
    {"AO_YAGO", &TACCINF::AO_YAGO},
    {"AO_KANYU", &TACCINF::AO_KANYU},
    {"AO_TEL", &TACCINF::AO_TEL},
    {"AO_SHOKUGYO1", &TACCINF::AO_SHOKUGYO1},
    {"AO_SHOKUGYO2", &TACCINF::AO_SHOKUGYO2},
    {"MAIL", &TACCINF::MAIL},
    {"GENGOU_NAME", &TACCINF::GENGOU_NAME},
    {"YAKUMEI1", &TACCINF::YAKUMEI1},
    {"YAKUMEI2", &TACCINF::YAKUMEI2},
    {"YAKUMEI3", &TACCINF::YAKUMEI3},
    {"GENKA_HWORD1", &TACCINF::GENKA_HWORD1},
    {"GENKA_HWORD2", &TACCINF::GENKA_HWORD2},
    {"GENKA_HWORD3", &TACCINF::GENKA_HWORD3},
    {"GENKA_HWORD4", &TACCINF::GENKA_HWORD4},
    {"GENKA_HWORD5", &TACCINF::GENKA_HWORD5},
    {"PASWORD", &TACCINF::PASWORD},
    {"FUMEI_KCODE", &TACCINF::FUMEI_KCODE},
};

// Read as integers, also without checking first whether the column is present.
constexpr Column<std::int32_t> IntColumns[] = {
    {"GROUPID", &TACCINF::GROUPID},
    {"TANTOU", &TACCINF::TANTOU},
    {"GYOUSHU", &TACCINF::GYOUSHU},
    {"DATATYPE", &TACCINF::DATATYPE},
    {"CODETYPE", &TACCINF::CODETYPE},
    {"NENDO", &TACCINF::NENDO},
    {"SIME", &TACCINF::SIME},
    {"KAISINO", &TACCINF::KAISINO},
    {"GENGOU_FLG", &TACCINF::GENGOU_FLG},
    {"GENGOU_HOSEI", &TACCINF::GENGOU_HOSEI},
    {"CALCU", &TACCINF::CALCU},
    {"TAXU_HASUU", &TACCINF::TAXU_HASUU},
    {"TAXH_HASUU", &TACCINF::TAXH_HASUU},
    {"TAXDEFUH", &TACCINF::TAXDEFUH},
    {"TAXKANNI", &TACCINF::TAXKANNI},
    {"TAXJIGYOU", &TACCINF::TAXJIGYOU},
    {"GENKAPRINT", &TACCINF::GENKAPRINT},
    {"KANSA_LOCK", &TACCINF::KANSA_LOCK},
    {"TEGATADICSW", &TACCINF::TEGATADICSW},
    {"CASHFLOWSW", &TACCINF::CASHFLOWSW},
    {"SDAI_HASUU1", &TACCINF::SDAI_HASUU1},
    {"SDAI_HASUU2", &TACCINF::SDAI_HASUU2},
    {"CONVERT", &TACCINF::CONVERT},
    {"SHOUHYOU", &TACCINF::SHOUHYOU},
    {"SITEN", &TACCINF::SITEN},
    {"BUMON", &TACCINF::BUMON},
    {"DATALOCK", &TACCINF::DATALOCK},
    {"GENKA_USE", &TACCINF::GENKA_USE},
};

constexpr Column<TDateTime> DateColumns[] = {
    {"ZZKISHU", &TACCINF::zzKISHU},
    {"ZKISHU", &TACCINF::zKISHU},
    {"KISHU", &TACCINF::KISHU},
    {"KIMATU", &TACCINF::KIMATU},
    {"KAISI", &TACCINF::KAISI},
    {"CHG_DAYS1", &TACCINF::CHG_DAYS1},
    {"CHG_DAYS2", &TACCINF::CHG_DAYS2},
    {"CHG_DAYS3", &TACCINF::CHG_DAYS3},
    {"CHG_DAYS4", &TACCINF::CHG_DAYS4},
    {"CHG_DAYS5", &TACCINF::CHG_DAYS5},
    {"KANSA_FIXDATE", &TACCINF::KANSA_FIXDATE},
    {"KANSA_DATE", &TACCINF::KANSA_DATE},
};

constexpr Column<double> RateColumns[] = {
    {"OLD_TAX_RATE1", &TACCINF::OLD_TAX_RATE1}, {"OLD_TAX_RATE2", &TACCINF::OLD_TAX_RATE2},
    {"OLD_TAX_RATE3", &TACCINF::OLD_TAX_RATE3}, {"OLD_TAX_RATE4", &TACCINF::OLD_TAX_RATE4},
    {"OLD_TAX_RATE5", &TACCINF::OLD_TAX_RATE5}, {"NEW_TAX_RATE1", &TACCINF::NEW_TAX_RATE1},
    {"NEW_TAX_RATE2", &TACCINF::NEW_TAX_RATE2}, {"NEW_TAX_RATE3", &TACCINF::NEW_TAX_RATE3},
    {"NEW_TAX_RATE4", &TACCINF::NEW_TAX_RATE4}, {"NEW_TAX_RATE5", &TACCINF::NEW_TAX_RATE5},
};

// Columns that older data lacks; each keeps its empty value then.
constexpr Column<std::int32_t> OptionalIntColumns[] = {
    {"KESSAN_KIKAN", &TACCINF::KESSAN_KIKAN},       {"CASHFLOW_KIKAN1", &TACCINF::CASHFLOW_KIKAN1},
    {"CASHFLOW_KIKAN2", &TACCINF::CASHFLOW_KIKAN2}, {"SDAI_HASUU3", &TACCINF::SDAI_HASUU3},
    {"CLOUD_LINE", &TACCINF::CLOUD_LINE},           {"READ_ONLY", &TACCINF::READ_ONLY},
};

// Uses DM's shared IBQACC1 query and replaces whatever SQL it held. A table with no rows throws;
// with several rows, only the first is read.
void ReadSettingsRow(TACCINF& info)
{
    db::Query& query = DM->IBQACC1;
    query.SetSQL("SELECT * FROM ACCDEF1");
    query.Open();
    // Closed before throwing, so the shared query is not left open for its next user.
    if (query.Eof()) {
        query.Close();
        throw std::runtime_error("基本設定(ACCDEF1)のレコードが見つかりませんでした。");
    }
    // The row's column names are collected in upper case, so has() can tell which optional columns
    // this data's schema carries; the names in the tables above are upper case to match.
    std::set<std::string> present;
    for (std::size_t i = 0; i < query.FieldCount(); ++i)
        present.insert(ascii::Upper(query.FieldByIndex(i).Name()));
    const auto has = [&](const char* name) { return present.count(name) > 0; };

    for (const auto& c : TextColumns)
        info.*c.field = query.FieldByName(c.name).AsString();
    for (const auto& c : IntColumns)
        info.*c.field = query.FieldByName(c.name).AsInteger();
    for (const auto& c : DateColumns)
        info.*c.field = query.FieldByName(c.name).AsDateTime();
    for (const auto& c : RateColumns)
        info.*c.field = query.FieldByName(c.name).AsDouble();
    // A column that older data lacks leaves the member at the value TACCINF{} gave it, since
    // fnGetAccInfo clears AccInf before this runs.
    for (const auto& c : OptionalIntColumns) {
        if (has(c.name))
            info.*c.field = query.FieldByName(c.name).AsInteger();
    }
    if (has("GENKA_HWORD6"))
        info.GENKA_HWORD6 = query.FieldByName("GENKA_HWORD6").AsString();
    if (has("WEB_HOLDER"))
        info.WEB_HOLDER = query.FieldByName("WEB_HOLDER").AsString();
    if (has("CLOUD_TIME"))
        info.CLOUD_TIME = query.FieldByName("CLOUD_TIME").AsDateTime();
    // All three year slots start at TAXDEFUH, and KURIKOSI1 and KURIKOSI2, where present, override
    // slots 1 and 2; slot 0 stays TAXDEFUH. Example: TAXDEFUH 1 and KURIKOSI2 3, with no
    // KURIKOSI1, give {1, 1, 3}.
    info.YearTaxModes = {info.TAXDEFUH, info.TAXDEFUH, info.TAXDEFUH};
    if (has("KURIKOSI1"))
        info.YearTaxModes[1] = query.FieldByName("KURIKOSI1").AsInteger();
    if (has("KURIKOSI2"))
        info.YearTaxModes[2] = query.FieldByName("KURIKOSI2").AsInteger();
    query.Close();
}

// ---------------------------------------------------------------------------
// Typed settings

std::int32_t RegInt(const char* group, const char* key, const char* defaultText)
{
    // GetAccReg fills a variant; std::get throws std::bad_variant_access when the variant holds
    // any other alternative than the one asked for.
    AccRegValue value;
    GetAccReg(group, key, "整数", defaultText, value);
    return std::get<std::int32_t>(value);
}

std::string RegText(const char* group, const char* key, const char* defaultText)
{
    AccRegValue value;
    GetAccReg(group, key, "文字", defaultText, value);
    return std::get<std::string>(value);
}

TDateTime RegDate(const char* key)
{
    // Dates always come from BasicGroup with default text "0".
    AccRegValue value;
    GetAccReg(BasicGroup, key, "日付", "0", value);
    return std::get<AccRegDate>(value).value;
}

std::uint8_t RegBool(const char* key, const char* defaultText)
{
    // Collapses the stored flag to 1 or 0 for TACCINF's byte-sized switches.
    AccRegValue value;
    GetAccReg(BasicGroup, key, "論理", defaultText, value);
    return std::get<bool>(value) ? 1 : 0;
}

// A text the string cipher protects; an empty result when it does not
// decode.
std::string Decoded(const std::string& text, std::int32_t length)
{
    // Empty text comes back empty without calling the cipher.
    if (text.empty())
        return text;
    std::string plain;
    CipherDecodeText(text, DataPasswordKey, length, plain);
    return plain;
}

void ReadTypedSettings(TACCINF& info)
{
    // Of these reads, only the 合算データ区分 one has its failure caught. Every other failure propagates
    // to fnGetAccInfo and fails the whole load.
    info.PastDetailImport = RegInt(BasicGroup, "過去明細取り込み", "0");
    // Any std::exception from this one read, a type mismatch included, gives 0 instead of failing
    // the load.
    try {
        info.GassanKind = static_cast<std::uint8_t>(RegInt(BasicGroup, "合算データ区分", "0"));
    } catch (const std::exception&) {
        info.GassanKind = 0;
    }
    info.GassanCount = RegInt(BasicGroup, "合算データ数", "0");
    RegInt(BasicGroup, "一括税抜処理", "0");
    info.BulkTaxExclusion = 0;
    info.AccountCodeDigits = static_cast<std::uint8_t>(RegInt(BasicGroup, "科目コード桁数", "0"));
    info.SubAccountCodeDigits = static_cast<std::uint8_t>(RegInt(BasicGroup, "補助コード桁数", "0"));
    info.DepartmentCodeDigits = static_cast<std::uint8_t>(RegInt(BasicGroup, "部門コード桁数", "0"));
    // Read so that a new version's settings exist; nothing here uses them.
    RegInt("減価償却設定", "250%定率法で償却する経過措置", "0");
    RegInt("減価償却設定", "200%定率法で償却する経過措置", "0");
    info.PrintPeriodUse = RegInt(BasicGroup, "印刷用期間使用区分", "0");
    info.PrintPeriodStart = RegDate("印刷用期間（期首）");
    info.PrintPeriodEnd = RegDate("印刷用期間（期末）");
    info.IndividualCostUse = RegInt(BasicGroup, "個別原価使用区分", "0");
    info.IndividualCostName = RegText(BasicGroup, "個別原価別名", "個別原価");
    info.IndividualCostCodeDigits = static_cast<std::uint8_t>(RegInt(BasicGroup, "個別原価コード桁数", "0"));
    info.MyNumberUse = RegInt(BasicGroup, "＃USE", "0");
    info.MyNumberKey = RegText(BasicGroup, "＃KEY", "");
    info.MyNumberValue = RegText(BasicGroup, "＃VALUE", "");
    info.CloudKind = RegInt("通信設定", "クラウド区分", "0");
    // An empty stored text reads as one blank: no protected text then.
    info.MyNumberKey = Decoded(std::string(ascii::TrimBlanks(info.MyNumberKey)), 8);
    // The value is decoded at its own trimmed length, while the key uses a fixed length of 8.
    const std::string value(ascii::TrimBlanks(info.MyNumberValue));
    info.MyNumberValue = Decoded(value, static_cast<std::int32_t>(value.size()));
}

// The data password: "データパスワード" up to version 6, the scrambled
// "データパスワードV2" from version 7 on.
std::string ReadDataPassword(const TACCINF& info)
{
    // The version comes from DataVersion, so this must run after NewestDataVersion has filled it.
    if (info.DataVersion.MAJOR <= 6)
        return TrimZen(RegText(BasicGroup, "データパスワード", ""));
    const std::string scrambled = TrimZen(RegText(BasicGroup, "データパスワードV2", ""));
    // An empty V2 text means no password and is returned without decoding.
    if (scrambled.empty())
        return scrambled;
    TEasyEncodeInfo decode;
    decode.Key = std::string(DataPasswordKey);
    decode.TargetLen = DataPasswordLength;
    decode.PlainLen = DataPasswordLength;
    decode.CodeText = scrambled;
    // Taking an unreadable password for "none" would open protected data
    // without asking for it.
    if (!EasyDecode(decode))
        throw std::runtime_error("データパスワードを復元できませんでした。データを開くことはできません。");
    return decode.PlainText;
}

// ---------------------------------------------------------------------------
// Calendar and accounts

void FillCalendar(TACCINF& info)
{
    // Uses KISHU, KIMATU, KAISI, SIME and KAISINO from the settings row, so it runs after
    // ReadSettingsRow.
    info.OpeningPeriodIndex = MonthToPeriodIndex(info.KAISINO);
    info.YearEndPeriod = DateToPeriodNo(info.SIME, 0, info.KISHU, info.KIMATU, info.KIMATU);
    info.OpeningMonthOffset = MonthsBetween(info.SIME, info.KISHU, info.KAISI);
    info.YearMonths = MonthsBetween(info.SIME, info.KISHU, info.KIMATU);

    // Index 0 is the current year, 1 the previous year and 2 the year before that. A zero zKISHU
    // or zzKISHU is derived by stepping back 12 months: a KISHU in month 4 of year Y, with both
    // zero, gives previous in month 4 of Y-1 and before in month 4 of Y-2.
    const TDateTime previous = info.zKISHU != 0 ? info.zKISHU : IncMonthClamped(-12, info.KISHU);
    const TDateTime before = info.zzKISHU != 0 ? info.zzKISHU : IncMonthClamped(-12, previous);
    info.YearStarts = {info.KISHU, previous, before};
    // Each earlier year ends the day before the following one starts, so only the current year's
    // end is the stored KIMATU.
    info.YearEnds = {info.KIMATU, AddDays(-1, info.KISHU), AddDays(-1, previous)};
    // Books open on KAISI in the current year, but on the year start in the two earlier years.
    info.BookOpenDates = {info.KAISI, previous, before};
}

void FillSystemAccounts(TACCINF& info)
{
    // Slots 0-4 are filled for every data type. Slots 5-7 are filled only for DATATYPE 2, and
    // slots 8-11 only when MedicalChart is 1, so this must run after SetChartFlag.
    const char* const always[] = {"現金", "仮払消費税", "仮受消費税", "諸口", "繰越利益剰余金"};
    for (int slot = 0; slot < 5; ++slot)
        SetSystemCode(always[slot], info.SystemCodes[slot], info.SystemUserCodes[slot]);
    if (info.DATATYPE == 1) {
        const char* const notes[] = {"受取手形", "割引手形", "裏書手形"};
        for (int i = 0; i < 3; ++i)
            SetSystemCode(notes[i], info.NoteAccountCodes[i], info.NoteAccountUserCodes[i]);
    }
    if (info.DATATYPE == 2) {
        const char* const owner[] = {"事業主貸", "事業主借", "元入金"};
        for (int i = 0; i < 3; ++i)
            SetSystemCode(owner[i], info.SystemCodes[5 + i], info.SystemUserCodes[5 + i]);
    }
    // Slot 4 is looked up again under another account name. SetSystemCode clears both outputs
    // first, so a name that is not found leaves slot 4 empty rather than keeping the earlier
    // result.
    if (info.MedicalChart == 1) {
        SetSystemCode("前期繰越利益", info.SystemCodes[4], info.SystemUserCodes[4]);
        const char* const medical[] = {"給料", "賞与", "賞与引当金繰入額", "退職給付費用"};
        for (int i = 0; i < 4; ++i)
            SetSystemCode(medical[i], info.SystemCodes[8 + i], info.SystemUserCodes[8 + i]);
    }
    // A blank FUMEI_KCODE gives an empty user code without a query.
    info.FumeiUserCode = GetKamokuUserCode(info.FUMEI_KCODE);
    info.SystemCodesLoaded = 1;
}

std::int32_t CountDepartments()
{
    auto query = CompanyQuery();
    // Only departments with a non-empty code are counted.
    query->SetSQL("SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST\r\nWHERE BCODE<>''");
    query->Open();
    const std::int32_t count = query->FieldByName("RECCNT").AsInteger();
    query->Close();
    return count;
}

TVersionNumbers NewestDataVersion()
{
    auto query = CompanyQuery();
    // The highest MAJOR wins, then MINOR1, then MINOR2, so 7.0.9 ranks below 7.1.0. An empty
    // ACCVERSION leaves the version as default construction made it.
    query->SetSQL("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\r\nORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
    query->Open();
    TVersionNumbers version;
    if (!query->Eof()) {
        version.MAJOR = query->FieldByName("MAJOR").AsInteger();
        version.MINOR1 = query->FieldByName("MINOR1").AsInteger();
        version.MINOR2 = query->FieldByName("MINOR2").AsInteger();
    }
    query->Close();
    return version;
}

bool SameDay(TDateTime a, TDateTime b)
{
    // Equal when both values floor to the same whole number: 45000.25 and 45000.9 match, while
    // 45000.9 and 45001.0 do not.
    return std::floor(a) == std::floor(b);
}

void ReadAccInfo()
{
    // The order matters here. SetChartFlag stores the MedicalChart that FillSystemAccounts reads,
    // FillCalendar fills the YearEnds used for YearEnd, and NewestDataVersion must come before
    // ReadDataPassword.
    TACCINF& info = AccInf;
    ReadSettingsRow(info);
    // Both names throw for a data or code type this program does not handle, which aborts the
    // whole load before anything else is derived.
    info.DataTypeText = DataTypeName(info.DATATYPE);
    info.CodeTypeText = CodeTypeName(info.DATATYPE, info.CODETYPE, false);

    const char* const totals[] = {"5880", "5580", "5680", "5780", "5790"};
    for (int i = 0; i < 5; ++i)
        info.TotalNames[i] = fnGetAccTotalName(totals[i], "PLUSNAME");
    info.TotalName5688 = fnGetAccTotalName("5688", "PLUSNAME");

    SetChartFlag();
    FillCalendar(info);
    FillSystemAccounts(info);
    // Slot 0 of the communication pair comes from the settings row; GetTusinId(1, 1) fills slot 1
    // from TUSIN_ID row 1.
    info.CommPasswords[0] = info.PASWORD;
    info.CommHolders[0] = info.WEB_HOLDER;
    GetTusinId(1, 1);

    ReadTypedSettings(info);
    // Counted only when BUMON is non-zero; otherwise the count is 0 without a query.
    info.DepartmentCount = info.BUMON != 0 ? CountDepartments() : 0;
    info.DataVersion = NewestDataVersion();
    info.DataPassword = ReadDataPassword(info);

    // Without SITEN the switch is forced to 1; with it, the installation's SystemDef value
    // applies.
    info.FacilitySwitch = info.SITEN == 0 ? 1 : SystemDef.FacilitySwitch;
    // Slots 0-2 come from stored flags with these defaults; slots 3 and 4 are fixed at 1.
    info.TaxRateSwitches = {RegBool("使用税率3%", "FALSE"), RegBool("使用税率5%", "FALSE"),
                            RegBool("使用税率8%", "TRUE"), 1, 1};
    // Built only after DataVersion and TaxRateSwitches are set, since the tax context the rate
    // rules can consult reports both.
    BuildZeiRituList(info.KIMATU);

    // Three ClosingDayDate results, at indexes 2, 5 and 8, which together with YearEnd are the
    // dates KANSA_FIXDATE is compared against below.
    info.QuarterDates = {ClosingDayDate(2, info.SIME, info.KISHU), ClosingDayDate(5, info.SIME, info.KISHU),
                         ClosingDayDate(8, info.SIME, info.KISHU)};
    info.YearEnd = info.YearEnds[0];
    // When KANSA_FIXDATE falls on the year end or on any of the three quarter dates, the default
    // text given to GetAccReg is TRUE; otherwise it is FALSE.
    bool fixedAtClosing = SameDay(info.KANSA_FIXDATE, info.YearEnd);
    for (const TDateTime quarter : info.QuarterDates)
        fixedAtClosing = fixedAtClosing || SameDay(info.KANSA_FIXDATE, quarter);
    info.AuditIncludesSettlement = RegBool("監査処理＿決算仕訳含む", fixedAtClosing ? "TRUE" : "FALSE");
}

// The open data's settings as the tax rules need them.
class AccInfTaxContext final : public ITaxContext {
public:
    TTaxSettings Settings() const override
    {
        // Built afresh from AccInf on each call, so it reflects whatever AccInf holds at that
        // moment, including the empty state after a failed load.
        TTaxSettings s;
        s.TAXKANNI = AccInf.TAXKANNI;
        s.TAXJIGYOU = AccInf.TAXJIGYOU;
        s.TAXU_HASUU = AccInf.TAXU_HASUU;
        s.TAXH_HASUU = AccInf.TAXH_HASUU;
        // Journal sides carry the accounts' user codes.
        s.KaribaraiCode = AccInf.SystemUserCodes[1];
        s.KariukeCode = AccInf.SystemUserCodes[2];
        s.ShokuchiCode = AccInf.SystemUserCodes[3];
        s.TaxRateSwitches = AccInf.TaxRateSwitches;
        s.VersionMajor = AccInf.DataVersion.MAJOR;
        s.VersionMinor1 = AccInf.DataVersion.MINOR1;
        s.VersionMinor2 = AccInf.DataVersion.MINOR2;
        return s;
    }
    std::string DateText(TDateTime date) const override
    {
        std::string text;
        FormatWarekiDate("yyyy/mm/dd", 1, text, date);
        return text;
    }
    void ReportError(const std::string& text) const override { ShowCommaMessage(text, TMsgDlgType::mtError); }
};

const AccInfTaxContext& TaxContextOfAccInf()
{
    // A single static instance whose address SetTaxContext keeps; it lives for the whole program,
    // so that pointer stays valid.
    static const AccInfTaxContext context;
    return context;
}

}  // namespace

bool fnGetAccInfo()
{
    // Cleared first, so a field the row lacks cannot keep a previous company's value.
    AccInf = TACCINF{};
    // The rate table built below follows the data version read here.
    SetTaxContext(&TaxContextOfAccInf());
    try {
        if (!DM)
            throw std::runtime_error("no data module");
        // Every nested lookup joins this same transaction, which is committed only after the whole
        // read succeeds.
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        ReadAccInfo();
        transaction.Commit();
        return true;
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.fnGetAccInfo", LoadFailed);
    } catch (const std::exception& error) {
        ShowErrorMessage(LoadFailed, error.what(), TMsgDlgType::mtError);
    }
    // The scope rolled back what the call stored; nothing of it describes
    // the data any more.
    AccInf = TACCINF{};
    return false;
}

std::string DataTypeName(std::int32_t dataType)
{
    // Only data types 1, 2 and 3 are handled; any other value throws with the value in its
    // message.
    switch (dataType) {
    case 1:
        return "法人";
    case 2:
        return "個人";
    case 3:
        return "医療法人";
    default:
        throw std::runtime_error("このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=" +
                                 std::to_string(dataType) + ")");
    }
}

std::string CodeTypeName(std::int32_t dataType, std::int32_t codeType, bool withKind)
{
    // With withKind, the kind name is joined to the code-type name by "／". Types 1 and 3 have an
    // empty code-type name, so only the kind is returned. Example: dataType 2 with codeType 3
    // gives "個人／クリニック".
    if (withKind) {
        const std::string kind = DataTypeName(dataType);
        const std::string name = CodeTypeName(dataType, codeType, false);
        return name.empty() ? kind : kind + "／" + name;
    }
    const auto codeTypeError = [&] {
        return std::runtime_error("このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=" +
                                  std::to_string(codeType) + ")");
    };
    // Types 1 and 3 accept only code type 1 and have no code-type name of their own.
    if (dataType == 1 || dataType == 3) {
        if (codeType != 1)
            throw codeTypeError();
        return {};
    }
    if (dataType == 2) {
        const char* const names[] = {"一般", "不動産", "クリニック", "農業"};
        if (codeType < 1 || codeType > 4)
            throw codeTypeError();
        return names[codeType - 1];
    }
    // For any other data type, a code type outside 1-4 reports the code-type error first, and an
    // in-range one reaches DataTypeName.
    if (codeType < 1 || codeType > 4)
        throw codeTypeError();
    return DataTypeName(dataType);  // throws the data-type error
}

std::string fnGetAccTotalName(const std::string& group, const std::string& column)
{
    const char* const message = "集計名称の取得に失敗しました。";
    std::string name;
    // A failing query is reported and gives an empty name, yet the transaction is still committed;
    // only a failure of the join or the commit reaches the outer handler. When several rows match,
    // the last one's value is kept.
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        try {
            auto query = CompanyQuery();
            // The column is the caller's own constant, never input.
            query->SetSQL("SELECT " + column + " FROM ACCTOTALNAME\r\nWHERE KGROUP=:KGROUP");
            query->ParamByName("KGROUP").SetString(group);
            for (query->Open(); !query->Eof(); query->Next())
                name = query->FieldByIndex(0).AsString();
            query->Close();
        } catch (const db::FbError& error) {
            HandleIBError(error, "TDM.fnGetAccTotalName", message);
            name.clear();
        } catch (const std::exception& error) {
            ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
            name.clear();
        }
        transaction.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.fnGetAccTotalName", message);
        name.clear();
    }
    return name;
}

std::uint8_t SetChartFlag()
{
    // The medical chart applies only to data type 3 with code type 1. The account-code tables and
    // cash-flow items are set up again on every call to match it.
    AccInf.MedicalChart = AccInf.DATATYPE == 3 && AccInf.CODETYPE == 1 ? 1 : 0;
    SetupAccountCodeTables(AccInf.MedicalChart);
    SetupCashFlowItems(AccInf.MedicalChart);
    return AccInf.MedicalChart;
}

void SetSystemCode(const std::string& accountName, std::string& code, std::string& userCode)
{
    // Both outputs are cleared first, so a name with no ACCDEF2 row, or with no KAMOKUMST row
    // through the inner join, leaves both empty. Database errors are reported and then rethrown,
    // so a load in progress fails.
    code.clear();
    userCode.clear();
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        auto query = CompanyQuery();
        query->SetSQL(
            "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A\r\nINNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE)\r\n"
            "WHERE A.KNAME=:NAME");
        query->ParamByName("NAME").SetString(accountName);
        query->Open();
        if (!query->Eof()) {
            code = query->FieldByName("KCODE").AsString();
            userCode = query->FieldByName("USERCODE").AsString();
        }
        query->Close();
        transaction.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.SetSystemCode", "");
        throw;
    }
}

std::string GetKamokuUserCode(const std::string& code)
{
    // A blank code returns empty without opening a transaction, and an unknown code also gives
    // empty. Database errors propagate to the caller.
    if (ascii::TrimBlanks(code).empty())
        return {};
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = CompanyQuery();
    query->SetSQL("SELECT USERCODE FROM KAMOKUMST\r\nWHERE KCODE=:KCODE");
    query->ParamByName("KCODE").SetString(code);
    query->Open();
    std::string userCode = query->Eof() ? std::string() : query->FieldByName("USERCODE").AsString();
    query->Close();
    transaction.Commit();
    return userCode;
}

void GetTusinId(std::int32_t row, std::int32_t slot)
{
    // slot must index CommPasswords. The slot is cleared first and stays empty when the TUSIN_ID
    // table does not exist; when several rows share REC, the last one wins.
    if (slot < 0 || slot >= static_cast<std::int32_t>(AccInf.CommPasswords.size()))
        throw std::out_of_range("GetTusinId: no communication slot " + std::to_string(slot));
    AccInf.CommPasswords[slot].clear();
    AccInf.CommHolders[slot].clear();
    if (!DM->fnExistence_Table("TUSIN_ID"))
        return;
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = CompanyQuery();
    query->SetSQL("SELECT REC,HOLDER,PASWORD FROM TUSIN_ID\r\nWHERE REC=:REC");
    query->ParamByName("REC").SetInteger(row);
    for (query->Open(); !query->Eof(); query->Next()) {
        AccInf.CommHolders[slot] = query->FieldByName("HOLDER").AsString();
        AccInf.CommPasswords[slot] = query->FieldByName("PASWORD").AsString();
    }
    query->Close();
    transaction.Commit();
}

std::string fnGetDataBaseVer()
{
    const char* const message = "データベースのバージョンの取得に失敗しました。";
    try {
        // Joined, not committed first: the caller's work in progress is
        // the caller's to end.
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        auto query = CompanyQuery();
        // Reads only REC 1, unlike NewestDataVersion, which takes the highest version. A missing
        // row, or any failure after it is reported, gives "0.0.0".
        query->SetSQL("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
        query->Open();
        std::string version = "0.0.0";
        if (!query->Eof())
            version = std::to_string(query->FieldByName("MAJOR").AsInteger()) + "." +
                      std::to_string(query->FieldByName("MINOR1").AsInteger()) + "." +
                      std::to_string(query->FieldByName("MINOR2").AsInteger());
        query->Close();
        transaction.Commit();
        return version;
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.fnGetDataBaseVer", message);
    } catch (const std::exception& error) {
        ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
    }
    return "0.0.0";
}

bool IsKansaLocked(TDateTime date, bool settlementEntry)
{
    const TACCINF& info = AccInf;
    // A zero in any of date, KANSA_DATE, KANSA_FIXDATE or KANSA_LOCK means the date is not locked.
    if (date == 0 || info.KANSA_DATE == 0 || info.KANSA_FIXDATE == 0 || info.KANSA_LOCK == 0)
        return false;
    // A non-zero JIMUSHO or a JOBLEVEL of 9 bypasses the lock, except when ProgramKind is 3.
    if ((SystemDef.JIMUSHO != 0 || SystemDef.JOBLEVEL == 9) && ProgramKind != 3)
        return false;
    const double day = std::floor(date);
    const double fixed = std::floor(info.KANSA_FIXDATE);
    // Days compare by whole number. With the flag, the fix day itself is locked for every entry;
    // without it, only non-settlement entries on that day are locked. Example: fix day 100, date
    // 100.5 and a settlement entry give locked with the flag and open without it.
    if (info.AuditIncludesSettlement != 0)
        return day <= fixed;
    return day < fixed || (day == fixed && !settlementEntry);
}

void InstallAccInfoReader()
{
    // Set here as well, so the tax rules read AccInf even before the first load runs.
    SetTaxContext(&TaxContextOfAccInf());
    // A screen that a menu call opens before any company data is open has
    // nothing to reload: reading would only fail on the closed connection
    // and report that failure to the operator.
    SetAccInfoLoader([] { return DM && DM->IBDatabaseDAT.Connected() && fnGetAccInfo(); });
}
