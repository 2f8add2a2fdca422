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
// index measures).
constexpr const char* MendStateSql =
    "SELECT A.MAJOR, A.MINOR1, A.MINOR2,"
    " (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'SIWAKE_AFTER_DELETE2') AS DELETE_TRIGGER,"
    " (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'SIWAKE'"
    "     AND RDB$TRIGGER_NAME IN ('SIWAKE_AFTER_INSERT', 'SIWAKE_AFTER_UPDATE', 'SIWAKE_AFTER_DELETE2')"
    "     AND RDB$TRIGGER_SOURCE CONTAINING 'SIWAKE_POST.ACCDEF1_BUMON') AS POSTING_TRIGGERS,"
    " (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_SIWAKE_REPAIR'"
    "     AND RDB$PROCEDURE_SOURCE CONTAINING 'COALESCE(S.TAXUH, 0)') AS REPAIR_PROCEDURE,"
    " (SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'SIWAKE'"
    "     AND RDB$INDEX_NAME IN ('SIWAKE_SCODE_SITREC', 'SIWAKE_HIZUKE_SDAYNUM')) AS NUMBERING_INDEXES"
    " FROM ACCVERSION A WHERE A.REC = 1";

}  // namespace

bool JournalPostingMendNeeded()
{
    const TLaterUnit& unit = z5UserDbUpdate1500::Unit();
    db::Database connection;
    connection.Attach(UpdateDatabaseName(TUpdateTarget::CompanyDatabase), SystemDef.USER, SystemDef.PASSWORD);
    db::Transaction transaction(connection);
    transaction.Start();
    db::Query query(connection, transaction, MendStateSql);
    query.Open();
    const bool needed = !query.Eof() && query.FieldByName("MAJOR").AsInteger() == unit.Major &&
                        query.FieldByName("MINOR1").AsInteger() == unit.Minor1 &&
                        query.FieldByName("MINOR2").AsInteger() == unit.Minor2 &&
                        (query.FieldByName("DELETE_TRIGGER").AsInteger() == 0 ||
                         query.FieldByName("POSTING_TRIGGERS").AsInteger() < 3 ||
                         query.FieldByName("REPAIR_PROCEDURE").AsInteger() == 0 ||
                         query.FieldByName("NUMBERING_INDEXES").AsInteger() < 2);
    query.Close();
    transaction.Commit();
    connection.Detach();
    return needed;
}

std::int32_t MendJournalPosting()
{
    if (!JournalPostingMendNeeded())
        return UpdateResultOk;
    TUpdateScript script(LaterUnitShape(z5UserDbUpdate1500::Unit()));
    script.AddSql("journal-posting.sql");
    return script.Run();
}

}  // namespace accupdate
