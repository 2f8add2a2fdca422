#pragma once
// A medical corporation's business kind as the loads and the range
// calculations take it: an integer matched against the bit column MB_JIGYOU
// of the facilities and of the total names. 1, 2, 4 and 8 are the kinds a
// facility has, 16 the whole corporation (what the export asks for), and 0
// and 255 stand for all kinds together.

#include <cstdint>

namespace businesskind {

inline constexpr std::int32_t AllKinds = 0;
inline constexpr std::int32_t AllKindsMask = 255;
inline constexpr std::int32_t WholeCorporation = 16;

// The kinds a facility has (1, 2, 4, 8).
constexpr bool IsFacilityKind(std::int32_t kind)
{
    return kind == 1 || kind == 2 || kind == 4 || kind == 8;
}

// 0 and 255: every kind together.
constexpr bool IsAllKinds(std::int32_t kind)
{
    return kind == AllKinds || kind == AllKindsMask;
}

// Kinds 2 and 4 group the accounts by their second grouping (GROUPR, the
// fourth group code) and take its side.
constexpr bool UsesSecondGrouping(std::int32_t kind)
{
    return kind == 2 || kind == 4;
}

}  // namespace businesskind
