/*
 * Runs the medical trial-balance load and, inside its snapshot before the commit, fills the rest
 * of the balance table through that load's one query. It empties this year's periods before the
 * data's start and reads each profit-and-loss account's expense class. It then picks the
 * earlier-year and budget statements for the layout and scope, binds each statement's named
 * parameters and reads it once per department. Short earlier years are then cut back, and the
 * total rows are rolled up by period, by opening and by budget. Each read here sets its own SQL on
 * the shared query and closes it before the next.
 */
#include "calc/engine/medical/MedicalBalanceLoad.h"

#include "calc/engine/accumulation/BalanceAccumulation.h"
#include "calc/engine/accumulation/TrialBalanceAccumulation.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRequest.h"
#include "calctables/FiscalDates.h"
#include "calc/engine/medical/EarlierYearShift.h"
#include "calc/engine/medical/MedicalBalanceReaders.h"
#include "calc/engine/medical/MedicalBalanceTotals.h"
#include "calc/engine/medical/MedicalTotals.h"
#include "calc/engine/medical/MedicalTrialBalanceLoad.h"

#include <algorithm>
#include <vector>

namespace {

// The earlier-year and the budget statement of a layout and scope;
// nullptr where there is none.
struct TStatements {
    // Both are procedure calls whose named parameters Bind fills; nullptr means the layout and
    // scope read nothing of that kind.
    const char* years = nullptr;
    const char* budgets = nullptr;
};

// The AllAccounts statements. The department flag picks the department-total procedures only for
// Company and BranchGroup; Company binds business kind 0 where BranchGroup binds :JIGYOU.
// Department and GroupDepartments call the same procedures. Any scope without a case,
// FacilityDepartments among them, gets no statement, so that load reads the trial balance alone.
TStatements StandardStatements(TBalanceScope scope, bool department)
{
    switch (scope) {
    case TBalanceScope::Company:
        if (department)
            return {"SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, 0 )",
                    "SELECT * FROM SP_YOSAN_BUMONGOKEI( :TAX, :BCODE, 0 )"};
        return {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , 0 )", "SELECT * FROM SP_YOSAN( :TAX, '' , 0 )"};
    case TBalanceScope::BranchGroup:
        if (department)
            return {"SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU )",
                    "SELECT * FROM SP_YOSAN_BUMONGOKEI( :TAX, :BCODE, :JIGYOU )"};
        return {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , :JIGYOU )",
                "SELECT * FROM SP_YOSAN( :TAX ,'' ,:JIGYOU  )"};
    case TBalanceScope::Branch:
        return {"SELECT * From SP_KANENDO_ZANDAK_SISETU( :SCODE , :TAX )",
                "SELECT * FROM SP_YOSAN_SISETU(:TAX, :SCODE )"};
    case TBalanceScope::Department:
        return {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN )",
                "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )"};
    case TBalanceScope::GroupDepartments:
        return {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE,  :TAX ,:HAIBUN )",
                "SELECT * FROM SP_YOSAN_BUMON( :TAX, :SCODE, :BCODE ,:HAIBUN )"};
    case TBalanceScope::FacilityGroup:
        return {"SELECT * FROM SP_KANENDO_ZANDAKA_GROUP( :GCODE , :TAX )",
                "SELECT * FROM SP_YOSAN_GROUP( :TAX, :GCODE )"};
    default:
        return {};
    }
}

// The fixed A4 form: Company has no case here and so reads nothing, Branch fixes the kind at 0,
// and the A4 budget procedures take no :TAX, so the tax mode does not reach them.
TStatements A4Statements(TBalanceScope scope, bool department)
{
    switch (scope) {
    case TBalanceScope::BranchGroup:
        if (department)
            return {"SELECT * From SP_KANENDO_JIGYOBETUBUMON_A4(:TAX ,:BCODE, :JIGYOU )",
                    "SELECT * FROM SP_YOSAN_JIGYOBETUBUMON_A4( :BCODE, :JIGYOU )"};
        return {"SELECT * From SP_KANENDO_ZANDAKA_A4( '' ,:TAX ,:JIGYOU )",
                "SELECT * FROM SP_YOSAN_A4( '' , :JIGYOU )"};
    case TBalanceScope::Branch:
        return {"SELECT * From SP_KANENDO_ZANDAKA_A4( :SCODE ,:TAX ,0 )", "SELECT * FROM SP_YOSAN_A4( :SCODE , 0 )"};
    case TBalanceScope::Department:
        return {"SELECT * From SP_KANENDO_BUMON_ZANDAKA_A4(  :SCODE, :BCODE, :TAX ,:HAIBUN )",
                "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE ,:BCODE ,:HAIBUN )"};
    case TBalanceScope::GroupDepartments:
        return {"SELECT * From SP_KANENDO_BUMON_ZANDAKA_A4( :SCODE, :BCODE ,:TAX ,:HAIBUN )",
                "SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE ,:BCODE ,:HAIBUN )"};
    default:
        return {};
    }
}

