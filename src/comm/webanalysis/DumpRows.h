#pragma once
// Rows of one table of the web-analysis dump: the SELECT that reads them
// and the statements that carry them, streamed one row at a time.

#include "comm/webanalysis/DumpCatalogue.h"
#include "platform/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {
class Field;
class Query;
}  // namespace db

namespace webanalysis {

class DumpFile;

// What the data at hand decides in the catalogue.
struct TDumpContext final {
    bool Medical = false;     // DATATYPE 3
    bool Version802 = false;  // data version 8.0.2 or later
    TDateTime ZZKISHU = 0;    // start of the second previous fiscal year
    TDateTime ZKISHU = 0;     // start of the previous fiscal year
};

// One value of a value list (see DumpCatalogue.h).
struct TValueForm final {
    enum class Kind { Number, Quoted, Text, DateTime, Nullable, Colour, Integer, ChartType, RowNumber, Date, Literal };
    Kind Form = Kind::Number;
    std::string Column;  // the column, or the literal's text, or the date's name
    int Width = 0;
};

std::vector<TValueForm> ParseValues(std::string_view values);
// False for the values that read no column (row number, literal, date).
bool UsesColumn(const TValueForm& value);

// "SELECT cols " + the section's FROM clause, each column of the value list
// once, with the section's replacements for the data at hand.
std::string SelectFor(const TDumpSection& section, const TDumpContext& context);

// How the rows of one statement group are written.
struct TRowStatement final {
    std::string_view Header;  // lines separated by "\n"
    bool Batched = false;     // a new statement after every 100 rows
    int MaxRows = 0;          // above 0: the rows after that many are left out
};

class DumpRows final {
public:
    DumpRows(DumpFile& file, db::Query& query, const TDumpContext& context);

    // Runs the open query's SQL (already set, with parameters) and writes
    // its rows; rowNumber counts on from its value. True when rows were
    // written. No line break follows the last row.
    bool Write(const std::vector<TValueForm>& values, const TRowStatement& statement, int& rowNumber);

    // The standard section: DELETE line, rows (for the data its gate
    // admits) and a line break.
    void WriteSection(const TDumpSection& section);

    void Header(std::string_view header);
    // Appends the row's text to row. fields: the query's column of each
    // value (any column for the values that read none).
    void AppendRow(std::string& row, const std::vector<TValueForm>& values, const std::vector<db::Field>& fields,
                   int rowNumber) const;

private:
    DumpFile& file_;
    db::Query& query_;
    TDumpContext context_;
};

constexpr int RowsPerStatement = 100;

}  // namespace webanalysis
