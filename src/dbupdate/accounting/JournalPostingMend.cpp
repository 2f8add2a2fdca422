#include "dbupdate/accounting/JournalPostingMend.h"

#include "dbupdate/accounting/AccountingLaterUnitList.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace accupdate {

namespace {

// Counts the marks of mended data: the delete trigger, the posting triggers
// that read the department setting once per transaction, the repair
// procedure that takes a missing tax class for class 0, and the journal's
// indexes for numbering a new entry (made together with the chart's fresh
// index measures), and the trial balance and carry-forward that know the
// opening of the tax modes, the trial balance that walks the accounts
// through its two indexes (its body names the period rows' index in its
// comment) and the indexes; the layout and settlement trial balances that
// still find an account's period rows by its code alone, reading the whole
// table for each account; and the chart, whose trial balance differs.
constexpr const char* MendStateSql =
    "SELECT A.MAJOR, A.MINOR1, A.MINOR2,"
    " (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'SIWAKE_AFTER_DELETE2') AS DELETE_TRIGGER,"
    " (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'SIWAKE'"
    "     AND RDB$TRIGGER_NAME IN ('SIWAKE_AFTER_INSERT', 'SIWAKE_AFTER_UPDATE', 'SIWAKE_AFTER_DELETE2')"
    "     AND RDB$TRIGGER_SOURCE CONTAINING 'SIWAKE_POST.ACCDEF1_BUMON') AS POSTING_TRIGGERS,"
    " (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_SIWAKE_REPAIR'"
    "     AND RDB$PROCEDURE_SOURCE CONTAINING 'COALESCE(S.TAXUH, 0)') AS REPAIR_PROCEDURE,"
    " (SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'SIWAKE'"
    "     AND RDB$INDEX_NAME IN ('SIWAKE_SCODE_SITREC', 'SIWAKE_HIZUKE_SDAYNUM')) AS NUMBERING_INDEXES,"
    " (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN ('SP_SISANHYO', 'SP_SETHOJOKAISIZAN')"
    "     AND RDB$PROCEDURE_SOURCE CONTAINING 'KISHU_NUKI') AS OPENING_PROCEDURES,"
    " (SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('KAMOKU_SZ_KCODE_HCODE', 'KAMOKU_MS_NONZERO'))"
    "     AS TRIAL_BALANCE_INDEXES,"
    " (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_SISANHYO'"
    "     AND RDB$PROCEDURE_SOURCE CONTAINING 'KAMOKU_MS_NONZERO') AS TRIAL_BALANCE_WALK,"
    " (SELECT COUNT(*) FROM RDB$PROCEDURES"
    "     WHERE RDB$PROCEDURE_NAME IN ('SP_SISANHYO_KAMOKU_A4', 'SP_SISANHYO_KAMOKU_A3', 'SP_SISANHYO_KESSAN')"
    "     AND RDB$PROCEDURE_SOURCE CONTAINING 'WHERE M.KCODE = :VK') AS WHOLE_TABLE_READS,"
    " (SELECT IIF(D.DATATYPE = 3 AND D.CODETYPE = 1, 1, 0) FROM ACCDEF1 D WHERE D.REC = 1) AS MEDICAL_CHART"
    " FROM ACCVERSION A WHERE A.REC = 1";

struct TMendState {
    bool Needed = false;
    bool MedicalChart = false;
};

TMendState ReadMendState()
{
    const TLaterUnit& unit = z5UserDbUpdate1500::Unit();
    db::Database connection;
    connection.Attach(UpdateDatabaseName(TUpdateTarget::CompanyDatabase), SystemDef.USER, SystemDef.PASSWORD);
    db::Transaction transaction(connection);
    transaction.Start();
    db::Query query(connection, transaction, MendStateSql);
    query.Open();
    TMendState state;
    state.Needed = !query.Eof() && query.FieldByName("MAJOR").AsInteger() == unit.Major &&
                   query.FieldByName("MINOR1").AsInteger() == unit.Minor1 &&
                   query.FieldByName("MINOR2").AsInteger() == unit.Minor2 &&
                   (query.FieldByName("DELETE_TRIGGER").AsInteger() == 0 ||
                    query.FieldByName("POSTING_TRIGGERS").AsInteger() < 3 ||
                    query.FieldByName("REPAIR_PROCEDURE").AsInteger() == 0 ||
                    query.FieldByName("NUMBERING_INDEXES").AsInteger() < 2 ||
                    query.FieldByName("OPENING_PROCEDURES").AsInteger() < 2 ||
                    query.FieldByName("TRIAL_BALANCE_INDEXES").AsInteger() < 2 ||
                    query.FieldByName("TRIAL_BALANCE_WALK").AsInteger() == 0 ||
                    query.FieldByName("WHOLE_TABLE_READS").AsInteger() > 0);
    state.MedicalChart = !query.Eof() && query.FieldByName("MEDICAL_CHART").AsInteger() == 1;
    query.Close();
    transaction.Commit();
    connection.Detach();
    return state;
}

}  // namespace

void AddOpeningBalanceLines(TUpdateScript& script, bool medicalChart)
{
    script.AddSql(medicalChart ? "trial-balance-medical.sql" : "trial-balance-general.sql");
    script.AddSql("opening-balances.sql");
}

bool JournalPostingMendNeeded()
{
    return ReadMendState().Needed;
}

std::int32_t MendJournalPosting()
{
    const TMendState state = ReadMendState();
    if (!state.Needed)
        return UpdateResultOk;
    TUpdateScript script(LaterUnitShape(z5UserDbUpdate1500::Unit()));
    AddOpeningBalanceLines(script, state.MedicalChart);
    script.AddSql("journal-posting.sql");
    return script.Run();
}

}  // namespace accupdate
