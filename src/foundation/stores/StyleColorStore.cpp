/*
 * Reads and writes STYLECOLOR rows keyed by opcode and style name. ReadStyleText and WriteStyleRow
 * work on a query and transaction the caller provides. WriteStyleText fills all seven colour
 * columns with -1 and hands over to WriteStyleRow, which counts the key's rows first to choose
 * between update and insert. GetStyleColor and PutStyleColor wrap the same calls in a joined
 * IBTransactionDEF on an "ACCDEF" query and catch any std::exception.
 */
#include "foundation/stores/StyleColorStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/data/QueryFactory.h"

#include "platform/db/JoinedTransaction.h"

#include <exception>

namespace {

constexpr const char* SelectSql =
    "SELECT SSTR FROM STYLECOLOR\r\n"
    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME";
constexpr const char* CountSql =
    "SELECT COUNT(OPCODE) AS RECCNT FROM STYLECOLOR\r\n"
    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME";
constexpr const char* UpdateSql =
    "UPDATE STYLECOLOR SET OPCODE=:OPCODE,STYLENAME=:STYLENAME,LINECOLOR1=:LINECOLOR1,"
    "LINECOLOR2=:LINECOLOR2,LINECOLOR3=:LINECOLOR3,LINECOLOR4=:LINECOLOR4,LINECOLOR5=:LINECOLOR5,"
    "NETCOLOR1=:NETCOLOR1,NETCOLOR2=:NETCOLOR2,SSTR=:SSTR\r\n"
    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME";
constexpr const char* InsertSql =
    "INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,LINECOLOR5,"
    "NETCOLOR1,NETCOLOR2,SSTR)\r\n"
    "VALUES(:OPCODE,:STYLENAME,:LINECOLOR1,:LINECOLOR2,:LINECOLOR3,:LINECOLOR4,:LINECOLOR5,"
    ":NETCOLOR1,:NETCOLOR2,:SSTR)";

// Entry i binds colours[i], so this list and the column order of TStyleColours must stay in step,
// seven entries each.
const char* const ColourParams[] = {"LINECOLOR1", "LINECOLOR2", "LINECOLOR3", "LINECOLOR4",
                                    "LINECOLOR5", "NETCOLOR1",  "NETCOLOR2"};
constexpr std::int32_t NoColour = -1;

void BindKey(db::Query& query, std::int32_t opcode, const std::string& styleName)
{
    query.ParamByName("OPCODE").SetInteger(opcode);
    query.ParamByName("STYLENAME").SetString(styleName);
}

}  // namespace

bool ReadStyleText(db::Query& query, std::int32_t opcode, const std::string& styleName, std::string& text)
{
    query.SetSQL(SelectSql);
    BindKey(query, opcode, styleName);
    bool found = false;
    // Every matching row is visited and each one overwrites text, so with duplicate keys the last
    // row wins; text is untouched when nothing matches.
    for (query.Open(); !query.Eof(); query.Next()) {
        text = query.FieldByName("SSTR").AsString();
        found = true;
    }
    query.Close();
    return found;
}

void WriteStyleText(db::Query& query, std::int32_t opcode, const std::string& styleName, const std::string& text)
{
    TStyleColours colours;
    colours.fill(NoColour);
    WriteStyleRow(query, opcode, styleName, colours, text);
}

void WriteStyleRow(db::Query& query, std::int32_t opcode, const std::string& styleName, const TStyleColours& colours,
                   const std::string& text)
{
    query.SetSQL(CountSql);
    BindKey(query, opcode, styleName);
    query.ExecSQL();
    // The single RECCNT row is read right after ExecSQL; any count above 0 picks the update, so
    // duplicate rows are all updated together.
    const bool exists = query.FieldByName("RECCNT").AsInteger() > 0;
    query.Close();
    // The update also sets OPCODE and STYLENAME to their key values, so one key binding serves
    // both its SET and its WHERE part.
    query.SetSQL(exists ? UpdateSql : InsertSql);
    BindKey(query, opcode, styleName);
    for (std::size_t i = 0; i < colours.size(); ++i)
        query.ParamByName(ColourParams[i]).SetInteger(colours[i]);
    query.ParamByName("SSTR").SetString(text);
    query.ExecSQL();
}

// ReadStyleText leaves text as it was on a miss; clearing it both there and in the catch makes a
// missing style and a failure each return "".
std::string GetStyleColor(std::int32_t opcode, const std::string& styleName)
{
    std::string text;
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        auto query = CreateAccSQL("ACCDEF", false);
        if (!ReadStyleText(*query, opcode, styleName, text))
            text.clear();
        transaction.Commit();
    } catch (const std::exception&) {
        text.clear();
    }
    return text;
}

// Any std::exception, one from Commit included, is swallowed here; exceptions of other kinds still
// propagate.
void PutStyleColor(std::int32_t opcode, const std::string& styleName, const std::string& text)
{
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        auto query = CreateAccSQL("ACCDEF", false);
        WriteStyleText(*query, opcode, styleName, text);
        transaction.Commit();
    } catch (const std::exception&) {
        // The style stays as it was.
    }
}
