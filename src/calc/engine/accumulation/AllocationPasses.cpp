/*
 * Holds what the allocation by ratios relies on: the share of an amount, the reading of one line
 * of sixteen period ratios, and a pass run over every facility and department pair.
 */
#include "calc/engine/accumulation/AllocationPasses.h"

#include "calctables/TaxAmounts.h"
#include "calc/engine/accumulation/AccumulationConditions.h"
#include "calc/engine/accumulation/AccumulationStatements.h"
#include "calc/engine/core/TrialBalanceContext.h"
#include "calc/engine/core/TrialBalanceRecord.h"

#include <cmath>
#include <string>
#include <memory>
#include <vector>

Currency WeightedShare(Currency amount, double ratio)
{
    // The product is rounded with std::nearbyint, which follows the current floating-point
    // rounding mode, before RoundTaxAmount receives it.
    const long double tenThousandths = std::nearbyint(static_cast<long double>(amount) * ratio);
    return RoundTaxAmount(0, static_cast<Currency>(tenThousandths));
}

TAllocationRatios ReadAllocationRatios(db::Query& query)
{
    TAllocationRatios ratios{};
    query.Open();
    for (; !query.Eof(); query.Next())
        for (int p = 1; p <= 16; ++p)
            ratios[static_cast<std::size_t>(p)] = query.FieldByName(TwoDigits("HAIBUN", p)).AsDouble();
    query.Close();
    return ratios;
}

void ForEachAllocationPair(const TLoadUnit& unit, const TCalcSisanhyoSettingRec& Setting,
                           const std::function<void(const TCalcSisanhyoSettingRec&)>& pass)
{
    std::vector<std::string> facilities;
    std::vector<std::string> departments;
    {
        // One statement serves both reads. ReadCodes closes it each time, so its text can be
        // replaced, and the block releases it before any pass runs.
        const std::unique_ptr<db::Query> query = unit.NewStatement();
        query->SetSQL(
            "SELECT SCODE FROM SISETUMST\r\n"
            "WHERE (SCODE<>'') AND (BUMEX=1)\r\n"
            "ORDER BY SCODE");
        facilities = ReadCodes(*query);
        query->SetSQL(
            "SELECT BCODE FROM GROUPLIST\r\n"
            "WHERE (GCODE=:GCODE) AND (BCODE<>'')\r\n"
            "ORDER BY BCODE");
        // The setting's BCODE is used here as a group code; its departments are the ones crossed
        // with the facilities.
        query->ParamByName("GCODE").SetString(Setting.BCODE);
        departments = ReadCodes(*query);
    }
    // With no facility or no department the pass never runs. 2 facilities and 3 departments give 6
    // passes, facility by facility.
    for (const std::string& facility : facilities)
        for (const std::string& department : departments) {
            TCalcSisanhyoSettingRec pair = Setting;
            pair.SCODE = facility;
            pair.SingleSCODE = 1;
            pair.BCODE = department;
            pair.SingleBCODE = 1;
            pass(pair);
        }
}
