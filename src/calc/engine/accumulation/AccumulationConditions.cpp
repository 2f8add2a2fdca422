/*
 * Builds the SQL conditions that limit a query to the facility (SCODE) and department (BCODE)
 * codes of a trial-balance setting. A single code becomes an equality. Otherwise the codes are
 * read from a group table through the caller's query and become an IN list, and an empty list
 * yields no condition at all. TPairConditions joins the two conditions with AND, and the AddLine
 * helpers append such fragments as CRLF-separated lines.
 */
#include "calc/engine/accumulation/AccumulationConditions.h"
#include "calc/engine/core/BusinessKinds.h"

#include "foundation/text/StringUtils.h"

#include <stdexcept>

namespace {

std::string SqlLiteral(const std::string& code)
{
    // Each single quote is doubled, so O'K becomes 'O''K'.
    std::string quoted = "'";
    for (const char c : code) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

}  // namespace

TCodeCondition::TCodeCondition(std::string column, std::vector<std::string> codes, bool single)
    : column_(std::move(column)), codes_(std::move(codes)), single_(single)
{}

std::string TCodeCondition::Text(std::string_view prefix) const
{
    // No codes means no condition: the empty text makes AddConditionLine add nothing.
    if (codes_.empty())
        return {};
    const std::string column = std::string(prefix) + column_;
    if (single_)
        return "(" + column + "=" + SqlLiteral(codes_.front()) + ")";
    std::string list;
    for (const std::string& code : codes_)
        list += (list.empty() ? "" : ",") + SqlLiteral(code);
    return "(" + column + " IN (" + list + "))";
}

TCodeCondition BuildCodeCondition(std::string_view name, const TCalcSisanhyoSettingRec& Setting, TDataKind dataKind,
                                  db::Query& query)
{
    // Only "SCODE" and "BCODE" are accepted; any other name throws std::invalid_argument.
    const bool facility = name == "SCODE";
    if (!facility && name != "BCODE")
        throw std::invalid_argument("no code condition for " + std::string(name));
    const std::string& code = facility ? Setting.SCODE : Setting.BCODE;
    const bool single = (facility ? Setting.SingleSCODE : Setting.SingleBCODE) == 1;
    // A single code that is blank after TrimZen restricts nothing.
    if (single)
        return TrimZen(code).empty() ? TCodeCondition() : TCodeCondition(std::string(name), {code}, true);
    // Departments come from GROUPLIST by group code. In a medical corporation's branch-group scope
    // with a facility business kind, every facility of that kind is taken from SISETUMST and SCODE
    // is ignored. Every other facility case reads SISETUGROUPLIST.
    if (!facility) {
        query.SetSQL(
            "SELECT BCODE FROM GROUPLIST\r\n"
            "WHERE (GCODE=:GCODE) AND (BCODE<>'')");
        query.ParamByName("GCODE").SetString(code);
    } else if (dataKind == TDataKind::MedicalCorporation && Setting.Scope == TBalanceScope::BranchGroup &&
               businesskind::IsFacilityKind(Setting.MB_JIGYOU)) {
        query.SetSQL(
            "SELECT SCODE FROM SISETUMST\r\n"
            "WHERE (MB_JIGYOU=:MB_JIGYOU) AND (SCODE<>'')");
        query.ParamByName("MB_JIGYOU").SetInteger(Setting.MB_JIGYOU);
    } else {
        query.SetSQL(
            "SELECT SCODE FROM SISETUGROUPLIST\r\n"
            "WHERE (GCODE=:GCODE) AND (SCODE<>'')");
        query.ParamByName("GCODE").SetString(code);
    }
    // The caller's query gets new SQL here. A group with no members gives an empty list and so no
    // restriction.
    return TCodeCondition(std::string(name), ReadCodes(query), false);
}

std::string TPairConditions::Pair(std::string_view prefix) const
{
    const std::string facility = Facility.Text(prefix);
    const std::string department = Department.Text(prefix);
    // When one side is empty, the other stands alone, without AND.
    if (facility.empty() || department.empty())
        return facility + department;
    return facility + " AND " + department;
}

TPairConditions BuildPairConditions(const TCalcSisanhyoSettingRec& Setting, TDataKind dataKind, db::Query& query)
{
    TPairConditions conditions;
    conditions.Facility = BuildCodeCondition("SCODE", Setting, dataKind, query);
    conditions.Department = BuildCodeCondition("BCODE", Setting, dataKind, query);
    return conditions;
}

void AddLine(std::string& sql, std::string_view line)
{
    // CRLF separates the lines; none comes before the first.
    if (!sql.empty())
        sql += "\r\n";
    sql += line;
}

void AddConditionLine(std::string& sql, std::string_view lead, const std::string& condition)
{
    if (!condition.empty())
        AddLine(sql, std::string(lead) + condition);
}

// Reads the first column of every row, then closes the query.
std::vector<std::string> ReadCodes(db::Query& query)
{
    std::vector<std::string> codes;
    query.Open();
    while (!query.Eof()) {
        codes.push_back(query.FieldByIndex(0).AsString());
        query.Next();
    }
    query.Close();
    return codes;
}
