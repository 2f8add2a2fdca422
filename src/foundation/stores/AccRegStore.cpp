/*
 * Reads and writes the company-data settings tables through the data module's DAT connection. Text
 * settings go through ReadOrInsert, which reads a key and inserts the caller's default when the
 * key is missing. When another program inserts the same key at the same moment, it re-reads, waits
 * on that program's transaction and retries. Writes first count the key's rows and then update or
 * insert. Blob settings move pictures to and from temporary files and normalise memo line ends to
 * CRLF; the ACCREG calls join the caller's DAT transaction through JoinedTransaction, while
 * GetMsdHoukoku commits the shared transaction itself.
 */
#include "foundation/stores/AccRegStore.h"

#include "foundation/stores/SettingText.h"

#include "foundation/program/SystemDef.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/QueryFactory.h"

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

std::unique_ptr<db::Query> NewQuery()
{
    // Every statement in this file that builds its query here runs on the ACCDAT data.
    return CreateAccQuery("ACCDAT", false);
}

// How long a reader waits for another program's transaction that holds the
// key it wants to insert.
constexpr unsigned KeyWaitSeconds = 30;

// Another program inserted the same key first: the key rejects ours, at once
// when that program has committed, or (the company transaction does not
// wait) while its transaction still holds the key.
bool IsKeyTaken(const db::FbError& error)
{
    return error.HasCode(isc_unique_key_violation) || error.HasCode(isc_no_dup);
}

bool IsKeyRace(const db::FbError& error)
{
    // Besides a taken key, a lock conflict or a deadlock with the other inserter also counts as
    // losing the race, so ReadOrInsert retries instead of failing.
    return IsKeyTaken(error) || error.HasCode(isc_lock_conflict) || error.HasCode(isc_deadlock);
}

// The key row of a setting, in the order of the insert's four parameters.
struct KeyRow {
    // Points at one of the four-name arrays below, which must outlive the row.
    const char* const* names;
    // Group, code, type name and default text, matched by position to names.
    std::string values[4];
};

void InsertRow(db::Query& insert, const std::string& insertSql, const KeyRow& row)
{
    insert.SetSQL(insertSql);
    for (int i = 0; i < 4; ++i)
        insert.ParamByName(row.names[i]).SetString(row.values[i]);
    insert.ExecSQL();
}

// Waits until the transaction that holds the key has ended: the same insert
// in a transaction of its own that waits on the lock (up to its time-out,
// which ends the wait with the engine's error), rolled back whatever it
// gives.
void WaitForKey(const std::string& insertSql, const KeyRow& row)
{
    db::Transaction waiting(
        DM->IBDatabaseDAT,
        db::TransactionOptions(db::TransactionOptions::ReadCommitted()).SetLockTimeout(KeyWaitSeconds));
    waiting.Start();
    db::Query probe(DM->IBDatabaseDAT, waiting);
    try {
        // This blocks on the holder's lock. If the holder rolled back, the insert succeeds here
        // and the rollback below undoes it, leaving the key free for the caller's retry.
        InsertRow(probe, insertSql, row);
    } catch (const db::FbError& error) {
        // Only the committed key ends the wait well; a time-out goes to
        // the caller.
        if (!IsKeyTaken(error))
            throw;
    }
    // Reached on success or after a taken key; either way the probe's insert does not stay.
    waiting.Rollback();
}

bool ReadText(const std::string& selectSql, const std::string& textField, const KeyRow& row, std::string& text)
{
    auto query = NewQuery();
    query->SetSQL(selectSql);
    // Only the first two names (group and code) select the row; type and default text play no part
    // in the lookup.
    query->ParamByName(row.names[0]).SetString(row.values[0]);
    query->ParamByName(row.names[1]).SetString(row.values[1]);
    query->Open();
    // A row whose text is NULL still counts as found, so no default is inserted over it.
    const bool found = !query->Eof();
    if (found)
        text = query->FieldByName(textField).AsString();  // NULL reads as ""
    query->Close();
    return found;
}

