/*
 * Counts the journal entries of the open company data, for one facility or for all of them,
 * through one shared company query. Each public count passes a lambda to Counting. Counting joins
 * or starts the company transaction, closes the query, runs the lambda and commits. The helpers
 * only set SQL and parameters and read the first column.
 */
#include "foundation/data/JournalCounts.h"

#include "foundation/data/AccInf.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "platform/db/JoinedTransaction.h"

#include <string>

namespace {

// Opens the prepared query and reads column 0 of the first row as an integer. It gives 0 when
// there is no row or the value is null, as a SUM over no rows is. The query is closed again
// afterwards.
std::int32_t FirstColumn(db::Query& query)
{
    query.Open();
    const std::int32_t value = query.Eof() ? 0 : query.FieldByIndex(0).OptionalInteger().value_or(0);
    query.Close();
    return value;
}

std::string FacilityLine(const std::string& code)
{
    // A code that TrimZen reduces to empty drops the SCODE condition, so the count covers every
    // facility.
    return TrimZen(code).empty() ? std::string() : "\nAND (SCODE=:SCODE)";
}

// The cash book's entries: its lines on the cash account, less half of
// those whose other side is the cash account too.
std::int32_t CashBookCount(db::Query& query, const std::string& code)
{
    const std::string cash = AccInf.SystemCodes[0];
    const std::string facility = FacilityLine(code);
    query.SetSQL("SELECT COUNT(REC) AS SWKCNT FROM SIWAKE\nWHERE (DELFLG=0) AND (KCODE=:KCODE)" + facility);
    query.ParamByName("KCODE").SetString(cash);
    if (!facility.empty())
        query.ParamByName("SCODE").SetString(code);
    const std::int32_t all = FirstColumn(query);
    query.SetSQL(
        "SELECT COUNT(REC) AS SWKCNT FROM SIWAKE\nWHERE (DELFLG=0) AND ((KCODE=:KCODE) AND ((R_KCODE=:R_KCODE)))" +
        facility);
    query.ParamByName("KCODE").SetString(cash);
    query.ParamByName("R_KCODE").SetString(cash);
    if (!facility.empty())
        query.ParamByName("SCODE").SetString(code);
    const std::int32_t both = FirstColumn(query);
    // Example: 10 lines on the cash account, 4 of which also have the cash account on the other
    // side, give 10 - 4/2 = 8. Integer division drops the half, so 5 such lines would subtract
    // only 2.
    return all - both / 2;
}

std::int32_t ValidCount(db::Query& query, const std::string& code)
{
    // Kinds 0 to 2 read the running SIWAKECOUNT kept on each facility row instead of counting
    // SIWAKE lines. An unknown facility code gives no row, and so 0.
    if (ProgramKind <= 2) {
        if (TrimZen(code).empty()) {
            query.SetSQL("SELECT SUM(SIWAKECOUNT) AS SWKCNT FROM SISETUMST");
        } else {
            query.SetSQL("SELECT SIWAKECOUNT AS SWKCNT FROM SISETUMST\nWHERE (SCODE=:SCODE)");
            query.ParamByName("SCODE").SetString(code);
        }
        return FirstColumn(query);
    }
    if (ProgramKind == 3)
        return CashBookCount(query, code);
    return -1;
}

std::int32_t ChangedCount(db::Query& query, const std::string& code)
{
    const std::string facility = FacilityLine(code);
    query.SetSQL("SELECT COUNT(REC) AS SWKCNT FROM SIWAKE\nWHERE (DELFLG IN (1,2) AND TAISHAKU=1)" + facility);
    if (!facility.empty())
        query.ParamByName("SCODE").SetString(code);
    return FirstColumn(query);
}

}  // namespace

// Runs count in the company transaction (started and committed here when
// none is active); a database error is logged under location when this call
// started the transaction, and every error goes on to the caller.
template <class Count>
std::int32_t TJournalCounts::Counting(const char* location, Count count)
{
    // started is taken before the JoinedTransaction exists. This means only the outermost caller
    // logs the error, and nested callers leave the logging to whoever started the transaction.
    const bool started = !company_.InTransaction();
    try {
        db::JoinedTransaction joined(company_);
        query_.Close();
        const std::int32_t result = count(query_);
        joined.Commit();
        return result;
    } catch (const db::FbError& error) {
        query_.Close();
        if (started)
            HandleIBError(error, location, "");
        throw;
    }
}

std::int32_t TJournalCounts::GetYukouSiwakeCount(const std::string& facilityCode)
{
    return Counting("TDM.GetYukouSiwakeCount", [&](db::Query& q) { return ValidCount(q, facilityCode); });
}

std::int32_t TJournalCounts::GetUpDelSiwakeCount(const std::string& facilityCode)
{
    return Counting("TDM.GetUpDelSiwakeCount", [&](db::Query& q) { return ChangedCount(q, facilityCode); });
}

std::int32_t TJournalCounts::GetSiwakeCount(const std::string& facilityCode, std::int32_t& valid, std::int32_t& changed)
{
    return Counting("TDM.GetSiwakeCount", [&](db::Query& q) {
        valid = ValidCount(q, facilityCode);
        changed = ChangedCount(q, facilityCode);
        return valid;
    });
}

std::int32_t TJournalCounts::GetSiwakeCounts(const std::string& facilityCode)
{
    std::int32_t valid = 0, changed = 0;
    return GetSiwakeCount(facilityCode, valid, changed);
}
