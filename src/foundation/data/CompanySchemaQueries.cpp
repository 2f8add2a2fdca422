/*
 * Answers questions about the database's shape by counting rows of the engine's
 * RDB$RELATION_FIELDS catalogue. Both queries go through CountAboveZero, which runs a count with
 * named parameters on the borrowed query. It turns a database error into a reported false.
 */
#include "foundation/data/CompanySchemaQueries.h"

#include "foundation/errors/ErrorHandling.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

using NamedValue = std::pair<std::string_view, std::string_view>;

// Whether the count the query gives is above 0; a database error is
// reported under location and answers false.
bool CountAboveZero(db::Query& query, const char* sql, std::initializer_list<NamedValue> params, const char* location,
                    const char* message)
{
    try {
        // Closes any statement still open on the shared query before its SQL is replaced.
        query.Close();
        query.SetSQL(sql);
        for (const auto& [name, value] : params)
            query.ParamByName(name).SetString(value);
        query.Open();
        // The Eof test covers an empty result. A count of 3 gives true, and a count of 0 gives
        // false.
        const bool found = !query.Eof() && query.FieldByIndex(0).AsInteger() > 0;
        query.Close();
        return found;
    } catch (const db::FbError& error) {
        // The query is closed before reporting, so it is not left open for its next user. The
        // caller then gets false, the same answer as "not found".
        query.Close();
        HandleIBError(error, location, message);
        return false;
    }
}

}  // namespace

bool TCompanySchemaQueries::fnExistence_Table(const std::string& table)
{
    // A table is found through its column rows, so a table without columns counts as absent. The
    // name must match as stored, in upper case.
    return CountAboveZero(query_, "SELECT Count(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:Table_NAME",
                          {{"Table_NAME", table}}, "TDM.fnExistence_Table", "テーブルの存在情報の取得に失敗しました。");
}

bool TCompanySchemaQueries::fnExistence_Field(const std::string& table, const std::string& column)
{
    return CountAboveZero(query_,
                          "SELECT count(*) FROM RDB$RELATION_FIELDS WHERE (RDB$RELATION_NAME=:TABLE_NAME) AND "
                          "(RDB$FIELD_NAME=:FIELD_NAME )",
                          {{"TABLE_NAME", table}, {"FIELD_NAME", column}}, "TDM.fnExistence_Field",
                          "テーブル項目の存在情報の取得に失敗しました。");
}
