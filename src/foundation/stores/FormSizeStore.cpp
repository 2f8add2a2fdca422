/*
 * Keeps each operator's form position and size in FORMRSIZE on the system connection. ReadFormSize
 * reads the row and, when it is missing, inserts one built from the defaults. WriteFormSize only
 * updates, so a form's row must already exist, from an earlier read, for a write to have any
 * effect.
 */
#include "foundation/stores/FormSizeStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/data/QueryFactory.h"

#include "platform/db/JoinedTransaction.h"

#include <stdexcept>

namespace {

constexpr const char* SelectSql =
    "SELECT FMTOP,FMLEFT,FMHEIGHT,FMWIDTH FROM FORMRSIZE\r\n"
    "WHERE FMNAME=:FMNAME AND OPCODE=:OPCODE";
// The insert names no columns, so the table's columns must come in this order: operator, form
// name, top, left, height, width, default height, default width.
constexpr const char* InsertSql =
    "INSERT INTO FORMRSIZE\r\n"
    "VALUES(:OPCODE ,:FNAME,:TOP,:LEFT,:HEIGHT,:WIDTH,:DEFHEIGHT,:DEFWIDTH)";
constexpr const char* UpdateSql =
    "UPDATE FORMRSIZE SET FMTOP=:FMTOP,FMLEFT=:FMLEFT,FMHEIGHT=:FMHEIGHT,FMWIDTH=:FMWIDTH\r\n"
    "WHERE OPCODE=:OPCODE AND FMNAME=:FMNAME";

void RequireDataModule()
{
    // Checked first, since every step below goes through DM.
    if (!DM)
        throw std::runtime_error("no data module for the form size");
}

}  // namespace

TFormSize ReadFormSize(const std::string& formName, std::int32_t opcode, std::int32_t defaultHeight,
                       std::int32_t defaultWidth)
{
    RequireDataModule();
    db::JoinedTransaction joined(DM->IBTransactionDEF);
    auto query = CreateAccQuery("ACCDEF", false);
    query->SetSQL(SelectSql);
    query->ParamByName("FMNAME").SetString(formName);
    query->ParamByName("OPCODE").SetInteger(opcode);
    query->Open();
    // Starts as all zeros, which become the top and left of a new row.
    TFormSize size;
    if (!query->Eof()) {
        size.Top = query->FieldByName("FMTOP").AsInteger();
        size.Left = query->FieldByName("FMLEFT").AsInteger();
        size.Height = query->FieldByName("FMHEIGHT").AsInteger();
        size.Width = query->FieldByName("FMWIDTH").AsInteger();
        query->Close();
    } else {
        // The select is closed before the same query is reused for the insert.
        query->Close();
        size.Height = defaultHeight;
        size.Width = defaultWidth;
        query->SetSQL(InsertSql);
        query->ParamByName("OPCODE").SetInteger(opcode);
        query->ParamByName("FNAME").SetString(formName);
        query->ParamByName("TOP").SetInteger(size.Top);
        query->ParamByName("LEFT").SetInteger(size.Left);
        query->ParamByName("HEIGHT").SetInteger(size.Height);
        query->ParamByName("WIDTH").SetInteger(size.Width);
        query->ParamByName("DEFHEIGHT").SetInteger(size.Height);
        query->ParamByName("DEFWIDTH").SetInteger(size.Width);
        query->ExecSQL();
    }
    joined.Commit();
    return size;
}

void WriteFormSize(const std::string& formName, std::int32_t opcode, const TFormSize& size)
{
    RequireDataModule();
    db::JoinedTransaction joined(DM->IBTransactionDEF);
    auto statement = CreateAccSQL("ACCDEF", false);
    statement->SetSQL(UpdateSql);
    statement->ParamByName("FMTOP").SetInteger(size.Top);
    statement->ParamByName("FMLEFT").SetInteger(size.Left);
    statement->ParamByName("FMHEIGHT").SetInteger(size.Height);
    statement->ParamByName("FMWIDTH").SetInteger(size.Width);
    statement->ParamByName("OPCODE").SetInteger(opcode);
    statement->ParamByName("FMNAME").SetString(formName);
    // With no row for this form and operator, the update changes nothing and raises no error.
    statement->ExecSQL();
    joined.Commit();
}
