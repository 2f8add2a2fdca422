/*
 * Builds and runs the isql-fb script of one schema update unit. A TUpdateScript starts with its
 * comment and CONNECT lines, collects body lines (converted to CP932, from embedded SQL files or
 * from body files on disk), and adds the version stamp, COMMIT and EXIT only when its final text
 * is asked for. Run saves that text as a private file and executes it inside RunGuardedUnit. The
 * catalogue helpers store each unit's update function already wrapped by GuardedUpdateFunc. The
 * standard-unit path checks the body files, builds the script, runs it and then the optional
 * after-script step.
 */
#include "dbupdate/runner/UpdateUnit.h"

#include "dbupdate/runner/EmbeddedSql.h"
#include "foundation/files/PrivateFile.h"
#include "dbupdate/runner/UnitRollback.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/text/StringUtils.h"
#include "platform/Cp932.h"
#include "platform/db/ConnectionString.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The byte length that the Long and Padded memo forms are cut or filled to.
constexpr int MemoMaxBytes = 127;
// The width of the MEMO columns of ACCVERSION and VERSION.
constexpr int MemoColumnBytes = 254;

// Turns the library's encoding error into TUpdateScriptError naming the offending text, so callers
// deal with one exception type for every script failure.
std::string ToCp932(std::string_view utf8)
{
    try {
        return cp932::FromUtf8(utf8);
    } catch (const cp932::TextEncodingError&) {
        throw TUpdateScriptError("update script: the text cannot be written in code page 932: " + std::string(utf8));
    }
}

// The text with every character CP932 cannot hold (and every invalid UTF-8
// byte) replaced by "?": names of operators and computers are free text.
std::string Representable(std::string_view utf8)
{
    // Common case: the whole text converts, so it is returned without walking it.
    if (cp932::IsRepresentable(utf8))
        return std::string(utf8);
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4. A stray continuation or invalid lead byte gives 1, so it is tested alone and
        // becomes "?". Example: lead byte 0xC3 shifted right by 5 is 0x6, so n is 2.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is taken one byte at a time, so each leftover
        // byte is tested (and usually replaced) separately.
        if (i + n > utf8.size())
            n = 1;
        const std::string_view ch = utf8.substr(i, n);
        out += cp932::IsRepresentable(ch) ? std::string(ch) : std::string("?");
        i += n;
    }
    return out;
}

std::string TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only bytes up to the space (controls and blank) are trimmed; bytes from 0x80 are never
    // touched, so multibyte characters at either end survive. Example: "  ab \t" becomes "ab".
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

// A name inside the quotes of the CONNECT line. The tool's CONNECT takes no
// doubled quote (it ends the name there), so a quote cannot be written.
// The script's CONNECT line quotes its items and has no escape for a
// quote. The message names the item; a secret item's value stays out of
// it, as the message goes to a message box and to a tool's error output.
std::string ConnectItem(std::string_view what, const std::string& value, bool secret = false)
{
    // Rejected before any line is written, so the constructor throws rather than leave a
    // half-built script.
    if (value.find('\'') != std::string::npos)
        throw TUpdateScriptError(std::string(what) + "に更新スクリプトで扱えない文字(')が含まれています。" +
                                 (secret ? std::string() : "\r" + value));
    return value;
}

std::string FormatTime(TDateTime now)
{
    // The same format serves the script's comment line and every memo form, so both show the same
    // time.
    return FormatDateTime("yyyy/mm/dd hh:nn:ss", now);
}

}  // namespace

std::string UnitVersionText(const TUpdateUnitShape& shape)
{
    return std::to_string(shape.Major) + "." + std::to_string(shape.Minor1) + "." + std::to_string(shape.Minor2);
}

