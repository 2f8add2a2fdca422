/*
 * Loads the export's trial balance into Balances through the chart chosen for the company, then
 * computes the closing balances of the period range on it. A load that fails is shown to the user
 * and becomes EDataExportError code 1; warnings from the range calculation are shown as errors and
 * the load goes on.
 */
#include "app/export/ZaimuDataLoad.h"

#include "app/export/DataExportError.h"
#include "calc/engine/BalanceChartChoice.h"
#include "foundation/errors/ErrorHandling.h"

#include <string>

namespace {

constexpr std::int32_t AnnualSettlementCell = 15;

// What the user is shown of a failed load, the way the program shows the
// calculations' failures.
void ShowLoadFailure(const TBalanceLoadError& failure)
{
    if (const db::FbError* error = failure.DatabaseError())
        ShowFBError(*error, failure.Title());
    else
        ShowCommaMessage(failure.what(), TMsgDlgType::mtError);
}

}  // namespace

void TZaimuDataLoad::LoadZandaka(const TCompanyBooks& books)
{
    const BalanceChart& chart = ChooseBalanceChart(books.Company);
    Balances = chart.NewTable();
    try {
        chart.LoadTrialBalance(Balances, TrialBalanceRequest::Export(TaxMode, BusinessKind), books);
    } catch (const TBalanceLoadError& failure) {
        ShowLoadFailure(failure);
        throw EDataExportError("科目の集計処理に失敗しました。", "", ExportErrorCalculation);
    }

    const std::int32_t first = StartCell + 1;
    std::int32_t last = EndCell + 1;
    // EndCell is rewritten too, so later readers see the settlement cell: with StartCell 0,
    // LastCell 14 and EndCell 14 the range is periods 1 to 16, while EndCell 8 gives periods 1 to
    // 9.
    if (LastCell != AnnualSettlementCell && EndCell == LastCell) {
        last = 16;
        EndCell = AnnualSettlementCell;
    }
    const PeriodRange range = PeriodRange::Periods(first, last).SetNoOpening(NoOpening).SetBusinessKind(BusinessKind);
    for (const std::string& warning : chart.CalcBalancePeriods(Balances, range, books.Company))
        ShowCommaMessage(warning, TMsgDlgType::mtError);
}
