/*
 * Loads and stores a report's own print colours and saved dialog choices in the STYLECOLOR table,
 * keyed by the operator code and the report's style name. Each call runs its query through
 * InSystemTransaction, which commits only when the work returns and reports a database or other
 * error instead of passing it on. A colour equal to the environment's is written as -1, and -1
 * read back leaves the record's colour as it is, so that colour keeps following the environment.
 */
#include "controls/print/ReportColourStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/QueryFactory.h"
#include "foundation/stores/StyleColorStore.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"

namespace {

constexpr const char* Location = "TPrintDlgBox.GetStyleColorRec";
constexpr const char* ReadFailed = "ユーザー別帳票色情報の取得に失敗しました。";
constexpr const char* WriteFailed = "ユーザー別帳票色情報の更新に失敗しました。";

constexpr const char* SelectSql =
    "SELECT LINECOLOR1,LINECOLOR2,NETCOLOR1,NETCOLOR2,SSTR FROM STYLECOLOR\r\n"
    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME";
// -1 in a colour column means "use the environment colour".
constexpr std::int32_t Environment = -1;

void BindKey(db::Query& query, const TDefaultPrintRec& rec)
{
    query.ParamByName("OPCODE").SetInteger(SystemDef.OPCODE);
    query.ParamByName("STYLENAME").SetString(ReportStyleName(rec.ReportName));
}

// Runs work in the system transaction; a failure is shown and rolled back.
template <typename Work>
void InSystemTransaction(const char* failure, Work work)
{
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        auto query = CreateAccSQL("ACCDEF", false);
        work(*query);
        transaction.Commit();
    } catch (const db::FbError& e) {
        HandleIBError(e, Location, failure);
    } catch (const std::exception& e) {
        ShowErrorMessage(failure, e.what(), TMsgDlgType::mtError);
    }
}

}  // namespace

void ReadReportColours(TDefaultPrintRec& rec)
{
    if (rec.ReportName.empty())
        return;
    InSystemTransaction(ReadFailed, [&rec](db::Query& query) {
        query.SetSQL(SelectSql);
        BindKey(query, rec);
        // The rows are read into a copy, and rec is replaced only after every row is read and the
        // query closed, so a failure part way leaves rec untouched.
        TDefaultPrintRec read = rec;
        // With several rows the last one wins; with none, rec keeps its own colours and
        // SavedChoices.
        for (query.Open(); !query.Eof(); query.Next()) {
            const auto take = [&query](const char* field, std::int32_t& colour) {
                // A null column, like -1, keeps the colour already in the record.
                if (query.FieldByName(field).IsNull())
                    return;
                const std::int32_t value = query.FieldByName(field).AsInteger();
                if (value != Environment)
                    colour = value;
            };
            take("LINECOLOR1", read.LineColor1);
            take("LINECOLOR2", read.LineColor2);
            take("NETCOLOR1", read.NetColor1);
            take("NETCOLOR2", read.NetColor2);
            read.SavedChoices = query.FieldByName("SSTR").AsString();
        }
        query.Close();
        rec = read;
    });
}

void WriteReportColours(const TDefaultPrintRec& rec)
{
    if (rec.ReportName.empty())
        return;
    InSystemTransaction(WriteFailed, [&rec](db::Query& query) {
        TStyleColours colours;
        // Slots not set below stay -1; the four colours go to slots 0, 1, 5 and 6.
        colours.fill(Environment);
        const auto own = [](std::int32_t colour, std::int32_t environment) {
            return colour != environment ? colour : Environment;
        };
        colours[0] = own(rec.LineColor1, SystemDef.PLineColor1);
        colours[1] = own(rec.LineColor2, SystemDef.PLineColor2);
        colours[5] = own(rec.NetColor1, SystemDef.NetColor1);
        colours[6] = own(rec.NetColor2, SystemDef.NetColor2);
        WriteStyleRow(query, SystemDef.OPCODE, ReportStyleName(rec.ReportName), colours, rec.SavedChoices);
    });
}