// The fixed A3 form has only an earlier-year statement; Company shares Branch's call, with :SCODE
// emptied by the load.
TStatements A3Statements(TBalanceScope scope)
{
    switch (scope) {
    case TBalanceScope::Company:
    case TBalanceScope::Branch:
        return {"SELECT * From SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE )", nullptr};
    case TBalanceScope::BranchGroup:
        return {"SELECT * From SP_KANENDO_JIGYOBETU_A3( :TAX, :JIGYOU )", nullptr};
    default:
        return {};
    }
}

// Both settlement layouts share these. Only Company looks at the department flag; Branch and
// GroupDepartments fall to the default and read nothing beyond the trial balance.
TStatements SettlementStatements(TBalanceScope scope, bool department)
{
    switch (scope) {
    case TBalanceScope::Company:
        if (department)
            return {"SELECT * FROM SP_KANENDO_BUMONGOKEI_KS( :TAX ,:BCODE, :JIGYOU )",
                    "SELECT * FROM SP_YOSAN_BUMONGOKEI_KS( :BCODE )"};
        return {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '','' , :TAX , 0)",
                "SELECT * FROM SP_YOSAN_KESSAN( '','' , 0)"};
    case TBalanceScope::BranchGroup:
        return {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '','' , :TAX, :JIGYOU)",
                "SELECT * FROM SP_YOSAN_KESSAN( '','' , :JIGYOU)"};
    case TBalanceScope::Department:
        return {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( :SCODE ,'', :TAX, 0)",
                "SELECT * FROM SP_YOSAN_KESSAN( :SCODE,'' , 0)"};
    case TBalanceScope::FacilityGroup:
        return {"SELECT * FROM SP_KANENDO_ZANDAKA_KESSAN( '', :GCODE , :TAX , 0)",
                "SELECT * FROM SP_YOSAN_KESSAN( '',:GCODE ,0)"};
    default:
        return {};
    }
}

TStatements Statements(TBalanceLayout layout, TBalanceScope scope, bool department)
{
    // An unknown layout gives no statements, which the load treats like a scope without any.
    switch (layout) {
    case TBalanceLayout::AllAccounts:
        return StandardStatements(scope, department);
    case TBalanceLayout::FixedFormA4:
        return A4Statements(scope, department);
    case TBalanceLayout::FixedFormA3:
        return A3Statements(scope);
    case TBalanceLayout::Settlement:
    case TBalanceLayout::SettlementStatements:
        return SettlementStatements(scope, department);
    default:
        return {};
    }
}

// Blank after leading and trailing blanks and control characters go.
bool Blank(const std::string& text)
{
    // An empty string counts as blank too, so an empty BCODE selects the statements without a
    // department.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// What the statements bind: every parameter a statement names.
struct TBinding {
    // The tax may be the carried-forward mode rather than the request's. facility serves both
    // :SCODE and :GCODE, and department changes per group member while the rest stays fixed for
    // the whole load.
    TTaxMode tax;
    std::string facility;
    std::string department;
    TAllocation allocation;
    std::int32_t kind;
};

void Bind(db::Query& query, const char* sql, const TBinding& b)
{
    // Setting the SQL first lets the query report the statement's own parameter names, so each
    // statement binds only what it names, in any order; a name none of the branches below matches
    // is not set here.
    query.SetSQL(sql);
    for (const std::string& name : query.ParamNames()) {
        db::Param p = query.ParamByName(name);
        if (name == "TAX")
            p.SetInteger(TaxParameter(b.tax));
        else if (name == "SCODE" || name == "GCODE")
            p.SetString(b.facility);
        else if (name == "BCODE")
            p.SetString(b.department);
        else if (name == "HAIBUN")
            p.SetInteger(AllocationParameter(b.allocation));
        else if (name == "JIGYOU")
            p.SetInteger(b.kind);
    }
}

// Before the earlier years come in: account "9301" of data starting with
// the year keeps its first period's balance as that period's change, and
// the periods before the data's start month (index 0, this year's opening,
// at least) are emptied of the row and of its sub-accounts.
void ClearBeforeStart(BalanceTable& table, std::int32_t dataStartMonth)
{
    // n bounds the cleared indexes 0 to n-1, the same count for every row and sub-account.
    const int n = MonthToPeriodNo(dataStartMonth - 1);
    for (TBALANCE& row : table.Rows()) {
        // Runs before the clearing and only for data starting with month 1, so the first period's
        // balance is copied while it is still there.
        if (dataStartMonth == 1 && row.KMK.KCODE == "9301")
            row.PeriodChange[1] = row.PeriodBalance[1];
        for (int p = 0; p < n; ++p) {
            row.PeriodChange[p] = 0;
            row.PeriodBalance[p] = 0;
            // Sub-account entries are emptied over the same indexes, so they show no figures where
            // their row shows none.
            for (THOJOUTIWAKE& sub : row.Hojo) {
                sub.PeriodChange[p] = 0;
                sub.PeriodBalance[p] = 0;
            }
        }
    }
}

// The expense class of each profit-and-loss account row.
void ReadExpenseClasses(db::Query& query, BalanceTable& table)
{
    // Only profit-and-loss accounts (BPFLG 'P') receive an expense class.
    query.SetSQL("SELECT KCODE,KEIHKUBU FROM KAMOKUMST WHERE BPFLG='P'");
    for (query.Open(); !query.Eof(); query.Next()) {
        const std::string kcode = query.FieldByName("KCODE").AsString();
        // A linear scan per record. The break gives the class to the first row with that KCODE
        // only, and a code without a row is ignored.
        for (int i = FirstAccountRowMedical; i <= table.Last(); ++i) {
            TBALANCE& row = table.Row(i);
            if (row.KMK.KCODE == kcode) {
                row.KMK.KEIHKUBU = query.FieldByName("KEIHKUBU").AsString();
                break;
            }
        }
    }
    query.Close();
}

// The tax mode in which the previous year was carried forward.
TTaxMode CarryForwardTaxMode(db::Query& query)
{
    query.SetSQL("SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC=1");
    query.Open();
    // Without record 1 the mode falls back to Inclusive; otherwise the stored integer is taken as
    // the mode as it stands.
    const TTaxMode mode =
        query.Eof() ? TTaxMode::Inclusive : static_cast<TTaxMode>(query.FieldByName("KURIKOSI1").AsInteger());
    query.Close();
    return mode;
}

}  // namespace

