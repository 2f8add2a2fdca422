#pragma once
// How the web-analysis dump writes one value of a MySQL statement.
//
// Texts are UTF-8 here; the dump file holds them as UTF-8 too, so escaping
// works on whole characters and a CP932 trail byte 0x5C (as in "表") never
// looks like a backslash. Dates and times outside what a MySQL TIMESTAMP of
// the service can hold are clamped to its ends.

#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {
class Field;
}

namespace webanalysis {

// Every backslash doubled, then every single quote preceded by a backslash.
std::string EscapeSqlText(std::string_view text);

// A date-time that is not a column: typeName "DATETIME" gives
// 'yyyy-mm-dd hh:nn:ss', "DATE" gives 'yyyy-mm-dd', both clamped to
// 1970-01-02 and 2038-01-01; any other type name gives '0000-00-00'.
std::string DateValueText(std::string_view typeName, TDateTime value);

// A column of the current row by type name (compared without regard to
// case): "STR" the escaped text in quotes (cut to width bytes and trimmed
// when width > 0), "DATE" and "DATETIME" the clamped date in quotes, any
// other the number without quotes. NULL gives null, or the zero date for
// the date forms.
std::string FieldValueText(const db::Field& field, std::string_view typeName, int width);

// The same forms appended to out, for the rows of the dump: a row is built
// in one buffer rather than from a text per value.
void AppendEscaped(std::string& out, std::string_view text);
void AppendText(std::string& out, const db::Field& field, int width);
void AppendDateTime(std::string& out, const db::Field& field, bool withTime);
void AppendNumber(std::string& out, const db::Field& field);

// A colour as the platform stores it (BGR, or a system colour with the top
// bit set) as the number red * 65536 + green * 256 + blue.
std::string ColorToRgbValue(std::int32_t colour);

}  // namespace webanalysis
