/*
 * Loads the medical-corporation trial balance into a BalanceTable and prepares it for the range
 * calculation. LoadTrialBalanceMedicalThen clears the table and hands RunTrialBalanceLoad one step
 * whose order matters. SetupTotals writes total rows 1 to 53 from ACCTOTALNAME and may replace the
 * request's business kind. ReadScope then reads accounts from position 61 through a stored
 * procedure chosen by layout and scope, binding that kind. The settlement statements roll up
 * periods 0 to 16, and the sort and ReadMedicalTotalNames come last. Every helper shares
 * load.Query, setting its SQL and closing it before the next one uses it.
 */
#include "calc/engine/medical/MedicalTrialBalanceLoad.h"
#include "calc/engine/core/BusinessKinds.h"

#include "calc/engine/core/LoadSnapshot.h"
#include "calc/engine/medical/MedicalRangeCalculation.h"
#include "calc/engine/medical/MedicalTotals.h"
#include "calc/engine/accumulation/TrialBalanceAccumulation.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRecord.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/text/StringUtils.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Blank after leading and trailing blanks and control characters go.
bool Blank(const std::string& text)
{
    // Every character at or below the space counts as blank, so an empty code is blank as well.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void HideKey(TTrialBalanceContext& load, int position)
{
    // A position without a row is left alone; KeyShown treats LastOrderKey as the hidden mark.
    if (load.Table.HasRow(position))
        load.Table.OrderEntry(position).Key = LastOrderKey;
}

bool KeyShown(TTrialBalanceContext& load, int position)
{
    return load.Table.HasRow(position) && load.Table.OrderEntry(position).Key != LastOrderKey;
}

// The business kind of a facility; 0 when it has no row.
std::int32_t FacilityKind(TTrialBalanceContext& load)
{
    db::Query& q = *load.Query;
    q.SetSQL("SELECT MB_JIGYOU FROM SISETUMST WHERE SCODE=:SCODE");
    q.ParamByName("SCODE").SetString(load.Request.SCODE);
    q.Open();
    // With no row in SISETUMST the result is 0, which SetupTotals then writes into the request as
    // its business kind.
    const std::int32_t kind = q.Eof() ? 0 : q.FieldByName("MB_JIGYOU").AsInteger();
    q.Close();
    return kind;
}

// Whether any facility (of the group SCODE when grouped) has the kind.
bool KindInUse(TTrialBalanceContext& load, std::int32_t kind, bool grouped)
{
    db::Query& q = *load.Query;
    // In the grouped case SCODE carries a group code of SISETUGROUPLIST, and only that group's
    // facilities are counted.
    if (grouped) {
        q.SetSQL(
            "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:KIND AND (SCODE IN ( SELECT G.SCODE FROM "
            "SISETUGROUPLIST G WHERE G.GCODE=:GCODE ))");
        q.ParamByName("GCODE").SetString(load.Request.SCODE);
    } else {
        q.SetSQL("SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:KIND");
    }
    q.ParamByName("KIND").SetInteger(kind);
    q.Open();
    // An empty result and a zero count both read as not in use.
    const bool used = !q.Eof() && q.FieldByName("COUNT").AsInteger() > 0;
    q.Close();
    return used;
}

// The keys of the kind totals 26, 28, 30, 31 follow the facilities' kinds;
// their sum 32 is shown only beside at least two of them.
void KindTotalKeys(TTrialBalanceContext& load, bool grouped)
{
    static constexpr std::pair<int, std::int32_t> kinds[] = {{26, 8}, {28, 4}, {30, 2}, {31, 1}};
    int shown = 0;
    // A position counts only when its row exists and its key is not hidden. With kinds 8 and 1 in
    // use and 4 and 2 not, 28 and 30 are hidden, two are shown and 32 stays; with only kind 8 in
    // use, 32 is hidden too.
    for (const auto& [position, kind] : kinds) {
        if (!KindInUse(load, kind, grouped))
            HideKey(load, position);
        if (KeyShown(load, position))
            ++shown;
    }
    if (shown < 2)
        HideKey(load, 32);
}

// The departments of the group BCODE that belong to the facility SCODE.
void ListFacilityGroupDepartments(TTrialBalanceContext& load)
{
    load.Departments = FacilityGroupDepartments(*load.Query, load.Request.BCODE, load.Request.SCODE);
}

void SetupMedicalTotalRows(TTrialBalanceContext& load, std::int32_t kind, TStatementKind selector, bool hide)
{
    // A facility kind selects its own bit; any other kind selects WholeCorporation, whose query
    // tests bit 16.
    const int bit = businesskind::IsFacilityKind(kind) ? kind : businesskind::WholeCorporation;
    const bool corporationKind = load.Company().FoundationKind;
    const bool fund = load.Company().HasFund;
    const bool allKinds = businesskind::IsAllKinds(kind);
    db::Query& q = *load.Query;
    // The bit is one of five fixed values, never text from input.
    q.SetSQL(bit == businesskind::WholeCorporation
                 ? std::string("SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( MB_JIGYOU,16 ) ORDER BY KGROUP")
                 : "SELECT * FROM ACCTOTALNAME WHERE " + std::to_string(bit) + "=BIN_AND( MB_JIGYOU, " +
                       std::to_string(bit) + " ) ORDER BY KGROUP");
    // Records come in KGROUP order, so when two records share an ARRAYNUM the one with the later
    // KGROUP wins.
    for (q.Open(); !q.Eof(); q.Next()) {
        const int p = q.FieldByName("ARRAYNUM").AsInteger();
        // A record that names no total position must not overwrite an
        // account row.
        if (p < 1 || p > MedicalLastTotal || !load.Table.HasRow(p))
            continue;
        TBALANCE& row = load.Table.Row(p);
        const std::string group = q.FieldByName("KGROUP").AsString();
        // All four group codes take KGROUP, so the total compares by it on either side and
        // ForEachAccountInTotal sees it as GROUPM1.
        row.KMK.GROUPM1 = row.KMK.GROUPM2 = row.KMK.GroupCode3 = row.KMK.GroupCode4 = group;
        row.KMK.KCODE.clear();
        row.KMK.KNAME = q.FieldByName("PLUSNAME").AsString();
        const auto keskubun = static_cast<TStatementKind>(q.FieldByName("KESKUBUN").AsInteger());
        // A record of another statement kind still sets the row's codes and name, but gets no
        // BSPL, no order entry and no renaming.
        if (keskubun == TStatementKind::Common || keskubun == selector) {
            // This is a string comparison: a code below "4000" is a balance-sheet total, and
            // "4000" and above are profit-and-loss totals.
            row.KMK.BSPL = group < "4000" ? "B" : "P";
            if (load.Table.HasRow(p))
                load.Table.OrderEntry(p) = TQSORT{group, p};
            // For all kinds, 医業 becomes 事業 and 臨時 becomes 特別 in every name except group 4180's,
            // and 4480 gets a name of its own.
            if (allKinds && group != "4180") {
                ReplaceAll(row.KMK.KNAME, "医業", "事業");
                ReplaceAll(row.KMK.KNAME, "臨時", "特別");
                if (group == "4480")
                    row.KMK.KNAME = "その他事業収益合計";
            }
        }
        // These names apply whatever the statement kind; 3180 reads 基金合計 only for a company not of
        // the foundation kind that has a fund.
        if (group == "3180")
            row.KMK.KNAME = corporationKind ? "出資金合計" : fund ? "基金合計" : "出資金合計";
        else if (group == "3800")
            row.KMK.KNAME = "純資産の部合計";
        else if (group == "3900")
            row.KMK.KNAME = "負債純資産の部合計";
        else if (group == "1108")
            row.KMK.KNAME = "現金及び預金";
    }
    q.Close();
    // Under the monthly selector, total 1's key is hidden.
    if (selector == TStatementKind::Monthly)
        HideKey(load, 1);
    // These codes are set after the read. Total 39 changes only GROUPM1 and keeps its record's
    // third code, so on the second side it still ends at that code while the next total starts
    // after 6780.
    static constexpr std::pair<int, const char*> fixedCodes[] = {{18, "3460"}, {32, "4800"}, {39, "6780"}};
    for (const auto& [p, code] : fixedCodes) {
        if (!load.Table.HasRow(p))
            continue;
        TKMKREC& k = load.Table.Row(p).KMK;
        k.GROUPM1 = code;
        if (p != 39)
            k.GroupCode3 = code;
    }
    // An empty GROUPM1 makes ForEachAccountInTotal skip totals 46 to 53; the loop stops at the
    // first position without a row.
    if (hide) {
        for (int p = 46; p <= 53 && load.Table.HasRow(p); ++p) {
            HideKey(load, p);
            TKMKREC& k = load.Table.Row(p).KMK;
            k.GROUPM1.clear();
            k.GROUPM2.clear();
            k.KNAME.clear();
        }
    }
}

// Reads one result into the rows from position 61 on; the last position.
int ReadMedicalRows(TTrialBalanceContext& load)
{
    const bool corporationKind = load.Company().FoundationKind;
    const bool fund = load.Company().HasFund;
    const TBusinessKindSide side = MedicalSide(load.Request.BusinessKind);
    db::Query& q = *load.Query;
    // Each call starts again at 61, and an empty result returns 60.
    int position = FirstAccountRowMedical - 1;
    q.Open();
    std::optional<TTrialBalanceColumns> columns;
    while (!q.Eof()) {
        // The column lookup is built from the first record only, and only when the result has one.
        if (!columns)
            columns.emplace(q);
        ++position;
        // Position High stays free; an account beyond it would be lost, and
        // a trial balance without it would be wrong.
        if (position >= load.Table.Last())
            throw TTrialBalanceError("科目数が集計できる上限（" +
                                     std::to_string(load.Table.Last() - FirstAccountRowMedical) +
                                     "科目）を超えています。");
        TBALANCE& row = load.Table.Row(position);
        TKMKREC& k = row.KMK;
        // Settlement layouts group by GROUPM3. Other layouts take the M or R columns by side, and
        // an invalid business kind reads no group codes at all.
        if (load.Request.Layout == TBalanceLayout::Settlement ||
            load.Request.Layout == TBalanceLayout::SettlementStatements) {
            k.GROUPM1 = k.GROUPM2 = k.GroupCode3 = k.GroupCode4 = q.FieldByName("GROUPM3").AsString();
        } else if (ValidBusinessKind(load.Request.BusinessKind)) {
            const char* first = side == TBusinessKindSide::Main ? "GROUPM1" : "GROUPR1";
            const char* second = side == TBusinessKindSide::Main ? "GROUPM2" : "GROUPR2";
            k.GROUPM1 = k.GroupCode3 = q.FieldByName(first).AsString();
            k.GROUPM2 = k.GroupCode4 = q.FieldByName(second).AsString();
        }
        k.USERCODE = q.FieldByName("USERCODE").AsString();
        k.KCODE = q.FieldByName("KCODE").AsString();
        k.KNAME = q.FieldByName("KNAME").AsString();
        k.BSPL = q.FieldByName("BSPL").AsString();
        k.TAISHAKU = q.FieldByName("TAISHAKU").AsInteger();
        // For a company not of the foundation kind, the capital account becomes 基金 when it has a
        // fund and 出資金 otherwise.
        if (k.GROUPM1 == "3110" && !corporationKind && k.KNAME == "資本金")
            k.KNAME = fund ? "基金" : "出資金";
        int subAccounts = 0;
        // The all-accounts layout reads a count of sub-account records; the layouts from the fixed
        // forms to the settlement statements, by enum order, read MSTREC and SUBREC instead.
        if (load.Request.Layout == TBalanceLayout::AllAccounts) {
            subAccounts = q.FieldByName("HOJCNT").AsInteger();
        } else if (load.Request.Layout >= TBalanceLayout::FixedFormA4 &&
                   load.Request.Layout <= TBalanceLayout::SettlementStatements) {
            row.MSTREC = q.FieldByName("MSTREC").AsInteger();
            row.SUBREC = q.FieldByName("SUBREC").AsInteger();
        }
        AddTrialBalancePeriods(row, q, *columns, k.TAISHAKU);
        // All accounts sort by GROUPM1 followed by the user code brought to four characters by
        // FixLenStrL; other layouts sort by GROUPM2 with SUBREC through TwoDigits.
        const std::string key = load.Request.Layout == TBalanceLayout::AllAccounts
                                    ? k.GROUPM1 + FixLenStrL(k.USERCODE, 4)
                                    : TwoDigits(k.GROUPM2, row.SUBREC);
        load.Table.OrderEntry(position) = TQSORT{key, position};
        // The cursor moves past the account before its sub-account records are read, using the
        // count taken from the account's own record.
        q.Next();
        if (load.Request.Layout == TBalanceLayout::AllAccounts && subAccounts >= 1)
            ReadTrialBalanceSubAccounts(q, *columns, row, subAccounts);
    }
    q.Close();
    return position;
}

// The statement of the layout and scope; nullptr when there is none.
const char* Statement(const TTrialBalanceContext& load)
{
    // A non-blank department code picks the department procedures wherever a scope has them.
    const bool department = !Blank(load.Request.BCODE);
    // A layout and scope with no procedure here yield nullptr, and ReadScope then reads no
    // accounts.
    switch (load.Request.Layout) {
    case TBalanceLayout::AllAccounts:
        switch (load.Request.Scope) {
        case TBalanceScope::Company:
            return department ? "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, 0 )"
                              : "SELECT * From SP_SISANHYO( '' ,:TAX,0 )";
        case TBalanceScope::BranchGroup:
            return department ? "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU )"
                              : "SELECT * From SP_SISANHYO( '' ,:TAX ,:JIGYOU )";
        case TBalanceScope::Branch:
            return "SELECT * From SP_SISANHYO_SISETU( :SCODE, :TAX )";
        case TBalanceScope::Department:
        case TBalanceScope::GroupDepartments:
            return "SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN )";
        case TBalanceScope::FacilityGroup:
            return "SELECT * FROM SP_SISANHYO_GROUP( :GCODE ,:TAX)";
        default:
            return nullptr;
        }
    case TBalanceLayout::FixedFormA4:
    case TBalanceLayout::FixedFormA3: {
        const bool a4 = load.Request.Layout == TBalanceLayout::FixedFormA4;
        switch (load.Request.Scope) {
        case TBalanceScope::BranchGroup:
            if (department)
                return a4 ? "SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A4( :TAX, :BCODE, :JIGYOU )"
                          : "SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A3( :TAX, :BCODE, :JIGYOU )";
            return a4 ? "SELECT * From SP_SISANHYO_A4( '' , :TAX, :JIGYOU )"
                      : "SELECT * From SP_SISANHYO_A3( '' ,:TAX,:JIGYOU  )";
        case TBalanceScope::Branch:
            return a4 ? "SELECT * From SP_SISANHYO_A4( :SCODE, :TAX ,0 )"
                      : "SELECT * From SP_SISANHYO_A3( :SCODE, :TAX, 0 )";
        case TBalanceScope::Department:
        case TBalanceScope::GroupDepartments:
            return a4 ? "SELECT * From SP_SISANHYO_BUMON_A4( :SCODE, :BCODE ,:TAX, :HAIBUN )"
                      : "SELECT * From SP_SISANHYO_BUMON_A3( :SCODE, :BCODE ,:TAX, :HAIBUN )";
        default:
            return nullptr;
        }
    }
    case TBalanceLayout::Settlement:
        switch (load.Request.Scope) {
        case TBalanceScope::Company:
            return department ? "SELECT * FROM SP_SISANHYO_BUMONGOKEI_KS( :TAX ,:BCODE )"
                              : "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)";
        case TBalanceScope::BranchGroup:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX ,:JIGYOU, 0)";
        case TBalanceScope::Branch:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE, '', :TAX ,0, 0)";
        case TBalanceScope::FacilityGroup:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :GCODE ,:TAX ,0, 0)";
        default:
            return nullptr;
        }
    case TBalanceLayout::SettlementStatements:
        switch (load.Request.Scope) {
        case TBalanceScope::Company:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','',:TAX ,0 ,0 )";
        case TBalanceScope::BranchGroup:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE,:TAX ,:JIGYOU , 1 )";
        case TBalanceScope::Branch:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE,'' ,:TAX ,0, 1 )";
        case TBalanceScope::FacilityGroup:
            return "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE ,:TAX ,0, 1)";
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}

