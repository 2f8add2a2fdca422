/*
 * Reads a summary of a company database into a TDataInfomationRec, reads a folder's lock state
 * from the system database's data list, and writes a summary's name and lock switches back into
 * the company data. All of it goes through the data module. CompanyQuery binds statements to the
 * company connection and its transaction, so ReadSummary needs GetDataInfoRec's JoinedTransaction
 * around it and a company connection already open on the right folder. GetDataInfoRecOfFolder and
 * ReadServerState connect a folder first and then call GetDataInfoRec. Because that call finds the
 * connection open, the disconnect is left to them.
 */
#include "foundation/companydata/DataInfoDatabase.h"

#include "foundation/companydata/DataInfoFile.h"

#include "foundation/stores/AccRegStore.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/DataModuleChecks.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/VersionUtils.h"
#include "platform/AsciiText.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"

#include <exception>
#include <variant>

namespace {

// The engine's "dynamic SQL error": the caller's statement is at fault, and
// the caller hears of it unchanged.
constexpr std::int32_t DynamicSqlError = 335544569;

const char* const BasicGroup = "基本設定";

// Reads an integer setting of the basic group, with "0" as the default text. std::get throws
// std::bad_variant_access when the stored value is not an int32.
std::int32_t SettingInt(const char* code)
{
    AccRegValue value;
    GetAccReg(BasicGroup, code, "整数", "0", value);
    return std::get<std::int32_t>(value);
}

// A statement on the company connection. It runs in whatever transaction the caller has started on
// IBTransactionDAT.
db::Query CompanyQuery(const std::string& sql)
{
    return db::Query(DM->IBDatabaseDAT, DM->IBTransactionDAT, sql);
}

// Only the first row of the ordered result is read, so when several rows match, the lowest version
// wins. With no row, v keeps its default-constructed parts.
TVersionNumbers ReadDataVersion()
{
    db::Query q = CompanyQuery("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION\nWHERE REC=1\nORDER BY MAJOR,MINOR1,MINOR2");
    q.Open();
    TVersionNumbers v;
    if (!q.Eof()) {
        v.MAJOR = q.FieldByName("MAJOR").AsInteger();
        v.MINOR1 = q.FieldByName("MINOR1").AsInteger();
        v.MINOR2 = q.FieldByName("MINOR2").AsInteger();
    }
    return v;
}

// The statement must name its count column RECCNT. No row gives 0.
std::int32_t CountOf(const std::string& sql)
{
    db::Query q = CompanyQuery(sql);
    q.Open();
    return q.Eof() ? 0 : q.FieldByName("RECCNT").AsInteger();
}

std::string DateText(const db::Field& field)
{
    return DateToText(4, field.AsDateTime());
}

}  // namespace

// Only major and minor are matched, against each edition's version string, and the first match
// wins. For example, 11 and 0 give "11.0": an edition listed as "11.0" returns its name, otherwise
// "11.0" itself comes back.
std::string DataVersionLabel(const TSeihinVersionList& editions, std::int32_t major, std::int32_t minor)
{
    const std::string text = std::to_string(major) + "." + std::to_string(minor);
    for (int i = 0; i < editions.Count; ++i)
        if (editions.GetSeihinVersionStr(i) == text)
            return editions.GetSeihinName(i);
    return text;
}

