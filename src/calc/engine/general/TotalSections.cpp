/*
 * Gives each general-chart total its basis and an account's sign toward it, and finds a total's
 * row.
 */
#include "calc/engine/general/TotalSections.h"

#include "calctables/AccountCodeTables.h"
#include "calctables/BalanceRows.h"

bool DebitSection(int total)
{
    if (total >= 1 && total <= 11)
        return true;
    if (total >= 12 && total <= 28)
        return false;
    // Totals 29 and above are debit sections except 39 and 42.
    return total != 39 && total != 42;
}

int SectionSign(int total, std::int32_t taishaku)
{
    return DebitBalanceSide(taishaku) == DebitSection(total) ? 1 : -1;
}

TBALANCE& TotalRowOf(BalanceTable& table, int total)
{
    return table.RowOrScratch(AccountCodeTables().TotalRow.at(static_cast<std::size_t>(total)));
}