// Reads a value, storing the default when the key is missing. When another
// program stores the same key between our read and our insert, its row wins:
// we read that one back, first waiting for that program's transaction to end
// while it is open (after its rollback the key is free again for ours).
std::string ReadOrInsert(const std::string& selectSql, const std::string& insertSql, const char* const names[4],
                         const std::string& textField, const std::string& group, const std::string& code,
                         const std::string& typeName, const std::string& defaultText)
{
    const KeyRow row{names, {group, code, typeName, defaultText}};
    std::string text;
    // An existing row returns its text as stored, whatever type the caller names.
    if (ReadText(selectSql, textField, row, text))
        return text;
    // Trace: attempt 0's insert loses the race, and the re-read finds nothing while the winner is
    // uncommitted. WaitForKey then blocks until the winner commits, and the next read returns the
    // winner's text; after a rollback by the winner the loop inserts again. From attempt 10 on, a
    // race error is rethrown, so at most 11 inserts are tried.
    for (int attempt = 0;; ++attempt) {
        try {
            auto insert = NewQuery();
            InsertRow(*insert, insertSql, row);
            // The default that was just stored is the result, with no read back.
            return defaultText;
        } catch (const db::FbError& error) {
            // Errors other than a lost race go straight to the caller.
            if (!IsKeyRace(error) || attempt >= 10)
                throw;
        }
        if (ReadText(selectSql, textField, row, text))
            return text;
        WaitForKey(insertSql, row);
        if (ReadText(selectSql, textField, row, text))
            return text;
    }
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    // Example: a CR LF b LF LF c gives the lines a, b, an empty line and c; a CR directly followed
    // by LF counts as one break.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A last line without a break is kept, but a trailing break adds no empty line, so "a" plus LF
    // gives one line and "" gives none.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\r\n";
    return out;
}

bool IsPicture(const std::string& kind)
{
    return kind == "画像" || kind == "BMP" || kind == "JPG";
}

const char* const AccRegNames[4] = {"AGROUP", "ACODE", "ATYPE", "ATEXT"};
const char* const MsdNames[4] = {"MDGROUP", "MDCODE", "MDTYPE", "MDTEXT1"};

}  // namespace

void GetAccReg(const std::string& group, const std::string& code, const std::string& typeName,
               const std::string& defaultText, AccRegValue& value)
{
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    const std::string text =
        ReadOrInsert("SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ",
                     "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)", AccRegNames,
                     "ATEXT", group, code, typeName, defaultText);
    // The text becomes a typed value before the commit, and value is assigned only after the
    // commit succeeds, so a failure leaves value as it was.
    AccRegValue result = SettingFromText(text, typeName, TSettingTypes{true, false});
    transaction.Commit();
    value = std::move(result);
}

