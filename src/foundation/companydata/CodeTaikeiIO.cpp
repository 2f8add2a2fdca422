/*
 * Loads a code-system definition text file into an existing USERCODE row, and repairs the DATATYPE
 * and CODETYPE columns of rows from the header stored in their INIDAT1. Every instance needs the
 * data module with its system database connected, binds its SQL objects to IBTransactionDEF, and
 * runs the repair as soon as it is built. An import reads the CP932 file, sorts its lines by kind
 * into parts, checks the header's product code against the edition, and then writes the parts into
 * the row with the caller's record number. Database and update failures are shown to the user and
 * answered with false; a file that cannot be opened or read throws to the caller.
 */
#include "foundation/companydata/CodeTaikeiIO.h"

#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "platform/db/FbError.h"
#include "platform/db/JoinedTransaction.h"
#include "platform/db/Transaction.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUpdateFailed = "コード体系の更新に失敗しました。";
constexpr const char* kRepairFailed = "コード体系の区分修復に失敗しました。";

// A single statement writes every part; a part with no lines is stored as an empty string.
constexpr const char* kUpdateSql =
    "UPDATE USERCODE SET NAME=:NAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,\n"
    "INIDAT1=:INIDAT1,INIDAT2=:INIDAT2,INIDAT3=:INIDAT3,INIDAT4=:INIDAT4,INIDAT5=:INIDAT5,INIDAT6=:INIDAT6,"
    "INIDAT7=:INIDAT7,INIDAT8=:INIDAT8\n"
    "WHERE RECNO=:RECNO";
// Only rows whose columns still read 1 and 1 are candidates; their true types come from the stored
// header, not from these columns.
constexpr const char* kRepairSelectSql =
    "SELECT RECNO,INIDAT1 FROM USERCODE\n"
    "WHERE DATATYPE=1 AND CODETYPE=1";
constexpr const char* kRepairUpdateSql =
    "UPDATE USERCODE SET DATATYPE=:DATATYPE,CODETYPE=:CODETYPE\n"
    "WHERE RECNO=:RECNO";

// Throws before any SQL object is bound, so an instance cannot be built without the connection.
TDM& ConnectedDataModule()
{
    if (!DM)
        throw std::logic_error("TCodeTaikeiIO needs the data module, and there is none");
    if (!DM->IBDatabaseDEF.Connected())
        throw std::logic_error("TCodeTaikeiIO needs the data module's system database connected");
    return *DM;
}

// The lines of a text; CR LF, LF and a lone CR each end a line.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Example: "a\r\nb\rc\n" gives "a", "b", "c". "a\n\nb" gives "a", "", "b", so blank lines
    // survive. A trailing terminator adds no final empty line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

// CR LF goes only between lines and not after the last; an empty vector gives an empty string.
std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// The part (0 for INIDAT1) a line of that kind belongs to; -1 for none.
int PartOfKind(int kind)
{
    // Kinds 1-8 map to parts 0-7, so kind 3 lands in INIDAT3. Kinds 21 and 22 join part 1, 31-34
    // join part 2, 71 joins part 6. ReadDefinitionFile drops every other kind.
    if (kind >= 1 && kind <= 8)
        return kind - 1;
    if (kind == 21 || kind == 22)
        return 1;
    if (kind >= 31 && kind <= 34)
        return 2;
    if (kind == 71)
        return 6;
    return -1;
}

std::string ReadFileBytes(const std::string& fileName)
{
    // Cleared so that a failed open reports its own errno; ENOENT stands in when the stream left
    // it at zero.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::filesystem::filesystem_error("cannot open the code-system file", fileName,
                                                std::error_code(errno != 0 ? errno : ENOENT, std::generic_category()));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() counts as a failure, because the eof and fail bits are set by any read that runs
    // to the end.
    if (in.bad())
        throw std::filesystem::filesystem_error("cannot read the code-system file", fileName,
                                                std::make_error_code(std::errc::io_error));
    return bytes;
}

}  // namespace

TCodeTaikeiIO::TCodeTaikeiIO()
    : transaction_(ConnectedDataModule().IBTransactionDEF),
      IBSQL(DM->IBDatabaseDEF, transaction_),
      IBQuery(DM->IBDatabaseDEF, transaction_)
{
    // Each line is split into comma-separated fields, and field 0 holds the kind.
    Moji.Delimiter = ',';
    Moji.Kind = 1;
    verText_ = std::to_string(verMajor_) + "." + std::to_string(verMinor_);
    // A failed repair is reported inside KubunSyufuku and does not stop construction.
    KubunSyufuku();
}

void TCodeTaikeiIO::ReadDefinitionFile(const std::string& fileName, TCodeTaikeiRec2& record)
{
    // Errors from ReadFileBytes are not caught here or in ImportCodeTaikei.
    const std::string text = cp932::ToUtf8(ReadFileBytes(fileName));
    for (const std::string& line : SplitLines(text)) {
        if (line.empty())
            continue;
        Moji.SplitMoji(line);
        // A kind that is not a number reads as 0, maps to part -1 and is skipped like a blank
        // line.
        const int kind = StrToIntDef(Moji.GetMojiItem(0), 0);
        const int part = PartOfKind(kind);
        if (part < 0)
            continue;
        // Lines are stored verbatim, kind field included, and in file order within each part.
        record.IniDat[static_cast<std::size_t>(part)].push_back(line);
        // The kind-1 line is the header: field 1 is the name, 2 the data type, 3 the code type, 5
        // the product code. A header with fewer than six fields gives "-". If the file has several
        // headers, the last one wins.
        if (kind == 1) {
            record.Name = Moji.GetMojiItem(1);
            record.DataType = StrToIntDef(Moji.GetMojiItem(2), 0);
            record.CodeType = StrToIntDef(Moji.GetMojiItem(3), 0);
            record.ProductCode = Moji.Count() >= 6 ? Moji.GetMojiItem(5) : std::string("-");
        }
    }
}

