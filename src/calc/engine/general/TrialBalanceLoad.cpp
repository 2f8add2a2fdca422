/*
 * Loads one general-chart trial balance by choosing, from the request's scope and layout, a
 * trial-balance procedure and its parameters and handing the query to ReadTrialBalanceRows. Inside
 * RunTrialBalanceLoad the step clears the table, sets up the total rows, reads the scope, sorts
 * the order entries and reads the profit total names, in that order, all on the load's one query.
 * ReadScope sets total keys and names after the total rows exist, so its values replace those
 * taken from ACCTOTALNAME. The fixed forms first rewrite line names in the database, and the
 * settlement layout renames and regroups totals by statement kind.
 */
#include "calc/engine/general/TrialBalanceLoad.h"

#include "calctables/AccountCodeTables.h"
#include "calc/engine/general/RangeCalculation.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/accumulation/TrialBalanceAccumulation.h"
#include "calc/engine/general/TrialBalanceRead.h"
#include "calc/engine/general/TrialBalanceTotals.h"
#include "calc/engine/core/LoadSnapshot.h"

#include <algorithm>
#include <string>

namespace {

// The statements of one scope in the three account layouts.
struct ScopeStatements {
    // Each scope has one statement per layout, picked by ForLayout; every statement takes :TAX and
    // most also take the scope's codes.
    const char* layout0;
    const char* layoutA4;
    const char* layoutA3;
};

// The whole company passes blank branch and group codes.
constexpr ScopeStatements CompanyStatements{"SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ",
                                            "SELECT * From SP_SISANHYO_A4( :TAX, '' , '' ) ",
                                            "SELECT * From SP_SISANHYO_A3(:TAX, '', '' ) "};
// A department total across the company, used for the Company scope when BCODE is not blank.
constexpr ScopeStatements DepartmentTotalStatements{"SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE ) ",
                                                    "SELECT * From SP_Sisanhyo_BumonGokei_A4( :TAX, :BCODE ) ",
                                                    "SELECT * From SP_Sisanhyo_BumonGokei_A3( :TAX, :BCODE ) "};
// A branch group puts the request's SCODE in the third argument, where a single branch puts it in
// the second.
constexpr ScopeStatements BranchGroupStatements{"SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) ",
                                                "SELECT * From SP_SISANHYO_A4( :TAX, '' ,:SITENGROUP ) ",
                                                "SELECT * From SP_SISANHYO_A3(:TAX, '', :SITENGROUP) "};
constexpr ScopeStatements BranchStatements{"SELECT * From SP_SISANHYO( :TAX, :SCODE ,''  ) ",
                                           "SELECT * From SP_SISANHYO_A4( :TAX, :SCODE , '' ) ",
                                           "SELECT * From SP_SISANHYO_A3(:TAX, :SCODE , '' ) "};
// A single department passes the allocation setting, the branch and the department.
constexpr ScopeStatements DepartmentStatements{"SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ",
                                               "SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN, :SCODE, :BCODE ) ",
                                               "SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) "};
// The same procedures as DepartmentStatements, run once for each member of a group with that
// member as BCODE.
constexpr ScopeStatements GroupMemberStatements{"SELECT * FROM SP_SISANHYO_BUMON( :TAX, :HAIBUN,  :SCODE, :BCODE) ",
                                                "SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN,  :SCODE, :BCODE) ",
                                                "SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) "};

// Any layout other than all-accounts and A4 gets the A3 statement; ReadScope calls this only for
// layouts 0 to 2.
const char* ForLayout(const ScopeStatements& statements, TBalanceLayout layout)
{
    return layout == TBalanceLayout::AllAccounts   ? statements.layout0
           : layout == TBalanceLayout::FixedFormA4 ? statements.layoutA4
                                                   : statements.layoutA3;
}

// True for an empty string and for one of spaces only, such as "   "; a tab counts as text.
bool Blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

// Every trial-balance statement takes :TAX, so it is bound right after the SQL; callers bind the
// scope's own parameters after this call.
void Prepare(TTrialBalanceContext& load, const char* sql)
{
    load.Query->SetSQL(sql);
    load.Query->ParamByName("TAX").SetInteger(TaxParameter(load.Request.TAX));
}

// The line names of the fixed-form layouts that a single account in use
// names anyway are blanked, so the line shows the account's own name.
void FixFixedFormNames(TTrialBalanceContext& load)
{
    const bool a4 = load.Request.Layout == TBalanceLayout::FixedFormA4;
    const std::string table = a4 ? "EXTERA4" : "EXTERA3";
    const std::string column = a4 ? "EXT1_A4" : "EXT1_A3";
    // The two spellings of COUNT differ only in spacing.
    const std::string countMany = a4 ? "COUNT( * )" : "COUNT(*)";
    // Blanks the name of a line that several accounts map to but only one in-use account uses,
    // when that name is one of the in-use names on such shared lines.
    const std::string first = "UPDATE \"" + table + "\" SET KNAME1='' \r\n" + "WHERE REC IN ( SELECT " + column +
                              " FROM \"KAMOKUMST\" WHERE USE=1 AND " + column + " IN ( SELECT " + column +
                              " FROM \"KAMOKUMST\" GROUP BY " + column + " HAVING  " + countMany + " > 1 )  GROUP BY " +
                              column + "  HAVING  " + countMany + " = 1) AND\r\n" +
                              "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND " + column + " IN ( SELECT " +
                              column + " FROM \"KAMOKUMST\" GROUP BY " + column + " HAVING  " + countMany + ">1 ))";
    // Blanks the name of a line that exactly one account maps to and that account is in use, when
    // the name is one of the in-use names on such lines.
    const std::string second = "UPDATE \"" + table + "\" SET KNAME1='' \r\n" + "WHERE ( REC  IN (SELECT " + column +
                               " FROM \"KAMOKUMST\" WHERE USE=1 AND " + column + " IN (SELECT " + column +
                               " FROM \"KAMOKUMST\" GROUP BY " + column + " HAVING  COUNT( * ) = 1 )) )\r\n" +
                               " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND " + column +
                               " IN (SELECT " + column + " FROM \"KAMOKUMST\" GROUP BY " + column +
                               " HAVING  COUNT( * ) = 1 )) )";
    // The two updates run in order and return no rows, so ExecSQL is used rather than Open.
    for (const std::string& sql : {first, second}) {
        load.Query->SetSQL(sql);
        load.Query->ExecSQL();
    }
}

// Gives total n's order entry a key, when the arrays hold that row.
void SetTotalKey(TTrialBalanceContext& load, int total, const char* key)
{
    // TotalRow.at throws std::out_of_range for a total number past the table of totals.
    const int index = AccountCodeTables().TotalRow.at(static_cast<std::size_t>(total));
    if (load.Table.HasRow(index))
        load.Table.OrderEntry(index).Key = key;
}

// Statement kinds 10 and 30 of the settlement layout: the totals' order keys
// and a few names.
void ApplyStatementKind(TTrialBalanceContext& load)
{
    // Null when the table does not reach the total's row, so every rename and regroup below skips
    // that total.
    auto row = [&](int total) -> TBALANCE* {
        const int index = AccountCodeTables().TotalRow.at(static_cast<std::size_t>(total));
        return load.Table.HasRow(index) ? &load.Table.Row(index) : nullptr;
    };
    auto key = [&](int total, const char* text) { SetTotalKey(load, total, text); };
    // Moving a total into a group also marks it as a balance-sheet line, so both group codes and
    // BSPL change together.
    auto regroup = [&](int total, const char* group) {
        if (TBALANCE* r = row(total)) {
            r->KMK.GROUPM1 = group;
            r->KMK.GROUPM2 = group;
            r->KMK.BSPL = "B";
        }
    };
    auto named = [&](int total, const std::string& name) {
        if (TBALANCE* r = row(total))
            r->KMK.KNAME = name;
    };
    // The prior-year settlement takes the same keys and names as kind 10.
    if (load.Request.Scope == TBalanceScope::SettlementKind10 ||
        load.Request.Scope == TBalanceScope::SettlementPriorYear) {
        // Each key is a three-digit stem followed by '/' or '-'; total 9 shares stem 140 with
        // total 6 and differs only in its last character.
        static constexpr std::pair<int, const char*> keys[] = {
            {5, "110/"},  {6, "140/"},  {7, "160/"},  {8, "170/"},  {9, "140-"},  {10, "180/"}, {12, "210/"},
            {13, "220/"}, {14, "230/"}, {23, "310/"}, {19, "320/"}, {18, "322/"}, {22, "330/"}, {21, "332/"},
            {24, "350/"}, {25, "360/"}, {28, "410/"}, {30, "510/"}, {31, "551/"}, {32, "560/"}, {46, "565/"},
            {33, "570/"}, {37, "610/"}, {39, "710/"}, {40, "720/"}, {42, "810/"}, {43, "820/"}};
        for (const auto& [total, text] : keys)
            key(total, text);
        // Totals 18 and 21 are named after 19 and 22 with その他 in front, using the names
        // SetupTotalRows already gave those rows.
        if (TBALANCE* r19 = row(19))
            named(18, "その他" + r19->KMK.KNAME);
        regroup(18, "3270");
        if (TBALANCE* r22 = row(22))
            named(21, "その他" + r22->KMK.KNAME);
        regroup(21, "3330");
        regroup(25, "3680");
        // Totals 31, 32, 46 and 33 take the company's GENKA_HWORD3, 4, 6 and 5 in that order,
        // inside 【】.
        named(31, "【" + load.Company().GENKA_HWORD3 + "】");
        named(32, "【" + load.Company().GENKA_HWORD4 + "】");
        named(46, "【" + load.Company().GENKA_HWORD6 + "】");
        named(33, "【" + load.Company().GENKA_HWORD5 + "】");
    } else if (load.Request.Scope == TBalanceScope::SettlementKind20) {
        // TotalNames holds the groups "5880", "5580", "5680", "5780", "5790".
        named(31, load.Company().TotalNames[1]);
        named(32, load.Company().TotalNames[2]);
        named(33, load.Company().TotalNames[3]);
        // Total 46 takes TotalName5688 rather than an entry of TotalNames.
        named(46, load.Company().TotalName5688);
        key(25, "3680");
        regroup(25, "3680");
    }
}

// Runs the statements of the scope and layout; the last row filled.
int ReadScope(TTrialBalanceContext& load)
{
    // The row before the first account row stands for no account read; scopes that read nothing
    // return it.
    int last = FirstAccountRowGeneral - 1;
    const bool notesOffset = load.Request.KESKUBUN == TStatementKind::MonthlyNotesOffset;
    // The settlement layout reads one procedure for every scope; ReadTrialBalanceRows runs its
    // notes offset on its Settlement flag, so false is passed as the offset.
    if (load.Request.Layout == TBalanceLayout::SettlementStatements) {
        Prepare(load, "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
        load.Query->ParamByName("ZENTAX").SetInteger(PreviousTaxParameter(load.Request.ZENTAX));
        last = ReadTrialBalanceRows(load, true, false);
        // Names and keys change only total rows, after the accounts are read.
        ApplyStatementKind(load);
        return last;
    }
    // Layouts past A3 other than the settlement one read nothing.
    if (load.Request.Layout < TBalanceLayout::AllAccounts || load.Request.Layout > TBalanceLayout::FixedFormA3)
        return last;
    if (load.Request.Layout == TBalanceLayout::AllAccounts) {
        // Row 29 is the manufacturing cost's copy; the cost-of-sales total
        // follows the accounts of "5881"; without cost accounting the
        // manufacturing cost is not shown.
        SetTotalKey(load, 29, LastOrderKey);
        // An account of group 5300 is keyed from 5881, so under string order those accounts come
        // before this total's 5882.
        SetTotalKey(load, 30, "5882");
        // Without cost accounting the manufacturing cost total 35 is moved to the last key as
        // well.
        if (!load.Company().CostAccounting)
            SetTotalKey(load, 35, LastOrderKey);
    } else {
        FixFixedFormNames(load);
    }
    // The notes offset is asked for only in the all-accounts layout with the monthly notes-offset
    // statement kind; the fixed forms never ask for it.
    const bool offset = load.Request.Layout == TBalanceLayout::AllAccounts && notesOffset;
    switch (load.Request.Scope) {
    case TBalanceScope::Company:
        // A blank BCODE reads the whole company; any other value reads that department's total,
        // without notes offset.
        if (Blank(load.Request.BCODE)) {
            Prepare(load, ForLayout(CompanyStatements, load.Request.Layout));
            return ReadTrialBalanceRows(load, false, offset);
        }
        Prepare(load, ForLayout(DepartmentTotalStatements, load.Request.Layout));
        load.Query->ParamByName("BCODE").SetString(load.Request.BCODE);
        return ReadTrialBalanceRows(load, false, false);
    case TBalanceScope::BranchGroup:
        Prepare(load, ForLayout(BranchGroupStatements, load.Request.Layout));
        load.Query->ParamByName("SITENGROUP").SetString(load.Request.SCODE);
        return ReadTrialBalanceRows(load, false, offset);
    case TBalanceScope::Branch:
        Prepare(load, ForLayout(BranchStatements, load.Request.Layout));
        load.Query->ParamByName("SCODE").SetString(load.Request.SCODE);
        return ReadTrialBalanceRows(load, false, offset);
    case TBalanceScope::Department:
        Prepare(load, ForLayout(DepartmentStatements, load.Request.Layout));
        load.Query->ParamByName("SCODE").SetString(load.Request.SCODE);
        load.Query->ParamByName("BCODE").SetString(load.Request.BCODE);
        load.Query->ParamByName("HAIBUN").SetInteger(AllocationParameter(load.Request.HAIBUN));
        return ReadTrialBalanceRows(load, false, offset);
    case TBalanceScope::GroupDepartments:
        // With no members nothing is read and the initial last is returned; otherwise each
        // member's read starts again at the first account row, and the last member's end is
        // returned.
        ListGroupDepartments(load);
        for (const std::string& member : load.Departments) {
            Prepare(load, ForLayout(GroupMemberStatements, load.Request.Layout));
            load.Query->ParamByName("SCODE").SetString(load.Request.SCODE);
            load.Query->ParamByName("BCODE").SetString(member);
            load.Query->ParamByName("HAIBUN").SetInteger(AllocationParameter(load.Request.HAIBUN));
            last = ReadTrialBalanceRows(load, false, offset);
        }
        return last;
    case TBalanceScope::FacilityDepartments:
        // This scope is summed from the balance tables through the load's unit, not read with the
        // query.
        return AccumulateTrialBalance(*load.Unit, load.Table, FacilityDepartmentSetting(load.Request));
    default:
        return last;
    }
}

}  // namespace

void LoadTrialBalanceGeneral(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books)
{
    // A fresh context over the caller's table, with no further step.
    TTrialBalanceContext load(table, request, books);
    LoadTrialBalanceGeneralThen(load, {});
}

void LoadTrialBalanceGeneralThen(TTrialBalanceContext& load, const TLoadStep& more)
{
    RunTrialBalanceLoad(
        load,
        [](TTrialBalanceContext& read) {
            // Clearing first keeps nothing of an earlier load in a reused table.
            read.Table.Clear();
            SetupTotalRows(read, read.Request.Scope == TBalanceScope::Department ||
                                     read.Request.Scope == TBalanceScope::GroupDepartments);
            // The setup must come before this read, because the keys and names ReadScope sets
            // overwrite those SetupTotalRows gave the total rows.
            const int last = ReadScope(read);
            // The sort covers entries 0 to last: the total rows and every account read.
            read.Table.SortOrder(0, last);
            // Reads the profit names once the total rows hold their groups.
            ReadProfitTotalNames(read.Table, *read.Query);
        },
        more);
}