// Prepares the statement and binds the parameters it names.
void Prepare(TTrialBalanceContext& load, const char* sql, const std::string& department)
{
    const std::string text = sql;
    db::Query& q = *load.Query;
    q.SetSQL(text);
    // TAX is always bound; each other parameter is bound only when the statement names it.
    q.ParamByName("TAX").SetInteger(TaxParameter(load.Request.TAX));
    if (text.find(":BCODE") != std::string::npos)
        q.ParamByName("BCODE").SetString(department);
    if (text.find(":SCODE") != std::string::npos)
        q.ParamByName("SCODE").SetString(load.Request.SCODE);
    // The group procedures take their group code from the request's SCODE.
    if (text.find(":GCODE") != std::string::npos)
        q.ParamByName("GCODE").SetString(load.Request.SCODE);
    if (text.find(":HAIBUN") != std::string::npos)
        q.ParamByName("HAIBUN").SetInteger(AllocationParameter(load.Request.HAIBUN));
    if (text.find(":JIGYOU") != std::string::npos)
        q.ParamByName("JIGYOU").SetInteger(load.Request.BusinessKind);
}

int ReadScope(TTrialBalanceContext& load)
{
    // Facility departments are summed by AccumulateTrialBalance instead of a statement, with no
    // previous-year tax chosen.
    if (load.Request.Scope == TBalanceScope::FacilityDepartments) {
        TCalcSisanhyoSettingRec setting = FacilityDepartmentSetting(load.Request);
        setting.ZENTAX = TPreviousTax::NotChosen;
        return AccumulateTrialBalance(*load.Unit, load.Table, setting);
    }
    const char* sql = Statement(load);
    if (!sql)
        return FirstAccountRowMedical - 1;
    // For group departments of the standard and fixed layouts, the statement runs once per
    // department of the group in the facility. Each run starts again at position 61 on the same
    // rows, and the last run's position is returned, or 60 when the list is empty.
    if (load.Request.Scope == TBalanceScope::GroupDepartments && load.Request.Layout <= TBalanceLayout::FixedFormA3) {
        int last = FirstAccountRowMedical - 1;
        ListFacilityGroupDepartments(load);
        for (const std::string& department : load.Departments) {
            Prepare(load, sql, department);
            last = ReadMedicalRows(load);
        }
        return last;
    }
    Prepare(load, sql, load.Request.BCODE);
    return ReadMedicalRows(load);
}