bool TCodeTaikeiIO::ImportCodeTaikei(const std::string& fileName, std::int32_t recordNumber)
{
    TCodeTaikeiRec2 record;
    // A file with no header line still reaches the product check with "-", never with an empty
    // code.
    record.ProductCode = "-";
    ReadDefinitionFile(fileName, record);

    std::string message;
    // The check comes before any write, so on a mismatch the database is left untouched.
    if (!CheckCodeTaikeiProduct(record.ProductCode, message)) {
        ShowUserMessage(message, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        return false;
    }
    // The row is chosen by the caller's number; the file does not choose it.
    record.RecNo = recordNumber;
    return UpDateRecored(record);
}

bool TCodeTaikeiIO::CheckCodeTaikeiProduct(const std::string& productCode, std::string& message)
{
    message.clear();
    // The expected code is OEM followed by VerTest. Edition 0 also accepts an empty code, editions
    // 1 and 2 need an exact match, and any other edition rejects every code.
    const std::string expected = AppInfo.Application.OEM + AppInfo.Application.VerTest;
    bool passes = false;
    if (EditionFlag == 0)
        passes = productCode.empty() || productCode == expected;
    else if (EditionFlag == 1 || EditionFlag == 2)
        passes = productCode == expected;
    if (!passes)
        message = "このプログラムでは、該当のデータ（製品区分）を処理することが出来ません。" + AppInfo.Zaimu.AppTitle +
                  "以外で作成されたデータの可能性があります。";
    return passes;
}

bool TCodeTaikeiIO::UpDateRecored(const TCodeTaikeiRec2& record)
{
    // A missing header or a zero type fails silently here, before any transaction and without a
    // message.
    if (record.Name.empty() || record.DataType == 0 || record.CodeType == 0)
        return false;
    try {
        // Rolled back on the way out of the try when it is ours.
        db::JoinedTransaction joined(transaction_);
        IBSQL.Close();
        IBSQL.SetSQL(kUpdateSql);
        IBSQL.ParamByName("NAME").SetString(record.Name);
        IBSQL.ParamByName("DATATYPE").SetInteger(record.DataType);
        IBSQL.ParamByName("CODETYPE").SetInteger(record.CodeType);
        // Part i is written to INIDAT(i+1), joined with CR LF.
        for (std::size_t i = 0; i < record.IniDat.size(); ++i)
            IBSQL.ParamByName("INIDAT" + std::to_string(i + 1)).SetString(JoinCrLf(record.IniDat[i]));
        IBSQL.ParamByName("RECNO").SetInteger(record.RecNo);
        IBSQL.ExecSQL();
        // A RECNO with no row is not a database error, so zero affected rows is turned into an
        // exception; it is reported with kUpdateFailed and nothing is committed.
        if (IBSQL.RowsAffected() == 0)
            throw std::runtime_error("USERCODE has no row RECNO=" + std::to_string(record.RecNo));
        joined.Commit();
        return true;
    } catch (const db::FbError& error) {
        HandleIBError(error, "TCodeTaikeiIO.UpDateRecored", kUpdateFailed);
    } catch (const std::exception& error) {
        ShowErrorMessage(kUpdateFailed, error.what(), TMsgDlgType::mtError);
    }
    return false;
}

void TCodeTaikeiIO::KubunSyufuku()
{
    try {
        // Rolled back on the way out of the try when it is ours.
        db::JoinedTransaction joined(transaction_);
        IBQuery.Close();
        IBQuery.SetSQL(kRepairSelectSql);
        IBSQL.Close();
        IBSQL.SetSQL(kRepairUpdateSql);
        // The update is prepared once above and run again for each selected row, with new
        // parameters, while IBQuery walks the result.
        for (IBQuery.Open(); !IBQuery.Eof(); IBQuery.Next()) {
            // The header is the first line of the part.
            const std::vector<std::string> header = SplitLines(IBQuery.FieldByName("INIDAT1").AsString());
            // An empty INIDAT1 splits an empty string, which reads as data type 0, so the row is
            // skipped.
            Moji.SplitMoji(header.empty() ? std::string() : header.front());
            const std::int32_t dataType = StrToIntDef(Moji.GetMojiItem(2), 0);
            const std::int32_t codeType = StrToIntDef(Moji.GetMojiItem(3), 0);
            // Rows whose header says data type 1, or has none, keep 1 and 1. Example: a header
            // with data type 2 and code type 3 sets that row to 2 and 3.
            if (dataType == 1 || dataType == 0)
                continue;
            IBSQL.ParamByName("DATATYPE").SetInteger(dataType);
            IBSQL.ParamByName("CODETYPE").SetInteger(codeType);
            IBSQL.ParamByName("RECNO").SetInteger(IBQuery.FieldByName("RECNO").AsInteger());
            IBSQL.ExecSQL();
        }
        IBQuery.Close();
        joined.Commit();
    } catch (const db::FbError& error) {
        // Closed on each failure path too, so a failed repair does not leave the cursor open for
        // the next use of IBQuery.
        IBQuery.Close();
        HandleIBError(error, "TCodeTaikeiIO.KubunSyufuku", kRepairFailed);
    } catch (const std::exception& error) {
        IBQuery.Close();
        ShowErrorMessage(kRepairFailed, error.what(), TMsgDlgType::mtError);
    }
}