std::string SqlQuoted(std::string_view text)
{
    std::string out;
    // Example: O'Hara becomes O''Hara, which stays inside one SQL string literal.
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string UnitSqlFolder(const TUpdateUnitShape& shape)
{
    return std::string(shape.Target == TUpdateTarget::SystemDatabase ? "system/" : "accounting/") +
           std::to_string(shape.Major) + std::to_string(shape.Minor1) + std::to_string(shape.Minor2);
}

std::string BodyFileFolder(std::int32_t major, std::int32_t minor1, std::int32_t minor2)
{
    return SystemDef.SqlDir + "/" + std::to_string(major) + std::to_string(minor1) + std::to_string(minor2);
}

std::string MakeVersionMemo(TMemoForm form, TDateTime now)
{
    const std::string time = FormatTime(now);
    // The short form holds only the formatted time, so it needs neither the representability pass
    // nor a cut.
    if (form == TMemoForm::Short)
        return time;
    // The names are made convertible before any cut, so the byte widths measured below are those
    // of text that will convert.
    const std::string full = Representable(time + "," + std::to_string(SystemDef.LOGINCODE) + "," + SystemDef.OPNAME +
                                           "," + SystemDef.PCName);
    switch (form) {
    case TMemoForm::Unlimited:
        // Unlimited by its form, but never more than the MEMO column holds:
        // a longer stamp would fail the update.
        return cp932::ByteWidth(full) > MemoColumnBytes ? FixLenStrL(full, MemoColumnBytes) : full;
    case TMemoForm::Padded:
        return FixLenStrL(full, MemoMaxBytes);
    case TMemoForm::Long:
    case TMemoForm::Short:
        break;
    }
    // The Long form: the cut to 127 bytes may leave blanks, which are trimmed from both ends.
    return TrimBlanks(FixLenStrL(full, MemoMaxBytes));
}

std::string UpdateDatabasePath(TUpdateTarget target)
{
    const bool system = target == TUpdateTarget::SystemDatabase;
    const std::string& folder = system ? SystemDef.SYSDIR : SystemDef.DataDir;
    const std::string& file = system ? SysDbFileName : DataDbFileName;
    return folder + "/" + file;
}

std::string UpdateDatabaseName(TUpdateTarget target)
{
    return db::ConnectionString(SystemDef.HOSTNAME, UpdateDatabasePath(target));
}

TUpdateScript::TUpdateScript(const TUpdateUnitShape& shape, TDateTime now) : shape_(shape), now_(now)
{
    // All three items are checked before the first line is pushed; the password's value stays out
    // of the message.
    const std::string database = ConnectItem("データベース名", UpdateDatabaseName(shape.Target));
    const std::string user = ConnectItem("ユーザー名", SystemDef.USER);
    const std::string password = ConnectItem("パスワード", SystemDef.PASSWORD, true);
    // The computer name goes through Representable so a name CP932 cannot hold does not make
    // ToCp932 throw.
    lines_.push_back(ToCp932("/* " + FormatTime(now) + "," + Representable(SystemDef.PCName) + "," +
                             std::to_string(SystemDef.OPCODE) + " */"));
    lines_.emplace_back();
    // The one line not in CP932: the tool hands the database name to the
    // file system byte for byte, and the file system's names are UTF-8 (a
    // folder with Japanese letters in CP932 names no file).
    lines_.push_back("CONNECT '" + database + "' USER '" + user + "' PASSWORD '" + password + "';");
    if (shape.SetNames)
        lines_.emplace_back("SET NAMES SJIS_0208;");
}

void TUpdateScript::Add(std::string_view line)
{
    lines_.push_back(ToCp932(line));
}

void TUpdateScript::Add(std::initializer_list<std::string_view> lines)
{
    for (const std::string_view line : lines)
        Add(line);
}

void TUpdateScript::AddSql(std::string_view name)
{
    // Normalising lets a name reach another unit's file. Example: "accounting/023" +
    // "/../022/x.sql" becomes "accounting/022/x.sql", the key looked up in the embedded files.
    const std::string path =
        fs::path(UnitSqlFolder(shape_) + "/" + std::string(name)).lexically_normal().generic_string();
    const std::string* text = embeddedsql::Find(path);
    if (text == nullptr)
        throw TUpdateScriptError("update script: the program holds no SQL file " + path);
    std::string_view rest = *text;
    // Splits on LF; a last line without LF is taken whole, and a text ending in LF adds no extra
    // empty line. Example: "a\r\nb\n" gives "a" and "b".
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Add(line);
    }
}

std::string TUpdateScript::BodyFilePath(std::string_view name) const
{
    return BodyFileFolder(shape_.Major, shape_.Minor1, shape_.Minor2) + "/" + std::string(name);
}

bool TUpdateScript::BodyFileExists(std::string_view name) const
{
    std::error_code ec;
    return fs::is_regular_file(BodyFilePath(name), ec);
}

bool TUpdateScript::BodyFilesExist(const std::vector<std::string>& names) const
{
    for (const std::string& name : names)
        if (!BodyFileExists(name))
            return false;
    return true;
}

bool TUpdateScript::AddBodyFile(std::string_view name)
{
    if (!BodyFileExists(name))
        return false;
    const std::string path = BodyFilePath(name);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // The stream's state is false when the file could not be opened or a read error set it, and
    // either case throws.
    if (in)
        text << in.rdbuf();
    if (!in || in.bad())
        throw TUpdateScriptError("update script: the body file cannot be read: " + path);
    // Body-file lines skip ToCp932: their bytes go into the script unchanged, and only empty lines
    // are dropped.
    for (std::string& line : SplitTextLines(text.str()))
        if (!line.empty())
            lines_.push_back(std::move(line));
    return true;
}

