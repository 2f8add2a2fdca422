/*
 * Keeps the my-number settings and their management log in a company's data database. CompanyScope
 * connects the data module to the folder of a database file for one operation, or reuses an open
 * connection only when it is already to that same database, and disconnects only what it connected
 * itself. The log is loaded into LogList together with the company name, can then be merged into
 * another data of the same company name, and gets each entry through InsertLog, which retries a
 * key clash with a fresh time stamp. ReadMyNumberSettings keeps the stored encoded key and value,
 * and the log entry a clear writes, so that RestoreMyNumberSettings can write them back into a
 * database and remove that entry again.
 */
#include "foundation/companydata/MyNumberIO.h"

#include "foundation/stores/AccRegStore.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/text/PasswordScramble.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/JoinedTransaction.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

constexpr const char* Group = "基本設定";
constexpr const char* UseCode = "＃USE";
constexpr const char* KeyCode = "＃KEY";
constexpr const char* ValueCode = "＃VALUE";
constexpr const char* CipherKeyName = "MYNUMBER";
// The database error code InsertLog takes as a clash of its key, which it retries with a new
// stamp.
constexpr std::int32_t UniqueViolation = 335544665;

constexpr const char* LoadFailed = "管理ログリストの取得に失敗しました。";
constexpr const char* AddFailed = "管理ログリストの追加に失敗しました。";
constexpr const char* MergeFailed = "管理ログリストのマージに失敗しました。";
constexpr const char* DeleteFailed = "管理ログリストの削除に失敗しました。";
constexpr const char* ReadFailed = "マイナンバー情報の取得に失敗しました。";

// Ends in a space so that an ORDER BY clause can be appended straight after it.
constexpr const char* SelectLog =
    "SELECT FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,FCOMMENT "
    "FROM MYNUMBER_LOG ";

// The prompt is set and copied under this lock; ConfirmMyNumberPassword calls its copy after the
// lock is released, so a prompt that waits on the user never holds it.
std::mutex g_promptMutex;
TMyNumberPasswordPrompt g_prompt;

