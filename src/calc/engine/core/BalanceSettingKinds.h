#pragma once
// The settings a trial-balance or balance load is given besides its scope
// and layout, each an enum whose values are the numbers the loads, the
// stored procedures and the totals table have always used for them. Code
// compares them by name; a number leaves for SQL only through the
// ...Parameter functions below, and comes in from a stored column only
// through a cast where it is read.
//
// An enum with a fixed underlying type holds any number of that type, so a
// value read from the data that names none of them passes through as it
// was stored (a tax mode of 2 in KURIKOSI1 counts as not tax-exclusive, as
// it always has).

#include <cstdint>

// The tax mode of the figures (TAX).
enum class TTaxMode : std::int32_t {
    // Amounts with their tax.
    Inclusive = 0,
    // Amounts without tax; the tax sits on the suspense-tax accounts.
    Exclusive = 1,
};

// Whether the common department "00" is shared out among the departments by
// the ratios of each pair (HAIBUN).
enum class TAllocation : std::int32_t {
    None = 0,
    ByRatios = 1,
};

// The statement kind of a total row (the totals table's KESKUBUN) and the
// selector a load matches it against: a total row of kind Common or of the
// load's selector is shown. MonthlyNotesOffset is only a selector: the
// monthly totals with the notes receivable offset against the discounted
// and endorsed notes (the general chart's all-accounts layout).
enum class TStatementKind : std::int32_t {
    Common = 0,
    Settlement = 1,
    Monthly = 2,
    MonthlyNotesOffset = 3,
};

// The tax mode of the earlier years in the settlement layouts (ZENTAX).
enum class TPreviousTax : std::int32_t {
    // The loads of the balances do not choose: the procedure reads the
    // earlier years in the previous year's own mode, the accumulations in
    // the request's.
    NotChosen = -1,
    // The earlier years in the previous year's own tax mode.
    PreviousYearMode = 0,
    // The earlier years in the request's own tax mode.
    RequestMode = 1,
};

// How the general chart's balance load reads its trial balance
// (TrialBalanceMode).
enum class TTrialBalanceMode : std::int32_t {
    // The monthly totals, in the request's tax mode.
    Monthly = 0,
    // The monthly totals with the notes offset, and the earlier years in the
    // tax mode the previous year was carried forward in.
    NotesOffset = 1,
};

// The tax mode in which the medical chart's balance load reads the earlier
// years and budgets (CarryOver).
enum class TCarryOver : std::int32_t {
    RequestMode = 0,
    // The mode the previous year was carried forward in (KURIKOSI1).
    CarriedForwardMode = 1,
};

// :TAX of the procedures.
constexpr std::int32_t TaxParameter(TTaxMode mode)
{
    return static_cast<std::int32_t>(mode);
}

// :HAIBUN of the department procedures.
constexpr std::int32_t AllocationParameter(TAllocation allocation)
{
    return static_cast<std::int32_t>(allocation);
}

// :ZENTAX of the settlement trial balance: 1 reads the earlier years in the
// request's tax mode, -1 in the previous year's own.
constexpr std::int32_t PreviousTaxParameter(TPreviousTax previous)
{
    return previous == TPreviousTax::RequestMode ? 1 : -1;
}
