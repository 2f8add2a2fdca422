#pragma once
// TExportConditions: the calculation conditions of an export as the
// operator chose them, in the period selector's cells (0-15) and the tax
// mode.

#include "calc/engine/core/BalanceSettingKinds.h"

#include <cstdint>

struct TExportConditions {
    std::int32_t StartCell = 0;
    std::int32_t EndCell = 0;
    // The selector's last cell: 15, or the last month of a short year.
    std::int32_t LastCell = 0;
    TTaxMode TaxMode = TTaxMode::Inclusive;
};
