/*
 * Keeps one prepared statement per distinct text for the life of the set and hands it out closed
 * with fresh parameter values. The per-account counts and sums of an accumulation therefore rerun
 * the same statement rather than preparing a new one for each account. Names decides which of the
 * offered parameters a text really holds.
 */
#include "calc/engine/accumulation/AccumulationStatements.h"

#include "calc/engine/accumulation/AccumulationConditions.h"
#include "calc/engine/core/TrialBalanceContext.h"

#include <cctype>

namespace {

// True when the text holds ":" + name as a whole parameter. An occurrence counts only when the
// next character ends the text or is not a letter, digit or underscore, so ":HCODE" is found in
// "(HCODE=:HCODE)" but not in a text that holds only ":HCODEX".
bool Names(const std::string& sql, std::string_view name)
{
    const std::string marker = ":" + std::string(name);
    for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at + 1)) {
        const std::size_t end = at + marker.size();
        if (end == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'))
            return true;
    }
    return false;
}

}  // namespace

db::Query& TStatementSet::Prepare(const std::string& sql,
                                  std::initializer_list<std::pair<std::string_view, std::string>> texts,
                                  std::initializer_list<std::pair<std::string_view, std::int32_t>> numbers)
{
    // operator[] inserts an empty entry for a text seen for the first time, which the next lines
    // fill; later calls with the same text find that statement.
    std::unique_ptr<db::Query>& statement = statements_[sql];
    if (!statement) {
        statement = unit_.NewStatement();
        statement->SetSQL(sql);
    }
    // Closed before the new values are set, since the statement may still be open from its last
    // run.
    statement->Close();
    for (const auto& [name, value] : texts)
        if (Names(sql, name))
            statement->ParamByName(name).SetString(value);
    for (const auto& [name, value] : numbers)
        if (Names(sql, name))
            statement->ParamByName(name).SetInteger(value);
    return *statement;
}

bool TStatementSet::HasBalanceRows(const std::string& kcode, const std::string& pairCondition)
{
    std::string sql = "SELECT COUNT(*) AS RECCNT FROM KAMOKU_SZ\r\nWHERE (KCODE=:KCODE)";
    AddConditionLine(sql, "AND ", pairCondition);
    db::Query& q = Prepare(sql, {{"KCODE", kcode}});
    q.Open();
    const bool any = q.FieldByName("RECCNT").AsInteger() > 0;
    q.Close();
    return any;
}

bool TStatementSet::DebitSideAccountsOnLine(std::int32_t mstrec)
{
    db::Query& q = Prepare(
        "SELECT COUNT(KCODE) AS RECCNT FROM KAMOKUMST\r\n"
        "WHERE (EXT1_KS=:MSTREC) AND (USE>0) AND (DAC=1 OR DAC=3)",
        {}, {{"MSTREC", mstrec}});
    q.Open();
    const bool any = q.FieldByName("RECCNT").AsInteger() > 0;
    q.Close();
    return any;
}