// Expects the company connection open and a transaction joined on it. When ACCDEF1 has no row 1,
// the fields of that query keep the values they came in with.
void TDataInfoDatabase::ReadSummary(TDataInfomationRec& rec)
{
    {
        db::Query q = CompanyQuery(
            "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,KIMATU,SITEN,BUMON,DATALOCK\n"
            "FROM ACCDEF1\nWHERE REC=1");
        q.Open();
        if (!q.Eof()) {
            rec.DATALISTNAME = q.FieldByName("ENTTEXT").AsString();
            rec.CODE = q.FieldByName("SCODE1").AsString();
            rec.DATAKBN = q.FieldByName("DATATYPE").AsInteger();
            rec.CODEKBN = q.FieldByName("CODETYPE").AsInteger();
            rec.SHOUGOU = q.FieldByName("SHOUGOU").AsString();
            rec.KANA = q.FieldByName("SKANA").AsString();
            rec.NENDO = q.FieldByName("NENDO").AsInteger();
            rec.KISHU = DateText(q.FieldByName("KISHU"));
            rec.KIMATU = DateText(q.FieldByName("KIMATU"));
            rec.TANTO = q.FieldByName("TANTOU").AsInteger();
            rec.SITEN = q.FieldByName("SITEN").AsInteger();
            rec.BUMON = q.FieldByName("BUMON").AsInteger();
            rec.UPDATE_LOCK = q.FieldByName("DATALOCK").AsInteger();
        }
    }
    rec.GASSANKBN = static_cast<std::uint8_t>(SettingInt("合算データ区分") & 0xFF);

    const TVersionNumbers version = ReadDataVersion();
    rec.VERSION1 = {version.MAJOR, version.MINOR1, version.MINOR2};
    // An all-zero version leaves VERSION2 as the caller cleared it.
    if (version.MAJOR != 0 || version.MINOR1 != 0 || version.MINOR2 != 0)
        rec.VERSION2 = DataVersionLabel(editions_, version.MAJOR, version.MINOR1);

    // Counts are taken only when branches or departments are in use, and rows with an empty code
    // are not counted.
    if (rec.SITEN > 0)
        rec.SITENCNT = CountOf("SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST\nWHERE SCODE <> ''");
    if (rec.BUMON > 0)
        rec.BUMONCNT = CountOf("SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST\nWHERE BCODE <> ''");

    // Without the checks object both journal counts keep their values. With it, TOTALSIWAKE is
    // valid plus changed: 120 and 5 give 125.
    if (IDataModuleChecks* checks = DataModuleChecks()) {
        rec.SIWAKE = checks->GetYukouSiwakeCount("");
        std::int32_t valid = 0;
        std::int32_t changed = 0;
        checks->GetSiwakeCount("", valid, changed);
        rec.TOTALSIWAKE = valid + changed;
    }

    try {
        rec.GASSANKBN = static_cast<std::uint8_t>(SettingInt("合算データ区分") & 0xFF);
    } catch (const std::exception&) {
        rec.GASSANKBN = 0;
    }
    rec.USEMYNUMBER = SettingInt("＃USE");

    const std::string versionText = VersionToText(version);
    // Cloud sharing is read only in cloud share mode and only for data strictly above 11.0.0; any
    // positive CLOUD_LINE becomes 1. READ_ONLY below applies from 12.0.0 inclusive.
    if (TDM::IsCloudShareMode(false) && VersionGreater(versionText, "11.0.0")) {
        db::Query q = CompanyQuery("SELECT CLOUD_LINE\nFROM ACCDEF1\nWHERE REC=1");
        q.Open();
        rec.CLOUD_SHARE = (!q.Eof() && q.FieldByName("CLOUD_LINE").AsInteger() > 0) ? 1 : 0;
    }
    if (VersionAtLeast(versionText, "12.0.0")) {
        db::Query q = CompanyQuery("SELECT READ_ONLY\nFROM ACCDEF1\nWHERE REC=1");
        q.Open();
        if (!q.Eof())
            rec.READ_ONLY = q.FieldByName("READ_ONLY").AsInteger();
    }
}

// rec is cleared first, so fields the read never reaches keep their cleared values. wasConnected
// decides whether this call may close the connection. A connection opened here stays open on
// success. It is closed on any failure, and before a dynamic SQL error is rethrown.
bool TDataInfoDatabase::GetDataInfoRec(TDataInfomationRec& rec)
{
    ClearDataInfoRec(rec);
    if (!DM)
        return false;
    const bool wasConnected = DM->IBDatabaseDAT.Connected();
    if (!wasConnected && !DM->fnAccDatConnected("", "", false))
        return false;
    const char* const failed = "基本情報の取得に失敗しました。\r(iniファイル)";
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        ReadSummary(rec);
        transaction.Commit();
        return true;
    } catch (const db::FbError& error) {
        // The caller's statement is at fault here. The connection made by this call is closed
        // before the error goes on unchanged.
        if (error.IBErrorCode() == DynamicSqlError) {
            if (!wasConnected)
                DM->fnAccDatDisConnected("", false, false);
            throw;
        }
        HandleIBError(error, "TDataInfomation.GetDataInfoRec", failed);
    } catch (const std::exception& error) {
        ShowErrorMessage(failed, error.what(), TMsgDlgType::mtError);
    }
    if (!wasConnected)
        DM->fnAccDatDisConnected("", false, false);
    return false;
}

