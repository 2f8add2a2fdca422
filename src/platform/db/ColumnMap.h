#pragma once
// A result row read into a struct, and a struct bound as a statement's
// parameters, through one map of (column name, member) pairs.
//
// A member of type std::optional<V> is a column that may be NULL: a NULL
// reads as no value and no value binds as NULL. Any other member is a
// column that must hold a value: ReadRow throws FbError naming the map's
// table and the column when it is NULL, so a missing value never passes
// for a stored 0 or "". A value that does not convert to the member's kind
// (a text that is no number) throws FbError naming table and column as
// well; so does a column of the map that the statement does not give.
//
// The kind of a column follows its member: std::int32_t INTEGER, std::int64_t
// BIGINT, double a floating number, std::string text. Amounts (Currency) and
// date-times (TDateTime) share their C++ types with int64 and double, so
// their columns say their kind: CurrencyColumn, DateTimeColumn. BlobColumn
// reads and binds a blob's bytes as they are.
//
// A struct's default map is the specialisation Columns<Row>::Map; a struct
// that stands for several tables of one shape passes the map of each table
// explicitly.

#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace db {

enum class ColumnKind { Integer, Int64, Currency, Double, DateTime, Text, Blob };

namespace detail {

template <typename T>
struct MemberValue {
    using type = T;
    static constexpr bool optional = false;
};
template <typename T>
struct MemberValue<std::optional<T>> {
    using type = T;
    static constexpr bool optional = true;
};

template <typename V>
constexpr ColumnKind NaturalKind()
{
    if constexpr (std::is_same_v<V, std::int32_t>)
        return ColumnKind::Integer;
    else if constexpr (std::is_same_v<V, std::int64_t>)
        return ColumnKind::Int64;
    else if constexpr (std::is_same_v<V, double>)
        return ColumnKind::Double;
    else {
        static_assert(std::is_same_v<V, std::string>, "a column member is int32, int64, double or std::string");
        return ColumnKind::Text;
    }
}

}  // namespace detail

template <typename Row, typename Member>
struct Column {
    const char* Name;
    Member Row::*Pointer;
    ColumnKind Kind;
};

// A column whose kind follows its member's type.
template <typename Row, typename Member>
constexpr Column<Row, Member> ColumnOf(const char* name, Member Row::*member)
{
    return {name, member, detail::NaturalKind<typename detail::MemberValue<Member>::type>()};
}

template <typename Row, typename Member>
constexpr Column<Row, Member> DateTimeColumn(const char* name, Member Row::*member)
{
    static_assert(std::is_same_v<typename detail::MemberValue<Member>::type, TDateTime>);
    return {name, member, ColumnKind::DateTime};
}

template <typename Row, typename Member>
constexpr Column<Row, Member> CurrencyColumn(const char* name, Member Row::*member)
{
    static_assert(std::is_same_v<typename detail::MemberValue<Member>::type, Currency>);
    return {name, member, ColumnKind::Currency};
}

template <typename Row, typename Member>
constexpr Column<Row, Member> BlobColumn(const char* name, Member Row::*member)
{
    static_assert(std::is_same_v<typename detail::MemberValue<Member>::type, std::string>);
    return {name, member, ColumnKind::Blob};
}

template <typename Row, typename... Members>
struct ColumnMap {
    constexpr ColumnMap(const char* table, Column<Row, Members>... columns) : Table(table), List(columns...) {}
    constexpr ColumnMap(const char* table, std::tuple<Column<Row, Members>...> columns) : Table(table), List(columns) {}

    // The same columns for another table of the same shape.
    constexpr ColumnMap ForTable(const char* table) const { return ColumnMap(table, List); }

    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        std::apply([&](const auto&... column) { (visit(column), ...); }, List);
    }

    const char* Table;
    std::tuple<Column<Row, Members>...> List;
};

template <typename Row, typename... Members>
ColumnMap(const char*, Column<Row, Members>...) -> ColumnMap<Row, Members...>;

// Specialise with `static constexpr ColumnMap Map{"TABLE", ColumnOf("NAME", &Row::NAME), ...};`.
template <typename Row>
struct Columns;

