/*
 * Builds the SQL that empties a copied merged database for a new child and runs the one clean-up
 * that needs a query loop. The balance and journal clears come back as lists of separate
 * statements built on each call. The audit and facility statements are parameterised constants.
 * The blank-facility delete reads keys and deletes row by row on the caller's connection and
 * transaction.
 */
#include "dataselect/flows/BunsanChildStatements.h"

#include "platform/db/Query.h"

#include <cstdio>

const char* const BunsanAuditClear =
    "UPDATE ACCDEF1\n"
    "SET KANSA_FIXDATE=:KANSA_FIXDATE,KANSA_DATE=:KANSA_DATE,KANSA_LOCK=:KANSA_LOCK\n"
    "WHERE REC=1";

const char* const BunsanOtherFacilitiesDelete =
    "DELETE FROM SISETUMST\n"
    "WHERE (SCODE NOT IN (' ', :SCODE))";

std::vector<std::string> BunsanBalanceClears()
{
    // The earlier years' table names each of the 16 periods four times;
    // two periods a line.
    std::string kakozan = "UPDATE KAKOZAN SET KISHU=0,\n";
    // period runs 1, 3, …, 15 and each line covers period and period+1, so eight lines reach
    // period 16; the last pass writes KOMIZAN_15 through HAIBUN_16.
    for (int period = 1; period <= 15; period += 2) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "KOMIZAN_%d=0,NUKIZAN_%d=0,IKKATSU_%d=0,HAIBUN_%d=0,KOMIZAN_%d=0,NUKIZAN_%d=0,IKKATSU_%d=0,"
                      "HAIBUN_%d=0,\n",
                      period, period, period, period, period + 1, period + 1, period + 1, period + 1);
        kakozan += line;
    }
    // Every period line ends in a comma, so the TRIGGER_SWITCH assignment closes the SET list.
    kakozan += "TRIGGER_SWITCH=1";
    std::vector<std::string> statements{kakozan};
    statements.emplace_back(
        "UPDATE KAMOKU_SZ SET KAISIZAN=0,\n"
        "HAIBUN01=0,HAIBUN02=0,HAIBUN03=0,HAIBUN04=0,HAIBUN05=0,HAIBUN06=0,\n"
        "HAIBUN07=0,HAIBUN08=0,HAIBUN09=0,HAIBUN10=0,HAIBUN11=0,HAIBUN12=0,\n"
        "HAIBUN13=0,HAIBUN14=0,HAIBUN15=0,HAIBUN16=0,KAKOZAN=0,KISHU_KOMI=0,KISHU_NUKI=0;");
    statements.emplace_back(
        "UPDATE KAMOKU_MS SET KAR_NUK=0,KAR_TAX=0,KAS_NUK=0,KAS_TAX=0,\n"
        "BYOSAN=0,BYOSOKU=0,RYOSAN=0,KAR_IKKATSU=0,KAS_IKKATSU=0;");
    statements.emplace_back("UPDATE KAMOKU_TAX SET KAR=0,KAS=0;");
    statements.emplace_back("UPDATE SISETUMST SET SIWAKECOUNT=0;");
    return statements;
}

std::vector<std::string> BunsanJournalClears()
{
    std::vector<std::string> statements = {
        "DELETE FROM SIWAKE;",   "DELETE FROM KAKOSIWAKE1;",           "DELETE FROM KAKOSIWAKE2;",
        "DELETE FROM KS_SISAN;", "SET GENERATOR SIWAKE_REC_GEN TO 0;",
    };
    // The counters SIWAKE00_GEN to SIWAKE99_GEN: %.2d pads the series, so 7 gives SIWAKE07_GEN.
    for (int series = 0; series <= 99; ++series) {
        char statement[48];
        std::snprintf(statement, sizeof statement, "SET GENERATOR SIWAKE%.2d_GEN TO 0;", series);
        statements.emplace_back(statement);
    }
    statements.emplace_back("SET GENERATOR KSSISAN_GEN TO 0;");
    return statements;
}

void DeleteSingleBlankFacilityBalances(db::Database& database, db::Transaction& transaction)
{
    // Keeps account keys that have exactly one row, with SCODE set to the literal blank, so the
    // delete removes that single row only when it is the blank facility's.
    db::Query keys(database, transaction,
                   "SELECT ' ' AS SCODE,KCODE,HCODE,BCODE FROM KAMOKU_SZ\n"
                   "GROUP BY KCODE,HCODE,BCODE\n"
                   "HAVING COUNT(SCODE)=1");
    db::Query remove(database, transaction,
                     "DELETE FROM KAMOKU_SZ\n"
                     "WHERE SCODE=:SCODE AND KCODE=:KCODE AND HCODE=:HCODE AND BCODE=:BCODE");
    for (keys.Open(); !keys.Eof(); keys.Next()) {
        for (const char* column : {"SCODE", "KCODE", "HCODE", "BCODE"})
            remove.ParamByName(column).SetString(keys.FieldByName(column).AsString());
        remove.ExecSQL();
    }
    keys.Close();
}