// False when there is no data module. The path is resolved through DataDbFileOfFolder, so a mapped
// drive is checked as its share.
bool TDataInfoDatabase::FolderDatabaseExists(const std::string& folder, std::uint8_t connectionMode)
{
    return DM && DM->ServerFileExists(DataDbFileOfFolder(folder), connectionMode);
}

bool TDataInfoDatabase::GetDataInfoRecOfFolder(const std::string& folder, TDataInfomationRec& rec)
{
    // The connection is made here, so GetDataInfoRec finds it open and leaves it alone. The
    // disconnect below is this function's job.
    if (!FolderDatabaseExists(folder, mode_) || !DM->fnAccDatConnected(SystemDef.HOSTNAME, folder, false))
        return false;
    const bool ok = GetDataInfoRec(rec);
    DM->fnAccDatDisConnected(folder, false, false);
    return ok;
}

// Without a data module this answers true and leaves rec untouched. The data list is DATALIST when
// the folder has a DATA directory in its path, compared in upper case with either separator, and
// DATALIST_EX otherwise. For example, "C:\Acc\Data\Co1" becomes "\DATA\" and picks DATALIST.
bool TDataInfoDatabase::ReadServerState(const std::string& host, const std::string& folder, TDataInfomationRec& rec)
{
    if (!DM)
        return true;
    const std::string upper = ascii::Upper(folder);
    const bool dataRoot = upper.find("/DATA/") != std::string::npos || upper.find("\\DATA\\") != std::string::npos;
    const std::string table = dataRoot ? "DATALIST" : "DATALIST_EX";
    const std::string version = VersionToText(SystemDef.SysDbVersion);
    // Older system databases lack these columns. A constant 0 under the same name stands in, so
    // the field reads in the loop work for every version.
    const bool hasCloud = VersionAtLeast(version, "11.0.1");
    const bool hasReadOnly = VersionAtLeast(version, "12.0.0");

    const bool defWasConnected = DM->IBDatabaseDEF.Connected();
    try {
        if (!defWasConnected)
            DM->fnAccDefConnected(host, false);
        db::JoinedTransaction transaction(DM->IBTransactionDEF);
        // Paths keep their case here, so the stored path is compared as it is.
        db::Query q(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    "SELECT D.DATALOCK,O.OPCODE,O.OPNAME,\n"
                    "D.ENTTEXT,D.DATACODE,D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,D.KIMATU,D.TANTOU,"
                    "D.UPDATE_LOCK,D.VER_TEXT\n"
                    ",D.VER_MAJOR,D.VER_MINOR1,D.VER_MINOR2\n" +
                        std::string(hasCloud ? ",D.CLOUD\n" : ",0 AS CLOUD\n") +
                        (hasReadOnly ? ",D.READ_ONLY\n" : ",0 AS READ_ONLY\n") + "FROM " + table +
                        " D\n"
                        "LEFT JOIN OPERATOR O ON(D.GROUPID=O.GROUPID AND D.DATALOCK=O.OPCODE)\n"
                        "WHERE (D.DATALOCK<>0)AND(D.PASNAME=:PASNAME)AND(D.GROUPID=:GROUPID)");
        q.ParamByName("PASNAME").SetString(folder);
        q.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        // Only locked rows match. When several do, the last one read fills rec. The operator code
        // is widened by group: group 3 and operator 12 give 30012.
        for (q.Open(); !q.Eof(); q.Next()) {
            rec.STATUS = DataStatusLocked;
            rec.OPCODE = q.FieldByName("OPCODE").AsInteger() + SystemDef.GROUPID * 10000;
            rec.OPERATOR = q.FieldByName("OPNAME").AsString();
            rec.DATALISTNAME = q.FieldByName("ENTTEXT").AsString();
            rec.CODE = q.FieldByName("DATACODE").AsString();
            rec.DATAKBN = q.FieldByName("DATATYPE").AsInteger();
            rec.CODEKBN = q.FieldByName("CODETYPE").AsInteger();
            rec.SHOUGOU = q.FieldByName("SHOUGOU").AsString();
            rec.NENDO = q.FieldByName("NENDO").AsInteger();
            rec.KISHU = DateText(q.FieldByName("KISHU"));
            rec.KIMATU = DateText(q.FieldByName("KIMATU"));
            rec.TANTO = q.FieldByName("TANTOU").AsInteger();
            rec.UPDATE_LOCK = q.FieldByName("UPDATE_LOCK").AsInteger();
            rec.VERSION1 = {q.FieldByName("VER_MAJOR").AsInteger(), q.FieldByName("VER_MINOR1").AsInteger(),
                            q.FieldByName("VER_MINOR2").AsInteger()};
            rec.VERSION2 = q.FieldByName("VER_TEXT").AsString();
            rec.CLOUD_SHARE = static_cast<std::uint8_t>(q.FieldByName("CLOUD").AsInteger() & 0xFF);
            rec.READ_ONLY = q.FieldByName("READ_ONLY").AsInteger();
        }
        q.Close();
        transaction.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDataInfomation.ReadIniFile", "ロック情報の取得に失敗しました。");
    } catch (const std::exception&) {
        // The state then comes from the company database alone.
    }

    bool result = true;
    // A locked folder answers false and its company database is not opened. STATUS is set after
    // GetDataInfoRec because that call clears rec, state included. Its answer is not checked, so a
    // failed read still reports the folder as in use or free.
    if (rec.STATUS == DataStatusLocked) {
        result = false;
    } else if (DM->fnAccDatConnected(host, folder, false)) {
        GetDataInfoRec(rec);
        DM->fnAccDatDisConnected(folder, false, false);
        rec.STATUS = DM->AccDatInConnection(1, host, folder, true) ? DataStatusInUse : DataStatusFree;
    } else {
        rec.STATUS = DataStatusUnknown;
    }
    // Only a system connection made by this call is detached.
    if (!defWasConnected)
        DM->IBDatabaseDEF.Detach();
    return result;
}

