/*
 * Turns a catalogue section into dump text. ParseValues reads the value list into TValueForm
 * entries, and SelectFor builds the SELECT from the columns those entries name. WriteSection
 * writes the DELETE line and, when the gate admits the data, sets that SQL and calls Write. Write
 * opens the query, finds each value's field once, then streams the rows through AppendRow into one
 * reused buffer, ending every INSERT statement with ";". The query's SQL must be set before Write
 * runs.
 */
#include "comm/webanalysis/DumpRows.h"

#include "comm/webanalysis/DumpFile.h"
#include "comm/webanalysis/SqlValueText.h"
#include "platform/db/Query.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace webanalysis {

namespace {

// Empty text gives no parts, and a separator at the very end adds no empty part: "a,,b" gives "a",
// "", "b", while "a," gives only "a".
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

bool IsLiteral(std::string_view token)
{
    // An empty token also passes here, since all_of over nothing is true.
    return token == "''" || std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TValueForm ParseValue(std::string_view token)
{
    using K = TValueForm::Kind;
    // The order of the tests matters: "#" and all-digit tokens such as "200" must be taken before
    // the bare-column case, and "''" is caught as a literal before the quoted-column test, which
    // needs more than two characters.
    if (token == "#")
        return {K::RowNumber, {}, 0};
    if (IsLiteral(token))
        return {K::Literal, std::string(token), 0};
    if (token.front() == '@')
        return {K::Date, std::string(token.substr(1)), 0};
    if (token.size() > 2 && token.front() == '\'' && token.back() == '\'')
        return {K::Quoted, std::string(token.substr(1, token.size() - 2)), 0};
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos)
        return {K::Number, std::string(token), 0};
    const std::string column(token.substr(0, colon));
    const std::string_view form = token.substr(colon + 1);
    // For "AMOUNT:s20" the column is AMOUNT and the width 20. For "AMOUNT:s" from_chars reads no
    // digits, so the width stays 0.
    if (form.front() == 's') {
        int width = 0;
        std::from_chars(form.data() + 1, form.data() + form.size(), width);
        return {K::Text, column, width};
    }
    if (form == "t")
        return {K::DateTime, column, 0};
    if (form == "n")
        return {K::Nullable, column, 0};
    if (form == "c")
        return {K::Colour, column, 0};
    if (form == "i")
        return {K::Integer, column, 0};
    if (form == "chart")
        return {K::ChartType, column, 0};
    // Only a value list written wrongly in the catalogue reaches this line.
    throw std::logic_error("unknown value form: " + std::string(token));
}

// The expression read in place of a column, from "COL=expression;...".
std::string_view Replacement(std::string_view replacements, std::string_view column)
{
    // The first pair whose name equals the column wins. Empty replacements give no pairs, so the
    // column is read as it stands.
    for (std::string_view pair : Split(replacements, ';')) {
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == column)
            return pair.substr(eq + 1);
    }
    return {};
}

bool Admitted(SectionGate gate, const TDumpContext& context)
{
    switch (gate) {
    case SectionGate::Version802:
        return context.Version802;
    case SectionGate::Medical:
        return context.Medical;
    case SectionGate::Always:
        break;
    }
    // Always, and any gate value not listed, writes rows.
    return true;
}