void PutAccReg(const std::string& group, const std::string& code, const std::string& typeName, const AccRegValue& value)
{
    std::string text;
    // A false result stores NULL in ATEXT.
    const bool hasText = SettingToText(value, typeName, true, text);
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = NewQuery();
    query->SetSQL("SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
    query->ParamByName("AGROUP").SetString(group);
    query->ParamByName("ACODE").SetString(code);
    query->Open();
    const bool exists = query->FieldByName("RECCNT").AsInteger() > 0;
    query->Close();
    // The update rewrites only ATEXT, so the type stored by the first insert stays even when
    // typeName differs.
    if (exists) {
        query->SetSQL("UPDATE ACCREG SET ATEXT=:ATEXT WHERE AGROUP=:AGROUP AND ACODE=:ACODE");
    } else {
        query->SetSQL("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
        query->ParamByName("ATYPE").SetString(typeName);
    }
    query->ParamByName("AGROUP").SetString(group);
    query->ParamByName("ACODE").SetString(code);
    if (hasText)
        query->ParamByName("ATEXT").SetString(text);
    else
        query->ParamByName("ATEXT").SetNull();
    query->ExecSQL();
    transaction.Commit();
}

void DelAccReg(const std::string& group, const std::string& code)
{
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = NewQuery();
    // Deleting a key that is not there changes nothing and raises no error.
    query->SetSQL("DELETE FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
    query->ParamByName("AGROUP").SetString(group);
    query->ParamByName("ACODE").SetString(code);
    query->ExecSQL();
    transaction.Commit();
}

void GetAccRegBlob(const std::string& group, const std::string& key, const std::string& /*kind*/, AccRegValue& value)
{
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = NewQuery();
    query->SetSQL("SELECT FGROUP,FKEY,FTYPE,FVALUE FROM ACCREG_BLOB_BINARY WHERE FGROUP=:FGROUP AND FKEY=:FKEY");
    query->ParamByName("FGROUP").SetString(group);
    query->ParamByName("FKEY").SetString(key);
    query->Open();
    std::optional<AccRegValue> result;
    if (!query->Eof()) {
        // The stored kind decides, whatever the caller named.
        const std::string stored = query->FieldByName("FTYPE").AsString();
        const db::Field field = query->FieldByName("FVALUE");
        // A NULL blob reads as no bytes, which gives an empty memo or an empty picture file.
        const std::string bytes = field.IsNull() ? std::string() : field.AsBlob();
        if (IsPicture(stored)) {
            // The file goes in WinTempDir with the time to the second in its name; only JPG gets
            // .jpg, and the other two picture kinds get .bmp.
            const std::string file = SystemDef.WinTempDir + "/accreg-" + FormatDateTime("yyyymmddhhnnss", Now()) +
                                     (stored == "JPG" ? ".jpg" : ".bmp");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            // The stream state is checked after close, so a failed write or flush raises the
            // error.
            if (!out)
                throw std::runtime_error("AccReg: cannot write " + file);
            result = file;
        } else if (stored == "メモ") {
            result = JoinCrLf(SplitLines(bytes));
        }
    }
    query->Close();
    transaction.Commit();
    // value changes only for a found picture or memo row; a missing row or any other stored kind
    // leaves it as it was.
    if (result)
        value = std::move(*result);
}

void PutAccRegBlob(const std::string& group, const std::string& key, const std::string& kind, const AccRegValue& value)
{
    std::optional<std::string> bytes;
    // For a picture, value must hold the file name, and the whole file is read before any database
    // work.
    if (IsPicture(kind)) {
        const std::string& file = std::get<std::string>(value);
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("AccReg: cannot read " + file);
        bytes = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (kind == "メモ") {
        // Memo text is stored with CRLF breaks and a CRLF after the last line.
        bytes = JoinCrLf(SplitLines(std::get<std::string>(value)));
    }
    db::JoinedTransaction transaction(DM->IBTransactionDAT);
    auto query = NewQuery();
    query->SetSQL("SELECT COUNT(FGROUP) AS RECCNT FROM ACCREG_BLOB_BINARY WHERE (FGROUP=:FGROUP) AND (FKEY=:FKEY)");
    query->ParamByName("FGROUP").SetString(group);
    query->ParamByName("FKEY").SetString(key);
    query->Open();
    const bool exists = query->FieldByName("RECCNT").AsInteger() > 0;
    query->Close();
    // Unlike PutAccReg, the update here rewrites the stored kind as well.
    query->SetSQL(
        exists ? "UPDATE ACCREG_BLOB_BINARY SET FTYPE=:FTYPE,FVALUE=:FVALUE WHERE FGROUP=:FGROUP AND FKEY=:FKEY"
               : "INSERT INTO ACCREG_BLOB_BINARY(FGROUP,FKEY,FTYPE,FVALUE) VALUES(:FGROUP,:FKEY,:FTYPE,:FVALUE)");
    query->ParamByName("FGROUP").SetString(group);
    query->ParamByName("FKEY").SetString(key);
    query->ParamByName("FTYPE").SetString(kind);
    // Kinds other than pictures and memos store NULL, and the kind is still written to FTYPE.
    if (bytes)
        query->ParamByName("FVALUE").SetBlob(*bytes);
    else
        query->ParamByName("FVALUE").SetNull();
    query->ExecSQL();
    transaction.Commit();
}

void GetMsdHoukoku(const std::string& group, const std::string& code, const std::string& typeName,
                   const std::string& defaultText, AccRegValue& value)
{
    // Uses the shared transaction directly, starting it only when it is idle.
    if (!DM->IBTransactionDAT.InTransaction())
        DM->IBTransactionDAT.Start();
    try {
        const std::string text = ReadOrInsert(
            "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ",
            "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)",
            MsdNames, "MDTEXT1", group, code, typeName, defaultText);
        AccRegValue result = SettingFromText(text, typeName, TSettingTypes{false, false});
        // This reader ends whatever company transaction is open, the caller's too.
        DM->IBTransactionDAT.Commit();
        value = std::move(result);
    } catch (...) {
        // On any failure the shared transaction is rolled back, a caller's too; a failing rollback
        // is swallowed so that the original error is the one rethrown.
        if (DM->IBTransactionDAT.InTransaction()) {
            try {
                DM->IBTransactionDAT.Rollback();
            } catch (...) {
            }
        }
        throw;
    }
}

bool GetHoujinGaiyouKind()
{
    const auto read = [](const std::string& code) {
        AccRegValue value;
        GetAccReg("法人概要", code, "文字", "", value);
        return std::get<std::string>(value);
    };
    // Each read stores an empty default when its key is missing. The || stops at the first match,
    // so 医療法人 may be read twice, and is not read at all when 財団社団 is 財団.
    return read("財団社団") == "財団" || read("医療法人") == "社会" || read("医療法人") == "特定";
}

bool GetHoujinGaiyouKikin()
{
    AccRegValue value;
    // A missing key is stored as 無, which reads as false; only 有 gives true.
    GetAccReg("法人概要", "基金", "文字", "無", value);
    return std::get<std::string>(value) == "有";
}
