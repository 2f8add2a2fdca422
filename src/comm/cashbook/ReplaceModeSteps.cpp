/*
 * Carries data owned by this installation from the open company database into the received one
 * during a replacing import. The dictionaries go through a transfer file, then the data-list name
 * and lock are copied, then operator state and merged-data marks are cleared. Each part runs
 * inside RunImportStep, so a failure is logged with its own text and raised again, which stops the
 * parts after it.
 */
#include "comm/cashbook/ReplaceModeSteps.h"

#include "comm/cashbook/ImportSession.h"
#include "comm/settingfiles/JisyoLoader.h"
#include "foundation/text/VersionUtils.h"

#include <string>

namespace {

// COUNT(*) always yields one row, so the field is read without an Eof check.
std::int32_t CountOnCompany(TCashBookImportSession& session, const std::string& table)
{
    db::Query count = session.OnCompany("SELECT COUNT(*) AS RECCNT FROM " + table);
    count.Open();
    return count.FieldByName("RECCNT").AsInteger();
}

}  // namespace

void CarryDictionaryStep(TCashBookImportSession& session, const std::string& workFolder)
{
    std::int32_t entries = 0;
    RunImportStep(session, "辞書分類件数の取得」に失敗しました。 ", [&] {
        // Partner entries count as well: a company with partners but no
        // descriptions would otherwise lose its partners to the replacement.
        entries = CountOnCompany(session, "TEKDIC") + CountOnCompany(session, "TORDIC");
    });
    // Only zero entries in both tables skip the export and import; 0 descriptions with 3 partners
    // is still carried.
    if (entries == 0)
        return;
    const std::string file = workFolder + "/qhzjisyo.txt";
    // Version "1.1" carries account codes as the user sees them, so the
    // entries find their accounts in the received chart.
    TJisyoLoader loader(session.Company, session.CompanyTransaction);
    loader.DictionaryMode = 0;
    loader.AllFacilities = 1;
    loader.DataName = session.Facts.CompanyName;
    loader.DataType = session.Facts.DataType;
    RunImportStep(session, "「摘要・取引先辞書の移行(エクスポート)」に失敗しました。 ", [&] {
        loader.SetFileVersion("1.1");
        loader.ExportDictionaries(file);
    });
    RunImportStep(session, "「摘要・取引先辞書の移行(インポート)」に失敗しました。 ", [&] {
        loader.SetDatabase(session.Received);
        loader.SetTransaction(session.ReceivedTransaction);
        // The file version is set again for the import after the database switch.
        loader.SetFileVersion("1.1");
        loader.ImportDictionaries(file);
    });
}

void CarryDataListName(TCashBookImportSession& session)
{
    RunImportStep(session, "「データリスト名称の更新」に失敗しました。 ", [&] {
        std::string name;
        std::int32_t lock = 0;
        db::Query ours = session.OnCompany("SELECT ENTTEXT,DATALOCK FROM ACCDEF1 WHERE REC=1");
        for (ours.Open(); !ours.Eof(); ours.Next()) {
            name = ours.FieldByName("ENTTEXT").AsString();
            // A NULL DATALOCK counts as 0. With no REC=1 row, the name stays empty and the lock 0.
            lock = ours.FieldByName("DATALOCK").OptionalInteger().value_or(0);
        }
        ours.Close();
        db::Query theirs = session.OnReceived(
            std::string(
                "UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER,DATALOCK=:DATALOCK") +
            (VersionAtLeast(session.ReceivedVersionText(), "12.0.0") ? ",READ_ONLY=0" : "") + " WHERE REC=1");
        theirs.ParamByName("ENTTEXT").SetString(name);
        theirs.ParamByName("PASWORD").SetString("");
        theirs.ParamByName("WEB_HOLDER").SetString("");
        theirs.ParamByName("DATALOCK").SetInteger(lock);
        theirs.ExecSQL();
    });
}

void FinishReplacement(TCashBookImportSession& session)
{
    RunImportStep(session, "取り込み後処理に失敗しました。 ", [&] {
        // Data made by this program's updates has no operation history
        // (OPHIST); what the received data does not have is not there to
        // be emptied.
        db::Query exists = session.OnReceived("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:NAME");
        for (const char* table : {"OPINF", "OPHIST", "OPDEFSISETU"}) {
            exists.ParamByName("NAME").SetString(table);
            exists.Open();
            const bool present = exists.FieldByName("N").AsInteger() > 0;
            exists.Close();
            if (present)
                session.OnReceived(std::string("DELETE FROM ") + table).ExecSQL();
        }
        db::Query marks = session.OnReceived("DELETE FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
        // One prepared delete is bound again for each of the two codes under 基本設定; an entry that
        // is absent deletes nothing.
        for (const char* code : {"合算データ区分", "合算データ数"}) {
            marks.ParamByName("AGROUP").SetString("基本設定");
            marks.ParamByName("ACODE").SetString(code);
            marks.ExecSQL();
        }
    });
}
