/*
 * Runs the database side of the operator logon on the data module's system database: the logon
 * procedure call, the operator's name and flags loaded into SystemDef, and the stored password
 * read or written. Each database step runs inside a DefWork, which starts the transaction when
 * needed and rolls back when an exception leaves the scope. ConnectionFailureLines and
 * LogonServerTempDir only build text from their arguments and SystemDef.
 */
#include "foundation/data/OperatorLogon.h"

#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/IBErrorMessages.h"
#include "foundation/text/LabelTables.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Query.h"

namespace {

constexpr std::int32_t IBErrorFileNotFound = 335544344;  // I/O error: also a missing file
constexpr std::int32_t IBErrorNetwork = 335544721;

// Starts the system database's transaction when none is active and rolls it
// back on leaving unless committed.
class DefWork final {
public:
    // Binds to the data module's system transaction, so DM must exist; a transaction that is
    // already active is joined rather than restarted.
    DefWork() : transaction_(DM->IBTransactionDEF)
    {
        if (!transaction_.InTransaction())
            transaction_.Start();
    }
    // Reached without Commit only when an exception leaves the scope; whatever is still active on
    // the system transaction is rolled back, including one that was active before this DefWork.
    ~DefWork()
    {
        if (transaction_.InTransaction()) {
            // Rollback errors are swallowed so the destructor never throws during unwinding.
            try {
                transaction_.Rollback();
            } catch (const db::FbError&) {
            }
        }
    }
    DefWork(const DefWork&) = delete;
    DefWork& operator=(const DefWork&) = delete;
    void Commit() { transaction_.Commit(); }

private:
    db::Transaction& transaction_;
};

}  // namespace

std::string LogonPCName()
{
    return ConnectionMode == 2 ? SystemDef.WinUserName : SystemDef.PCName;
}

std::vector<std::string> ConnectionFailureLines(const db::FbError* error, const std::string& message, std::int32_t mode,
                                                std::int32_t launchKind)
{
    // Without a database error the report is three lines: the failure line, the exception heading
    // and the message as given.
    if (error == nullptr)
        return {"財務システムデータベースの接続処理に失敗しました。", "[例外内容]", message};
    const std::int32_t code = error->IBErrorCode();
    // Any other code is shown with its number and GetIBErrorMessage's text as the third line.
    if (code != IBErrorFileNotFound && code != IBErrorNetwork)
        return {"財務システムデータベースの接続処理に失敗しました。", "[例外内容]",
                "(IBXエラーコード:" + std::to_string(code) + ") " + GetIBErrorMessage(*error)};
    std::vector<std::string> lines{"ログイン処理に失敗しました。以下の理由が考えられます。"};
    const std::vector<std::string> server{
        "サーバー上でFireBirdサービスが起動しているか確認して下さい。",
        "ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
        "Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
        "このアプリケーションがサーバーと通信できる状態か確認して下さい。"};
    // Four numerals cover the longest list: mode 2 gives one terminal-solution line plus the three
    // server lines, and mode 0 gives at most three (two, plus one when launchKind is 1).
    const char* const numbers[] = {"１）", "２）", "３）", "４）"};
    std::vector<std::string> reasons;
    if (mode == 0) {
        if (launchKind == 1)
            reasons.push_back("財務アプリケーションがインストールされていない。");
        reasons.push_back("データファイルが見つからない。");
        reasons.push_back("別のプロセスがデータファイルを使用中。");
    } else {
        if (mode == 2) {
            // A TerminalSolutionKind past the end of TerminalSolutionNames falls back to entry 0
            // instead of indexing out of range.
            const std::size_t kind = TerminalSolutionKind < TerminalSolutionNames.size() ? TerminalSolutionKind : 0;
            reasons.push_back(std::string(TerminalSolutionNames[kind]) +
                              "ソリューションが正常に動作しているか確認して下さい。");
        }
        reasons.insert(reasons.end(), server.begin(), server.end());
    }
    for (std::size_t i = 0; i < reasons.size(); ++i)
        lines.push_back(numbers[i] + reasons[i]);
    return lines;
}

