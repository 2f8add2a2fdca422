#pragma once
// What a trial-balance or balance load is asked for: one value with named
// setters, so that a call names what it sets instead of passing a row of
// integers whose order two loads would not agree on.
//
// The fields keep the names the loaders have always given them. A chart
// reads what it knows and passes over the rest: the general chart never
// reads BusinessKind or CarryOver, the medical-corporation chart never reads
// ZENTAX or TrialBalanceMode (each load's header says which it reads).
//
// The default value is the whole company in the all-accounts layout with
// sub-accounts, tax-inclusive: what most callers start from.

#include "calc/engine/core/BalanceSettingKinds.h"

#include <cstdint>
#include <string>
#include <utility>

// Which part of the data a load reads; the numbers are those the loads have
// always been given. A chart reads the scopes it knows and loads nothing
// for the others.
enum class TBalanceScope : std::int32_t {
    // The whole data; a department total when BCODE is not blank.
    Company = 0,
    // The general chart: a branch group (SCODE); the medical chart: one
    // business kind.
    BranchGroup = 1,
    // One facility (branch), SCODE.
    Branch = 2,
    // One department (BCODE) of a facility (SCODE).
    Department = 3,
    // Every department of the group BCODE, added up in the same rows.
    GroupDepartments = 4,
    // The medical chart: the facilities of the group SCODE.
    FacilityGroup = 5,
    // The departments of the group BCODE over every facility, summed from
    // the balance tables.
    FacilityDepartments = 6,
    // The general chart's settlement layout takes the statement kind in the
    // scope: 10 and 20, and 30 the prior year.
    SettlementKind10 = 10,
    SettlementKind20 = 20,
    SettlementPriorYear = 30,
};

// How the accounts are laid out; the numbers are those the loads have always
// been given.
enum class TBalanceLayout : std::int32_t {
    // Every account, with its sub-accounts.
    AllAccounts = 0,
    // The fixed-form trial balances, their lines from EXTERA4 and EXTERA3.
    FixedFormA4 = 1,
    FixedFormA3 = 2,
    // The settlement statements: the medical chart's and the
    // accumulation's (lines from EXTERKS).
    Settlement = 3,
    // The general chart's settlement statements; the medical chart's
    // facility comparison; the accumulation's settlement statements.
    SettlementStatements = 4,
};

struct TrialBalanceRequest {
    // The facility (branch) or facility group, " " for none.
    std::string SCODE = " ";
    // The department or department group, " " for none.
    std::string BCODE = " ";
    TTaxMode TAX = TTaxMode::Inclusive;
    // Which part of the data: 0 the whole data (a department total when
    // BCODE is not blank) and the chart's own scopes beyond (6 the
    // departments of the group BCODE over every facility).
    TBalanceScope Scope = TBalanceScope::Company;
    // 0 all accounts, 1 fixed-form A4, 2 fixed-form A3, and the chart's
    // settlement layouts beyond.
    TBalanceLayout Layout = TBalanceLayout::AllAccounts;
    // The total-row selector matched against the totals table; the monthly
    // kind with the notes offset also switches the offset on in the general
    // chart's all-accounts layout.
    TStatementKind KESKUBUN = TStatementKind::Monthly;
    TAllocation HAIBUN = TAllocation::None;
    // Medical corporations: the business kind (1, 2, 4, 8; 16 the whole
    // corporation; 0 none).
    std::int32_t BusinessKind = 0;
    // The general chart's settlement layout and the accumulations'
    // settlement layouts: the tax mode of the earlier years.
    TPreviousTax ZENTAX = TPreviousTax::PreviousYearMode;
    // The general chart's balance load: NotesOffset loads the trial balance
    // with the notes-offset selector and takes the earlier years' tax mode
    // from the data's carry-forward setting; anything else the monthly
    // selector.
    TTrialBalanceMode TrialBalanceMode = TTrialBalanceMode::Monthly;
    // The medical chart's balance load: CarriedForwardMode reads the
    // earlier years and budgets in the tax mode in which the previous year
    // was carried forward.
    TCarryOver CarryOver = TCarryOver::RequestMode;

    TrialBalanceRequest& SetCodes(std::string scode, std::string bcode)
    {
        SCODE = std::move(scode);
        BCODE = std::move(bcode);
        return *this;
    }
    TrialBalanceRequest& SetTax(TTaxMode tax)
    {
        TAX = tax;
        return *this;
    }
    TrialBalanceRequest& SetScope(TBalanceScope scope)
    {
        Scope = scope;
        return *this;
    }
    TrialBalanceRequest& SetLayout(TBalanceLayout layout)
    {
        Layout = layout;
        return *this;
    }
    TrialBalanceRequest& SetSelection(TStatementKind keskubun)
    {
        KESKUBUN = keskubun;
        return *this;
    }
    TrialBalanceRequest& SetAllocation(TAllocation haibun)
    {
        HAIBUN = haibun;
        return *this;
    }
    TrialBalanceRequest& SetBusinessKind(std::int32_t kind)
    {
        BusinessKind = kind;
        return *this;
    }
    TrialBalanceRequest& SetPreviousTax(TPreviousTax zentax)
    {
        ZENTAX = zentax;
        return *this;
    }
    TrialBalanceRequest& SetTrialBalanceMode(TTrialBalanceMode mode)
    {
        TrialBalanceMode = mode;
        return *this;
    }
    TrialBalanceRequest& SetCarryOver(TCarryOver carryOver)
    {
        CarryOver = carryOver;
        return *this;
    }

    // The whole company, all accounts with sub-accounts, selector 2,
    // tax-inclusive, no allocation, no business kind.
    static TrialBalanceRequest WholeCompany() { return {}; }
    // What the export reads: the whole company in the tax mode, with the
    // business kind of the data (16 for a medical corporation, else 0) and
    // no previous-year tax.
    static TrialBalanceRequest Export(TTaxMode tax, std::int32_t businessKind)
    {
        return WholeCompany().SetTax(tax).SetBusinessKind(businessKind).SetPreviousTax(TPreviousTax::PreviousYearMode);
    }
};