std::int32_t WholeNumber(const std::string& text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything but a whole decimal int32 gives 0: "12x" and " 12" fail the end check, and an
    // out-of-range value fails the error check. "-5" gives -5.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The chart kinds of the service: 0 bars, 2 lines, 3 pies.
int ChartTypeCode(std::int32_t stored)
{
    // Stored 2 or 5 become lines (2), 3 or 4 become pies (3), and every other code falls back to
    // bars (0).
    switch (stored) {
    case 2:
    case 5:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

bool UsesColumn(const TValueForm& value)
{
    using K = TValueForm::Kind;
    return value.Form != K::RowNumber && value.Form != K::Literal && value.Form != K::Date;
}

std::vector<TValueForm> ParseValues(std::string_view values)
{
    std::vector<TValueForm> forms;
    for (std::string_view token : Split(values, ','))
        forms.push_back(ParseValue(token));
    return forms;
}

std::string SelectFor(const TDumpSection& section, const TDumpContext& context)
{
    // Columns keep the order they are first named in, and a repeat is read once:
    // "KCODE,'KCODE',NAME:s" selects KCODE,NAME.
    std::vector<std::string> columns;
    for (const TValueForm& value : ParseValues(section.Values)) {
        if (!UsesColumn(value))
            continue;
        if (std::find(columns.begin(), columns.end(), value.Column) == columns.end())
            columns.push_back(value.Column);
    }
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string_view expression;
        if (!context.Medical)
            expression = Replacement(section.NotMedicalColumns, columns[i]);
        // A not-medical replacement takes precedence, and the pre-8.0.2 list is consulted only
        // when none was found. The expression takes the column's place in the SELECT list.
        if (expression.empty() && !context.Version802)
            expression = Replacement(section.Before802Columns, columns[i]);
        if (i > 0)
            sql += ',';
        sql += expression.empty() ? std::string_view(columns[i]) : expression;
    }
    sql += ' ';
    sql += section.FromClause;
    return sql;
}

DumpRows::DumpRows(DumpFile& file, db::Query& query, const TDumpContext& context)
    : file_(file), query_(query), context_(context)
{}

void DumpRows::Header(std::string_view header)
{
    for (std::string_view line : Split(header, '\n'))
        file_.SystemLine(line);
}

void DumpRows::AppendRow(std::string& row, const std::vector<TValueForm>& values, const std::vector<db::Field>& fields,
                         int rowNumber) const
{
    using K = TValueForm::Kind;
    row += '(';
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TValueForm& value = values[i];
        // fields runs parallel to values, with a placeholder field for the values that read no
        // column.
        const db::Field* field = &fields[i];
        if (i > 0)
            row += ',';
        switch (value.Form) {
        case K::RowNumber:
            row += std::to_string(rowNumber);
            break;
        case K::Literal:
            row += value.Column;
            break;
        case K::Date:
            // Any date name other than "ZZKISHU" takes the start of the previous fiscal year.
            row += '\'' + FormatDateTime("yyyy/mm/dd", value.Column == "ZZKISHU" ? context_.ZZKISHU : context_.ZKISHU) +
                   '\'';
            break;
        // Texts in quotes are escaped like every other text: a quote or a
        // backslash (CP932's yen sign) in a name must not end the value.
        case K::Quoted:
            row += '\'';
            AppendEscaped(row, field->AsString());
            row += '\'';
            break;
        case K::Text:
            AppendText(row, *field, value.Width);
            break;
        case K::DateTime:
            AppendDateTime(row, *field, true);
            break;
        // A bare number of a NULL column is null too: an empty value would
        // break the statement.
        case K::Number:
        case K::Nullable:
            AppendNumber(row, *field);
            break;
        case K::Colour:
            row += ColorToRgbValue(field->AsInteger());
            break;
        case K::Integer:
            row += std::to_string(WholeNumber(field->AsString()));
            break;
        case K::ChartType:
            row += std::to_string(ChartTypeCode(field->AsInteger()));
            break;
        }
    }
    row += ')';
}

bool DumpRows::Write(const std::vector<TValueForm>& values, const TRowStatement& statement, int& rowNumber)
{
    query_.Open();
    // The columns are found once per query, not once per row.
    std::vector<db::Field> fields;
    for (const TValueForm& value : values)
        fields.push_back(query_.FieldByName(UsesColumn(value) ? value.Column : query_.FieldByIndex(0).Name()));
    int written = 0;
    // One buffer for every row: its room stays from row to row.
    std::string row;
    while (!query_.Eof()) {
        // The header is written only once a first row arrives, so an empty result writes nothing
        // and Write returns false.
        if (written == 0)
            Header(statement.Header);
        ++written;
        ++rowNumber;
        row.clear();
        AppendRow(row, values, fields, rowNumber);
        // Moving on before the row is written lets Eof tell whether this row is the last, which
        // must end with ";" instead of ",".
        query_.Next();
        file_.Utf8(row);
        // MaxRows 0 never matches, since written is at least 1 here, so it means no limit.
        if (query_.Eof() || written == statement.MaxRows) {
            file_.Utf8(";");
            break;
        }
        // With 250 rows batched, rows 1-100 and 101-200 each end their own statement, and rows
        // 201-250 close with the final ";".
        if (statement.Batched && written % RowsPerStatement == 0) {
            file_.Utf8(";");
            file_.LineBreak();
            Header(statement.Header);
        } else {
            file_.Utf8(",");
        }
    }
    query_.Close();
    return written > 0;
}

void DumpRows::WriteSection(const TDumpSection& section)
{
    // The DELETE line is written even when the gate admits no rows.
    file_.SystemLine("DELETE FROM " + std::string(section.Table) + ";");
    if (Admitted(section.Gate, context_)) {
        query_.SetSQL(SelectFor(section, context_));
        const std::string header = section.Header.empty() ? "INSERT INTO " + std::string(section.Table) + " VALUES"
                                                          : std::string(section.Header);
        // Starting at 0 makes "#" count 1, 2, … within this section.
        int rowNumber = 0;
        Write(ParseValues(section.Values), TRowStatement{header, section.Batched, 0}, rowNumber);
    }
    // Ends the last row's line, since Write leaves it open; with no rows this adds an empty line
    // after the DELETE.
    file_.LineBreak();
}

}  // namespace webanalysis
