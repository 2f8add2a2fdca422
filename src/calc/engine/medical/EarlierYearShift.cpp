#include "calc/engine/medical/EarlierYearShift.h"

#include "calctables/FiscalDates.h"

namespace {

// Empties the indexes of the year (its period p at offset + p) from its
// first missing period h on, and closes it on its settlement.
void ShiftYear(BalanceTable& table, int h, int offset)
{
    if (h <= 0 || h >= 16)
        return;
    for (TBALANCE& row : table.Rows()) {
        for (int p = h; p <= 15; ++p) {
            row.PeriodBalance[offset + p] = 0;
            row.PeriodChange[offset + p] = 0;
        }
        row.PeriodChange[offset + 16] = row.PeriodBalance[offset + 16] - row.PeriodBalance[offset + h - 1];
    }
}

}  // namespace

void ShiftShortEarlierYears(BalanceTable& table, const TOpenCompany& company)
{
    const TDateTime previous = company.zKISHU != 0 ? company.zKISHU : IncMonthClamped(-12, company.KISHU);
    const TDateTime beforePrevious = company.zzKISHU != 0 ? company.zzKISHU : IncMonthClamped(-12, previous);
    ShiftYear(table, MonthsBetweenToPeriod(company.SIME, beforePrevious, previous), -32);
    ShiftYear(table, MonthsBetweenToPeriod(company.SIME, previous, company.KISHU), -16);
}