std::vector<std::string> TUpdateScript::FinalLines() const
{
    // Works on a copy, so Text can be called again and returns the same lines; the memo uses the
    // time fixed at construction.
    std::vector<std::string> lines = lines_;
    // Converted first and then quote-doubled, so a quote in an operator or computer name stays
    // inside the MEMO literal.
    const std::string memo = SqlQuoted(ToCp932(MakeVersionMemo(shape_.Memo, now_)));
    const std::string numbers =
        std::to_string(shape_.Major) + "," + std::to_string(shape_.Minor1) + "," + std::to_string(shape_.Minor2);
    switch (shape_.Stamp) {
    case TVersionStamp::SystemOneLine:
        lines.push_back("INSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO) VALUES(" + numbers + ",'" + memo + "');");
        break;
    case TVersionStamp::SystemTwoLines:
        lines.emplace_back("INSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO)");
        lines.push_back("VALUES(" + numbers + ",'" + memo + "');");
        break;
    case TVersionStamp::AccountingData:
        lines.push_back("UPDATE ACCVERSION SET MAJOR=" + std::to_string(shape_.Major) +
                        ",MINOR1=" + std::to_string(shape_.Minor1) + ",MINOR2=" + std::to_string(shape_.Minor2) +
                        ",MEMO='" + memo + "'");
        lines.emplace_back("WHERE REC=1;");
        break;
    }
    lines.emplace_back("COMMIT;");
    lines.emplace_back("EXIT;");
    return lines;
}

std::string TUpdateScript::Text() const
{
    std::string text;
    // Every line, the last included, ends with CR LF.
    for (const std::string& line : FinalLines())
        text += line + "\r\n";
    return text;
}

void TUpdateScript::Save() const
{
    try {
        // Reported as TUpdateScriptError so Run's callers see the same error type as for any other
        // script fault.
        WritePrivateFile(UpdateScriptPath(), Text());
    } catch (const TPrivateFileError& error) {
        throw TUpdateScriptError(std::string("update script: ") + error.what());
    }
}

std::int32_t TUpdateScript::Run() const
{
    const std::string version = UnitVersionText(shape_);
    // Saving happens inside the guarded work, so when the copy cannot be taken the script is
    // neither written nor run.
    return RunGuardedUnit(shape_.Target, version, [this, &version] {
        Save();
        return ExecIsqlScript(version);
    });
}

void DescribeUnit(TDbUpdateListRec& rec, const TUpdateUnitShape& shape, TDbUpdateFunc updateFunc,
                  std::int32_t backupFlag, std::string title, std::string description)
{
    rec.Major = shape.Major;
    rec.Minor1 = shape.Minor1;
    rec.Minor2 = shape.Minor2;
    // The record keeps the guarded wrapper rather than updateFunc itself, so any step the unit
    // takes outside its script is covered by the copy too.
    rec.UpdateFunc = GuardedUpdateFunc(shape.Target, UnitVersionText(shape), std::move(updateFunc));
    rec.BackupFlag = backupFlag;
    rec.Title = std::move(title);
    rec.Description = std::move(description);
}

void DescribeStandardUnit(const TStandardUnit& unit, TDbUpdateFunc updateFunc, TDbUpdateListRec& rec)
{
    DescribeUnit(rec, unit.Shape, std::move(updateFunc), unit.BackupFlag, unit.Title, unit.Description);
}

TUpdateScript StandardUnitScript(const TStandardUnit& unit)
{
    TUpdateScript script(unit.Shape);
    for (const std::string& name : unit.SqlFiles)
        script.AddSql(name);
    for (const std::string& name : unit.BodyFiles)
        script.AddBodyFile(name);
    return script;
}

std::int32_t RunStandardUnit(const TStandardUnit& unit)
{
    // A unit that needs all its files checks them before it writes anything.
    if (unit.MissingFile == TMissingBodyFile::Fail && !TUpdateScript(unit.Shape).BodyFilesExist(unit.BodyFiles))
        return UpdateResultFileMissing;
    // AfterScript runs only after a successful script, outside the script's own guard but inside
    // the unit's guard when the unit runs through its catalogue function. Its result replaces the
    // script's result.
    const std::int32_t result = StandardUnitScript(unit).Run();
    return result == UpdateResultOk && unit.AfterScript ? unit.AfterScript() : result;
}
