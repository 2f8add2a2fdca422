#pragma once
// The selection screen's kinds of work. The values are the numbers callers
// pass in the "SyoriType" parameter line; code compares the names and asks
// the predicates below for the groups of kinds that share a rule.

#include <cstdint>

enum class TSyoriType : std::uint8_t {
    Choose = 0,           // choose the data to work on, with the data maintenance
    ChooseAtStart = 1,    // the same at the program's start: closing by the box asks to quit
    EmptyPlace = 2,       // an empty place for new data, with the sharing rules
    ChooseOnly = 3,       // choose only (the wizard's): no function keys, no search
    PlainEmptyPlace = 4,  // an empty place, without the sharing rules
    Carry = 5,            // carry data out (save) or back (restore)
};

// The highest number a caller may pass.
inline constexpr std::int32_t LastSyoriType = 5;

constexpr std::uint8_t SyoriTypeNumber(TSyoriType kind) noexcept
{
    return static_cast<std::uint8_t>(kind);
}

// The kinds that look for an empty place rather than for data.
constexpr bool WantsEmptyPlace(TSyoriType kind) noexcept
{
    return kind == TSyoriType::EmptyPlace || kind == TSyoriType::PlainEmptyPlace;
}

// The kinds that offer the data maintenance: they make new data where the
// operator points and refuse data that needs an update it may not have.
constexpr bool OffersMaintenance(TSyoriType kind) noexcept
{
    return kind == TSyoriType::Choose || kind == TSyoriType::ChooseAtStart;
}

// The kinds whose choice of a data set ends the screen with that data.
constexpr bool ChoosesDataSet(TSyoriType kind) noexcept
{
    return OffersMaintenance(kind) || kind == TSyoriType::ChooseOnly;
}

// The kinds whose caller must be left with valid data when the operator
// cancels: the data chosen before is checked again.
constexpr bool KeepsPreviousOnCancel(TSyoriType kind) noexcept
{
    return kind == TSyoriType::ChooseAtStart || kind == TSyoriType::ChooseOnly;
}