// Every byte at or below a space counts as blank, so bytes of multibyte characters, all above it,
// are kept. Example: "  ab\t" gives "ab"; an all-blank text gives an empty one.
std::string Trimmed(std::string text)
{
    const auto notBlank = [](unsigned char c) { return c > ' '; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

// Fits the text to a column of the given bytes through FixLenStrL, then trims the blanks at either
// end.
std::string Cut(const std::string& text, int bytes)
{
    return Trimmed(FixLenStrL(text, bytes));
}

// In the server modes, when the data module has server files, the server is asked; otherwise the
// local file system is, with an error code so that a failing check counts as a missing file
// instead of throwing.
bool FileOfData(const std::string& path)
{
    if (ConnectionMode != 0 && DM->ServerFiles != nullptr)
        return DM->ServerFiles->FileExists(path, ConnectionMode);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The company connection on the data of a database file for one operation
// (see the header).
class CompanyScope final {
public:
    // The connection is made to the folder holding the database file; with testFile, a missing
    // file leaves Ok false and nothing connected.
    CompanyScope(const std::string& host, const std::string& databasePath, bool testFile)
        : folder_(std::filesystem::path(databasePath).parent_path().string())
    {
        if (testFile && !FileOfData(databasePath))
            return;
        const std::string name = TDM::DatabaseConnectionName(host, folder_, DataDbFileName);
        // An open connection is used only when it is to this same database; connected_ stays
        // false, so the destructor leaves the caller's connection open.
        if (DM->IBDatabaseDAT.Connected()) {
            ok_ = DM->IBDatabaseDAT.DatabaseName() == name;
            return;
        }
        ok_ = DM->fnAccDatConnected(host, folder_, false);
        connected_ = ok_;
    }
    ~CompanyScope()
    {
        if (!connected_)
            return;
        // A destructor must not let an exception out, so a failing disconnect is swallowed.
        try {
            DM->fnAccDatDisConnected(folder_, false, false);
        } catch (const std::exception&) {
            // The next connect closes what is left open.
        }
    }
    CompanyScope(const CompanyScope&) = delete;
    CompanyScope& operator=(const CompanyScope&) = delete;

    bool Ok() const { return ok_; }

private:
    std::string folder_;
    bool ok_ = false;
    bool connected_ = false;
};

db::Query CompanyQuery(const std::string& sql)
{
    return db::Query(DM->IBDatabaseDAT, DM->IBTransactionDAT, sql);
}

std::string CompanyNameOfData()
{
    db::Query query = CompanyQuery("SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1");
    query.Open();
    // Data without the row REC=1 gives an empty name, which MergeMyNumberLog treats as no log
    // loaded.
    return query.Eof() ? std::string() : query.FieldByName("SHOUGOU").AsString();
}

void ReportDbError(const char* message, const std::exception& error)
{
    ShowErrorMessage(message, error.what(), TMsgDlgType::mtError);
}

// A stored value that is not text, or is missing, gives an empty string.
std::string StoredText(const char* code)
{
    AccRegValue value;
    GetAccReg(Group, code, "文字", "", value);
    const std::string* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

}  // namespace

// States 6 and 8 read as sent when the process name contains "送信", state 7 as received when it
// contains "受信"; 9 and 10 have fixed texts; every other state takes its word from the table.
// Example: state 2 gives "マイナンバー情報が変更されました。".
std::string MyNumberLogComment(std::uint8_t state, const std::string& processName)
{
    static const char* const words[] = {"**",
                                        "が登録",
                                        "が変更",
                                        "が削除",
                                        "が参照",
                                        "が印刷",
                                        "を含むデータが保存",
                                        "を含むデータが復元",
                                        "を含めずにデータが保存",
                                        "が既定値に設定",
                                        "が変更"};
    const bool sent = processName.find("送信") != std::string::npos;
    switch (state) {
    case 6:
        if (sent)
            return "マイナンバー情報を含むデータが送信されました。";
        break;
    case 7:
        if (processName.find("受信") != std::string::npos)
            return "マイナンバー情報を含むデータが受信されました。";
        break;
    case 8:
        if (sent)
            return "マイナンバー情報を含めずにデータが送信されました。";
        break;
    case 9:
        return "マイナンバー管理パスワードを既定値に設定しました。";
    case 10:
        return "マイナンバー管理パスワードを変更しました。";
    default:
        break;
    }
    // The table has eleven words, 0 to 10, so any state above 10 falls back to the first.
    return std::string("マイナンバー情報") + (state <= 10 ? words[state] : words[0]) + "されました。";
}

void SetMyNumberPasswordPrompt(TMyNumberPasswordPrompt prompt)
{
    std::lock_guard lock(g_promptMutex);
    g_prompt = std::move(prompt);
}

bool TMyNumberIO::ConfirmMyNumberPassword(const std::string& storedPassword)
{
    // With management turned off (0) no password is asked.
    if (SystemDef.MYNUMBER_ADM == 0)
        return true;
    // An empty stored password refuses without asking.
    if (storedPassword.empty())
        return false;
    TMyNumberPasswordPrompt prompt;
    {
        std::lock_guard lock(g_promptMutex);
        prompt = g_prompt;
    }
    if (!prompt)
        return false;
    // At most three tries; the prompt is told the try's number, a prompt that gives nothing ends
    // the asking as a refusal, and each entry is compared after TrimZen.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::optional<std::string> entry = prompt(attempt);
        if (!entry)
            return false;
        if (TrimZen(*entry) == storedPassword)
            return true;
    }
    return false;
}

void TMyNumberIO::MakeMyNumberLogRec(TMyNumberLogRec& rec, std::uint8_t state, const std::string& processName) const
{
    // A zero stamp makes InsertLog stamp the entry with the time it is written.
    rec.FHIZUKE = 0;
    rec.FSERIAL = SystemDef.ProductSerial;
    rec.FOPCODE = std::to_string(SystemDef.LOGINCODE);
    rec.FOPNAME = SystemDef.OPNAME;
    // The host, process name and comment are cut to 60, 40 and 100 bytes.
    rec.FHOST = Cut(SystemDef.PCName, 60);
    rec.FSTATE = state;
    rec.FPROCNAME = Cut(processName, 40);
    rec.FCOMMENT = Cut(MyNumberLogComment(state, processName), 100);
}

void TMyNumberIO::LoadMyNumberLog(bool descending)
{
    // Everything is cleared first, so a failure leaves only what was read before it.
    CompanyName.clear();
    LogCount = 0;
    LogList.clear();
    try {
        db::JoinedTransaction joined(DM->IBTransactionDAT);
        CompanyName = CompanyNameOfData();
        db::Query count = CompanyQuery("SELECT COUNT(FSERIAL) AS RECCNT FROM MYNUMBER_LOG");
        count.Open();
        LogCount = count.FieldByName("RECCNT").AsInteger();
        count.Close();
        if (LogCount > 0) {
            // Sorted by stamp, then serial and operator code; only the stamp's direction changes
            // with descending.
            db::Query rows = CompanyQuery(std::string(SelectLog) + (descending ? "ORDER BY FHIZUKE DESC,FSERIAL,FOPCODE"
                                                                               : "ORDER BY FHIZUKE,FSERIAL,FOPCODE"));
            rows.Open();
            // Rows added since the count are left for the next load.
            while (!rows.Eof() && static_cast<std::int32_t>(LogList.size()) < LogCount) {
                TMyNumberLogRec rec;
                rec.FHIZUKE = rows.FieldByName("FHIZUKE").AsDateTime();
                rec.FSERIAL = rows.FieldByName("FSERIAL").AsString();
                rec.FOPCODE = rows.FieldByName("FOPCODE").AsString();
                rec.FOPNAME = rows.FieldByName("FOPNAME").AsString();
                rec.FHOST = rows.FieldByName("FHOST").AsString();
                rec.FSTATE = static_cast<std::uint8_t>(rows.FieldByName("FSTATE").AsInteger());
                rec.FPROCNAME = rows.FieldByName("FPROCNAME").AsString();
                rec.FCOMMENT = rows.FieldByName("FCOMMENT").AsString();
                LogList.push_back(std::move(rec));
                rows.Next();
            }
            // Holds the rows actually read, fewer than counted when rows went between the count
            // and the read.
            LogCount = static_cast<std::int32_t>(LogList.size());
        }
        joined.Commit();
    } catch (const std::exception& error) {
        ReportDbError(LoadFailed, error);
    }
}

void TMyNumberIO::LoadMyNumberLogOfData(const std::string& host, const std::string& databasePath)
{
    // Connects for the load alone, when the database file exists, and reads the log oldest first.
    CompanyScope scope(host, databasePath, true);
    if (scope.Ok())
        LoadMyNumberLog(false);
}

void TMyNumberIO::AddLog(TMyNumberLogRec rec)
{
    // Takes its record by value, so a stamp InsertLog sets never reaches the caller's record.
    InsertLog(rec);
}

void TMyNumberIO::InsertLog(TMyNumberLogRec& rec)
{
    // Up to four tries; only a key clash leads to another one, any other error is reported once
    // and ends it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) {
            // A fresh stamp needs the clock to move on.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        try {
            db::JoinedTransaction joined(DM->IBTransactionDAT);
            db::Query insert = CompanyQuery(
                "INSERT INTO MYNUMBER_LOG(FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,FCOMMENT) "
                "VALUES(:FHIZUKE,:FSERIAL,:FOPCODE,:FOPNAME,:FHOST,:FSTATE,:FPROCNAME,:FCOMMENT)");
            // A record that already has a stamp keeps it, so merged entries keep their own time;
            // since rec is a reference, the stamp actually written goes back to the caller (OwnLog
            // relies on this).
            if (rec.FHIZUKE == 0)
                rec.FHIZUKE = Now();
            insert.ParamByName("FHIZUKE").SetDateTime(rec.FHIZUKE);
            insert.ParamByName("FSERIAL").SetString(rec.FSERIAL);
            insert.ParamByName("FOPCODE").SetString(rec.FOPCODE);
            insert.ParamByName("FOPNAME").SetString(rec.FOPNAME);
            insert.ParamByName("FHOST").SetString(rec.FHOST);
            insert.ParamByName("FSTATE").SetInteger(rec.FSTATE);
            insert.ParamByName("FPROCNAME").SetString(rec.FPROCNAME);
            insert.ParamByName("FCOMMENT").SetString(rec.FCOMMENT);
            insert.ExecSQL();
            joined.Commit();
            return;
        } catch (const db::FbError& error) {
            // Clearing the stamp makes the next try take a new Now().
            if (error.IBErrorCode() == UniqueViolation) {
                rec.FHIZUKE = 0;
                continue;
            }
            HandleIBError(error, "TMyNumberIO.AddLog", AddFailed);
            return;
        } catch (const std::exception& error) {
            ReportDbError(AddFailed, error);
            return;
        }
    }
}

