/*
 * Computes seven settlement print values from the operator's SystemDef settings and writes them
 * into row 1 of KESSAN. Values and parameter names are matched by position.
 */
#include "dbupdate/accounting/SettlementPrintTransfer.h"

#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"

namespace accupdate {

std::array<std::int32_t, 7> SettlementPrintValues(std::int32_t dataType)
{
    // Every kind but corporations (type 1) gets seven zeros.
    if (dataType != 1)
        return {};
    const std::int32_t zeroPrint = SystemDef.ZeroPrint;
    // ZeroPrint 1 gives 1,1 for the first two values, 2 gives 1,0, and any other value 0,0. Bit 2
    // of Reserve2 sets the fourth value and bit 1 the fifth.
    return {zeroPrint == 1 || zeroPrint == 2 ? 1 : 0,
            zeroPrint == 1 ? 1 : 0,
            SystemDef.SankakuPlus,
            (SystemDef.Reserve2 & 2) != 0 ? 1 : 0,
            (SystemDef.Reserve2 & 1) != 0 ? 1 : 0,
            SystemDef.SettlementSellingCost,
            SystemDef.SettlementBillOffset};
}

void CopySettlementPrintSettings(const TDataFixContext& context)
{
    // Medical-corporation data keeps whatever KESSAN already holds.
    if (context.Kind.DataType == 3)
        return;
    db::Query query(context.Dm.IBDatabaseDAT, context.Dm.IBTransactionDAT,
                    "UPDATE KESSAN SET ZEROKAMOKUPRINT=:ZEROKAMOKUPRINT,ZEROPRINT=:ZEROPRINT,"
                    "SONSHITUSANKAKU=:SONSHITUSANKAKU,\n"
                    "SOTOWAKUKAHEN=:SOTOWAKUKAHEN,FUSAINOBUKAIPAGE=:FUSAINOBUKAIPAGE,HANBAIHIKUMIIRE=:HANBAIHIKUMIIRE,"
                    "TEGATASOSAI=:TEGATASOSAI\n"
                    "WHERE REC=1");
    static const char* const names[] = {"ZEROKAMOKUPRINT",  "ZEROPRINT",       "SONSHITUSANKAKU", "SOTOWAKUKAHEN",
                                        "FUSAINOBUKAIPAGE", "HANBAIHIKUMIIRE", "TEGATASOSAI"};
    const std::array<std::int32_t, 7> values = SettlementPrintValues(context.Kind.DataType);
    for (std::size_t i = 0; i < values.size(); ++i)
        query.ParamByName(names[i]).SetInteger(values[i]);
    query.ExecSQL();
    query.Close();
}

}  // namespace accupdate