TLogonAnswer CallLogonUserTest(const std::string& pcName, std::int32_t groupId, std::int32_t opCode,
                               std::int32_t appVersion, const std::string& password)
{
    // DefWork starts the system transaction when needed; if Open or a field read throws, its
    // destructor rolls the transaction back.
    DefWork work;
    db::Query query(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    "SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
    query.ParamByName("PCNAME").SetString(pcName);
    query.ParamByName("GROUPID").SetInteger(groupId);
    query.ParamByName("OPCODE").SetInteger(opCode);
    query.ParamByName("APPVERSION").SetInteger(appVersion);
    query.ParamByName("PASWORD").SetString(password);
    query.Open();
    TLogonAnswer answer;
    // No row leaves all three fields at 0, and a null column gives 0 for that field only.
    if (!query.Eof()) {
        answer.NUM = query.FieldByName("NUM").OptionalInteger().value_or(0);
        answer.LOGINCODE = query.FieldByName("LOGINCODE").OptionalInteger().value_or(0);
        answer.JOBLEVEL = query.FieldByName("JOBLEVEL").OptionalInteger().value_or(0);
    }
    query.Close();
    work.Commit();
    return answer;
}

void LoadLogonOperator(std::int32_t loginCode)
{
    // Cleared first because the query writes them only for the rows it finds.
    SystemDef.OPNAME.clear();
    SystemDef.JIMUSHO = 0;
    try {
        DefWork work;
        db::Query query(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                        "SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
        query.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        query.ParamByName("OPCODE").SetInteger(loginCode);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            SystemDef.OPNAME = query.FieldByName("OPNAME").AsString();
            // Only the value 1 turns the flag on; null or any other value gives 0.
            SystemDef.JIMUSHO = query.FieldByName("JIMUSHO").OptionalInteger().value_or(0) == 1 ? 1 : 0;
        }
        query.Close();
        work.Commit();
    } catch (const db::FbError&) {
        // The name and the office flag are conveniences; the logon stands.
    }

    // A separate query and transaction, so that a failure reading these two columns leaves the
    // name and office flag already loaded by the first query.
    SystemDef.MYNUMBER_ADM = 0;
    SystemDef.SHONIN = 0;
    try {
        DefWork work;
        db::Query query(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                        "SELECT MYNUMBER_ADM,SHONIN FROM OPERATOR WHERE (GROUPID=:GROUPID) AND (OPCODE=:OPCODE)");
        query.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
        query.ParamByName("OPCODE").SetInteger(loginCode);
        query.Open();
        // Read into locals and copied only after the commit, so an exception anywhere before that
        // leaves both rights at 0.
        std::uint8_t admin = 0;
        std::uint8_t approver = 0;
        for (; !query.Eof(); query.Next()) {
            admin = query.FieldByName("MYNUMBER_ADM").OptionalInteger().value_or(0) == 1 ? 1 : 0;
            approver = query.FieldByName("SHONIN").OptionalInteger().value_or(0) == 1 ? 1 : 0;
        }
        query.Close();
        work.Commit();
        SystemDef.MYNUMBER_ADM = admin;
        SystemDef.SHONIN = approver;
    } catch (const db::FbError&) {
        // Without the columns nobody holds either right.
    }
}

std::string LogonServerTempDir(std::int32_t mode)
{
    // Stand-alone mode 0, and any mode other than 1 or 2, gives no folder.
    if (mode != 1 && mode != 2)
        return {};
    const std::string& sysDir = SystemDef.SYSDIR;
    // A drive prefix is a letter followed by a colon: SYSDIR D:\Acc\Sys gives "D:" followed by
    // ServerTempDir, while \\srv\acc gives ServerTempDir alone.
    const bool hasDrive = sysDir.size() >= 2 && sysDir[1] == ':' &&
                          ((sysDir[0] >= 'A' && sysDir[0] <= 'Z') || (sysDir[0] >= 'a' && sysDir[0] <= 'z'));
    return (hasDrive ? sysDir.substr(0, 2) : std::string()) + AppInfo.Zaimu.ServerTempDir;
}

std::string ReadOperatorPassword(std::int32_t opCode)
{
    DefWork work;
    db::Query query(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    "SELECT PASWORD FROM OPERATOR WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
    query.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
    query.ParamByName("OPCODE").SetInteger(opCode);
    query.Open();
    std::string password;
    if (!query.Eof())
        password = query.FieldByName("PASWORD").OptionalString().value_or("");
    query.Close();
    work.Commit();
    return password;
}

void StoreOperatorPassword(std::int32_t opCode, const std::string& password)
{
    DefWork work;
    // COUNT always returns exactly one row, so the field is read without an Eof check.
    db::Query count(DM->IBDatabaseDEF, DM->IBTransactionDEF,
                    "SELECT COUNT(GROUPID) AS RECCNT FROM OPERATOR WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
    count.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
    count.ParamByName("OPCODE").SetInteger(opCode);
    count.Open();
    const bool exists = count.FieldByName("RECCNT").AsInteger() > 0;
    count.Close();
    db::Query store(DM->IBDatabaseDEF, DM->IBTransactionDEF);
    if (exists) {
        store.SetSQL("UPDATE OPERATOR SET PASWORD=:PASWORD WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
    } else {
        // A new row is created as the system user at job level 9, with an empty DATAPAS and the
        // three flags at 0; an existing row gets only its password replaced.
        store.SetSQL(
            "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA)"
            "VALUES(:GROUPID,:OPCODE,:OPNAME,:JOBLEVEL,:PASWORD,:DATAPAS,:JIMUSHO,:OKINIIRI,:KANSA)");
        store.ParamByName("OPNAME").SetString("システムユーザー");
        store.ParamByName("JOBLEVEL").SetInteger(9);
        store.ParamByName("DATAPAS").SetString("");
        for (const char* name : {"JIMUSHO", "OKINIIRI", "KANSA"})
            store.ParamByName(name).SetInteger(0);
    }
    store.ParamByName("GROUPID").SetInteger(SystemDef.GROUPID);
    store.ParamByName("OPCODE").SetInteger(opCode);
    store.ParamByName("PASWORD").SetString(password);
    store.ExecSQL();
    // The count and the write run in one transaction and are committed together; an exception
    // rolls both back through DefWork.
    work.Commit();
}