void SetupTotals(TTrialBalanceContext& load)
{
    // The standard layout for the whole company, a facility group or facility departments takes
    // the same setup as the settlement layout.
    const bool standardWhole =
        load.Request.Layout == TBalanceLayout::AllAccounts &&
        (load.Request.Scope == TBalanceScope::Company || load.Request.Scope == TBalanceScope::FacilityGroup ||
         load.Request.Scope == TBalanceScope::FacilityDepartments);
    if (load.Request.Layout == TBalanceLayout::Settlement || standardWhole) {
        // Totals 46 to 53 are hidden for facility departments and for the whole company narrowed
        // to one department.
        const bool hide = load.Request.Layout == TBalanceLayout::AllAccounts &&
                          (load.Request.Scope == TBalanceScope::FacilityDepartments ||
                           (load.Request.Scope == TBalanceScope::Company && !Blank(load.Request.BCODE)));
        // KindTotalKeys then hides the kind totals that no facility uses, counting only the
        // group's facilities for a facility group.
        SetupMedicalTotalRows(load, 0, TStatementKind::Monthly, hide);
        KindTotalKeys(load, load.Request.Scope == TBalanceScope::FacilityGroup);
    } else if (load.Request.Layout == TBalanceLayout::SettlementStatements) {
        SetupMedicalTotalRows(load, 0, TStatementKind::Monthly, false);
        KindTotalKeys(load, false);
    } else {
        // The all-kinds value is replaced in the request itself, so the JIGYOU parameter and the
        // grouping side of ReadMedicalRows use the facility's kind.
        if (load.Request.BusinessKind == businesskind::AllKinds)
            load.Request.BusinessKind = FacilityKind(load);
        SetupMedicalTotalRows(
            load, load.Request.BusinessKind, load.Request.KESKUBUN,
            load.Request.Scope == TBalanceScope::Department || load.Request.Scope == TBalanceScope::GroupDepartments);
    }
}

}  // namespace

