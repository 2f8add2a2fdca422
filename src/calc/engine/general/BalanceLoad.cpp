#include "calc/engine/general/BalanceLoad.h"

#include "calc/engine/accumulation/BalanceAccumulation.h"
#include "calc/engine/accumulation/TrialBalanceAccumulation.h"
#include "calctables/FiscalDates.h"
#include "calc/engine/general/BalanceLoadRead.h"
#include "calc/engine/general/BalanceLoadRollUp.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/general/TrialBalanceLoad.h"
#include "calc/engine/general/TrialBalanceTotals.h"

#include <map>

namespace {

// The balance and budget statements of one scope and layout; an empty one
// has no statement. The codes and the allocation flag are parameters.
struct TStatements {
    const char* balance;
    const char* budget;
};

constexpr TStatements NoStatements{"", ""};

TStatements DepartmentTotalStatements(TBalanceLayout layout)
{
    if (layout == TBalanceLayout::AllAccounts)
        return {"SELECT * FROM SP_Kanendo_BumonGokei( :TAX,:BCODE)", "SELECT * FROM SP_Yosan_BumonGokei(:TAX,:BCODE)"};
    if (layout == TBalanceLayout::FixedFormA4)
        return {"SELECT * FROM SP_Kanendo_BumonGokei_A4( :TAX,:BCODE)", "SELECT * FROM SP_Yosan_BumonGokei_A4(:BCODE)"};
    return NoStatements;
}

// The company (SCODE unused) and one branch share their procedures.
TStatements CompanyStatements(TBalanceLayout layout, bool branch)
{
    switch (layout) {
    case TBalanceLayout::AllAccounts:
        return branch ? TStatements{"SELECT * FROM SP_KANENDO_ZANDAKA( :TAX, :SCODE)",
                                    "SELECT * FROM SP_YOSAN( :TAX, :SCODE) "}
                      : TStatements{"SELECT * FROM SP_KANENDO_ZANDAKA( :TAX,'')", "SELECT * FROM SP_YOSAN( :TAX,'' )"};
    case TBalanceLayout::FixedFormA4:
        return branch ? TStatements{"SELECT * FROM SP_KANENDO_ZANDAKA_A4( :TAX, :SCODE)",
                                    "SELECT * FROM SP_YOSAN_A4(:SCODE)"}
                      : TStatements{"SELECT * FROM SP_KANENDO_ZANDAKA_A4( :TAX,'')", "SELECT * FROM SP_YOSAN_A4( '' )"};
    case TBalanceLayout::FixedFormA3:
        return {branch ? "SELECT * FROM SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE)"
                       : "SELECT * FROM SP_KANENDO_ZANDAKA_A3( :TAX,'')",
                ""};
    default:
        return NoStatements;
    }
}

TStatements BranchGroupStatements(TBalanceLayout layout)
{
    if (layout == TBalanceLayout::AllAccounts)
        return {"SELECT * FROM SP_KANENDO_GROUPZANDAKA( :TAX, :GCODE)", "SELECT * FROM SP_YOSAN_GROUP( :TAX,:GCODE )"};
    return {"SELECT * FROM SP_KANENDO_GROUPZANDAKA_A4( :TAX, :GCODE)", "SELECT * FROM SP_YOSAN_GROUP_A4( :GCODE )"};
}

TStatements DepartmentStatements(TBalanceLayout layout)
{
    if (layout == TBalanceLayout::AllAccounts)
        return {"SELECT * FROM SP_KANENDO_BUMON_ZANDAKA( :TAX, :SCODE,:BCODE,:HAIBUN)",
                "SELECT * FROM SP_YOSAN_BUMON( :TAX,:SCODE,:BCODE,:HAIBUN ) "};
    return {"SELECT * FROM SP_KANENDO_BUMON_ZANDAKA_A4( :TAX, :SCODE,:BCODE,:HAIBUN)",
            "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE,:BCODE,:HAIBUN)"};
}

bool Blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

// Sets the statement and binds the parameters it names: the tax mode, the
// facility and department codes (the branch group's code is SCODE's), the
// allocation flag.
void Prepare(TTrialBalanceContext& load, const char* sql, const std::string& bcode)
{
    db::Query& query = *load.Query;
    query.SetSQL(sql);
    for (const std::string& name : query.ParamNames()) {
        if (name == "TAX")
            query.ParamByName(name).SetInteger(TaxParameter(load.Request.TAX));
        else if (name == "SCODE" || name == "GCODE")
            query.ParamByName(name).SetString(load.Request.SCODE);
        else if (name == "BCODE")
            query.ParamByName(name).SetString(bcode);
        else if (name == "HAIBUN")
            query.ParamByName(name).SetInteger(AllocationParameter(load.Request.HAIBUN));
    }
}

// The balances, then the budgets, of the departments given, each added into
// the same rows.
void ReadStatements(TTrialBalanceContext& load, const TStatements& statements,
                    const std::vector<std::string>& departments)
{
    if (*statements.balance) {
        // The procedures give the current year's opening; with data that
        // starts during the year the trial balance's opening is the data's
        // own. Cleared once, so that a group's departments add up.
        if (load.Company().KAISINO > 1)
            for (int r = 0; r <= load.Table.Last(); ++r)
                load.Table.Row(r).OpeningByYear[0] = 0;
        for (const std::string& bcode : departments) {
            Prepare(load, statements.balance, bcode);
            ReadBalanceRows(load);
        }
    }
    if (*statements.budget)
        for (const std::string& bcode : departments) {
            Prepare(load, statements.budget, bcode);
            ReadBudgetRows(load);
        }
}

void ReadScope(TTrialBalanceContext& load)
{
    switch (load.Request.Scope) {
    case TBalanceScope::Company:
        if (Blank(load.Request.BCODE))
            ReadStatements(load, CompanyStatements(load.Request.Layout, false), {load.Request.BCODE});
        else
            ReadStatements(load, DepartmentTotalStatements(load.Request.Layout), {load.Request.BCODE});
        return;
    case TBalanceScope::BranchGroup:
        ReadStatements(load, BranchGroupStatements(load.Request.Layout), {load.Request.BCODE});
        return;
    case TBalanceScope::Branch:
        ReadStatements(load, CompanyStatements(load.Request.Layout, true), {load.Request.BCODE});
        return;
    case TBalanceScope::Department:
        ReadStatements(load, DepartmentStatements(load.Request.Layout), {load.Request.BCODE});
        return;
    case TBalanceScope::GroupDepartments:
        ListGroupDepartments(load);
        ReadStatements(load, DepartmentStatements(load.Request.Layout), load.Departments);
        return;
    case TBalanceScope::FacilityDepartments:
        AccumulateBalances(*load.Unit, load.Table, FacilityDepartmentSetting(load.Request));
        return;
    default:
        return;
    }
}

// The tax mode of the earlier years under the notes-offset statements: the
// tax mode in which the previous year was carried forward, 1 without tax,
// anything else with tax.
TTaxMode CarryForwardTaxMode(TTrialBalanceContext& load)
{
    db::Query& query = *load.Query;
    query.SetSQL("SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC=1");
    query.Open();
    const TTaxMode mode =
        !query.Eof() && static_cast<TTaxMode>(query.FieldByName("KURIKOSI1").AsInteger()) == TTaxMode::Exclusive
            ? TTaxMode::Exclusive
            : TTaxMode::Inclusive;
    query.Close();
    return mode;
}

// The earlier years and the current year's periods before the data's start
// come from the procedures only: what the trial balance put there goes.
void ClearEarlierYears(TTrialBalanceContext& load)
{
    const int before = MonthToPeriodNo(load.Company().KAISINO - 1);
    auto clear = [&](auto& target) {
        for (int i = 0; i < before; ++i)
            target.PeriodChange[i] = target.PeriodBalance[i] = 0;
        target.OpeningByYear[2] = target.OpeningByYear[3] = 0;
    };
    for (int r = 0; r <= load.Table.Last(); ++r) {
        TBALANCE& row = load.Table.Row(r);
        clear(row);
        if (load.Company().KAISINO > 1)
            row.OpeningByYear[1] = 0;
        for (THOJOUTIWAKE& sub : row.Hojo)
            clear(sub);
    }
}

// Each profit-and-loss account's expense kind from the account master.
void ReadExpenseKinds(TTrialBalanceContext& load)
{
    db::Query& query = *load.Query;
    query.SetSQL("SELECT KCODE,KEIHKUBU FROM KAMOKUMST WHERE BPFLG='P' ");
    query.Open();
    std::map<std::string, std::string> kinds;
    for (; !query.Eof(); query.Next())
        kinds[query.FieldByName("KCODE").AsString()] = query.FieldByName("KEIHKUBU").AsString();
    query.Close();
    for (int r = FirstAccountRowGeneral; r <= load.Table.Last(); ++r) {
        TBALANCE& row = load.Table.Row(r);
        if (const auto kind = kinds.find(row.KMK.KCODE); kind != kinds.end())
            row.KMK.KEIHKUBU = kind->second;
    }
}

}  // namespace

void LoadBalancesGeneral(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books)
{
    const bool notesOffset = request.TrialBalanceMode == TTrialBalanceMode::NotesOffset;
    TrialBalanceRequest trialBalance = request;
    trialBalance.SetSelection(notesOffset ? TStatementKind::MonthlyNotesOffset : TStatementKind::Monthly)
        .SetPreviousTax(TPreviousTax::NotChosen);
    TTrialBalanceContext load(table, trialBalance, books);
    // The earlier years and budgets are read in the trial balance's own
    // snapshot, before its commit: every figure of the load comes from one
    // state of the data.
    LoadTrialBalanceGeneralThen(load, [&](TTrialBalanceContext& balances) {
        if (notesOffset)
            balances.Request.TAX = CarryForwardTaxMode(balances);
        ClearEarlierYears(balances);
        ReadExpenseKinds(balances);
        ReadScope(balances);
        const TDataKind kind = balances.Company().DATATYPE;
        for (int k = TPeriodArray::Low; k <= 16; ++k)
            RollUpPeriod(table, k, kind);
        RollUpOpenings(table, kind);
        for (int i = 1; i <= 15; ++i)
            RollUpBudget(table, i, kind);
    });
}