void LoadBalancesMedical(BalanceTable& table, const TrialBalanceRequest& request, const TCompanyBooks& books)
{
    TTrialBalanceContext load(table, request, books);
    // The earlier years and budgets are read in the trial balance's own
    // snapshot, before its commit: every figure of the load comes from one
    // state of the data. They take the caller's business kind, not the
    // facility's own that the trial balance may have put in its place.
    LoadTrialBalanceMedicalThen(load, [&](TTrialBalanceContext& loaded) {
        // The trial-balance load's own query, already inside its snapshot transaction. Every read
        // below reuses it.
        db::Query& query = *loaded.Query;
        const TBalanceScope scope = request.Scope;
        const TBalanceLayout layout = request.Layout;
        const std::int32_t businessKind = request.BusinessKind;
        const TOpenCompany& company = loaded.Company();
        // Must come before the earlier-year reads, because they add NENDO 0 lines into the very
        // periods this empties; run later, it would wipe them.
        ClearBeforeStart(table, company.KAISINO);
        // In the carry-over mode ACCDEF1 is read here, before any statement is bound. The business
        // kind is the request's and stays the same for every statement.
        TBinding binding{request.CarryOver == TCarryOver::CarriedForwardMode ? CarryForwardTaxMode(query) : request.TAX,
                         request.SCODE, request.BCODE, request.HAIBUN, businessKind};
        ReadExpenseClasses(query, table);

        // No statement function has a case for this scope, so after the accumulation the loop
        // below reads nothing and only the roll-ups follow.
        if (scope == TBalanceScope::FacilityDepartments) {
            // The facility x department accumulation reads its earlier
            // years and budgets pair by pair itself.
            AccumulateBalances(
                *loaded.Unit, table,
                FacilityDepartmentSetting(
                    TrialBalanceRequest(request).SetTax(binding.tax).SetPreviousTax(TPreviousTax::NotChosen)));
        }
        // A BCODE holding any character above a blank selects the department variants where a
        // scope has them.
        const TStatements statements = Statements(layout, scope, !Blank(request.BCODE));
        // The A3 layout of the whole data names the facility but reads every
        // one.
        if (layout == TBalanceLayout::FixedFormA3 && scope == TBalanceScope::Company)
            binding.facility.clear();
        // One pass with the request's BCODE, unless the scope reads a group's departments.
        std::vector<std::string> departments{request.BCODE};
        // The list is read only when there is a statement to run. An empty list reads nothing,
        // though the roll-ups still run.
        if (scope == TBalanceScope::GroupDepartments && (statements.years || statements.budgets))
            departments = FacilityGroupDepartments(query, request.BCODE, request.SCODE);
        // KAISINO is handed to the readers as the data's start month.
        const TMedicalReadSetting setting{table, layout, businessKind, company.KAISINO};
        // Cleared once: the departments of a group add their openings
        // into the same rows.
        if (statements.years)
            ClearOpeningsForEarlierYears(table, company.KAISINO);
        // For each department the earlier years come before the budgets. All of them add into the
        // same rows, so a group's members sum.
        for (const std::string& department : departments) {
            binding.department = department;
            if (statements.years) {
                Bind(query, statements.years, binding);
                ReadMedicalEarlierYears(query, setting);
            }
            if (statements.budgets) {
                Bind(query, statements.budgets, binding);
                ReadMedicalBudgets(query, setting);
            }
        }
        // Once, after the last line of every department.
        if (statements.years)
            ShiftShortEarlierYears(table, company);

        // Must precede the openings roll-up, which applies the formulas to the OpeningByYear
        // entries that this summed from the accounts.
        for (int i = TPeriodArray::Low; i <= 16; ++i)
            RollUpMedicalTotals(table, i, businessKind);
        RollUpMedicalOpenings(table);
        // Budgets are summed from the account rows after every department's budget lines are in.
        RollUpMedicalBudgets(table);
    });
}