void TMyNumberIO::AddLogToData(const TMyNumberLogRec& rec, const std::string& host, const std::string& databasePath)
{
    CompanyScope scope(host, databasePath, true);
    if (scope.Ok())
        AddLog(rec);
}

void TMyNumberIO::MergeMyNumberLog(const std::string& host, const std::string& databasePath)
{
    // Merges only after a log was loaded, and only into data whose company name is the same; each
    // loaded entry is added unless one with the same stamp, serial, operator code and host is
    // there.
    if (CompanyName.empty())
        return;
    CompanyScope scope(host, databasePath, true);
    if (!scope.Ok())
        return;
    try {
        db::JoinedTransaction joined(DM->IBTransactionDAT);
        if (CompanyNameOfData() == CompanyName) {
            for (const TMyNumberLogRec& rec : LogList) {
                db::Query present = CompanyQuery(
                    "SELECT COUNT(FHIZUKE) AS RECCNT FROM MYNUMBER_LOG "
                    "WHERE (FHIZUKE=:FHIZUKE) AND (FSERIAL=:FSERIAL) AND (FOPCODE=:FOPCODE) AND (FHOST=:FHOST)");
                present.ParamByName("FHIZUKE").SetDateTime(rec.FHIZUKE);
                present.ParamByName("FSERIAL").SetString(rec.FSERIAL);
                present.ParamByName("FOPCODE").SetString(rec.FOPCODE);
                present.ParamByName("FHOST").SetString(rec.FHOST);
                present.Open();
                const bool found = present.FieldByName("RECCNT").AsInteger() > 0;
                present.Close();
                if (!found)
                    AddLog(rec);
            }
        }
        joined.Commit();
    } catch (const std::exception& error) {
        ReportDbError(MergeFailed, error);
    }
}

