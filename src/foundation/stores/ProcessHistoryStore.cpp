/*
 * Records a process screen's opening and closing in OPINF. Each call runs the procedure
 * OPINF_DELETE with the opcode, the cut job name and a state text. Only for state 0 does it then
 * insert a new row. Both statements run in one joined transaction, committed at the end.
 */
#include "foundation/stores/ProcessHistoryStore.h"

#include "foundation/data/DataModule.h"
#include "foundation/text/StringUtils.h"

#include "platform/AsciiText.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace {

constexpr const char* DeleteSql = "EXECUTE PROCEDURE OPINF_DELETE(:OPCODE,:JOBNAME,:STATE)";
constexpr const char* InsertSql =
    "INSERT INTO OPINF(OPCODE,JOBNAME,PCNAME,OPENTIME)\r\n"
    "VALUES(:OPCODE,:JOBNAME,:PCNAME,:OPENTIME)";
// Widths of OPINF's text columns.
constexpr int JobNameBytes = 40;
constexpr int PcNameBytes = 64;

// FixLenStrL fits the text to the column's byte width, and TrimBlanks then drops its blanks, so
// the stored name never exceeds the column.
std::string Cut(const std::string& text, int bytes)
{
    return std::string(ascii::TrimBlanks(FixLenStrL(text, bytes)));
}

}  // namespace

void PutProcessHistory(db::Transaction& transaction, std::int32_t opcode, const std::string& jobName,
                       const std::string& pcName, int state, TDateTime openTime)
{
    if (!DM)
        throw std::runtime_error("no data module for the process history");
    // Rolled back on the way out when it is ours and the work failed.
    db::JoinedTransaction joined(transaction);
    // Cut once, so the procedure and the insert see exactly the same job name.
    const std::string job = Cut(jobName, JobNameBytes);
    db::Query procedure(DM->IBDatabaseDAT, transaction, DeleteSql);
    procedure.ParamByName("OPCODE").SetInteger(opcode);
    procedure.ParamByName("JOBNAME").SetString(job);
    procedure.ParamByName("STATE").SetString(state == 0 ? "エラー終了" : "正常終了");
    procedure.ExecSQL();
    // Any state other than 0 only ends the record: for example 2 behaves like 1, with "正常終了" and
    // no insert.
    if (state == 0) {
        db::Query insert(DM->IBDatabaseDAT, transaction, InsertSql);
        insert.ParamByName("OPCODE").SetInteger(opcode);
        insert.ParamByName("JOBNAME").SetString(job);
        insert.ParamByName("PCNAME").SetString(Cut(pcName, PcNameBytes));
        insert.ParamByName("OPENTIME").SetDateTime(openTime);
        insert.ExecSQL();
    }
    // Reached only when every statement succeeded; an exception before it leaves the joined
    // transaction uncommitted.
    joined.Commit();
}
