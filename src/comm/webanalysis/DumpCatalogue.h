#pragma once
// The tables of the web-analysis dump, in writing order, each with the
// query that reads it and the values of one row.
//
// A value list names the row's values separated by commas:
//   COL          the column's text as a number (null for NULL)
//   'COL'        the column's text in quotes, escaped (empty for NULL)
//   COL:s        escaped text in quotes, null for NULL; COL:s20 cut to 20
//                bytes and trimmed first
//   COL:t        a date-time clamped to the service's range
//   COL:n        a number, null for NULL
//   COL:c        a platform colour as red * 65536 + green * 256 + blue
//   COL:i        the column's text as a whole number (0 when it is not one)
//   COL:chart    a chart type code folded to the service's three kinds
//   #            the 1-based number of the row in its section
//   @ZZKISHU, @ZKISHU  the start dates of the two previous fiscal years
//   200, 0, ''   the literal as written
// The query reads each named column of the list, or the expression that a
// replacement gives it for the data at hand.

#include <string_view>
#include <vector>

namespace webanalysis {

// Which data a section writes rows for (the DELETE line is always written).
enum class SectionGate { Always, Version802, Medical };

struct TDumpSection final {
    std::string_view Table;
    // What follows the column list: "FROM ... WHERE ... ORDER BY ...".
    std::string_view FromClause;
    std::string_view Values;
    // The INSERT header; lines separated by "\n". Empty: "INSERT INTO " +
    // table + " VALUES".
    std::string_view Header = {};
    bool Batched = false;
    SectionGate Gate = SectionGate::Always;
    // "COL=expression;..." read in place of the columns for data that is
    // not medical-corporation data, and for data older than 8.0.2.
    std::string_view NotMedicalColumns = {};
    std::string_view Before802Columns = {};
};

// A section the writer handles by its own steps (the catalogue gives only
// its place in the order).
enum class SpecialSection { None, AccReg, AccVersion, ChartInf, JobControl, BudgetRules };

struct TDumpEntry final {
    SpecialSection Special = SpecialSection::None;
    TDumpSection Section;
};

const std::vector<TDumpEntry>& DumpCatalogue();

}  // namespace webanalysis