// Matches by stamp, serial and operator code, not by host, so every row sharing those three goes.
void TMyNumberIO::DeleteMyNumberLog(const TMyNumberLogRec& rec)
{
    try {
        db::JoinedTransaction joined(DM->IBTransactionDAT);
        db::Query remove = CompanyQuery(
            "DELETE FROM MYNUMBER_LOG "
            "WHERE (FHIZUKE=:FHIZUKE) AND (FSERIAL=:FSERIAL) AND (FOPCODE=:FOPCODE)");
        remove.ParamByName("FHIZUKE").SetDateTime(rec.FHIZUKE);
        remove.ParamByName("FSERIAL").SetString(rec.FSERIAL);
        remove.ParamByName("FOPCODE").SetString(rec.FOPCODE);
        remove.ExecSQL();
        joined.Commit();
    } catch (const std::exception& error) {
        ReportDbError(DeleteFailed, error);
    }
}

bool TMyNumberIO::ReadMyNumberSettings(const std::string& host, const std::string& databasePath,
                                       const std::string& clearWord, const std::string& processName)
{
    // Reset first, so a failed connection or read leaves the settings empty and false is returned.
    Use = 0;
    Password.clear();
    Value.clear();
    storedKey_.clear();
    storedValue_.clear();
    CompanyScope scope(host, databasePath, true);
    if (!scope.Ok())
        return false;
    try {
        db::JoinedTransaction joined(DM->IBTransactionDAT);
        AccRegValue use;
        GetAccReg(Group, UseCode, "整数", "0", use);
        if (const std::int32_t* number = std::get_if<std::int32_t>(&use))
            Use = *number;
        storedKey_ = StoredText(KeyCode);
        storedValue_ = StoredText(ValueCode);
        if (!storedKey_.empty())
            CipherDecodeText(storedKey_, CipherKeyName, 8, Password);
        if (!storedValue_.empty())
            CipherDecodeText(storedValue_, CipherKeyName, static_cast<std::int32_t>(storedValue_.size()), Value);
        std::string word = clearWord;
        // The clear word is compared after an ASCII upper-casing; on a match the use flag is set
        // to 0, key and value are deleted, and a state-3 entry is logged with the process name or
        // "アプリケーション".
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
        if (word == MyNumberClearWord) {
            PutAccReg(Group, UseCode, "整数", AccRegValue(std::int32_t{0}));
            DelAccReg(Group, KeyCode);
            DelAccReg(Group, ValueCode);
            MakeMyNumberLogRec(OwnLog, 3, processName.empty() ? "アプリケーション" : processName);
            // Stamped here, not left to InsertLog; a clash there still replaces it, and OwnLog
            // keeps the stamp written, for DeleteMyNumberLog to find.
            OwnLog.FHIZUKE = Now();
            InsertLog(OwnLog);
        }
        joined.Commit();
        return true;
    } catch (const std::exception& error) {
        ReportDbError(ReadFailed, error);
        return false;
    }
}

bool TMyNumberIO::RestoreMyNumberSettings(const std::string& host, const std::string& databasePath)
{
    // Only settings that were in use when read are written back; otherwise there is nothing to do
    // and the call succeeds.
    if (Use != 1)
        return true;
    // The file is not checked first; a connection that cannot be made returns false.
    CompanyScope scope(host, databasePath, false);
    if (!scope.Ok())
        return false;
    try {
        db::JoinedTransaction joined(DM->IBTransactionDAT);
        // The key and value are written back in the encoded form they were read in, never encoded
        // anew.
        PutAccReg(Group, UseCode, "整数", AccRegValue(Use));
        if (!storedKey_.empty())
            PutAccReg(Group, KeyCode, "文字", AccRegValue(storedKey_));
        if (!storedValue_.empty())
            PutAccReg(Group, ValueCode, "文字", AccRegValue(storedValue_));
        joined.Commit();
    } catch (const std::exception& error) {
        ReportDbError(ReadFailed, error);
        return false;
    }
    // Runs after the commit while the scope's connection is still open, removing the clear's own
    // log entry by its stamp, serial and operator code.
    DeleteMyNumberLog(OwnLog);
    return true;
}