std::vector<std::string> FacilityGroupDepartments(db::Query& query, const std::string& group,
                                                  const std::string& facility)
{
    query.SetSQL(
        "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE AND ( BCODE IN (SELECT BCODE FROM SISETUBUM WHERE "
        "SCODE=:SCODE))");
    query.ParamByName("GCODE").SetString(group);
    query.ParamByName("SCODE").SetString(facility);
    std::vector<std::string> departments;
    // Departments come in the order the query returns them.
    for (query.Open(); !query.Eof(); query.Next())
        departments.push_back(query.FieldByName("BCODE").AsString());
    query.Close();
    return departments;
}

void LoadTrialBalanceMedical(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books)
{
    TTrialBalanceContext load(table, request, books);
    LoadTrialBalanceMedicalThen(load, {});
}

void LoadTrialBalanceMedicalThen(TTrialBalanceContext& load, const TLoadStep& more)
{
    load.Table.Clear();
    RunTrialBalanceLoad(
        load,
        [](TTrialBalanceContext& read) {
            const TBalanceLayout layout = read.Request.Layout;
            SetupTotals(read);
            const int last = ReadScope(read);
            // Only the settlement statements get rolled-up totals here, for periods 0 to 16, and
            // period 16 also carries the openings of years 1 to 3.
            if (layout == TBalanceLayout::SettlementStatements)
                for (int i = 0; i <= 16; ++i)
                    RollUpMedicalTotals(read.Table, i, read.Request.BusinessKind);
            // Total 17's key is hidden for every layout except the fixed forms.
            if (layout != TBalanceLayout::FixedFormA4 && layout != TBalanceLayout::FixedFormA3)
                HideKey(read, 17);
            // Rows 1 to last are ordered by their keys, totals and accounts together.
            read.Table.SortOrder(1, last);
            // The range calculation reads no database, so the name records it needs are put into
            // the table here.
            ReadMedicalTotalNames(read.Table, *read.Query);
        },
        more);
}