// Returns silently when the data module is missing or the folder cannot be connected. The company
// connection is closed at the end whatever its state was before the call.
void TDataInfoDatabase::UpdateDataInfomation(const std::string& host, const std::string& folder,
                                             const TDataInfomationRec& rec)
{
    if (!DM || !DM->fnAccDatConnected(host, folder, false))
        return;
    const char* const failed = "データ情報の更新に失敗しました。";
    try {
        db::JoinedTransaction transaction(DM->IBTransactionDAT);
        std::string name = rec.DATALISTNAME;
        // A blank name takes the stored ENTTEXT of the first ACCDEF1 row. It is then cut to 40
        // bytes and trimmed again, since the cut can leave trailing blanks.
        if (TrimZen(name).empty()) {
            db::Query q = CompanyQuery("SELECT ENTTEXT FROM ACCDEF1");
            q.Open();
            if (!q.Eof())
                name = q.FieldByName("ENTTEXT").AsString();
        }
        name = TrimZen(FixLenStrL(name, 40));
        // The data's own version, not the system database's, decides whether READ_ONLY is written.
        const bool readOnly = VersionAtLeast(VersionToText(ReadDataVersion()), "12.0.0");
        db::Query update = CompanyQuery(std::string("UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,DATALOCK=:DATALOCK") +
                                        (readOnly ? ",READ_ONLY=:READ_ONLY" : "") + "\nWHERE REC=1");
        update.ParamByName("ENTTEXT").SetString(name);
        update.ParamByName("DATALOCK").SetInteger(rec.UPDATE_LOCK);
        if (readOnly)
            update.ParamByName("READ_ONLY").SetInteger(rec.READ_ONLY);
        update.ExecSQL();
        transaction.Commit();
    } catch (const db::FbError& error) {
        HandleIBError(error, "TDM.UpdateDataInfomation", failed);
    } catch (const std::exception& error) {
        ShowErrorMessage(failed, error.what(), TMsgDlgType::mtError);
    }
    DM->fnAccDatDisConnected(folder, false, false);
}