namespace detail {

[[noreturn]] inline void Rethrow(const FbError& e, const char* table, const char* column)
{
    throw FbError(e.IBErrorCode(), e.SQLCode(), std::string(table) + "." + column + ": " + e.what());
}

// Parameter names are upper case; a map may spell its columns either way.
inline bool SameName(std::string_view upper, std::string_view column)
{
    return std::equal(upper.begin(), upper.end(), column.begin(), column.end(), [](char a, char b) {
        return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
    });
}

template <typename V>
V ReadValue(const Field& field, ColumnKind kind)
{
    if constexpr (std::is_same_v<V, std::int32_t>)
        return field.AsInteger();
    else if constexpr (std::is_same_v<V, std::int64_t>)
        return kind == ColumnKind::Currency ? field.AsCurrency() : field.AsInt64();
    else if constexpr (std::is_same_v<V, double>)
        return kind == ColumnKind::DateTime ? field.AsDateTime() : field.AsDouble();
    else
        return kind == ColumnKind::Blob ? field.AsBlob() : field.AsString();
}

template <typename V>
void BindValue(Param param, ColumnKind kind, const V& value)
{
    if constexpr (std::is_same_v<V, std::int32_t>)
        param.SetInteger(value);
    else if constexpr (std::is_same_v<V, std::int64_t>)
        kind == ColumnKind::Currency ? param.SetCurrency(value) : param.SetInt64(value);
    else if constexpr (std::is_same_v<V, double>)
        kind == ColumnKind::DateTime ? param.SetDateTime(value) : param.SetDouble(value);
    else
        kind == ColumnKind::Blob ? param.SetBlob(value) : param.SetString(value);
}

}  // namespace detail

// The current row of the query. Throws FbError as the header says.
template <typename Row, typename... Members>
Row ReadRow(const Query& query, const ColumnMap<Row, Members...>& map)
{
    Row row{};
    map.ForEach([&](const auto& column) {
        using Member = std::remove_cvref_t<decltype(row.*column.Pointer)>;
        using Value = typename detail::MemberValue<Member>::type;
        std::optional<Value> value;
        try {
            const Field field = query.FieldByName(column.Name);
            if (!field.IsNull())
                value = detail::ReadValue<Value>(field, column.Kind);
        } catch (const FbError& e) {
            detail::Rethrow(e, map.Table, column.Name);
        }
        if constexpr (detail::MemberValue<Member>::optional) {
            row.*column.Pointer = std::move(value);
        } else {
            if (!value)
                throw FbError(std::string(map.Table) + "." + column.Name + " is NULL where a value is required");
            row.*column.Pointer = std::move(*value);
        }
    });
    return row;
}

template <typename Row>
Row ReadRow(const Query& query)
{
    return ReadRow(query, Columns<Row>::Map);
}

// Opens the query, reads every row and closes it again, also when a row
// does not read.
template <typename Row, typename... Members>
std::vector<Row> ReadRows(Query& query, const ColumnMap<Row, Members...>& map)
{
    std::vector<Row> rows;
    try {
        for (query.Open(); !query.Eof(); query.Next())
            rows.push_back(ReadRow(query, map));
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
    return rows;
}

template <typename Row>
std::vector<Row> ReadRows(Query& query)
{
    return ReadRows(query, Columns<Row>::Map);
}

// Sets every parameter of the statement that names a column of the map from
// the value; an optional member without a value sets NULL. Columns the
// statement does not name are left out. Gives the statement's parameter
// names (upper case, in order of first use) that no column has, for the
// caller to bind.
template <typename Row, typename... Members>
std::vector<std::string> BindRow(Query& query, const Row& value, const ColumnMap<Row, Members...>& map)
{
    std::vector<std::string> unbound = query.ParamNames();
    map.ForEach([&](const auto& column) {
        const auto named = std::find_if(unbound.begin(), unbound.end(),
                                        [&](const std::string& name) { return detail::SameName(name, column.Name); });
        if (named == unbound.end())
            return;
        unbound.erase(named);
        Param param = query.ParamByName(column.Name);
        const auto& member = value.*column.Pointer;
        if constexpr (detail::MemberValue<std::remove_cvref_t<decltype(member)>>::optional) {
            if (!member)
                param.SetNull();
            else
                detail::BindValue(param, column.Kind, *member);
        } else {
            detail::BindValue(param, column.Kind, member);
        }
    });
    return unbound;
}

template <typename Row>
std::vector<std::string> BindRow(Query& query, const Row& value)
{
    return BindRow(query, value, Columns<Row>::Map);
}

}  // namespace db
