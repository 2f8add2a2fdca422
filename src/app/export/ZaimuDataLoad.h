#pragma once
// TZaimuDataLoad: the trial balance of the whole company for one period
// range and tax mode, as the export writes it.
//
// LoadZandaka takes the chart of the open company it is given, has it load the
// export's trial balance (company-wide: no facility, no department; plain
// layout with sub-accounts) into a table of the chart's capacity and
// computes the closing balance of the range on every row and sub-account.
// The rows are then read in the order of the table's order entries.
//
// Periods are numbered 1 to 16 (cell + 1). The range starts at StartCell + 1;
// it ends at the annual settlement (16) when the selector's last cell is not
// 15 (a short year) and the end cell is that last cell, else at EndCell + 1.
//
// A trial balance the engine could not load is shown to the user as the
// program shows such failures (the database error under "試算表読込", or
// "試算表読込," and the reason) and raises EDataExportError code 1
// "科目の集計処理に失敗しました。"; the rows must not be written then.
// What the range calculation warns of is shown as an error and the export
// goes on. Other failures of the engine pass on as they are.

#include "calc/engine/core/BalanceSettingKinds.h"
#include "calc/engine/core/BalanceTable.h"
#include "foundation/companydata/OpenCompany.h"

#include <cstdint>

class TZaimuDataLoad {
public:
    virtual ~TZaimuDataLoad() = default;

    void LoadZandaka(const TCompanyBooks& books);

    std::int32_t StartCell = 0;
    std::int32_t EndCell = 0;
    std::int32_t LastCell = 0;
    TTaxMode TaxMode = TTaxMode::Inclusive;
    std::int32_t NoOpening = 0;
    std::int32_t BusinessKind = 0;  // 16 for a medical corporation
    // The rows and order entries; the chart's table once loaded.
    BalanceTable Balances{1};
};
